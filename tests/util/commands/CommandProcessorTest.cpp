// The command processor: line execution, completion, the queue with nested script
// queues, pauses and the "exec" command.
#include <gtest/gtest.h>

#include <map>

#include "CommandTestSupport.h"
#include "util/GameVariables.h"
#include "util/StringUtil.h"
#include "util/assets/AssetTree.h"
#include "util/console/CommandProcessor.h"
#include "util/console/CommandScript.h"
#include "util/console/ConsoleCommand.h"

namespace {

// Replies with its arguments, so a transcript shows which line ran.
class NoteCommand : public ConsoleCommand {
public:
    NoteCommand() : ConsoleCommand("note") {}
    std::string run(const Tokens& tokens) override
    {
        // The reply is every token after the command word joined by single spaces, so the tabs and
        // repeated spaces of a typed line do not survive tokenizing.
        return joinStrings(Tokens(tokens.begin() + 1, tokens.end()), ' ');
    }
    std::string help() override { return "note\n"; }
};

// The tests run "note" by name through the processor, which finds it through this instance.
NoteCommand gNote;

// The shared processor, emptied and held paused around every test; script files come
// from memory.
class CommandProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        commandsProgramDirectory();
        // Work left over from an earlier test is thrown away before the in-memory reader is
        // installed.
        drain();
        // The reader answers only paths that are exact keys of mFiles; any other path returns
        // false, which exec reports as File not found. The previous reader is kept for TearDown.
        mPreviousReader = setGameFileReader([this](const std::string& path, std::string& text) {
            const auto it = mFiles.find(path);
            if (it == mFiles.end())
                return false;
            text = it->second;
            return true;
        });
    }

    void TearDown() override
    {
        setGameFileReader(mPreviousReader);
        // The processor is shared by every test, so lines queued here must not outlive this one.
        drain();
    }

    static void drain()
    {
        CommandProcessor* p = CommandProcessor::getInstance();
        // Named reasons a test may have set are cleared, then the empty reason holds the processor
        // paused, as a new processor starts.
        p->resumeProcessing("worldScenario");
        p->resumeProcessing("consoleMoving");
        p->pauseProcessing("");
        // popNext removes lines without running them and works while the processor is paused.
        while (p->hasWork())
            p->popNext();
    }

    // Runs queued lines until none is left; the replies in order.
    std::vector<std::string> runAll()
    {
        std::vector<std::string> replies;
        CommandProcessor* p = CommandProcessor::getInstance();
        // Only the empty reason is resumed; a named pause left by the test would make every
        // processNext return an empty reply and trip the guard.
        p->resumeProcessing("");
        // The guard stops after 100 lines, so a script that keeps queuing work ends the loop and
        // the check below fails instead of hanging.
        for (int guard = 0; p->hasWork() && guard < 100; ++guard)
            replies.push_back(p->processNext());
        EXPECT_FALSE(p->hasWork());
        return replies;
    }

    CommandProcessor& processor() { return *CommandProcessor::getInstance(); }

    std::map<std::string, std::string> mFiles;
    GameFileReader mPreviousReader;
};

} // namespace

TEST_F(CommandProcessorTest, LowerCasesOnlyTheCommandWord)
{
    // Only the command word is lower-cased; the arguments keep their case.
    EXPECT_EQ(processor().executeLine("  NoTe  Mixed\tCase \n"), "Mixed Case");
    EXPECT_NE(processor().executeLine(" HeLP ").find("help\n"), std::string::npos);
    EXPECT_EQ(processor().executeLine(""), "");
    EXPECT_EQ(processor().executeLine(" \t\n "), "");
}

TEST_F(CommandProcessorTest, CompletesOneWordLines)
{
    std::string line = "  FR  ";
    // Surrounding spaces are dropped and the word is matched without regard to case; a single
    // match is written back with a trailing space.
    EXPECT_EQ(processor().completeLine(line), "");
    EXPECT_EQ(line, "freezecam ");

    line = "fill";
    // fill prefixes only unlisted commands, so the line is left as typed.
    EXPECT_EQ(processor().completeLine(line), "No commands match.");
    EXPECT_EQ(line, "fill");

    line = "fr eeze";
    // A line of more than one word is not completed and gives an empty reply.
    EXPECT_EQ(processor().completeLine(line), "");
    EXPECT_EQ(line, "fr eeze");
}

TEST_F(CommandProcessorTest, NestedScriptsRunBeforeLaterLines)
{
    mFiles["A.cfg"] = "exec B.cfg\nhelp\n";
    mFiles["B.cfg"] = "note b1\r\nnote b2";
    // exec A.cfg queues A's lines in a nested queue; running exec B.cfg from there pushes a deeper
    // one, so B's lines run before A's help, and the main queue's rem runs last.
    processor().enqueue("exec A.cfg");
    processor().enqueue("rem after");

    const std::vector<std::string> replies = runAll();
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_EQ(replies[0], "");   // exec A
    EXPECT_EQ(replies[1], "");   // exec B
    EXPECT_EQ(replies[2], "b1"); // carriage return cut
    EXPECT_EQ(replies[3], "b2");
    EXPECT_NE(replies[4].find("\nexec\n"), std::string::npos); // help
    EXPECT_EQ(replies[5], "");   // rem
}

TEST_F(CommandProcessorTest, LongScriptLineRunsInPiecesOf255)
{
    // 5 + 295 = 300 characters: the first 255 are "note " plus 250 x's, and the remaining 45 x's
    // run as a line of their own, which is not a command.
    const std::string line = "note " + std::string(295, 'x');
    mFiles["long.cfg"] = line + "\n\nnote end\n";
    processor().enqueue("exec long.cfg");

    const std::vector<std::string> replies = runAll();
    // Five replies: exec, the two pieces, the empty line and note end; the final line feed adds no
    // line.
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[1], std::string(250, 'x'));
    EXPECT_EQ(replies[2], "Unrecognized Command: " + std::string(45, 'x'));
    EXPECT_EQ(replies[3], ""); // the empty line runs as nothing
    EXPECT_EQ(replies[4], "end");
}

TEST(CommandScript, SplitsIntoPieces)
{
    const std::string exact(255, 'a');
    // A \r drops the rest of its line up to the line feed; a line feed at the very end adds no
    // empty piece; 600 characters split as 255 + 255 + 90.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one\ntwo", {"one", "two"}},
        {"a\rb\nc\n", {"a", "c"}},
        {"\n\n", {"", ""}},
        {exact + "\nz", {exact, "", "z"}}, // 255 characters fill a piece; the line feed is one
        {std::string(600, 'q'), {std::string(255, 'q'), std::string(255, 'q'),
                                 std::string(90, 'q')}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitScriptLines(c.text), c.lines) << c.text.substr(0, 20);
}

TEST_F(CommandProcessorTest, ExecMisuseAndMissingFiles)
{
    const std::string usage =
        "Exec [filename]: Executes the commands stored in the specified file.\n";
    // exec takes exactly one argument; no argument or two arguments both give the usage text.
    EXPECT_EQ(processor().executeLine("exec"), usage);
    EXPECT_EQ(processor().executeLine("exec a b"), usage);
    EXPECT_EQ(processor().executeLine("exec nosuch.cfg"), "File not found: nosuch.cfg.\n");
    mFiles["empty.cfg"] = "";
    // An empty file is answered like a missing one, and neither case queues any work.
    EXPECT_EQ(processor().executeLine("exec empty.cfg"), "File not found: empty.cfg.\n");
    EXPECT_FALSE(processor().hasWork());
}

TEST_F(CommandProcessorTest, DefaultReaderOpensGameFilesOnly)
{
    // nullptr puts back the default reader, which reads through the asset tree.
    setGameFileReader(nullptr);
    const std::filesystem::path program = commandsProgramDirectory();
    ASSERT_EQ(AssetTree::getInstance().getBaseDirectory(), program.string());
    std::filesystem::create_directory(program / "text");
    std::ofstream(program / "text/script.cfg") << "note from the asset tree\n";

    // File-system paths and bare names are not game paths.
    for (const std::string& name : {(program / "text/script.cfg").string(), std::string("script.cfg"),
                                    std::string("text/missing.cfg")})
        EXPECT_EQ(processor().executeLine("exec " + name), "File not found: " + name + ".\n");
    EXPECT_FALSE(processor().hasWork());

    // Game paths are relative to the tree's base directory and matched without regard to case;
    // exec replies empty and queues the script's line, which runAll then runs.
    EXPECT_EQ(processor().executeLine("exec TEXT/Script.cfg"), "");
    EXPECT_EQ(runAll(), std::vector<std::string>{"from the asset tree"});
}

TEST_F(CommandProcessorTest, PauseReasons)
{
    EXPECT_TRUE(CommandProcessor().isPaused()); // a new processor starts paused

    CommandProcessor& p = processor();
    p.enqueue("note queued");
    EXPECT_TRUE(p.isPaused()); // held by SetUp, as at start
    // While paused, processNext returns an empty reply and keeps the line queued.
    EXPECT_EQ(p.processNext(), "");

    p.pauseProcessing("worldScenario");
    p.pauseProcessing("worldScenario");
    p.resumeProcessing(""); // the named reason still holds
    EXPECT_TRUE(p.isPaused());
    EXPECT_EQ(p.processNext(), "");
    EXPECT_TRUE(p.hasWork());

    p.resumeProcessing("worldScenario"); // one resume cancels repeated pauses
    EXPECT_FALSE(p.isPaused());
    p.pauseProcessing("");
    EXPECT_TRUE(p.isPaused());
    p.resumeProcessing("");
    // Resuming a reason that was never given changes nothing.
    p.resumeProcessing("never given");
    EXPECT_FALSE(p.isPaused());
    EXPECT_EQ(p.processNext(), "queued");
    EXPECT_FALSE(p.hasWork());
    // With the queue empty, processNext also returns an empty reply.
    EXPECT_EQ(p.processNext(), "");
}

TEST_F(CommandProcessorTest, PauseLogLines)
{
    ScopedLogFilter filter("eR");
    LogTail log;
    CommandProcessor& p = processor();
    p.pauseProcessing("");            // already paused: no line
    // A log line is written only when a call adds or removes a reason, and it reports the state
    // after the call; resuming the empty reason while consoleMoving still holds logs as paused.
    p.pauseProcessing("consoleMoving");
    p.resumeProcessing("");
    p.resumeProcessing("consoleMoving");
    p.pauseProcessing("");
    EXPECT_EQ(log.text(),
              "CommandProcessor: pauseProcessing(consoleMoving) - currently paused.\n"
              "CommandProcessor: resumeProcessing() - currently paused.\n"
              "CommandProcessor: resumeProcessing(consoleMoving) - currently active.\n"
              "CommandProcessor: pauseProcessing() - currently paused.\n");
}

TEST_F(CommandProcessorTest, PopNextDropsEmptiedNestedQueues)
{
    CommandProcessor& p = processor();
    p.enqueue("main");
    // Nested queues stack: popNext takes from the innermost one first, drops it once it is empty,
    // then moves outward to the main queue.
    p.pushNestedQueue();
    p.enqueueNested("outer 1");
    p.enqueueNested("outer 2");
    p.pushNestedQueue();
    p.enqueueNested("inner");
    const char* const order[] = {"inner", "outer 1", "outer 2", "main", ""};
    for (const char* expected : order)
        EXPECT_EQ(p.popNext(), expected);
    EXPECT_FALSE(p.hasWork());

    p.pushNestedQueue(); // an empty nested queue counts as work until popped
    EXPECT_TRUE(p.hasWork());
    // Popping an empty nested queue removes it and returns an empty line.
    EXPECT_EQ(p.popNext(), "");
    EXPECT_FALSE(p.hasWork());
}

// Runaway templates end in an execution error (the run answers -1 and the engine goes on),
// and a NUL byte in a template or list file reads alike through both kinds of path.

#include "RunnerTestSupport.h"
#include "macro/Machine.h"
#include "macro/Printer.h"

using namespace Zumbrelo;

namespace {

class RunLimitsTest : public RunnerTest {
protected:
    void TearDown() override
    {
        Machine::instance().setLimits(RunLimits());
        RunnerTest::TearDown();
    }

    // The first line of the run's messages.
    std::string firstMessage() const { return runMessages().substr(0, runMessages().find('\n')); }

    // After a failed run the engine still runs a small template.
    void expectEngineGoesOn()
    {
        EXPECT_EQ(runText("after &(1 + 1)\n"), 0) << runMessages();
        EXPECT_EQ(output(), "after 2\n");
        EXPECT_TRUE(Machine::instance().frames().empty());
    }
};

TEST_F(RunLimitsTest, EndlessRecursionIsAnExecutionError)
{
    EXPECT_EQ(runText("%FUNCTION f() IS BEGIN f(); END;\n&f()\n"), -1);
    EXPECT_EQ(firstMessage(), "Zumbrelo execute error: template function calls nested deeper than 250");
    EXPECT_NE(runMessages().find("Zumbrelo error:  Code generation aborted.\n"), std::string::npos);
    expectEngineGoesOn();
    // Recursion well inside the bound keeps its result.
    EXPECT_EQ(runText("%FUNCTION d(k) IS BEGIN IF k = 0 THEN RETURN 0; END IF; RETURN d(k - 1) + 1; END;\n"
                      "&d(200)\n"),
              0)
        << runMessages();
    EXPECT_EQ(output(), "200\n");
}

TEST_F(RunLimitsTest, RunawayTemplatesMeetTheirBounds)
{
    // Bounds far below the defaults, so that each case ends quickly.
    RunLimits small;
    small.steps = 200000;
    small.stringBytes = 1u << 16;
    small.totalStringBytes = 1u << 18;
    small.cells = 20000;
    small.outputBytes = 1u << 16;
    Machine::instance().setLimits(small);
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"endless loop", "%LOOP\n%END LOOP;\n", "template run stopped after 200000 steps (the step limit)"},
        {"string doubled", "%LOCAL s := \"x\";\n%LOOP\n%  s := s & s;\n%END LOOP;\n",
         "string of 131072 bytes is longer than the limit of 65536"},
        {"strings kept", "%LOCAL s := spaces(60000), a, b, c, d;\n%a := s & \"1\";\n%b := s & \"2\";\n"
                         "%c := s & \"3\";\n%d := s & \"4\";\n",
         "bytes in all pass the limit of 262144"},
        {"one huge string", "%gen(spaces(2000000000));\n", "string of 2000000000 bytes is longer than the limit of 65536"},
        {"huge padding", "%gen(left(\"a\", 2000000000));\n", "string of 2000000000 bytes is longer than the limit of 65536"},
        {"list doubled", "%LOCAL l := (1);\n%LOOP\n%  l := listcat(l, l);\n%END LOOP;\n",
         "value cells pass the limit of 20000"},
        {"endless text", "%LOOP\n0123456789abcdef\n%END LOOP;\n", "generated text passes the limit of 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runText(c.text), -1);
        EXPECT_NE(firstMessage().find(c.message), std::string::npos) << runMessages();
        EXPECT_EQ(firstMessage().rfind("Zumbrelo execute error: ", 0), 0u) << runMessages();
        expectEngineGoesOn();
    }
}

// Lists nested in a loop, and lists that hold their own variable, once overflowed the native
// stack of the printers, the comparison and the generation of text.
TEST_F(RunLimitsTest, DeeplyNestedValuesAreErrorsNotCrashes)
{
    const std::string nest =
        "%LOCAL l, m;\n%FOR i IN 1 .. 3000 LOOP\n%  l := cons(l, nil);\n%  m := cons(m, nil);\n%END LOOP;\n";
    const std::string cycle = "%LOCAL c;\n%c := (a => c);\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"generated", nest + "%gen(l);\n", "value nested deeper than 1000 levels cannot be generated"},
        {"compared", nest + "%IF l = m THEN\nsame\n%END IF;\n",
         "values nested deeper than 1000 levels cannot be compared"},
        {"written", nest + "%writelist(\"" + mDir + "/deep.wst\", l);\n",
         "nested deeper than 1000 levels cannot be written"},
        {"own variable generated", cycle + "%gen(c);\n", "value nested deeper than 1000 levels cannot be generated"},
        {"own variable in a message", cycle + "&c\n", "(a => c -> (a => c -> ...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runText(c.text), -1);
        EXPECT_NE(firstMessage().find(c.message), std::string::npos) << runMessages().substr(0, 300);
        expectEngineGoesOn();
    }
    // Dropped when the run ends, without nesting a call per level.
    EXPECT_EQ(runText(nest + "%gen(length(l));\n"), 0) << runMessages().substr(0, 300);
    EXPECT_EQ(output(), "1");
    // Nesting within the bound keeps its results.
    EXPECT_EQ(runText("%LOCAL l;\n%FOR i IN 1 .. 3 LOOP\n%  l := cons(l, nil);\n%END LOOP;\n%gen(l);\n"), 0)
        << runMessages();
    EXPECT_EQ(output(), "((()))");
}

// A list that holds another twice, sixty times over, stands for 2^60 items in 120 cells:
// walking it once took exponential time and memory.
TEST_F(RunLimitsTest, SharedPartsAreWalkedWithinTheBudget)
{
    RunLimits small;
    small.steps = 50000;
    small.outputBytes = 1u << 16;
    Machine::instance().setLimits(small);
    const std::string shared = "%LOCAL d;\n%FOR i IN 1 .. 60 LOOP\n%  d := cons(d, cons(d, nil));\n%END LOOP;\n";
    struct Case {
        const char* name;
        std::string tail;
        const char* message;
    };
    const Case cases[] = {
        {"generated", "%gen(d);\n", "generated text passes the limit of 65536 bytes"},
        {"compared", "%IF d = 1 THEN\nyes\n%END IF;\n", "(the step limit)"},
        {"written", "%writelist(\"" + mDir + "/shared.wst\", d);\n",
         "list larger than 65536 characters or nested deeper than 1000 levels cannot be written"},
        {"in a message", "%gen(1 + d);\n", "attempting to convert (((((((((((((((("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runText(shared + c.tail), -1);
        EXPECT_NE(firstMessage().find(c.message), std::string::npos) << runMessages().substr(0, 300);
        EXPECT_LE(runMessages().size(), 2u * kMaxCompactText);
        expectEngineGoesOn();
    }
    EXPECT_FALSE(std::filesystem::exists(mDir + "/shared.wst")) << "a refused list writes nothing";
}

TEST_F(RunLimitsTest, EachRunStartsWithAFullBudget)
{
    RunLimits small;
    small.steps = 20000;
    small.outputBytes = 4000;
    Machine::instance().setLimits(small);
    const std::string path = writeGame("zmbtest/budget.zmb", "%FOR i IN 1 .. 300 LOOP\n&i\n%END LOOP;\n");
    for (int run = 0; run < 5; ++run) {
        EXPECT_EQ(runPath(path, List()), 0) << runMessages();
    }
    EXPECT_EQ(Machine::instance().limits().steps, 20000u);

    // Cells that outlive a run (a global's value) do not count against the next run.
    small.cells = 2500;
    small.steps = 1000000;
    Machine::instance().setLimits(small);
    const std::string fill = "%FOR i IN 1 .. 1000 LOOP\n%  x := cons(i, x);\n%END LOOP;\n";
    EXPECT_EQ(runText("%GLOBAL x;\n" + fill), 0) << runMessages();
    EXPECT_EQ(runText("%GLOBAL y;\n%y := 1;\n%LOCAL x;\n" + fill), 0) << runMessages();
    EXPECT_EQ(runText("%GLOBAL x;\n%x := nil;\n"), 0) << runMessages();
}

// A file without line ends (a device such as /dev/zero) once grew one line until memory ran out.
TEST_F(RunLimitsTest, EndlessLinesAreCompileErrors)
{
    const std::string path = write("long.wst", std::string(MAX_LINE_BYTES + 10, '1'));
    List read;
    std::ostringstream messages;
    EXPECT_FALSE(read.readFile(path, messages));
    EXPECT_NE(messages.str().find("line longer than 1048576 bytes"), std::string::npos) << messages.str();
    EXPECT_EQ(runText("%gen(readlist(\"/dev/zero\"));\nafter\n"), 0) << runMessages();
    EXPECT_EQ(output(), "after\n");
    EXPECT_NE(runMessages().find("line longer than 1048576 bytes"), std::string::npos);
}

// A line that begins with a NUL byte once emptied the lexer's line (undefined behaviour) and
// joined two lines; it reads the same through the asset tree and through a file-system path.
TEST_F(RunLimitsTest, NulBytesReadAlikeOnBothPaths)
{
    const std::string texts[] = {std::string(1, '\0'), std::string("\0x\nsecond\n", 10),
                                 std::string("one\n\0\ntwo &(1 + 2)\n", 19)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const std::string game = writeGame("zmbtest/" + uniqueName() + ".zmb", text);
        EXPECT_EQ(runPath(game, List()), 0) << runMessages();
        const std::string throughTree = output();
        EXPECT_EQ(runPath(macrotest::programDirectory() + "/" + game, List()), 0) << runMessages();
        EXPECT_EQ(output(), throughTree);
        EXPECT_EQ(std::count(throughTree.begin(), throughTree.end(), '\n'),
                  std::count(text.begin(), text.end(), '\n'))
            << "no line end lost";
    }
    EXPECT_EQ(output(), std::string("one\n\0\ntwo 3\n", 12));

    // A list file: the same answer and the same messages from both paths.
    const std::string list = writeGame("zmbtest/nul.wst", std::string("(a => 1,\n\0 b => 2)\n", 19));
    std::string answers[2];
    for (int i = 0; i < 2; ++i) {
        const std::string path = i == 0 ? list : macrotest::programDirectory() + "/" + list;
        List read;
        std::ostringstream messages;
        answers[i] = (read.readFile(path, messages) ? "read " : "refused ") + messages.str();
        const size_t at = answers[i].find(path);
        if (at != std::string::npos) {
            answers[i].replace(at, path.size(), "PATH");
        }
    }
    EXPECT_EQ(answers[0], answers[1]);
}

} // namespace

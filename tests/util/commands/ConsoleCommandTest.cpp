// The command registry: execution, help, completion, flag commands and key bindings.
#include <gtest/gtest.h>

#include "CommandTestSupport.h"
#include "util/GameVariables.h"
#include "util/console/ConsoleCommand.h"

namespace {

// Listed test commands that share prefixes, for completion.
class ListedTestCommand : public ConsoleCommand {
public:
    explicit ListedTestCommand(const char* word) : ConsoleCommand(word) {}
    std::string run(const Tokens&) override { return "ran"; }
    std::string help() override { return "test\n"; }
    // Being listed puts these words in the help listing and makes them candidates for completion;
    // unlisted commands are left out of both.
    bool isListed() override { return true; }
};

// zzalpha and zzalps share the prefix zzalp; zzdup is itself a prefix of zzdupx.
ListedTestCommand gAlpha("zzalpha");
ListedTestCommand gAlps("zzalps");
ListedTestCommand gDup("zzdup");
ListedTestCommand gDupLonger("zzdupx");

std::string run(const std::string& word, const ConsoleCommand::Tokens& tokens)
{
    // Goes to the registry directly, skipping the processor's tokenizing and lower-casing; the
    // first token is the command word.
    return ConsoleCommand::execute(word, tokens);
}

bool boolVariable(const char* name)
{
    // A variable that was never set fails the test here and reads as false.
    bool value = false;
    EXPECT_TRUE(GameVariables::findBool(HashedName(name), value)) << name;
    return value;
}

} // namespace

TEST(ConsoleCommand, HelpListsListedCommandsInByteOrder)
{
    const std::string listing = run("help", {"help"});
    std::size_t last = 0;
    // Each word must start a line and sit after the word before it, which checks that the listing
    // is sorted by bytes.
    for (const char* word : {"drawdebughud", "exec", "freezecam", "help", "rem",
                             "returnonendscenario"}) {
        const std::string line = std::string(word) + "\n";
        const std::size_t at = listing.find(line);
        ASSERT_NE(at, std::string::npos) << word;
        EXPECT_TRUE(at == 0 || listing[at - 1] == '\n') << word;
        EXPECT_GE(at, last) << word;
        last = at;
    }
    // Commands not marked as listed stay out of the listing, though help still describes them by
    // name.
    for (const char* unlisted : {"logevents\n", "fillclipvolumes\n", "toggleglutfilelogging\n"})
        EXPECT_EQ(listing.find(unlisted), std::string::npos) << unlisted;
}

TEST(ConsoleCommand, HelpForOneCommandAndMisuse)
{
    // help with an unknown name answers in its own words rather than as an unrecognized command.
    EXPECT_EQ(run("help", {"help", "nosuch"}), "nosuch: unrecognized command.\n");
    EXPECT_EQ(run("help", {"help", "logevents"}),
              "logEvents [0,1]: turn event logging on or off. Might slow things down a lot.\n");
    EXPECT_EQ(run("help", {"help", "exec"}),
              "Exec [filename]: Executes the commands stored in the specified file.\n");
    EXPECT_EQ(run("help", {"help", "freezecam"}),
              "FreezeCam: returns 1 if the camera is frozen, else 0.\n"
              "FreezeCam [0,1]: sets the camera to frozen (1) or unfrozen (0).\n");
    EXPECT_EQ(run("help", {"help", "rem"}), "Rem: this command is ignored.\n");
    const std::string helpText =
        "Help: outputs a list of all commands.\n"
        "Help [command name]: outputs usage information for the specified command.\n";
    // Words after the first argument are ignored.
    EXPECT_EQ(run("help", {"help", "help", "rem"}), helpText);
    EXPECT_EQ(run("help", {"help", "help"}), helpText);
    // rem accepts any arguments and ignores them.
    EXPECT_EQ(run("rem", {"rem", "anything", "at", "all"}), "");
}

TEST(ConsoleCommand, UnknownWordIsAnsweredAndLogged)
{
    ErrorCapture errors;
    // No case folding here: only the command processor lower-cases typed words.
    EXPECT_EQ(run("Help", {"Help"}), "Unrecognized Command: Help");
    // The logged line carries the function name and a line feed that the reply lacks.
    ASSERT_EQ(ErrorCapture::lines().size(), 1u);
    EXPECT_EQ(ErrorCapture::lines()[0], "ConsoleCommand::execute: Unrecognized Command: Help\n");

    // Long words are neither cut nor overrun anything.
    const std::string longWord(5000, 'w');
    EXPECT_EQ(run(longWord, {longWord}), "Unrecognized Command: " + longWord);
    ASSERT_EQ(ErrorCapture::lines().size(), 2u);
    EXPECT_EQ(ErrorCapture::lines()[1],
              "ConsoleCommand::execute: Unrecognized Command: " + longWord + "\n");
}

TEST(ConsoleCommand, ExecutionTraceHasNoClosingQuote)
{
    ScopedLogFilter filter("eX");
    LogTail log;
    run("rem", {"rem"});
    // The trace is matched byte for byte, including the lone opening quote.
    EXPECT_NE(log.text().find("Console command 'rem being executed now.\n"), std::string::npos);
}

TEST(ConsoleCommand, FlagCommandSequence)
{
    struct Step {
        ConsoleCommand::Tokens tokens;
        const char* reply;
        bool value;
    };
    // Any number other than 0 sets the flag, including 5, -3 and 2^32; a word that is neither a
    // number nor toggle, such as on, counts as 0; toggle matches in any case; two arguments give
    // the usage text and leave the flag at its last value.
    const Step steps[] = {
        {{"freezecam"}, "freezeCam is 0\n", false},
        {{"freezecam", "toggle"}, "freezeCam is now 1\n", true},
        {{"freezecam", "toggle"}, "freezeCam is now 0\n", false},
        {{"freezecam", "5"}, "freezeCam is now 1\n", true},
        {{"freezecam"}, "freezeCam is 1\n", true},
        {{"freezecam", "on"}, "freezeCam is now 0\n", false},
        {{"freezecam", "-3"}, "freezeCam is now 1\n", true},
        {{"freezecam", "Toggle"}, "freezeCam is now 0\n", false},
        {{"freezecam", "4294967296"}, "freezeCam is now 1\n", true}, // not cut to 32 bits
        {{"freezecam", "0"}, "freezeCam is now 0\n", false},
        {{"freezecam", "1", "2"},
         "Usage: freezeCam\n   or: freezeCam 0\n   or: freezeCam 1\n   or: freezeCam toggle\n",
         false},
    };
    // Before anything set it, the variable reads as false and is not created.
    bool untouched = true;
    EXPECT_FALSE(GameVariables::findBool(HashedName("freezeCam"), untouched));
    for (const Step& step : steps) {
        // A query replies "is" and a change replies "is now", each with the variable's own
        // camel-case spelling.
        EXPECT_EQ(run("freezecam", step.tokens), step.reply) << step.tokens.back();
        // The value is checked only after steps with arguments, since a bare query changes
        // nothing.
        if (step.tokens.size() > 1) {
            EXPECT_EQ(boolVariable("freezeCam"), step.value) << step.tokens.back();
        }
    }
}

TEST(ConsoleCommand, FlagCommandsSwitchTheirVariables)
{
    const struct {
        const char* word;
        const char* variable;
        const char* help;
    } flags[] = {
        {"fillclipvolumes", "fillClipVolumes",
         "FillClipVolumes [0,1]: Set portal clipping volumes to wireframe (0) or filled (1).\n"},
        {"drawclipvolumes", "drawClipVolumes",
         "DrawClipVolumes [0,1]: Disable or enable drawing of camera clipping volumes.\n"},
        {"drawlightpos", "drawLightPositions",
         "DrawLightPos [0,1]: Disable or enable drawing of light positions as colored points.\n"},
        {"drawdebughud", "drawDebugHUD",
         "DrawDebugHUD [0,1]: Disable or enable drawing of the heads-up display.\n"},
        {"drawextendedhud", "drawExtendedHUD",
         "DrawExtendedHUD [0,1]: Disable or enable drawing of the extended heads-up display.\n"},
        {"drawbuttonborders", "drawButtonBorders",
         "DrawButtonBorders [0,1]: Disable or enable drawing of the boxes around buttons.\n"},
        {"logevents", "logEvents",
         "logEvents [0,1]: turn event logging on or off. Might slow things down a lot.\n"},
        {"showcomponentinfo", "showComponentInfo",
         "showComponentInfo [0,1]: makes QuickHelp display component information instead of "
         "help.\n"},
        {"returnonendscenario", "returnOnEndScenario",
         "returnOnEndScenario [0,1]: controls whether Ombrix automatically returns to the "
         "console when the scenario ends.\n"},
        {"authorizeall", "authorizeAll",
         "authorizeAll [0,1]: Authorize all components in all scenarios.\n"},
        {"showmousecoords", "showMouseCoords",
         "showMouseCoords [0,1]: Show mouse (x,y) coordinates on left mouse click.\n"},
    };
    // Each command is typed in lower case, but the reply and the variable use the camel-case name;
    // 1 sets the variable and 0 clears it.
    for (const auto& flag : flags) {
        EXPECT_EQ(run(flag.word, {flag.word, "1"}), std::string(flag.variable) + " is now 1\n");
        EXPECT_TRUE(boolVariable(flag.variable)) << flag.word;
        EXPECT_EQ(run(flag.word, {flag.word, "0"}), std::string(flag.variable) + " is now 0\n");
        EXPECT_FALSE(boolVariable(flag.variable)) << flag.word;
        EXPECT_EQ(run("help", {"help", flag.word}), flag.help); // user-visible: verbatim
    }
}

TEST(ConsoleCommand, Completion)
{
    const struct {
        const char* partial;
        const char* completed;
        const char* reply;
    } cases[] = {
        {"fr", "freezecam ", ""},
        {"returnonendscenario", "returnonendscenario ", ""},
        {"fill", "fill", "No commands match."}, // fillclipvolumes is not listed
        {"zza", "zzalp", "Possibilities:\nzzalpha\nzzalps"},
        {"zzd", "zzdup", "Oops! duplicate commands in the ConsoleCommand system!"},
        {"re", "re", "Possibilities:\nrem\nreturnonendscenario"},
    };
    // A single match is completed with a trailing space; several matches extend the word to their
    // longest common prefix and are listed one per line; for zzd the word grows to zzdup, and the
    // reply is the duplicate message instead of a list.
    for (const auto& c : cases) {
        std::string partial = c.partial;
        EXPECT_EQ(ConsoleCommand::complete(partial, {c.partial}), c.reply) << c.partial;
        EXPECT_EQ(partial, c.completed) << c.partial;
    }

    std::string partial = "fr";
    // With a second token the line is past its first word, so nothing is completed.
    EXPECT_EQ(ConsoleCommand::complete(partial, {"fr", "x"}), "");
    EXPECT_EQ(partial, "fr");
}

TEST(ConsoleCommand, KeyBindingsByCode)
{
    constexpr int32_t KEY_F1 = 0x3B;
    constexpr int32_t KEY_F2 = 0x3C;
    constexpr int32_t KEY_F3 = 0x3D;

    ConsoleCommand::bindKey(KEY_F1, "drawdebughud 0");
    ConsoleCommand::bindKey(KEY_F1, "drawdebughud 1"); // replaces
    // keyBindings maps each key code to its bound line.
    EXPECT_EQ(ConsoleCommand::keyBindings().at(KEY_F1), "drawdebughud 1");
    // The bound line runs through execute and sets drawDebugHUD.
    EXPECT_TRUE(ConsoleCommand::executeKeyBinding(KEY_F1));
    EXPECT_TRUE(boolVariable("drawDebugHUD"));

    // A key with no binding returns false.
    EXPECT_FALSE(ConsoleCommand::executeKeyBinding(KEY_F2));

    {
        // Bound lines are not lower-cased.
        ErrorCapture errors;
        ConsoleCommand::bindKey(KEY_F2, "HeLP");
        // executeKeyBinding returns true for a bound key even when its line is not a command.
        EXPECT_TRUE(ConsoleCommand::executeKeyBinding(KEY_F2));
        ASSERT_EQ(ErrorCapture::lines().size(), 1u);
        EXPECT_EQ(ErrorCapture::lines()[0], "ConsoleCommand::execute: Unrecognized Command: HeLP\n");
    }

    ConsoleCommand::bindKey(KEY_F3, " \t ");
    // A blank line still counts as a binding.
    EXPECT_TRUE(ConsoleCommand::executeKeyBinding(KEY_F3));

    for (int32_t key : {KEY_F1, KEY_F2, KEY_F3}) {
        // Unbinding removes the entry, so the key returns false again.
        ConsoleCommand::unbindKey(key);
        EXPECT_FALSE(ConsoleCommand::executeKeyBinding(key));
    }
    ConsoleCommand::unbindKey(KEY_F1); // unbinding an unbound key changes nothing
    EXPECT_EQ(ConsoleCommand::keyBindings().count(KEY_F1), 0u);
}

TEST(ConsoleCommand, ToggleGlutFileLogging)
{
    // Set first so the toggles below start from off.
    GameVariables::setBool(HashedName("outputObjects"), false);
    EXPECT_EQ(run("toggleglutfilelogging", {"toggleglutfilelogging"}),
              "GLUT file logging is now on.\n");
    EXPECT_TRUE(boolVariable("outputObjects"));
    EXPECT_EQ(run("toggleglutfilelogging", {"toggleglutfilelogging"}),
              "GLUT file logging is now off.\n");
    EXPECT_FALSE(boolVariable("outputObjects"));
    // Any argument gets the usage text and leaves the variable unchanged.
    EXPECT_EQ(run("toggleglutfilelogging", {"toggleglutfilelogging", "1"}),
              "ToggleGlutFileLogging: turns logging of object positions to the glut file "
              "on/off.\n");
    EXPECT_FALSE(boolVariable("outputObjects"));
}

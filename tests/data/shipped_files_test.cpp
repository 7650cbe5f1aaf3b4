// The shipped start-up files read as the game reads them: without reports, bogus lines or
// unknown commands, naming only events, commands and files that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "LogCapture.h"
#include "ShippedData.h"
#include "SuspendRecorder.h"
#include "app/AppFakes.h"
#include "app/DrawFrame.h"
#include "app/GameHandler.h"
#include "app/GameState.h"
#include "app/StartupRoutines.h"
#include "consoleox/Console.h"
#include "consoleox/DebugHud.h"
#include "consoleox/ScenarioScreenManager.h"
#include "event/BindCommands.h"
#include "event/EventMap.h"
#include "event/EventTypes.h"
#include "event/ParseEMap.h"
#include "util/StringUtil.h"
#include "util/console/CommandProcessor.h"
#include "util/console/CommandScript.h"
#include "util/console/ConsoleCommand.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;

// Every command the game registers before it runs its first script.
void registerEveryGameCommand()
{
    event::registerKeyBindingCommands();
    registerWorldCommands();
    ::registerGameCommands();
    registerSetGammaCommand();
    registerDebugMsgCommand();
    registerConsoleCommands();
}

std::string lowered(std::string text)
{
    toLowerCase(text);
    return text;
}

std::vector<std::string> wordsOf(const std::string& line, const char* separators = " \t\r\n")
{
    std::vector<std::string> words;
    tokenize(line, separators, words);
    return words;
}

TEST(ShippedData, TextHasLineFeedEndsOnly)
{
    // A carriage return would stay in the last token of a room-codes line, and in the
    // names read by the other readers.
    for (const auto& file : fs::recursive_directory_iterator(shipped::dataDirectory())) {
        if (!file.is_regular_file())
            continue;
        const std::string relative = fs::relative(file.path(), shipped::dataDirectory()).string();
        EXPECT_EQ(shipped::read(relative).find('\r'), std::string::npos) << relative;
    }
}

TEST(ShippedData, EventMapLoadsWithoutReportAndBindsHelpAndPause)
{
    shipped::useAsProgramDirectory();
    SuspendRecorder reports;
    LogCapture log;
    event::EventMap map;
    event::ParseEMap().load("text/eventmap1.map", &map);
    EXPECT_TRUE(SuspendRecorder::reports().empty());
    EXPECT_FALSE(log.contains("ParseEMap"));

    // F1 the help, F2 and Pause the pause, whatever the modifiers; nothing else (never the
    // console toggle or the login mode, which the console object drives itself).
    std::map<int32_t, std::vector<int32_t>> results;
    for (const auto& [trigger, posted] : map.bindings()) {
        EXPECT_EQ(trigger.type, event::KeyPress);
        EXPECT_EQ(trigger.mask, 0);
        EXPECT_EQ(trigger.s, "");
        for (const event::Event& result : posted)
            results[trigger.i].push_back(result.type);
    }
    const std::map<int32_t, std::vector<int32_t>> expected = {
        {59, {event::HelpToggle}}, {60, {event::TogglePause}}, {197, {event::TogglePause}}};
    EXPECT_EQ(results, expected);
}

TEST(ShippedData, DefaultScriptRunsWithoutUnrecognizedCommand)
{
    shipped::useAsProgramDirectory();
    registerEveryGameCommand();
    CommandProcessor* processor = CommandProcessor::getInstance();
    LogCapture log;
    ASSERT_EQ(processor->executeLine("exec text/default.cfg"), "");
    processor->resumeProcessing("");
    int lines = 0;
    while (processor->hasWork()) {
        const std::string reply = processor->processNext();
        EXPECT_EQ(reply.find("Unrecognized Command"), std::string::npos) << reply;
        ++lines;
    }
    processor->pauseProcessing("");
    EXPECT_GT(lines, 0);
    EXPECT_FALSE(log.contains("Unrecognized Command"));
}

TEST(ShippedData, EveryCommandScriptNamesKnownCommands)
{
    registerEveryGameCommand();
    int scripts = 0;
    for (const auto& file : fs::directory_iterator(shipped::dataDirectory() / "text")) {
        if (file.path().extension() != ".cfg")
            continue;
        ++scripts;
        const std::string name = "text/" + file.path().filename().string();
        for (const std::string& line : splitScriptLines(shipped::read(name))) {
            const std::vector<std::string> words = wordsOf(line);
            if (!words.empty()) {
                EXPECT_NE(ConsoleCommand::find(lowered(words[0])), nullptr) << name << ": " << line;
            }
        }
    }
    EXPECT_GE(scripts, 2);
}

TEST(ShippedData, ViewerSetupHasNoBogusCommand)
{
    shipped::useAsProgramDirectory();
    FakePorts ports;
    ports.files["text/viewer.setup"] = shipped::read("text/viewer.setup");
    ScopedLogFilter filter("ew");
    LogCapture log;
    BuildViewer(); // a missing or empty file ends the process
    EXPECT_FALSE(log.contains("Bogus command"));
}

TEST(ShippedData, RoomCodesAreEntriesOfACodeAndALowerCaseModel)
{
    ScopedLogFilter filter("ew");
    LogCapture log;
    std::map<std::string, std::string> codes;
    parseRoomCodes(shipped::read("text/RoomCodes.txt"), "text/RoomCodes.txt", codes);
    EXPECT_FALSE(log.contains("Ignoring invalid line"));
    ASSERT_TRUE(codes.count("TG"));
    for (const auto& [code, model] : codes) {
        EXPECT_EQ(code.size(), 2u) << code;
        EXPECT_EQ(model, lowered(model)) << code;
        EXPECT_EQ(model.rfind("models/", 0), 0u) << code;
        EXPECT_EQ(fs::path(model).extension(), ".cob") << code;
    }
}

TEST(ShippedData, RoomCodesNameModelsTheBuildMakes)
{
    const fs::path game = shipped::gameFolder();
    ASSERT_TRUE(fs::is_directory(game / "models")) << "no models built in " << game;
    std::map<std::string, std::string> codes;
    parseRoomCodes(shipped::read("text/RoomCodes.txt"), "text/RoomCodes.txt", codes);
    for (const auto& [code, model] : codes)
        EXPECT_TRUE(fs::is_regular_file(game / model)) << code << " " << model;
}

TEST(ShippedData, LevelsOrderTheDefaultScenariosAsTheFileLists)
{
    const std::vector<std::string> fileOrder = {"t_GetStarted",   "t_OXBasics",    "t_TrackSensors", "s_TestingGround",
                                                "s_DemoContest",  "s_Demo_Sumo",   "s_DemoBattle"};
    const std::string text = shipped::read("text/levels.txt");
    std::vector<std::string> lines;
    splitLines(text, lines, false);
    std::vector<std::string> listed;
    for (const std::string& line : lines) {
        // The reader takes the first word, which ends at a blank, CR or LF only: no tabs.
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        const std::vector<std::string> words = wordsOf(line, " \r\n");
        ASSERT_FALSE(words.empty()) << "an empty line";
        listed.push_back(words[0]);
    }
    std::vector<std::string> expected;
    for (const std::string& name : fileOrder)
        expected.push_back("Scenarios/" + name + ".vmf");
    // The words are file names: the scenario list holds paths with their extension, and
    // only equal paths are ordered. Both lists a player can have load in the file's order:
    // the default one (no user yet) and a new user's, the folder's files in name order.
    std::vector<std::string> defaults;
    for (const std::string& name : wordsOf(ScenarioScreenManager::kDefaultScenarios, " "))
        defaults.push_back("Scenarios/" + name + ".vmf");
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    for (const auto& list : {defaults, sorted})
        EXPECT_EQ(ScenarioScreenManager::orderByLevels(list, text), expected);
    EXPECT_EQ(listed.size(), fileOrder.size());
}

TEST(ShippedData, SoundMapLinesNameKnownEventsCommandsAndWaves)
{
    std::set<std::string> looping; // events bound to play or loop so far, which a stop can name
    std::vector<std::string> lines;
    splitLines(shipped::read("sounds/sounds.map"), lines, false);
    int bound = 0;
    for (const std::string& line : lines) {
        ASSERT_LT(line.size(), 128u) << line; // longer lines are read in pieces
        const std::vector<std::string> tokens = wordsOf(line, "=, \n\r\t");
        if (tokens.empty() || tokens[0][0] == '\'')
            continue;
        SCOPED_TRACE(line);
        ASSERT_GE(tokens.size(), 2u);
        EXPECT_NE(event::eventTypeFromName(tokens[0]), 0);
        const std::string& command = tokens[1];
        if (command == "stop") {
            ASSERT_EQ(tokens.size(), 3u);
            EXPECT_TRUE(looping.count(tokens[2]));
        } else if (command == "play" || command == "play1" || command == "loop") {
            ASSERT_TRUE(tokens.size() == 3 || tokens.size() == 4);
            EXPECT_EQ(tokens[2].rfind("sounds/", 0), 0u);
            EXPECT_EQ(fs::path(tokens[2]).extension(), ".wav");
            if (tokens.size() == 4) {
                const int volume = std::atoi(tokens[3].c_str());
                EXPECT_TRUE(volume > 0 && volume <= 100);
            }
            if (command != "play1")
                looping.insert(tokens[0]);
        } else {
            EXPECT_EQ(command, "none");
        }
        ++bound;
    }
    EXPECT_GT(bound, 0);
}

} // namespace

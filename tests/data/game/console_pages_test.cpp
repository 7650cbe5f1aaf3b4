// The console's help pages and tutorial script as the build ships them: every page has a
// title, an icon and a picture that exist, the screens' topics all have a page, and the
// tutorial script keeps its format (token counts, known events, defined states and
// balloons inside the console) with every state reachable from Start and a way out of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "GameFolder.h"
#include "event/EventTypes.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& relative)
{
    std::istringstream in(gamefolder::fileText(relative));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ConsolePages, EveryHelpPageHasATitleAnIconAndAPicture)
{
    const std::vector<std::string> pages = gamefolder::filesIn("text", ".oxh");
    ASSERT_GE(pages.size(), 30u);
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        const std::vector<std::string> lines = linesOf(page);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_FALSE(lines[0].empty());
        for (int n : {1, 2})
            EXPECT_TRUE(fs::exists(gamefolder::useAsProgramDirectory() / "textures" / lines[n])) << lines[n];
    }
}

// The topics the screens announce (mode names, generic senders, the error topics): each
// has its page, named in lower case.
TEST(ConsolePages, TheScreensTopicsHavePages)
{
    for (const char* topic : {"Welcome", "Login", "OptionsQuit", "ScenarioMode", "Scenario", "VehicleMode", "Vehicle",
                              "ComponentMode", "Component", "WiringMode", "Wire", "CompileError", "DeletedWires",
                              "GridPlacement", "Error"}) {
        std::string file = topic;
        for (char& c : file)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_GE(linesOf("text/" + file + ".oxh").size(), 4u) << topic;
    }
}

// The script's tokens: blanks separate, a quoted run is one token without its quotes.
std::vector<std::string> tokens(const std::string& line)
{
    std::vector<std::string> out;
    std::string token;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                out.push_back(token);
            token.clear();
            any = false;
        } else {
            token += c;
            any = true;
        }
    }
    if (any)
        out.push_back(token);
    return out;
}

TEST(ConsolePages, TheTutorialScriptIsWellFormedAndConnected)
{
    std::map<std::string, std::vector<std::string>> states; // name -> balloons
    std::multimap<std::string, std::string> transitions;    // from -> to
    std::set<std::string> balloons;
    for (const std::string& line : linesOf("text/tutorial.tsm")) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find('\t'), std::string::npos);
        const std::vector<std::string> t = tokens(line);
        if (t.empty() || t[0][0] == '\'' || t[0][0] == '/')
            continue;
        if (t[0] == "s:") {
            ASSERT_GE(t.size(), 4u);
            EXPECT_TRUE(states.emplace(t[1], std::vector<std::string>(t.begin() + 4, t.end())).second);
        } else if (t[0] == "t:") {
            ASSERT_EQ(t.size(), 4u);
            const std::string event = t[2].substr(0, t[2].find('/'));
            EXPECT_NE(event::eventTypeFromName(event), 0) << event;
            transitions.emplace(t[1], t[3]);
        } else if (t[0] == "o:") {
            ASSERT_EQ(t.size(), 9u);
            const float ax = std::stof(t[2]), ay = std::stof(t[3]), px = std::stof(t[6]), py = std::stof(t[7]);
            EXPECT_TRUE(ax >= 0 && ax <= 8000 && ay >= 0 && ay <= 6000);
            EXPECT_TRUE(px < 0 || (px <= 8000 && py >= 0 && py <= 6000));
            EXPECT_TRUE(balloons.insert(t[1]).second);
        } else {
            ADD_FAILURE() << "unknown line";
        }
    }
    ASSERT_TRUE(states.count("Start"));
    for (const auto& [name, shown] : states) {
        EXPECT_TRUE(transitions.count(name)) << "no way out of " << name;
        for (const std::string& balloon : shown)
            EXPECT_TRUE(balloons.count(balloon)) << balloon;
    }
    // Transitions from "-" leave every state.
    std::set<std::string> reached = {"Start"};
    std::vector<std::string> start = {"Start"};
    for (auto [it, end] = transitions.equal_range("-"); it != end; ++it)
        if (reached.insert(it->second).second)
            start.push_back(it->second);
    for (std::vector<std::string> open = start; !open.empty();) {
        const std::string from = open.back();
        open.pop_back();
        for (auto [it, end] = transitions.equal_range(from); it != end; ++it) {
            EXPECT_TRUE(states.count(it->second)) << it->second;
            if (reached.insert(it->second).second)
                open.push_back(it->second);
        }
    }
    for (const auto& [name, shown] : states)
        EXPECT_TRUE(reached.count(name) || name == "TutorialOff") << name << " is never reached";
    EXPECT_TRUE(reached.count("TutorialOff"));
}

} // namespace

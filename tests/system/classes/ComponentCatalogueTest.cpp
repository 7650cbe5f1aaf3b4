// Every shipped component class answers the workshop's catalogue questions: the proxy a
// brick builds from it has the group, points, weight, events and parsing property strings
// the game's parts are meant to have; the chassis answer the arena's questions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <set>
#include <string>

#include "LogCapture.h"
#include "QelClasses.h"
#include "ShippedDesigns.h"
#include "attachgrid/LogicalProxy.h"
#include "attachgrid/PhysicalProxy.h"
#include "util/StringUtil.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"

namespace {

namespace fs = std::filesystem;

// One entry of the catalogue table; the first test loads the class at `path` and compares what its
// Qel code answers with these values.
struct Part {
    // Has no extension: ".vmf" is appended to load it, and "/Physical/" in it chooses the physical
    // system object and proxy.
    const char* path; // <Folder>/<Class>
    const char* group;
    int32_t points;
    // Logical entries carry 0, which is never compared, since getWeight is asked only for physical
    // paths.
    int32_t weight; // physical parts only
    // Event names separated by single spaces, in the order the proxy lists them; empty for a part
    // with no events.
    const char* events;
};

// Must list exactly the Components/ classes of the shipped order. The first test compares the set
// of these paths with that order, so a shipped part without an entry here, or an entry for a class
// that is not shipped, fails it.
const Part kParts[] = {
    {"Components/Physical/MediumEngine", "Drive", 10, 150, ""},
    {"Components/Physical/Steering", "Drive", 5, 50, ""},
    {"Components/Physical/Thruster", "Drive", 8, 60, ""},
    {"Components/Physical/RocketLauncher", "Weapons", 20, 120, "fired ready"},
    {"Components/Physical/MediumRadar", "Sensors", 15, 80, "contact clear"},
    {"Components/Physical/TrackSensor", "Sensors", 4, 20, "onTrack offTrack"},
    {"Components/Physical/BumpSensor", "Sensors", 3, 20, "bumped"},
    {"Components/Logical/Timer", "Timers", 2, 0, "expired"},
    {"Components/Logical/LoopTimer", "Timers", 2, 0, "tick"},
    {"Components/Logical/LogicalAND", "Logic", 2, 0, "becameTrue becameFalse"},
    {"Components/Logical/LogicalNAND", "Logic", 2, 0, "becameTrue becameFalse"},
    {"Components/Logical/Add", "Math", 2, 0, "changed"},
    {"Components/Logical/Comparator", "Math", 2, 0, "greater less equal"},
    {"Components/Logical/ModeSwitch", "Control", 3, 0, "switched"},
    {"Components/Logical/Broadcast", "Control", 1, 0, "shown"},
    {"Components/Logical/Filter_IFF", "Logic", 3, 0, "foe friend none"},
};

// Takes its argument by value, so the caller's string stays as it was. For example, "MediumEngine"
// gives "mediumengine".
std::string lower(std::string text)
{
    toLowerCase(text);
    return text;
}

// Runs a string method on the machine's own object (a null target). "?" is the default handed to
// Qelfunc, and no expected string in this file equals it.
std::string callString(VirtualMachine& vm, const char* method)
{
    Qelfunc<std::string> call(&vm, nullptr, method, std::string("?"));
    // EXPECT rather than ASSERT: a failed call is reported with its method name, and the test goes
    // on to compare the part's other answers.
    EXPECT_TRUE(call.succeeded()) << method;
    return call.result();
}

// Same as callString, for integer methods, with -1 as the default; no point cost or weight in
// kParts is negative.
int32_t callInt(VirtualMachine& vm, const char* method)
{
    Qelfunc<int32_t> call(&vm, nullptr, method, -1);
    EXPECT_TRUE(call.succeeded()) << method;
    return call.result();
}

class ComponentCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // compiledClasses compiles once per process. A class with any error text stops the test
        // here, before a machine tries to load its .vmf.
        for (const auto& [name, errors] : qeltest::compiledClasses())
            ASSERT_EQ(errors, "") << name;
    }
};

} // namespace

TEST_F(ComponentCatalogueTest, EveryComponentClassGivesACatalogueProxy)
{
    std::set<std::string> shipped;
    // rfind from position 0 is a prefix test, so only the Components/ entries of the shipped order
    // are kept.
    for (const std::string& path : qeltest::shippedOrder())
        if (path.rfind("Components/", 0) == 0)
            shipped.insert(path);
    std::set<std::string> listed;
    for (const Part& part : kParts) {
        SCOPED_TRACE(part.path);
        listed.insert(part.path);
        // This one flag chooses the system object, the proxy type and whether weight and model are
        // checked.
        const bool physical = std::string(part.path).find("/Physical/") != std::string::npos;
        // Captures the log for this part only; it must be empty at the end of the iteration, so
        // any message during the load or the calls fails the part.
        LogCapture log;
        VirtualMachine vm;
        ASSERT_TRUE(vm.loadVMF(std::string(part.path) + ".vmf", false,
                               physical ? "PhysicalComponentSystemObject" : "LogicalComponentSystemObject"))
            << log.text();
        // The last path component, e.g. "Components/Logical/Filter_IFF" gives "Filter_IFF".
        const std::string className = fs::path(part.path).filename().string();
        PhysicalProxy physicalProxy;
        LogicalProxy logicalProxy;
        // Both proxies live for the whole iteration, and the reference names the one that matches
        // the part. The static_cast gives both branches of the conditional the type
        // ComponentProxy&.
        ComponentProxy& proxy = physical ? static_cast<ComponentProxy&>(physicalProxy) : logicalProxy;
        proxy.setClassName(className);
        proxy.setDescription(callString(vm, "getDescription"));
        proxy.setTextureName(callString(vm, "getTextureName"));
        proxy.setPointCost(callInt(vm, "getPointCost"));
        // Properties and events each come back as one string and are parsed by the proxy's own
        // parsers, as a workshop proxy's would be.
        proxy.setPropertiesFromString(callString(vm, "getPropertyStrings"));
        proxy.setEventsFromString(callString(vm, "getEventNames"));
        // The group is not stored in the proxy, so it is compared straight from the call.
        EXPECT_EQ(callString(vm, "getGroup"), part.group);
        EXPECT_EQ(proxy.getPointCost(), part.points);
        // For example, Comparator's events join to "greater less equal".
        EXPECT_EQ(joinStrings(proxy.events(), ' '), part.events);
        EXPECT_FALSE(proxy.getDescription().empty());
        // "tile_add.tga" would read as a frame of an animated texture.
        EXPECT_EQ(proxy.getTextureName(), "tile_" + (className == "Add" ? "mathadd" : lower(className)) + ".tga");
        for (const ComponentProperty& property : proxy.properties()) {
            // A property string the parser cannot read fails here, with the property's name.
            EXPECT_FALSE(property.isUndefined()) << property.getName();
            // A switch is edited with the on/off button (or not at all), never a dial, slider,
            // range, colour picker or text field.
            if (property.getDatatype().letter() == 'b') {
                // Finding a single character in "orn" succeeds only for 'o', 'r' or 'n'; any other
                // controller letter gives npos.
                EXPECT_NE(std::string("orn").find(property.getController()), std::string::npos)
                    << property.getName();
            }
        }
        if (physical) {
            EXPECT_EQ(callInt(vm, "getWeight"), part.weight);
            // For example, BumpSensor must answer "models/comp_bumpsensor.cob".
            EXPECT_EQ(callString(vm, "getModelName"), "models/comp_" + lower(className) + ".cob");
        }
        EXPECT_EQ(log.text(), "");
    }
    // Compared after the loop, so a missing or extra entry shows up as the difference of the two
    // sets.
    EXPECT_EQ(listed, shipped);
}

TEST_F(ComponentCatalogueTest, TheEngineAndTheModeSwitchPublishTheirPropertyStrings)
{
    LogCapture log;
    VirtualMachine vm;
    // The same machine loads ModeSwitch further down, so the engine's answers are read and parsed
    // first.
    ASSERT_TRUE(vm.loadVMF("Components/Physical/MediumEngine.vmf", false, "PhysicalComponentSystemObject"));
    PhysicalProxy engine;
    engine.setPropertiesFromString(callString(vm, "getPropertyStrings"));
    // findProperty gives null for an unknown name, hence the ASSERT before the pointer is used.
    const ComponentProperty* throttle = engine.findProperty("throttle");
    ASSERT_NE(throttle, nullptr);
    // Range and steps are read back as the strings of the property string, not as numbers.
    EXPECT_EQ(throttle->getMin(), "-100");
    EXPECT_EQ(throttle->getMax(), "100");
    EXPECT_EQ(throttle->getSmallStep(), "5");
    EXPECT_EQ(throttle->getBigStep(), "25");
    ASSERT_NE(engine.findProperty("stop"), nullptr);
    EXPECT_TRUE(engine.findProperty("stop")->isNone());
    EXPECT_EQ(log.text(), "");

    // Reloads the machine with a logical class; the engine proxy already holds its parsed copy.
    ASSERT_TRUE(vm.loadVMF("Components/Logical/ModeSwitch.vmf", false, "LogicalComponentSystemObject"));
    LogicalProxy modeSwitch;
    modeSwitch.setPropertiesFromString(callString(vm, "getPropertyStrings"));
    // The index checks below rely on the parser keeping the order of the class's property string.
    ASSERT_EQ(modeSwitch.properties().size(), 3u);
    const ComponentProperty& mode = modeSwitch.properties()[0];
    EXPECT_EQ(mode.getName(), "mode");
    EXPECT_EQ(mode.getController(), 'c');
    EXPECT_EQ(mode.getValue(), "1");
    EXPECT_EQ(mode.getMax(), "7");
    EXPECT_TRUE(modeSwitch.properties()[1].isNone());
    EXPECT_TRUE(modeSwitch.properties()[2].isNone());
    EXPECT_EQ(log.text(), "");
}

TEST_F(ComponentCatalogueTest, TheChassisAnswerTypeDamageWeightAndModel)
{
    struct Case {
        const char* name;
        const char* type;
        float damage;
        int32_t weight;
        const char* model;
    };
    // Both chassis load against the physical component system object, as parts do.
    for (const Case& c : {Case{"HoverL", "HovercraftChassis", 20.0f, 800, "models/hoverl.cob"},
                          Case{"WheelM", "FourWheeledChassis", 15.0f, 1000, "models/wheelm.cob"}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        VirtualMachine vm;
        ASSERT_TRUE(vm.loadVMF(std::string("Vehicles/") + c.name + ".vmf", false, "PhysicalComponentSystemObject"))
            << log.text();
        EXPECT_EQ(callString(vm, "getChassisType"), c.type);
        // An exact float comparison: 20 and 15 are exactly representable, so the constants the
        // classes return must match them exactly. -1.0f is only the default.
        EXPECT_EQ(Qelfunc<float>(&vm, nullptr, "getDamageCapacity", -1.0f).result(), c.damage);
        EXPECT_EQ(callInt(vm, "getChassisWeight"), c.weight);
        EXPECT_EQ(callString(vm, "getModelName"), c.model);
        EXPECT_EQ(log.text(), "");
    }
}

// Every rule of the shipped wiring defaults names shipped classes and, for them, events and
// properties they have: a wrong name would only be reported when a player draws the wire.
TEST_F(ComponentCatalogueTest, TheWiringDefaultsNameEventsAndPropertiesTheClassesHave)
{
    wstgen::ShippedCatalogue catalogue(qeltest::modelFootprint);
    // fillCatalogue returns error text, which is empty when every proxy was filled.
    ASSERT_EQ(qeltest::fillCatalogue(catalogue), "");
    std::ifstream in(qeltest::sourceDirectory() / "data/text/wiredefaults.txt");
    int32_t rules = 0;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> tokens;
        // Space, '/' and '\r' all separate tokens, so lines with CRLF endings split like the
        // others.
        tokenize(line, " /\r", tokens);
        // Skips blank lines and lines whose first token starts with an apostrophe.
        if (tokens.empty() || tokens[0][0] == '\'')
            continue;
        SCOPED_TRACE(line);
        // A rule has a source class, a destination class, events, destination properties and an
        // optional fifth token of source properties.
        ASSERT_TRUE(tokens.size() == 4 || tokens.size() == 5);
        ++rules;
        // "*" matches any class and leaves the proxy null, which turns off the name checks for
        // that side.
        const ComponentProxy* source = tokens[0] == "*" ? nullptr : catalogue.findProxy(tokens[0]);
        const ComponentProxy* dest = tokens[1] == "*" ? nullptr : catalogue.findProxy(tokens[1]);
        EXPECT_TRUE(tokens[0] == "*" || source != nullptr);
        EXPECT_TRUE(tokens[1] == "*" || dest != nullptr);
        // Splits a comma list; for "*" it gives an empty list, so a wildcard token checks nothing.
        const auto names = [](const std::string& token) {
            std::vector<std::string> list;
            if (token != "*")
                tokenize(token, ",", list);
            return list;
        };
        for (const std::string& event : names(tokens[2]))
            EXPECT_TRUE(source == nullptr || source->getEventIndex(event) >= 0) << event;
        for (const std::string& property : names(tokens[3]))
            EXPECT_TRUE(dest == nullptr || (dest->findProperty(property) != nullptr &&
                                            dest->findProperty(property)->isWritable()))
                << property;
        if (tokens.size() == 5) {
            for (const std::string& property : names(tokens[4]))
                EXPECT_TRUE(source == nullptr || source->findProperty(property) != nullptr) << property;
        }
    }
    // Guards against a missing or empty file, where the loop would run no checks and pass.
    EXPECT_GT(rules, 20);
}

// Each part and chassis has its help page "text/<class>.oxh": title, icon and picture (its
// brick tile), then the text.
TEST_F(ComponentCatalogueTest, EveryPartAndChassisHasAHelpPageShowingItsTile)
{
    wstgen::ShippedCatalogue catalogue(qeltest::modelFootprint);
    ASSERT_EQ(qeltest::fillCatalogue(catalogue), "");
    // The chassis are not in kParts, so their tiles are written out here.
    std::vector<std::pair<std::string, std::string>> classes = {{"HoverL", "tile_hoverl.tga"},
                                                                {"WheelM", "tile_wheelm.tga"}};
    for (const Part& part : kParts) {
        const std::string name = fs::path(part.path).filename().string();
        // The proxy's texture name is the one the first test checks against the tile_<class>.tga
        // pattern.
        classes.emplace_back(name, catalogue.findProxy(name)->getTextureName());
    }
    for (const auto& [name, tile] : classes) {
        SCOPED_TRACE(name);
        // The page name is the class name in lower case, e.g. "hoverl.oxh".
        std::ifstream in(qeltest::sourceDirectory() / "data/text" / (lower(name) + ".oxh"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // At least a title, icon and picture line, plus one line of text.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_FALSE(lines[0].empty());
        EXPECT_EQ(lines[1], tile);
        EXPECT_EQ(lines[2], tile);
        // The tile must also exist among the game's textures, so the help page never shows a
        // missing picture.
        EXPECT_TRUE(fs::exists(fs::path(OMBRIX_GAME_DIR) / "textures" / tile));
    }
}

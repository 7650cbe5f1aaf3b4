// The native registry: order and masks of the registrations, the eight tables, and the
// class and access-specifier lookups.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LogCapture.h"
#include "system/SystemObject.h"
#include "vm/VmCodeManager.h"

namespace {

// Looks up a native by its 1-based registration number, so native(1) is the first entry of
// getFunctionList(); at() throws for 0 or anything past the list's end.
const SystemFunction& native(int number)
{
    return SystemObject::getInstance()->getFunctionList().at(static_cast<size_t>(number - 1));
}

// Counts the entries in a table whose name matches exactly, so a duplicated native shows up as a
// count above 1.
size_t countIn(const SystemFunctionTable& table, const std::string& name)
{
    return static_cast<size_t>(std::count_if(table.begin(), table.end(),
                                             [&](const SystemFunction& f) { return f.name == name; }));
}

} // namespace

// The registry is a singleton, and the class manager must hold that same instance as its native
// registry.
TEST(SystemObjectTest, RegistersEveryNativeInOrderAndHandsItselfToTheClassManager)
{
    SystemObject* registry = SystemObject::getInstance();
    EXPECT_EQ(VmCodeManager::getInstance()->getNativeRegistry(), registry);
    // Stops here if the count is off, because the checks below index natives by fixed numbers.
    ASSERT_EQ(registry->getFunctionList().size(), 228u);

    struct Spot {
        int number;
        const char* name;
        uint32_t access;
    };
    // Each spot checks both the name and the class mask at that registration number; a mask can
    // carry several class bits, as 0x154 does.
    const Spot spots[] = {{1, "display", 0x001},
                          {13, "unregisterCollisionHandler", 0x154},
                          {134, "setRootActiveState", 0x012},
                          {228, "fireSlowProjectileWithVelocity", 0x100}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.number);
        EXPECT_EQ(native(spot.number).name, spot.name);
        EXPECT_EQ(native(spot.number).access, spot.access);
    }
    // Signature texts as the scripts see them.
    EXPECT_EQ(native(9).params, "tickHandler as handler, deltaT as float, repeat as boolean");
    EXPECT_EQ(native(9).result, "as integer");
    EXPECT_EQ(native(130).name, "addTorque");
    EXPECT_EQ(native(130).params, "axis as Vector, magnitude as float");
    EXPECT_EQ(native(130).result, "");
    EXPECT_EQ(native(111).description,
              "Tells you whether the specified Point is or isn't on the 'track'\n(if any) loaded in the current scenario");

    // Names are unique; exactly seven natives carry a description.
    std::vector<std::string> names;
    size_t described = 0;
    // A single pass gathers the names, counts the natives with a description and checks that each
    // one has a handler.
    for (const SystemFunction& f : registry->getFunctionList()) {
        names.push_back(f.name);
        described += f.description.empty() ? 0 : 1;
        EXPECT_NE(f.handler, nullptr) << f.name;
    }
    std::sort(names.begin(), names.end());
    // On a sorted vector, adjacent_find returns end only when no two neighbours are equal, so this
    // proves all 228 names are unique.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(described, 7u);
}

TEST(SystemObjectTest, ClassesCountTheirOwnNatives)
{
    SystemObject* registry = SystemObject::getInstance();
    const char* classes[] = {"GeneralSystemObject", "ArenaObjectSystemObject", "ComponentSystemObject",
                             "GameSystemSystemObject", "LayoutSystemObject", "LogicalComponentSystemObject",
                             "PhysicalComponentSystemObject", "ScenarioSystemObject", "VehicleSystemObject"};
    // These counts add up to 247, more than the 228 natives, because a native whose mask has
    // several class bits is counted once for each of those classes.
    const size_t own[] = {11, 3, 15, 112, 48, 2, 15, 37, 4};
    ASSERT_EQ(registry->getSystemClassNames().size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(registry->getSystemClassNames()[i], classes[i]);
        size_t count = 0;
        // A native belongs to class i when its access mask shares any bit with kClassBits[i].
        for (const SystemFunction& f : registry->getFunctionList())
            count += (f.access & SystemObject::kClassBits[i]) != 0 ? 1 : 0;
        EXPECT_EQ(count, own[i]) << classes[i];
    }
}

TEST(SystemObjectTest, TablesListTheirClassChainsNativesInRegistrationOrder)
{
    SystemObject* registry = SystemObject::getInstance();
    // Each table holds the natives of a class and its ancestors, so every table starts with
    // "display", the first native registered.
    const size_t sizes[] = {126, 138, 123, 59, 140, 148, 154, 15};
    ASSERT_EQ(registry->tableCount(), 8u);
    for (size_t t = 0; t < 8; ++t) {
        const SystemFunctionTable& table = registry->tableAt(t);
        EXPECT_EQ(table.size(), sizes[t]) << t;
        ASSERT_FALSE(table.empty());
        EXPECT_EQ(table.front().name, "display");
        // A table index has to fit in the one-byte operand, so it ranges over 0..255 and a table
        // may hold at most 256 entries.
        EXPECT_LE(table.size(), 256u); // the INVOKENATIVE operand is one byte
    }
    // unregisterCollisionHandler: ArenaObject, PhysicalComponent, Scenario, Vehicle only.
    const size_t unregister[] = {1, 0, 0, 0, 0, 1, 1, 1};
    for (size_t t = 0; t < 8; ++t)
        EXPECT_EQ(countIn(registry->tableAt(t), "unregisterCollisionHandler"), unregister[t]) << t;
    // A native of a class and its ancestor appears once.
    EXPECT_EQ(countIn(registry->tableAt(6), "registerUpdateHandler"), 1u);
    // Order within a table follows registration.
    const SystemFunctionTable& vehicle = registry->tableAt(7);
    // Position 6 in table 7 is checked to confirm that a table keeps registration order and not
    // alphabetical order.
    EXPECT_EQ(vehicle[6].name, "unregisterCollisionHandler");
    EXPECT_EQ(vehicle.back().name, "getComponentPosition");
}

TEST(SystemObjectTest, LookupsByNameAndSpecifier)
{
    SystemObject* registry = SystemObject::getInstance();
    struct TableCase {
        uint32_t spec;
        int table; // -1: invalid
    };
    // A specifier maps to a table only when it matches one of the listed combinations; a lone
    // 0x001, zero, 0x200 and all bits set each yield null.
    const TableCase tables[] = {{1, -1}, {0, -1}, {0x200, -1}, {0xFFFFFFFFu, -1}, {0x029, 1},
                                {0x1FF, 5}, {0x009, 2}, {0x003, 3}, {0x0A9, 4}, {0x019, 6},
                                {0x005, 7}, {0x049, 0}};
    for (const TableCase& c : tables) {
        SCOPED_TRACE(c.spec);
        // The capture is made fresh on each pass, so each log check sees only the output of that
        // one lookup.
        LogCapture log;
        const SystemFunctionTable* table = registry->getFunctionTable(c.spec);
        if (c.table < 0) {
            EXPECT_EQ(table, nullptr);
            // The specifier is logged as a signed number, so 0xFFFFFFFF appears in the message as
            // -1.
            EXPECT_TRUE(log.contains("SystemObject::getFunctionTable: accessSpecifier " +
                                     std::to_string(static_cast<int32_t>(c.spec)) + " is invalid.\n"));
        } else {
            EXPECT_EQ(table, &registry->tableAt(static_cast<size_t>(c.table)));
        }
    }

    // Class lookup ignores case, so the all-lowercase name still resolves to 0x010.
    EXPECT_EQ(registry->accessSpecifierForClass("scenariosystemobject"), 0x010u);
    EXPECT_EQ(registry->accessSpecifierForClass("GeneralSystemObject"), 0x001u);
    // A name that is not a system class yields the specifier 0 rather than an error.
    EXPECT_EQ(registry->accessSpecifierForClass("Point"), 0u);
    EXPECT_FALSE(registry->isNativeBaseClass("GeneralSystemObject"));
    // GeneralSystemObject is a system class but not a native base, while VehicleSystemObject is
    // one, even when written in lower case.
    EXPECT_TRUE(registry->isNativeBaseClass("vehiclesystemobject"));
    EXPECT_FALSE(registry->isNativeBaseClass("Point"));

    LogCapture log;
    // A specifier that names no single class returns the placeholder name and logs the invalid
    // value.
    EXPECT_EQ(SystemObject::getSystemClassNameFromSpecifier(3), "InvalidClassName");
    EXPECT_TRUE(log.contains("SystemObject::getSystemClassNameFromSpecifier: accessSpecifier 3 is invalid.\n"));
    EXPECT_EQ(SystemObject::getSystemClassNameFromSpecifier(0x080), "LogicalComponentSystemObject");
}

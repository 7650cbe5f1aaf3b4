/*
 * Builds the single registry of script-callable natives and sorts its functions into eight
 * per-class tables by access bits. Each system class owns one power-of-two bit, and a table takes
 * every function whose access shares a bit with its class or one of its ancestors (kTableMasks),
 * so a function declared for GeneralSystemObject appears in all eight. getInstance registers the
 * functions, include pairs and extends links, fills the tables, and only then hands the registry
 * to the class manager. getFunctionTable maps the highest bit of an access specifier to the table
 * of that class.
 */
#include "system/SystemObject.h"

#include "system/NativeRegistrations.h"
#include "system/SystemGeneralOutput.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "vm/VmCodeManager.h"

namespace {

struct ClassBit {
    const char* name;
    uint32_t bit;
};

// Name-to-bit lookup used in both directions by accessSpecifierForClass and
// getSystemClassNameFromSpecifier; each bit appears once, so each lookup has one answer.
constexpr ClassBit kClasses[] = {
    {"GeneralSystemObject", 0x001},    {"ArenaObjectSystemObject", 0x040},
    {"ComponentSystemObject", 0x020},  {"GameSystemSystemObject", 0x008},
    {"LayoutSystemObject", 0x002},     {"LogicalComponentSystemObject", 0x080},
    {"PhysicalComponentSystemObject", 0x100}, {"ScenarioSystemObject", 0x010},
    {"VehicleSystemObject", 0x004},
};

// Each table's class bit ORed with its ancestors' bits, in table order.
constexpr uint32_t kTableMasks[8] = {0x049, 0x029, 0x009, 0x003, 0x0A9, 0x129, 0x019, 0x005};

const char* const kIncludePairs[][2] = {
    {"GeneralSystemObject", "Point"},
    {"GeneralSystemObject", "Position"},
    {"GeneralSystemObject", "NamedData"},
    {"ArenaObjectSystemObject", "GameSystemSystemObject"},
    {"ArenaObjectSystemObject", "Component"},
    {"ArenaObjectSystemObject", "Position"},
    {"ArenaObjectSystemObject", "Point"},
    {"ComponentSystemObject", "GameSystemSystemObject"},
    {"ComponentSystemObject", "Component"},
    {"LayoutSystemObject", "GeneralSystemObject"},
    {"LayoutSystemObject", "EventBinding"},
    {"GameSystemSystemObject", "GeneralSystemObject"},
    {"GameSystemSystemObject", "Position"},
    {"LogicalComponentSystemObject", "ComponentSystemObject"},
    {"LogicalComponentSystemObject", "Vector"},
    {"LogicalComponentSystemObject", "Component"},
    {"LogicalComponentSystemObject", "Point"},
    {"LogicalComponentSystemObject", "Position"},
    {"PhysicalComponentSystemObject", "ComponentSystemObject"},
    {"PhysicalComponentSystemObject", "Position"},
    {"PhysicalComponentSystemObject", "Component"},
    {"PhysicalComponentSystemObject", "SlowProjectile"},
    {"ScenarioSystemObject", "GameSystemSystemObject"},
    {"ScenarioSystemObject", "Component"},
    {"ScenarioSystemObject", "Point"},
    {"ScenarioSystemObject", "ArenaObject"},
    {"ScenarioSystemObject", "EventBinding"},
    {"VehicleSystemObject", "GeneralSystemObject"},
    {"VehicleSystemObject", "Component"},
    {"VehicleSystemObject", "Position"},
};

// Each system class with its direct parent, kept in mExtends; the chains match kTableMasks, e.g.
// LogicalComponent to Component to GameSystem to General.
const char* const kExtends[][2] = {
    {"LayoutSystemObject", "GeneralSystemObject"},
    {"VehicleSystemObject", "GeneralSystemObject"},
    {"GameSystemSystemObject", "GeneralSystemObject"},
    {"ScenarioSystemObject", "GameSystemSystemObject"},
    {"ArenaObjectSystemObject", "GameSystemSystemObject"},
    {"ComponentSystemObject", "GameSystemSystemObject"},
    {"LogicalComponentSystemObject", "ComponentSystemObject"},
    {"PhysicalComponentSystemObject", "ComponentSystemObject"},
};

} // namespace

SystemObject* SystemObject::getInstance()
{
    // Never destroyed: loaded classes keep pointers to the tables until the process ends.
    static SystemObject* instance = [] {
        auto* registry = new SystemObject();
        // Functions and tables are filled before setNativeRegistry, so the class manager never
        // receives an empty registry; the function-local static makes this block run once, even if
        // several threads reach the first call together.
        registry->registerFunctions();
        SystemGeneral::registerHudCleanup();
        VmCodeManager::getInstance()->setNativeRegistry(registry);
        return registry;
    }();
    return instance;
}

SystemObject::SystemObject()
{
    // Records each class name in kClassBits order and creates a table for every bit except 0x001,
    // GeneralSystemObject, so mTables runs ArenaObject, Component, GameSystem, Layout,
    // LogicalComponent, PhysicalComponent, Scenario, Vehicle, the order that kTableMasks and
    // kTableOfBit index.
    for (uint32_t bit : kClassBits) {
        mClassNames.push_back(getSystemClassNameFromSpecifier(static_cast<int32_t>(bit)));
        if (bit != 0x001)
            mTables.push_back(std::make_unique<SystemFunctionTable>());
    }
}

SystemObject::~SystemObject()
{
    // Closes any header files still open; clearFunctionList empties the list, so files it already
    // closed are not closed again.
    for (std::FILE* file : mBaseClassFiles)
        if (file != nullptr)
            std::fclose(file);
}

// Appends without looking for an existing name, so registering a name twice keeps both entries,
// and both reach the tables.
void SystemObject::addFunction(const std::string& name, SystemFunction::Handler handler,
                               uint32_t access, const std::string& parameters,
                               const std::string& result, const std::string& description)
{
    SystemFunction function;
    function.name = name;
    function.params = parameters;
    function.result = result;
    function.description = description;
    function.handler = handler;
    function.access = access;
    mFunctions.push_back(std::move(function));
}

void SystemObject::registerFunctions()
{
    for (size_t i = 0; i < kNativeRegistrationCount; ++i) {
        const NativeRegistration& r = kNativeRegistrations[i];
        addFunction(r.name, r.handler, r.access, r.parameters, r.result, r.description);
    }
    // Must come after the functions are added and before fillTables, which reads mFunctions.
    for (const auto& pair : kIncludePairs)
        mIncludes.emplace_back(pair[0], pair[1]);
    for (const auto& entry : kExtends)
        mExtends[entry[0]] = entry[1];
    fillTables();
}

void SystemObject::fillTables()
{
    // A function joins every table whose mask shares a bit with its access: 0x001 matches all
    // eight masks, 0x008 matches all but Layout (0x003) and Vehicle (0x005), and 0x100 matches
    // only PhysicalComponent (0x129).
    for (const SystemFunction& function : mFunctions)
        for (size_t t = 0; t < mTables.size(); ++t)
            if ((function.access & kTableMasks[t]) != 0)
                mTables[t]->push_back(function);
}

const SystemFunctionTable* SystemObject::getFunctionTable(uint32_t accessSpecifier) const
{
    // The highest bit names the most derived class: a class's bit exceeds its ancestors'.
    static constexpr int kTableOfBit[9] = {-1, 3, 7, 2, 6, 1, 0, 4, 5};
    if (accessSpecifier != 0 && accessSpecifier <= 0x1FF) {
        // For example, 0x0A9 has highest bit 7 and maps to table 4, LogicalComponent; 0x001 maps
        // to -1 because General has no table; 0 and anything above 0x1FF are rejected first, which
        // also keeps 0 away from __builtin_clz.
        int highest = 31 - __builtin_clz(accessSpecifier);
        if (kTableOfBit[highest] >= 0)
            return mTables[static_cast<size_t>(kTableOfBit[highest])].get();
    }
    ErrorLog::error("SystemObject::getFunctionTable: accessSpecifier %d is invalid.\n",
                    static_cast<int32_t>(accessSpecifier));
    return nullptr;
}

uint32_t SystemObject::accessSpecifierForClass(const std::string& className) const
{
    // Returns the single bit of the named class, compared through strcmpNoCase, or 0 when no name
    // matches.
    for (const ClassBit& c : kClasses)
        if (strcmpNoCase(className.c_str(), c.name) == 0)
            return c.bit;
    return 0;
}

bool SystemObject::isNativeBaseClass(const std::string& className) const
{
    // True only for a known system class other than GeneralSystemObject, the one class without a
    // table.
    uint32_t bit = accessSpecifierForClass(className);
    return bit != 0 && bit != 0x001;
}

std::string SystemObject::getSystemClassNameFromSpecifier(int32_t accessSpecifier)
{
    for (const ClassBit& c : kClasses)
        if (static_cast<int32_t>(c.bit) == accessSpecifier)
            return c.name;
    ErrorLog::error("SystemObject::getSystemClassNameFromSpecifier: accessSpecifier %d is invalid.\n",
                    accessSpecifier);
    return "InvalidClassName";
}

void SystemObject::clearFunctionList()
{
    // Meant to run after fillTables, which reads mFunctions; afterwards getFunctionList returns an
    // empty list, and any open header files are closed.
    mFunctions.clear();
    mFunctions.shrink_to_fit();
    for (std::FILE* file : mBaseClassFiles)
        if (file != nullptr)
            std::fclose(file);
    mBaseClassFiles.clear();
}

// The scenario screen's list: building and ordering it, loading each scenario's title and
// descriptor into its group, the keys of earned scenarios and the component rules.

#include <algorithm>
#include <strings.h>

#include "consoleox/ScenarioScreenManager.h"
#include "consoleox/UserRecord.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"
#include "vm/InterpreterCode.h"
#include "vm/Qelfunc.h"
#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"

namespace {

// Writes only while the 'e' log channel is enabled.
void logError(const std::string& line)
{
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine(line);
}

// Calls a script method that returns a string; on failure, out is left unchanged.
bool callString(VirtualMachine* vm, const char* method, std::string& out)
{
    Qelfunc<std::string> call(vm, nullptr, std::string());
    if (!call.call(method))
        return false;
    out = call.result();
    return true;
}

bool lessNoCase(const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; }

} // namespace

// With a current user, the list is the records scen1, scen2 and so on, up to the first missing
// one. Without a user, each blank-separated default name becomes Scenarios/<name>.vmf.
std::vector<std::string> ScenarioScreenManager::scenarioList() const
{
    std::vector<std::string> list;
    UserRecord* users = UserRecord::getInstance();
    if (users->hasCurrentUser()) {
        std::string value;
        for (int32_t n = 1; users->getString("scen" + std::to_string(n), value); ++n)
            list.push_back(value);
    } else {
        std::vector<std::string> names;
        tokenize(kDefaultScenarios, " ", names);
        for (const std::string& name : names)
            list.push_back("Scenarios/" + name + ".vmf");
    }
    return list;
}

// Scenarios named by the lines come first, in line order, and the rest follow in reverse of their
// given order. Example: for list A B C D with lines C and A, moving A then C to the end gives B D
// A C, which reversed is C A D B.
std::vector<std::string> ScenarioScreenManager::orderByLevels(std::vector<std::string> list,
                                                              const std::string& levelText)
{
    std::vector<std::string> levels;
    std::size_t at = 0;
    while (at < levelText.size()) {
        std::size_t end = levelText.find('\n', at);
        if (end == std::string::npos)
            end = levelText.size();
        // A line is read up to 255 characters; its first word ends at a blank, CR or LF.
        const std::string line = levelText.substr(at, std::min<std::size_t>(end - at, 255));
        // Only the folder prefix is added, so a line must spell the rest of the entry, extension
        // included, to match; an empty line matches nothing.
        const std::string word = line.substr(0, line.find_first_of(" \r\n"));
        levels.push_back("Scenarios/" + word);
        at = end + 1;
    }
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        // Matching ignores case, and only the first equal entry moves for each line.
        auto found = std::find_if(list.begin(), list.end(),
                                  [&](const std::string& s) { return compareNoCase(s, *level) == 0; });
        if (found != list.end()) {
            std::string moved = *found;
            list.erase(found);
            list.push_back(moved);
        }
    }
    std::reverse(list.begin(), list.end());
    return list;
}

uint32_t ScenarioScreenManager::scenarioKey(const std::string& auth, const std::string& user, int32_t id)
{
    // The '\0' separators keep ("ab", "c") apart from ("a", "bc"). Each byte is xored in and the
    // hash is then multiplied, wrapping modulo 2^32.
    const std::string text = auth + '\0' + user + '\0' + std::to_string(id);
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

bool ScenarioScreenManager::loadScenario(const std::string& path)
{
    RCPtr<VMProxy> proxy(new VMProxy(path, "ScenarioSystemObject"));
    VirtualMachine* vm = proxy->getVM();
    if (vm == nullptr) {
        logError("ScenarioScreenManager::loadScenario(" + path + "): can't load");
        return false;
    }
    std::string auth;
    if (callString(vm, "auth", auth)) {
        UserRecord* users = UserRecord::getInstance();
        int32_t stored = 0;
        int32_t id = 0;
        // A scenario with an auth method loads only for a current user whose stored key matches.
        // These rejections are not logged and add no entry.
        if (!users->hasCurrentUser() || !users->getInt(kKeyPrefix + path, stored) || !users->getInt("ID", id))
            return false;
        if (static_cast<uint32_t>(stored) != scenarioKey(auth, users->getCurrentUserName(), id))
            return false;
    }
    std::string title;
    // A failed title call leaves the title empty.
    callString(vm, "getTitle", title);
    std::string group = "BattleRadioMenu";
    int32_t level = 1;
    bool required = true;
    std::string descriptor;
    const std::string defaults = ", defaulting to BattleRadioMenu, level 1, required";
    if (!callString(vm, "getScenarioDescriptorString", descriptor)) {
        logError("ScenarioScreenManager::loadScenario(" + path + "): can't get descriptor" + defaults);
    } else {
        std::vector<std::string> tokens;
        tokenize(descriptor, " ", tokens);
        // A descriptor is two blank-separated words. The first is the group stem followed by the
        // level digit; the second starts with N or n for an optional scenario. Example: "Battle2
        // N" gives BattleRadioMenu, level 2, not required.
        if (tokens.size() != 2 || tokens[0].empty()) {
            logError("ScenarioScreenManager::loadScenario(" + path + "): invalid descriptor '" + descriptor + "'" +
                     defaults);
        } else {
            const char last = tokens[0].back();
            // A non-digit last character gives level 0.
            level = last >= '0' && last <= '9' ? last - '0' : 0;
            group = tokens[0].substr(0, tokens[0].size() - 1) + "RadioMenu";
            const char kind = tokens[1][0];
            if (kind == 'N' || kind == 'n')
                required = false;
        }
    }
    // A group that does not exist drops the entry silently, yet the load still counts as a
    // success.
    if (ScenarioGroup* found = findGroup(group))
        found->addEntry(path, title, level, required);
    return true;
}

bool ScenarioScreenManager::grantNewScenario(const std::string& path)
{
    RCPtr<VMProxy> proxy(new VMProxy(path, "ScenarioSystemObject"));
    VirtualMachine* vm = proxy->getVM();
    if (vm == nullptr) {
        logError("ScenarioScreenManager::grantNewScenario(" + path + "): can't load scenario");
        return false;
    }
    std::string auth;
    // A scenario without an auth method needs no key and counts as granted.
    if (!callString(vm, "auth", auth))
        return true;
    UserRecord* users = UserRecord::getInstance();
    if (!users->hasCurrentUser())
        return false;
    int32_t id = 0;
    if (!users->getInt("ID", id)) {
        logError("ScenarioScreenManager::grantNewScenario(" + path + "): obsolete user " + users->getCurrentUserName());
        return false;
    }
    // The key is stored as the signed bit pattern of the hash; loadScenario casts it back before
    // comparing.
    users->setInt(kKeyPrefix + path, static_cast<int32_t>(scenarioKey(auth, users->getCurrentUserName(), id)));
    return true;
}

void ScenarioScreenManager::clearComponentLists()
{
    mLegal.clear();
    mIllegal.clear();
}

// With no names given, the whole default set is used. Otherwise the result is the given names that
// also appear in the defaults, compared without case, in sorted order and with the given spelling;
// duplicates stay. Example: given "b A x" and defaults "a B", the result is A, b.
void ScenarioScreenManager::setLegalComponents(const std::string& list)
{
    std::vector<std::string> given;
    tokenize(list, " ", given);
    std::vector<std::string> defaults;
    tokenize(kDefaultLegalComponents, " ", defaults);
    if (given.empty()) {
        mLegal = defaults;
        return;
    }
    // A scenario can only narrow the default set.
    std::sort(given.begin(), given.end(), lessNoCase);
    std::sort(defaults.begin(), defaults.end(), lessNoCase);
    mLegal.clear();
    for (const std::string& name : given)
        if (std::binary_search(defaults.begin(), defaults.end(), name, lessNoCase))
            mLegal.push_back(name);
}

void ScenarioScreenManager::setIllegalComponents(const std::string& list)
{
    mIllegal.clear();
    tokenize(list, " ", mIllegal);
}

bool ScenarioScreenManager::isComponentAuthorized(const std::string& className, VirtualMachine& machine) const
{
    bool all = false;
    // The authorizeAll game variable, when set true, allows every class.
    if (GameVariables::findBool("authorizeAll", all) && all)
        return true;
    VmCode* code = machine.getCode();
    auto derives = [&](const std::string& base) {
        // A class matches a name by equality or, when the machine has code, by being its subclass
        // there.
        return className == base || (code != nullptr && vmcode::isSubclass(*code, className, base));
    };
    // A nonempty legal list requires at least one match, and any illegal match denies.
    if (!mLegal.empty() && std::none_of(mLegal.begin(), mLegal.end(), derives))
        return false;
    return std::none_of(mIllegal.begin(), mIllegal.end(), derives);
}

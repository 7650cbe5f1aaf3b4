#pragma once
// The scenario screen's component rules, as far as the world needs them before the game
// screens exist: the scenario's legal and illegal classes and the authorisation test. The
// screens fill the lists (a scenario can only narrow its legal set); the arena's vehicle
// loader asks for the chassis.

#include <string>
#include <vector>

#include "util/GameVariables.h"
#include "util/Singleton.h"
#include "util/StringUtil.h"
#include "vm/InterpreterCode.h"
#include "vm/VirtualMachine.h"

class ScenarioScreenManager : public Singleton<ScenarioScreenManager> {
public:
    static ScenarioScreenManager* getInstance() { return instance(); }

    // Blank-separated class names.
    void setLegalComponents(const std::string& list) { tokenize(list, " ", mLegal); }
    void setIllegalComponents(const std::string& list) { tokenize(list, " ", mIllegal); }

    // True under "authorizeAll"; otherwise the class must be or derive from a legal class
    // (when any are listed) and from no illegal one, as the machine's class table has it.
    bool isComponentAuthorized(const std::string& className, VirtualMachine& machine) const
    {
        bool all = false;
        if (GameVariables::findBool("authorizeAll", all) && all)
            return true;
        VmCode* code = machine.getCode();
        auto derives = [&](const std::string& base) {
            return className == base || (code != nullptr && vmcode::isSubclass(*code, className, base));
        };
        if (!mLegal.empty()) {
            bool legal = false;
            for (const std::string& base : mLegal)
                legal = legal || derives(base);
            if (!legal)
                return false;
        }
        for (const std::string& base : mIllegal)
            if (derives(base))
                return false;
        return true;
    }

private:
    std::vector<std::string> mLegal;
    std::vector<std::string> mIllegal;
};

#pragma once
// The registry of every script-callable native: which system classes declare it, and the
// eight per-class tables the machine binds system classes against. Built once on first
// use and never torn down (loaded classes keep pointers to the tables).

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vm/SystemFunction.h"

class SystemObject : public NativeRegistry {
public:
    // The registry, built on the first call; also handed to the class manager then.
    static SystemObject* getInstance();
    ~SystemObject() override;

    void addFunction(const std::string& name, SystemFunction::Handler handler, uint32_t access,
                     const std::string& parameters, const std::string& result,
                     const std::string& description);
    void registerFunctions();

    // NativeRegistry.
    const SystemFunctionTable* getFunctionTable(uint32_t accessSpecifier) const override;
    uint32_t accessSpecifierForClass(const std::string& className) const override;
    bool isNativeBaseClass(const std::string& className) const override;

    // The class of exactly one access bit; "InvalidClassName" (logged) for anything else.
    static std::string getSystemClassNameFromSpecifier(int32_t accessSpecifier);

    // Writes the nine system-class headers into the folder (the working directory when
    // empty); a header that cannot be opened is logged and skipped.
    void generateHeaders(const std::string& folder = std::string());
    // Frees the master list once start-up no longer needs it; the tables stay.
    void clearFunctionList();

    const std::vector<SystemFunction>& getFunctionList() const { return mFunctions; }
    const std::vector<std::string>& getSystemClassNames() const { return mClassNames; }
    // The table at its position in the table order (ArenaObject ... Vehicle).
    const SystemFunctionTable& tableAt(size_t index) const { return *mTables.at(index); }
    size_t tableCount() const { return mTables.size(); }

    // The access bits in the order of the class list.
    static constexpr uint32_t kClassBits[9] = {0x001, 0x040, 0x020, 0x008, 0x002,
                                               0x080, 0x100, 0x010, 0x004};

private:
    SystemObject();
    void fillTables();

    std::vector<SystemFunction> mFunctions;
    std::vector<std::string> mClassNames;
    std::vector<std::pair<std::string, std::string>> mIncludes;
    std::map<std::string, std::string> mExtends;
    std::vector<std::unique_ptr<SystemFunctionTable>> mTables;
    std::vector<std::FILE*> mBaseClassFiles; // open only while headers are written
};

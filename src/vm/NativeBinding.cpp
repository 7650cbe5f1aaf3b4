// Binding of system classes to their native functions: each bound method's body becomes a
// three-byte stub that calls the native of the same name.

#include <vector>

#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

namespace {

// The stub's opcodes (INVOKENATIVE n; RETURN).
constexpr uint8_t STUB_INVOKENATIVE = 0xAA;
constexpr uint8_t STUB_RETURN = 0xAF;
// The stub's native index is one byte.
constexpr std::size_t MAX_NATIVES = 256;
// Parent chains are acyclic by construction; the bound only guards the walk.
constexpr int32_t MAX_CHAIN = 0x7fff;

} // namespace

void VmCode::bindAllClasses()
{
    const NativeRegistry* natives = VmCodeManager::getInstance()->getNativeRegistry();
    if (natives != nullptr) {
        // Shadow classes appended while binding are not visited.
        const int32_t count = classCount();
        for (int32_t i = 0; i < count; ++i) {
            // Gaps in the class table have no class.
            if (mClassTable.entry(i).second == -1)
                continue;
            VmClass* cls = getClass(i);
            if (cls != nullptr)
                bindClass(cls);
        }
    }
    noteSelfReferenceBound();
}

void VmCode::bindClass(VmClass* cls)
{
    const NativeRegistry* natives = VmCodeManager::getInstance()->getNativeRegistry();
    if (!natives->isNativeBaseClass(cls->getName()))
        return;
    const uint32_t mask = accessSpecifier(cls->getName());
    if (mask == 0) {
        ErrorLog::error("VmCode::bindClass(%s): class %s has no access specifier\n", mName.c_str(),
                        cls->getName().c_str());
        return;
    }
    const std::string shadowName = "Shadow" + cls->getName();
    {
        VmClass shadow(*cls);
        shadow.setName(shadowName);
        shadow.setParent(cls->getID());
        addClass(shadowName, shadow);
    }
    VmClass* shadow = getClass(shadowName, true);
    const SystemFunctionTable* vft = natives->getFunctionTable(mask);
    if (shadow == nullptr || vft == nullptr) {
        ErrorLog::error("VmCode::bindClass(%s): no native table for class %s (access %u)\n", mName.c_str(),
                        cls->getName().c_str(), mask);
        return;
    }
    if (vft->size() > MAX_NATIVES) {
        ErrorLog::error("VmCode::bindClass(%s): the native table of class %s has %zu functions; a stub reaches "
                        "only %zu\n",
                        mName.c_str(), cls->getName().c_str(), vft->size(), MAX_NATIVES);
        return;
    }
    shadow->setVTable(vft);
    patchMethodsInClass(shadow, vft);
}

void VmCode::rebindNatives()
{
    const NativeRegistry* natives = VmCodeManager::getInstance()->getNativeRegistry();
    if (natives == nullptr)
        return;
    for (int32_t i = 0; i < classCount(); ++i) {
        if (mClassTable.entry(i).second == -1)
            continue;
        VmClass* cls = getClass(i);
        if (cls == nullptr || cls->getVTable() == nullptr)
            continue;
        // The old table may be gone with its registry: only the new one is read. The stubs'
        // indexes are checked against it when called.
        if (const SystemFunctionTable* vft = natives->getFunctionTable(accessSpecifier(cls->getName())))
            cls->setVTable(vft);
        else
            ErrorLog::error("VmCode::rebindNatives(%s): no native table for class %s\n", mName.c_str(),
                            cls->getName().c_str());
    }
}

uint32_t VmCode::accessSpecifier(const std::string& className)
{
    const VmClass* cls = getClass(className, true);
    if (cls == nullptr) {
        ErrorLog::error("VmCode::accessSpecifier(%s): no class %s\n", mName.c_str(), className.c_str());
        return 0;
    }
    const NativeRegistry* natives = VmCodeManager::getInstance()->getNativeRegistry();
    if (natives == nullptr)
        return 0;
    // One bit for every system class on the ancestor chain.
    uint32_t mask = natives->accessSpecifierForClass(className);
    int32_t depth = 0;
    for (const VmClass* parent = cls->getParent(); parent != nullptr && depth < MAX_CHAIN;
         parent = parent->getParent(), ++depth)
        mask |= natives->accessSpecifierForClass(parent->getName());
    return mask;
}

void VmCode::patchMethodsInClass(VmClass* newClass, const SystemFunctionTable* vft)
{
    if (newClass == nullptr || vft == nullptr || vft->size() > MAX_NATIVES)
        return;
    // The ancestors first, up to the root, also those of other code objects.
    std::vector<VmClass*> chain;
    for (VmClass* cls = newClass; cls != nullptr && static_cast<int32_t>(chain.size()) < MAX_CHAIN;
         cls = cls->getParent())
        chain.push_back(cls);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        VmClass* cls = *it;
        NameTable<VmMethod>& methods = cls->getMethods();
        for (int32_t m = 0; m < methods.Count(); ++m) {
            CALL_TRACE("get current method");
            VmMethod& method = methods[m];
            std::size_t j = 0;
            while (j < vft->size() && (*vft)[j].name != method.getName())
                ++j;
            if (j == vft->size()) {
                ErrorLog::error("VmCode::patchMethodsInClass: Printing erroneous vft...\n");
                for (const SystemFunction& function : *vft)
                    ErrorLog::error("  %s\n", function.name.c_str());
                // Logged only: a class file must not end the process. The class keeps its
                // remaining bodies.
                ErrorLog::error("VmCode::patchMethodsInClass: Function %s not found in native code!\n",
                                method.getName().c_str());
                break;
            }
            const uint32_t offset = appendByte(STUB_INVOKENATIVE);
            appendByte(static_cast<uint8_t>(j));
            appendByte(STUB_RETURN);
            method.setCodeAddress(CodeAddress{RCPtr<VmCode>(this), static_cast<int32_t>(offset)});
        }
    }
}

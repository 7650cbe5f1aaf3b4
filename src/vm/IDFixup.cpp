// Method renumbering of a class-file load: every pending method gets its final method ID,
// taking the base class's changes since compilation into account.

#include <sstream>

#include "util/ErrorLog.h"
#include "vm/PatchTable.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

namespace {

// Builds nothing itself and writes the text only when the 'e' channel is on, so callers pass
// finished messages.
void logError(const std::string& text)
{
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine(text);
}

// Places one pending method and answers its new ID.
int32_t placeMethod(const std::string& codeName, VmClass& cls, const VmClass* parent,
                    const VmClass::PendingMethod& entry, int32_t delta, int32_t& hi)
{
    const VmMethod& m = entry.method;
    // A class without a base class keeps every pending method's ID as it was.
    if (parent == nullptr)
        return entry.id;
    const std::string where = "VmCode::Load(" + codeName + "): ";
    const std::string own = cls.getName() + "." + m.getName() + "()";
    const std::string base = parent->getName() + "." + m.getName() + "()";
    // The base method is found by name alone, and the signature and visibility checks below decide
    // whether it counts as an override.
    const int32_t i = parent->findMethod(m.getName());
    if (i >= 0) {
        const VmMethod& b = parent->getMethod(i);
        if (m.sameSignature(b)) {
            // With the same signature and both methods public, the method takes the base class's
            // index i even when it was not declared an override, and a warning says so.
            if (b.isPublic() && m.isPublic()) {
                if (!entry.overrides)
                    logError(where + "method " + own + " matches new base-class method " + base +
                             " -- FORCING OVERRIDE");
                return i;
            }
            if (b.isPublic())
                logError(where + "PRIVATE method " + own + " matches base-class method " + base + " -- NO OVERRIDE");
            else
                logError(where + "method " + own + " matches PRIVATE base-class method " + base + " -- NO OVERRIDE");
        } else if (ErrorLog::isEnabled('e')) {
            std::ostringstream text;
            text << where << "method " << own << " doesn't match signature of base-class method " << base
                 << " -- NO OVERRIDE\n  in " << cls.getName() << ": " << m << "\n  in " << parent->getName()
                 << ": " << b;
            ErrorLog::writeLine(text.str());
        }
    }
    // A declared override with no matching public base method gets the next ID past the class's
    // range, and hi grows so the range set by the caller covers it.
    if (entry.overrides) {
        logError(where + "override method " + own + " has no corresponding base-class method " + base +
                 " -- NO OVERRIDE");
        return hi++;
    }
    // Any other method moves with the class's whole range by delta.
    return entry.id + delta;
}

} // namespace

bool renumberMethods(VmCode& code, FixIDsMap& methodMap)
{
    const std::string& codeName = code.getName();
    for (const auto& owned : code.getClasses()) {
        VmClass& cls = *owned;
        const VmClass* parent = cls.getParent();
        const auto range = cls.getMethodIDRange();
        // delta is how far the base class's range end lies past this class's range start. For
        // example, a base range ending at 12 and an own range of 10..15 give delta 2 and a new
        // range of 12..17. A negative delta becomes 0, and the IDs stay as they are.
        int32_t delta = parent != nullptr ? parent->getMethodIDRange().second - range.first : 0;
        if (delta < 0)
            delta = 0;
        const int32_t lo = range.first + delta;
        int32_t hi = range.second + delta;
        if (delta != 0 && ErrorLog::isEnabled('I'))
            ErrorLog::writeLine("VmCode::Load(" + codeName + "): subclass " + cls.getName() +
                                "'s method ID range bumped from " + std::to_string(range.first) + ".." +
                                std::to_string(range.second) + " to " + std::to_string(lo) + ".." +
                                std::to_string(hi));
        // A class with patches from referenced-method chunks keeps its entry.
        methodMap.openClass(code.getClassTable().find(cls.getName()));
        // The loop has no ++it because commitPendingMethod answers the iterator to continue from.
        for (auto it = cls.pendingBegin(); it != cls.pendingEnd();) {
            const int32_t newID = placeMethod(codeName, cls, parent, *it, delta, hi);
            if (newID != it->id) {
                // A patch is added only for a changed ID. addPatch fails when that old ID already
                // maps elsewhere, and the load then stops, with the classes handled before it left
                // committed.
                if (!methodMap.addPatch(it->id, newID)) {
                    ErrorLog::error("VmCode::Load(%s): method ID %d of class %s is moved to two different IDs\n",
                                    codeName.c_str(), it->id, cls.getName().c_str());
                    return false;
                }
                if (ErrorLog::isEnabled('I'))
                    ErrorLog::writeLine("VmCode::Load(" + codeName + "): method " + cls.getName() + "." +
                                        it->method.getName() + " changed ID from " + std::to_string(it->id) +
                                        " to " + std::to_string(newID));
            }
            // The destroy method is recorded by its final ID.
            if (it->method.getName() == "destroy")
                cls.setDestroyMethod(newID);
            it = cls.commitPendingMethod(newID, it);
        }
        // The range is set after the loop, so that hi includes the IDs given to unmatched
        // overrides.
        cls.setMethodIDRange(lo, hi);
    }
    return true;
}

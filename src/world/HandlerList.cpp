/*
 * Keeps a list of script handlers and runs each on its own machine with no arguments, trimming the
 * machine's stack back afterwards; failures are logged, and a handler reported dead is removed
 * from the live list.
 */
#include "world/HandlerList.h"

#include <algorithm>
#include <sstream>

#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"

std::string vmDataToString(const VmData& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

int32_t invokeScriptHandler(const VmData& handler)
{
    // A machine that is gone or is not a VirtualMachine counts as dead.
    auto* vm = dynamic_cast<VirtualMachine*>(handler.findVM());
    if (vm == nullptr)
        return EXIT_DEADVM;
    StackOps& stack = vm->getStackOps();
    // Height before the call; on any other result the stack is left as it is.
    const uint32_t height = stack.size();
    const int32_t rc = vm->invokeHandler(handler, 0);
    // Handlers are invoked for their effect: a value a handler returns is not kept.
    if (rc == EXIT_RANUNTILRETURN && stack.size() > height)
        stack.popToSize(height);
    return rc;
}

void HandlerList::addHandler(const VmData& handler)
{
    if (!handler.isa(VMHANDLER)) {
        ErrorLog::error("HandlerList::addHandler(%s): VmData isn't a handler, not adding.\n",
                        vmDataToString(handler).c_str());
        return;
    }
    if (handler.findVM() == nullptr)
        return;
    // No duplicate check: a handler added twice runs twice and needs two removals.
    mHandlers.push_back(handler);
}

void HandlerList::removeHandler(const VmData& handler)
{
    if (!handler.isa(VMHANDLER)) {
        ErrorLog::error("HandlerList::removeHandler(%s): VmData isn't a handler, can't remove.\n",
                        vmDataToString(handler).c_str());
        return;
    }
    // Compared by value equality; only the first match goes.
    const auto found = std::find(mHandlers.begin(), mHandlers.end(), handler);
    if (found == mHandlers.end()) {
        ErrorLog::error("HandlerListMod::removeHandler(%s) -- not found!\n", vmDataToString(handler).c_str());
        return;
    }
    mHandlers.erase(found);
}

void HandlerList::invokeHandlers()
{
    // Scripts may add or remove handlers while they run: that counts from the next time.
    const std::vector<VmData> handlers = mHandlers;
    for (const VmData& handler : handlers) {
        if (handler.findVM() == nullptr)
            continue;
        const int32_t rc = invokeScriptHandler(handler);
        if (rc == EXIT_RANUNTILRETURN)
            continue;
        ErrorLog::error("HandlerList::invokeHandlers: invokeHandler(%s) failed, rc = %d",
                        vmDataToString(handler).c_str(), rc);
        if (rc == EXIT_DEADVM) {
            ErrorLog::error("Unregistering bad handler");
            // If a script already removed it, this removal logs that it was not found.
            removeHandler(handler);
        }
    }
}

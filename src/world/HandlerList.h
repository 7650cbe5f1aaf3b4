#pragma once
// Script handlers of one kind of occasion for one object (damage, death, radar, update):
// handler values invoked without arguments. A handler whose machine is gone is skipped;
// one whose invocation reports the machine dead is dropped.

#include <cstdint>
#include <vector>

#include "vm/VmData.h"

class HandlerList {
public:
    HandlerList() = default;
    HandlerList(const HandlerList&) = default;
    HandlerList& operator=(const HandlerList&) = default;
    virtual ~HandlerList() = default;

    // Appends; a value that is not a handler is refused (logged), a handler of a machine
    // that is gone is ignored.
    virtual void addHandler(const VmData& handler);
    // Removes the first equal handler; logged when there is none.
    virtual void removeHandler(const VmData& handler);
    // Invokes every handler of a copy of the list, in order.
    virtual void invokeHandlers();
    virtual int32_t size() const { return static_cast<int32_t>(mHandlers.size()); }

private:
    std::vector<VmData> mHandlers;
};

// The value as text for log lines.
std::string vmDataToString(const VmData& value);
// Invokes a handler without arguments on its own machine and drops what it returns.
// EXIT_DEADVM when its machine is gone.
int32_t invokeScriptHandler(const VmData& handler);

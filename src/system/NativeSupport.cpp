/*
 * Finds the world object that owns the script object `this` on top of the operand stack, falls
 * back to the running machine's owner, and pops `this` in either case.
 */
#include "system/NativeSupport.h"

#include "vm/VirtualMachine.h"

namespace natives {

int32_t popThisOwner(VirtualMachine& machine, StackOpsX& ops)
{
    int32_t owner = machine.getOwnerID();
    StackOps& stack = machine.getStackOps();
    if (stack.size() > 0) {
        const VmData& self = stack.top();
        if (self.getType().isObject() && self.holdsReference())
            if (auto* thisMachine = dynamic_cast<VirtualMachine*>(self.findVM()))
                owner = thisMachine->getOwnerID();
    }
    ops.popDiscard(); // an empty stack ends the run here
    return owner;
}

} // namespace natives

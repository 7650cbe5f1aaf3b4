// The layout natives that bind events to components and console modes, and those that act
// on a component or a mode at once.

#include "consoleox/Console.h"
#include "consoleui/ComponentTree.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "system/NativeSupport.h"
#include "system/SystemLayout.h"
#include "util/ErrorLog.h"
#include "vm/Qelfunc.h"
#include "vm/StackOpsX.h"
#include "vm/VirtualMachine.h"

using natives::SysReturnValue;

namespace SystemLayout {

namespace {

// The script's binding object; the getters are called on a copy of the value.
template <class T>
T callGetter(VirtualMachine& machine, VmData& binding, const char* method, bool& failed)
{
    // Qelfunc calls the named method on the binding object, with T() passed as its starting value.
    Qelfunc<T> call(&machine, &binding, method, T());
    // The flag is only ever set, never cleared, so one flag gathers the failures of every getter
    // that bindEvent calls.
    if (!call.succeeded())
        failed = true;
    return call.result();
}

// Shared body of sys_bindPreEvent and sys_bindPostEvent; pre only picks the error line's native
// name and the list the event joins.
void bindToComponent(VirtualMachine& machine, bool pre)
{
    // The first popped value is discarded; the component name and then the binding object follow.
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const VmData binding = ops.popData();
    // The script's answer starts as false; only the full path below assigns true, so an unknown
    // component answers false.
    SysReturnValue<bool> result(ops, false);
    RCPtr<ConsoleComponent> component(ComponentTree::getInstance().componentWithName(name));
    if (!component) {
        ErrorLog::error("SystemLayout::sys_%s(): Source component %s not found!\n",
                        pre ? "bindPreEvent" : "bindPostEvent", name.c_str());
        return;
    }
    event::Event e;
    // The source name's type is the key the event is stored under; a source name the table lacks
    // gives 0.
    const int32_t source = bindEvent(machine, binding, e);
    if (pre)
        component->getEventBindings().addPre(source, e);
    else
        component->getEventBindings().addPost(source, e);
    result = true;
}

// Dispatches at once: the handlers run before the native returns.
void dispatchNow(const event::Event& e) { event::EventQueue::processEvent(e); }

} // namespace

// Nine getters are called in a fixed order. None of them stops the others, so the event is filled
// even when some calls fail.
int32_t bindEvent(VirtualMachine& machine, const VmData& bindingValue, event::Event& e)
{
    // The copy is needed because callGetter takes the binding by non-const reference.
    VmData binding = bindingValue;
    bool failed = false;
    const std::string source = callGetter<std::string>(machine, binding, "getSourceEventName", failed);
    const std::string name = callGetter<std::string>(machine, binding, "getEventName", failed);
    const std::string sender = callGetter<std::string>(machine, binding, "getSenderName", failed);
    const std::string target = callGetter<std::string>(machine, binding, "getTargetName", failed);
    const std::string s = callGetter<std::string>(machine, binding, "getSData", failed);
    const int32_t i = callGetter<int32_t>(machine, binding, "getIData", failed);
    const float f = callGetter<float>(machine, binding, "getFData", failed);
    const int32_t x = callGetter<int32_t>(machine, binding, "getX", failed);
    const int32_t y = callGetter<int32_t>(machine, binding, "getY", failed);
    // Any number of failed getters gives this one line; the values they returned are still stored
    // below.
    if (failed)
        ErrorLog::error("SystemLayout::bindEvent(): One or more Qel calls failed in trying to get the event data in "
                        "buildEvent\n");

    // An unknown event name gives Nop, and that is logged only when the 'e' log category is
    // enabled.
    e.type = event::eventTypeFromName(name);
    if (e.type == event::Nop && ErrorLog::isEnabled('e'))
        ErrorLog::writeLine("SystemLayout::bindEvent(): There is no event named " + name + "\n");
    e.sender = sender;
    e.target = target;
    e.s = s;
    e.i = i;
    e.f = f;
    e.x = x;
    e.y = y;
    // The source name is converted with no log line, unlike the event name above.
    return event::eventTypeFromName(source);
}

void sys_bindPreEvent(VirtualMachine& machine) { bindToComponent(machine, true); }
void sys_bindPostEvent(VirtualMachine& machine) { bindToComponent(machine, false); }

void sys_bindModeEvent(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string mode = ops.popString();
    const VmData binding = ops.popData();
    event::Event e;
    // The source type bindEvent answers is dropped here; mode bindings are keyed by the mode name
    // alone.
    bindEvent(machine, binding, e);
    Console::getInstance().bindModeEvent(mode, e);
}

void sys_bindWatchEvent(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const std::string sourceEvent = ops.popString();
    const VmData binding = ops.popData();
    RCPtr<ConsoleComponent> component(ComponentTree::getInstance().componentWithName(name));
    // An unknown component name returns silently: no error line, nothing bound and no script
    // answer.
    if (!component)
        return;
    event::Event e;
    bindEvent(machine, binding, e);
    component->getEventBindings().addWatch(sourceEvent, e);
}

void sys_setDisabledState(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    // The component name is passed as the event's target with an empty sender. dispatchNow runs
    // the handlers before this native returns.
    dispatchNow(event::Event(event::DoSetEnabledState, {}, name));
}

void sys_setConsoleMode(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string mode = ops.popString();
    // Sender and target are empty, and the mode name travels as the event's last constructor
    // argument.
    dispatchNow(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, mode));
}

void sys_setConsoleModeInactive(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string mode = ops.popString();
    dispatchNow(event::Event(event::SetConsoleModeInactive, {}, {}, 0, 0, 0, 0, 0.0f, mode));
}

void sys_bindHelp(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    const std::string help = ops.popString();
    SysReturnValue<bool> result(ops, false);
    RCPtr<ConsoleComponent> component(ComponentTree::getInstance().componentWithName(name));
    // An unknown name answers false with no error line.
    if (!component)
        return;
    component->setHelpText(help);
    result = true;
}

} // namespace SystemLayout

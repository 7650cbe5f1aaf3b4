// Tutorial state files of arbitrary bytes read into a fresh machine, which then enters
// "Start", validates itself, describes itself and follows a few events.

#include <string>

#include "FuzzSupport.h"
#include "consoleox/TutorialStateMachine.h"
#include "event/EventTypes.h"
#include "sound/NullSoundInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    static NullSoundInterface silence;
    TutorialStateMachine machine;
    machine.setSoundInterface(&silence);
    machine.setOn(true);
    machine.read(std::string(reinterpret_cast<const char*>(data), size));
    machine.setState("Start");
    machine.validate();
    (void)machine.describe();
    for (int32_t type : {event::HelpToggle, event::KeyPress, event::MajorChange, event::SetConsoleMode})
        machine.handleEvent(event::Event(type, {}, {}, 0, 0, 0, 0, 0.0f, "CompileError"));
    return 0;
}

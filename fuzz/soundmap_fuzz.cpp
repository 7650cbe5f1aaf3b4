// Sound maps of arbitrary bytes: read as "sounds/sounds.map" through the asset tree into a
// sound event map over QSound and a recording device; every bound event is then
// dispatched. Every action must name a loaded sound (or none, for "none" lines).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "event/EventQueue.h"
#include "sound/QSound.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFX.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    fuzz::writeFile(fuzz::programDirectory() + "/sounds/sounds.map",
                    std::string(reinterpret_cast<const char*>(data), size));
    RecordingSoundDevice device;
    device.missing.insert("missing.wav");
    QSound sound(device);
    sound.init(4, 22050);
    {
        SoundFX fx("sounds/sounds.map", &sound);
        for (const auto& [type, action] : fx.actions()) {
            const bool named = action.soundId >= 1 && action.soundId <= 100000;
            if (named == (action.kind == SoundFX::None)) {
                std::fprintf(stderr, "action of kind %d has sound id %d\n", action.kind, action.soundId);
                std::abort();
            }
            fx.handleEvent(event::Event(type));
        }
        EventQueue::clear();
    }
    return 0;
}

/*
 * Creates the single sound interface on first request and keeps it in its shutdown slot.
 */
#include "sound/SoundInterface.h"

#include <memory>

#include "sound/NullSoundInterface.h"
#include "sound/QSound.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/RegistryMap.h"

SoundInterface* SoundInterface::getInstance()
{
    std::unique_ptr<SoundInterface>& instance = util::managerSlot<SoundInterface, ShutdownStage::Sound>();
    if (!instance) {
        const util::RegEntry& noSound = util::RegistryMap::instance()->get("user/audio/noSound");
        // A missing entry or a value of 0 picks QSound; any other value picks the silent one.
        // Neither is initialized here.
        if (noSound.exists() && noSound.getFloat() != 0.0) {
            ErrorLog::error("user/audio/noSound was set, so no sound effects will be used.\n");
            instance = std::make_unique<NullSoundInterface>();
        } else {
            instance = std::make_unique<QSound>();
        }
    }
    return instance.get();
}

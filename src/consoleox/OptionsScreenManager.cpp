/*
 * Runs the options screen's music, effects and gamma sliders. One instance is kept in the manager
 * slot for ShutdownStage::Screens and is made on the first getInstance call. Its sliders are
 * looked up once, on the first event handled, and from then on show the levels actually playing. A
 * slider change is applied to the music player, the effects mixer or the display and then
 * remembered: the volumes in the user record and the gamma in the registry map. A login change
 * reads the new user's volumes back and shows them.
 */
#include "consoleox/OptionsScreenManager.h"

#include "consoleox/UserRecord.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "platforms/GLDisplayManager.h"
#include "sound/CDAudio.h"
#include "sound/MixerVolume.h"
#include "util/ManagerSlot.h"
#include "util/RegistryMap.h"

namespace {

// Slider names, looked up in the component tree and compared with each event's sender.
const char* const CD_SLIDER = "CDVolumeSlider";
const char* const FX_SLIDER = "FXVolumeSlider";
const char* const GAMMA_SLIDER = "GammaSlider";
// Per-user record keys for the two volumes.
const char* const CD_RECORD = "DefaultCDVolumePercentage";
const char* const FX_RECORD = "DefaultFXVolumePercentage";
// Registry key for the gamma; unlike the volumes it is not kept per user.
const char* const GAMMA_SETTING = "user/daruzeviv/world/gamma";

std::unique_ptr<OptionsScreenManager>& optionsScreenSlot() { return util::managerSlot<OptionsScreenManager, ShutdownStage::Screens>(); }

} // namespace

OptionsScreenManager& OptionsScreenManager::getInstance()
{
    std::unique_ptr<OptionsScreenManager>& manager = optionsScreenSlot();
    if (!manager)
        manager = std::make_unique<OptionsScreenManager>();
    return *manager;
}

void OptionsScreenManager::destroyInstance() { optionsScreenSlot().reset(); }

// Defaults: the MIDI player as the music, a wave-out mixer for effects, and no display, so
// display() falls back to the console's.
OptionsScreenManager::OptionsScreenManager()
    : OptionsScreenManager(*MIDIAudio::getInstance(), std::make_unique<MixerVolume>(MixerWaveOut), nullptr)
{
}

OptionsScreenManager::OptionsScreenManager(CDAudio& music, std::unique_ptr<MixerVolume> fxMixer,
                                           GLDisplayManager* display)
    : mMusic(music), mFxMixer(std::move(fxMixer)), mDisplay(display)
{
}

OptionsScreenManager::~OptionsScreenManager() = default;

GLDisplayManager& OptionsScreenManager::display() { return mDisplay != nullptr ? *mDisplay : consoleDisplay(); }

void OptionsScreenManager::findSliders()
{
    // mLookedUp is set before the look-ups, so a missing slider is not searched for again on later
    // events.
    if (mLookedUp)
        return;
    mLookedUp = true;
    // A missing slider is logged by the look-up; the others still work.
    ComponentTree& tree = ComponentTree::getInstance();
    for (auto [name, held] : {std::pair{CD_SLIDER, &mCdSlider}, std::pair{FX_SLIDER, &mFxSlider},
                              std::pair{GAMMA_SLIDER, &mGammaSlider}}) {
        vcSlider* found = nullptr;
        if (tree.crucialComponentPtrWithName(name, found))
            *held = RCPtr<vcSlider>(found);
    }
    // From the start the sliders show what plays, not the layout's starting values.
    showValues(mFxMixer ? mFxMixer->getVolumePercentage() : 0.0f, mMusic.getVolume());
}

void OptionsScreenManager::showValues(float fx, float cd)
{
    if (mFxSlider)
        mFxSlider->setValue(fx);
    if (mCdSlider)
        mCdSlider->setValue(cd);
    // Gamma always comes from the display, not from the arguments.
    if (mGammaSlider)
        mGammaSlider->setValue(display().getGamma());
}

bool OptionsScreenManager::handleEvent(const event::Event& event)
{
    findSliders();
    // MinorChange and MajorChange are treated alike.
    if (event.type == event::MinorChange || event.type == event::MajorChange)
        valueChanged(event);
    else if (event.type == event::LoginUserChanged)
        userChanged();
    return false;
}

void OptionsScreenManager::valueChanged(const event::Event& event)
{
    const float value = event.f;
    if (event.sender == CD_SLIDER) {
        mMusic.setVolume(value);
        UserRecord::getInstance()->setFloat(CD_RECORD, value);
    } else if (event.sender == FX_SLIDER) {
        if (mFxMixer)
            mFxMixer->setVolumePercentage(value);
        EventQueue::post(event::Event(event::SliderVolumeAdjustUI));
        UserRecord::getInstance()->setFloat(FX_RECORD, value);
    } else if (event.sender == GAMMA_SLIDER) {
        // Only a gamma the display took is remembered.
        if (display().setGamma(value))
            util::RegistryMap::instance()->get(GAMMA_SETTING).setFloat(value);
    }
}

void OptionsScreenManager::userChanged()
{
    const UserRecord& user = *UserRecord::getInstance();
    // The current levels are the starting values that getFloat may replace with the user's stored
    // ones.
    float fx = mFxMixer ? mFxMixer->getVolumePercentage() : 0.0f;
    user.getFloat(FX_RECORD, fx);
    float cd = mMusic.getVolume();
    user.getFloat(CD_RECORD, cd);
    if (mFxMixer)
        mFxMixer->setVolumePercentage(fx);
    mMusic.setVolume(cd);
    showValues(fx, cd);
}

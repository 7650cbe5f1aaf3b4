#pragma once
// The options screen: three sliders for the music volume ("CDVolumeSlider"), the sound
// effects volume ("FXVolumeSlider") and the display gamma ("GammaSlider"). A slider's value
// is applied as soon as it changes and remembered: the volumes per game user in the user
// record, the gamma in the settings store for every user. A login restores the user's
// volumes and shows the current values on the sliders. It never claims an event.

#include <memory>

#include "consoleui/Slider.h"
#include "event/EventHandler.h"

class CDAudio;
class GLDisplayManager;
class MixerVolume;

class OptionsScreenManager : public event::EventHandler {
public:
    static OptionsScreenManager& getInstance();
    static void destroyInstance();

    // The game's music device, effects line 0 of the game's mixer and the console's display.
    OptionsScreenManager();
    // The given devices (not owned but `fxMixer`, which may be null); a null display means
    // the console's.
    OptionsScreenManager(CDAudio& music, std::unique_ptr<MixerVolume> fxMixer, GLDisplayManager* display);
    ~OptionsScreenManager() override;

    bool handleEvent(const event::Event& event) override;

private:
    void findSliders();
    void valueChanged(const event::Event& event);
    void userChanged();
    // The sliders show these volumes and the display's gamma.
    void showValues(float fx, float cd);
    GLDisplayManager& display();

    CDAudio& mMusic;
    std::unique_ptr<MixerVolume> mFxMixer;
    GLDisplayManager* mDisplay;
    bool mLookedUp = false;
    // Held, so that a layout torn down before the manager leaves nothing dangling.
    RCPtr<vcSlider> mCdSlider;
    RCPtr<vcSlider> mFxSlider;
    RCPtr<vcSlider> mGammaSlider;
};

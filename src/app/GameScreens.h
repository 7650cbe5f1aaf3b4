#pragma once
// The screens' and layouts' ports of the running game: the console object, frame drawing,
// the countdown, GL error checks and window size over the game's own objects, and the
// in-game layouts over the component tree.

#include "app/Services.h"

class ValueControl;

namespace app {

class GameScreens : public ScreensPort {
public:
    std::vector<std::string> createConsole() override;
    void destroyConsole() override;
    void freeCurrentUser() override;
    void startCountdown() override;
    void drawFrame() override;
    void printGLErrors(const std::string& place) override;
    void reshape(int32_t width, int32_t height) override;
};

class TreeLayouts : public LayoutPort {
public:
    bool isRootActive(const std::string& name, bool& active) override;
    void setRootActive(const std::string& name, bool active) override;
    bool setScenarioMessage(const std::string& text) override;
    bool setCountdownValue(float value) override;

private:
    // Looked up once; a missing button is logged once.
    ValueControl* mCountdownButton = nullptr;
    bool mCountdownButtonSought = false;
};

} // namespace app

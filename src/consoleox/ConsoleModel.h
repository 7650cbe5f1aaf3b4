#pragma once
// The console's 3D model ("models/moob_console_full_screen_anim.cob" with its "open" and
// "close" animations), drawn every console frame at a fixed place in front of the eye,
// whatever the world camera looks at. Its lights belong to light room -1.

#include <memory>
#include <string>

#include "event/EventHandler.h"

namespace graphics {
class Structure;
}

class ConsoleModel : public event::EventHandler {
public:
    static constexpr const char* fileName = "models/moob_console_full_screen_anim.cob";

    // Made and loaded on first use; kept to the end of the process.
    static ConsoleModel& getInstance();

    ConsoleModel();
    ~ConsoleModel() override;

    bool handleEvent(const event::Event&) override { return false; }
    // (Re)loads the model; its animations then follow the world's clock.
    void load();
    void draw();

    // False when the model has no such animation (or no model loaded).
    bool playAnimation(const std::string& name);
    bool isAnimationFinished(const std::string& name) const;
    // Stops the top group's keyframe helper, when it has one.
    void stopAnimation();
    graphics::Structure* getStructure() const { return mStructure.get(); }

private:
    std::unique_ptr<graphics::Structure> mStructure;
};

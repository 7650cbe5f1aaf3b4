// The console toggler on a fake clock and fake animations: opening, fading, closing and
// the moves it declines.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "util/assets/asset_test_support.h"
#include "consoleox/ConsoleToggler.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"

namespace {

struct TogglerWorld {
    float time = 0.0f;
    bool openFinished = false;
    bool closeFinished = false;
    bool hasAnimations = true;
    std::vector<std::string> calls;
    std::vector<float> alphas;
};

class FakeLinks : public ConsoleTogglerLinks {
public:
    explicit FakeLinks(TogglerWorld& w) : mWorld(w) {}
    float now() override { return mWorld.time; }
    void setAlpha(float alpha) override { mWorld.alphas.push_back(alpha); }
    bool playAnimation(const std::string& name) override
    {
        mWorld.calls.push_back("play " + name);
        return mWorld.hasAnimations;
    }
    bool isAnimationFinished(const std::string& name) override
    {
        return name == "open" ? mWorld.openFinished : mWorld.closeFinished;
    }
    void stopAnimation() override {}
    void setLayoutActive(bool active) override { mWorld.calls.push_back(active ? "layout on" : "layout off"); }
    void startScenario() override { mWorld.calls.push_back("startScenario"); }
    void pauseCommands() override { mWorld.calls.push_back("pause"); }
    void resumeCommands() override { mWorld.calls.push_back("resume"); }

private:
    TogglerWorld& mWorld;
};

class ConsoleTogglerTest : public testing::Test {
protected:
    ConsoleTogglerTest() : toggler(0.4f, 0.2f, std::make_unique<FakeLinks>(world))
    {
        EventQueue::clear();
        EventQueue::registerHandler(&toggler, 2); // ToggleConsole dispatches through the queue
    }
    ~ConsoleTogglerTest() override { EventQueue::clear(); }

    bool send(int32_t type) { return toggler.handleEvent(event::Event(type)); }
    // One console frame at time t; the alpha it set.
    float frame(float t)
    {
        world.time = t;
        toggler.update();
        return world.alphas.back();
    }
    void open()
    {
        send(event::OpenConsole);
        world.openFinished = true;
        frame(1.0f); // open ends; hold from 1.0
        frame(1.3f); // hold over; fade from 1.3
        frame(1.8f); // shown
        world.calls.clear();
    }

    TogglerWorld world;
    ConsoleToggler toggler;
};

TEST_F(ConsoleTogglerTest, OpeningHoldsTheLayoutInvisibleThenFadesItInAndResumes)
{
    EXPECT_FALSE(send(event::CloseConsole));
    EXPECT_TRUE(send(event::OpenConsole));
    EXPECT_EQ(world.calls, (std::vector<std::string>{"pause", "layout on", "play open"}));
    EXPECT_EQ(frame(0.5f), 0.0f); // the model still opens
    world.openFinished = true;
    EXPECT_EQ(frame(1.0f), 0.0f);   // open ends: the hold starts
    EXPECT_EQ(frame(1.125f), 0.0f); // within the 0.2 s hold
    EXPECT_EQ(frame(1.25f), 0.0f);  // past it: the fade starts now
    EXPECT_FLOAT_EQ(frame(1.375f), 0.3125f);
    EXPECT_FLOAT_EQ(frame(1.5f), 0.625f);
    world.calls.clear();
    EXPECT_EQ(frame(1.75f), 1.0f); // elapsed 0.5 > 0.4: exactly 1, and commands resume
    EXPECT_EQ(world.calls, (std::vector<std::string>{"resume"}));
    EXPECT_TRUE(toggler.isIdleOpen());
    EXPECT_FALSE(send(event::OpenConsole));
}

TEST_F(ConsoleTogglerTest, ToggleClosesAndTheScenarioStartsWhenCloseEnds)
{
    open();
    EXPECT_TRUE(send(event::ToggleConsole)); // CloseConsole at once
    EXPECT_EQ(world.calls, (std::vector<std::string>{"pause"}));
    EXPECT_EQ(toggler.getFadeState(), ConsoleToggler::FadingOut);
    EXPECT_FALSE(send(event::ToggleConsole)); // moving: declined
    EXPECT_FALSE(send(event::OpenConsole));
    EXPECT_NEAR(frame(1.9f), 0.75f, 1e-5f);
    EXPECT_EQ(frame(2.3f), 0.0f); // faded out; hold from 2.3
    EXPECT_EQ(frame(2.6f), 0.0f); // hold over: "close" plays
    EXPECT_EQ(world.calls.back(), "play close");
    world.calls.clear();
    frame(3.0f);
    EXPECT_TRUE(world.calls.empty());
    world.closeFinished = true;
    frame(3.1f);
    EXPECT_EQ(world.calls, (std::vector<std::string>{"layout off", "startScenario", "resume"}));
    EXPECT_TRUE(toggler.isIdleClosed());
}

TEST_F(ConsoleTogglerTest, AMissingAnimationCountsAsFinishedWithOneErrorLine)
{
    world.hasAnimations = false;
    assettest::ErrorCapture errors;
    send(event::OpenConsole);
    frame(0.1f); // never finishes by itself
    EXPECT_EQ(toggler.getAnimState(), ConsoleToggler::Open);
    frame(0.4f);
    frame(0.9f);
    EXPECT_TRUE(toggler.isIdleOpen());
    EXPECT_EQ(errors.all(), std::vector<std::string>{
                                  "ConsoleToggler: the console model has no \"open\" animation; taken as finished.\n"});
}

} // namespace

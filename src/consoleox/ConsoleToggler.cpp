/*
 * Runs two state machines, one for the fade and one for the animation, which events start and
 * update() advances each frame, fade first. Opening goes from Opening to Open, then
 * HoldBeforeFadeIn, then FadingIn, and ends at Shown with commands resumed. Closing goes
 * FadingOut, HoldAfterFadeOut, then Hidden with the "close" animation (Closing), and ends at
 * Closed, when the layout is switched off, the scenario started and commands resumed. Every side
 * effect goes through the ConsoleTogglerLinks object.
 */
#include "consoleox/ConsoleToggler.h"

#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"

ConsoleToggler::ConsoleToggler(float fadeTime, float holdTime, std::unique_ptr<ConsoleTogglerLinks> links)
    : mFadeTime(fadeTime), mHoldTime(holdTime), mLinks(std::move(links))
{
}

ConsoleToggler::~ConsoleToggler() = default;

void ConsoleToggler::play(const char* name)
{
    // Without the animation the console would stay in motion with commands paused for
    // good: the phase ends at the next frame instead.
    mAnimationMissing = !mLinks->playAnimation(name);
    if (mAnimationMissing)
        ErrorLog::error("ConsoleToggler: the console model has no \"%s\" animation; taken as finished.\n", name);
}

// The flag comes from the latest play(), so a missing "open" does not mark a later "close" as
// finished.
bool ConsoleToggler::finished(const char* name) { return mAnimationMissing || mLinks->isAnimationFinished(name); }

bool ConsoleToggler::handleEvent(const event::Event& e)
{
    switch (e.type) {
    case event::OpenConsole:
        // Declined unless both machines are idle and closed, so repeated opens during motion are
        // ignored.
        if (!isIdleClosed())
            return false;
        mLinks->pauseCommands();
        mLinks->setLayoutActive(true);
        play("open");
        mAnimState = Opening;
        return true;
    case event::CloseConsole:
        if (!isIdleOpen())
            return false;
        mLinks->pauseCommands();
        mFadeState = FadingOut;
        mFadeStart = mLinks->now();
        return true;
    case event::ToggleConsole:
        // Toggle only re-dispatches as an Open or Close event through the queue; while moving it
        // declines.
        if (isIdleClosed())
            EventQueue::processEvent(event::Event(event::OpenConsole));
        else if (isIdleOpen())
            EventQueue::processEvent(event::Event(event::CloseConsole));
        else
            return false;
        return true;
    default:
        return false;
    }
}

void ConsoleToggler::fadeStep(float now)
{
    switch (mFadeState) {
    case FadingIn: {
        const float t = now - mFadeStart;
        // Example: with fadeTime 0.5 and t 0.25, alpha is 0.5. The strict > means t equal to
        // fadeTime still takes the division branch (alpha 1) and switches one frame later.
        if (t > mFadeTime) {
            mFadeState = Shown;
            mLinks->setAlpha(1.0f);
            mLinks->resumeCommands();
        } else {
            mLinks->setAlpha(t / mFadeTime);
        }
        break;
    }
    case FadingOut: {
        const float t = now - mFadeStart;
        if (t > mFadeTime) {
            mHoldStart = now;
            mFadeState = HoldAfterFadeOut;
            mLinks->setAlpha(0.0f);
        } else {
            // Example: t 0.1 with fadeTime 0.5 gives alpha 0.8.
            mLinks->setAlpha(1.0f - t / mFadeTime);
        }
        break;
    }
    case Hidden: mLinks->setAlpha(0.0f); break;
    case Shown: mLinks->setAlpha(1.0f); break;
    case HoldBeforeFadeIn:
        mLinks->setAlpha(0.0f);
        if (now - mHoldStart > mHoldTime) {
            mFadeStart = now;
            mFadeState = FadingIn;
        }
        break;
    case HoldAfterFadeOut:
        mLinks->setAlpha(0.0f);
        if (now - mHoldStart > mHoldTime) {
            mFadeState = Hidden;
            // The close animation starts only after the layout has fully faded and the hold has
            // passed.
            play("close");
            mAnimState = Closing;
        }
        break;
    default: break;
    }
}

void ConsoleToggler::animationStep(float now)
{
    switch (mAnimState) {
    case Closing:
        if (finished("close")) {
            mAnimState = Closed;
            mLinks->setLayoutActive(false);
            mLinks->startScenario();
            mLinks->resumeCommands();
        }
        break;
    case Opening:
        if (finished("open")) {
            mAnimState = Open;
            // The fade machine takes over from here: it holds for holdTime, then fades in.
            mFadeState = HoldBeforeFadeIn;
            mHoldStart = now;
        }
        break;
    // In Closed or Open, the model's animation is stopped every frame, keeping the console at
    // rest.
    default: mLinks->stopAnimation(); break;
    }
}

void ConsoleToggler::update()
{
    const float now = mLinks->now();
    fadeStep(now);
    animationStep(now);
}

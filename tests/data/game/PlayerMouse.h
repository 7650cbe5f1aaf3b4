#pragma once
// The player's hand on the mouse: a scripted device read by the game's mouse as each pass
// of the main loop reads it, so that presses, moves and releases reach the console the way
// a player's do (drag helper, input translation, component tree); after each read the
// caller's frame runs (the queue dispatched, the console drawn). And where the player
// aims: the window pixel over a component, found by asking the console what lies under
// the pixels of the window.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/ConsoleComponent.h"
#include "consoleui/DropdownList.h"
#include "consoleui/InputEventTranslator.h"
#include "consoleui/ListBox.h"
#include "platforms/GLDisplayManager.h"
#include "platforms/Mouse.h"
#include "platforms/ScriptedMouse.h"
#include "util/console/SlowableClock.h"

namespace playermouse {

struct Pixel {
    int x = -1;
    int y = -1;
    bool found() const { return x >= 0; }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// What the console finds under a window pixel, as the input translation asks it.
inline std::string nameAt(const Pixel& p)
{
    float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    pixelToConsole(x, y);
    return componentNameUnderPoint(x, y);
}

class PlayerMouse {
public:
    // `frame` runs after each read of the mouse.
    PlayerMouse(GLDisplayManager& display, std::function<void()> frame) : mDisplay(display), mFrame(std::move(frame))
    {
        auto backend = std::make_unique<ScriptedMouseBackend>();
        mBackend = backend.get();
        Mouse& mouse = *Mouse::getInstance();
        mouse.setBackend(std::move(backend));
        mouse.setDisplay(&display);
        static int handle = 0;
        mOpened = mouse.initDevice(&handle, &handle);
    }
    ~PlayerMouse()
    {
        Mouse& mouse = *Mouse::getInstance();
        mouse.setBackend(nullptr);
        mouse.setDisplay(nullptr);
    }
    bool isOpen() const { return mOpened; }

    // Of the pixels that satisfy `wanted`, the one nearest to their centre; not found when
    // none does. Every sixth pixel is tried, then, when none of them is wanted, every second.
    Pixel where(const std::function<bool(const Pixel&)>& wanted) const
    {
        std::vector<Pixel> hits;
        for (int step : {6, 2}) {
            for (int y = step / 2; y < mDisplay.getHeight(); y += step)
                for (int x = step / 2; x < mDisplay.getWidth(); x += step)
                    if (wanted(Pixel{x, y}))
                        hits.push_back(Pixel{x, y});
            if (!hits.empty())
                break;
        }
        double sumX = 0.0, sumY = 0.0;
        for (const Pixel& p : hits) {
            sumX += p.x;
            sumY += p.y;
        }
        Pixel best;
        double bestDistance = 0.0;
        for (const Pixel& p : hits) {
            const double d = std::hypot(p.x - sumX / hits.size(), p.y - sumY / hits.size());
            if (!best.found() || d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
        return best;
    }
    // The middle of what the console shows of the named component (names ignore case).
    Pixel where(const std::string& name) const
    {
        return where([&name](const Pixel& p) { return componentNamesMatch(nameAt(p), name); });
    }

    // Moves in `steps` equal reads, as a hand does.
    void moveTo(const Pixel& to, int steps = 6)
    {
        Mouse& mouse = *Mouse::getInstance();
        const int fromX = mouse.getX(), fromY = mouse.getY();
        for (int k = 1; k <= steps; ++k) {
            const int x = fromX + (to.x - fromX) * k / steps, y = fromY + (to.y - fromY) * k / steps;
            mBackend->move(x - mouse.getX(), y - mouse.getY(), SlowableClock::systemMilliseconds());
            read();
        }
    }
    void press() { button(true); }
    void release() { button(false); }
    void click(const Pixel& at)
    {
        moveTo(at);
        press();
        release();
    }
    // Clicks the named widget; false when it is not on screen.
    bool click(const std::string& name)
    {
        const Pixel at = where(name);
        if (at.found())
            click(at);
        return at.found();
    }
    // Presses at `from`, moves to `to` and releases there.
    void drag(const Pixel& from, const Pixel& to)
    {
        moveTo(from);
        press();
        moveTo(to, 10);
        release();
    }
    // Clicks entry `index` of the named list, opening it first when it is a drop-down's;
    // false when the list or the entry is not on screen.
    bool choose(const std::string& name, int index)
    {
        ComponentTree& tree = ComponentTree::getInstance();
        ListBox* list = nullptr;
        float left = 0.0f, top = 0.0f; // a drop-down's list counts its rows from the drop-down's corner
        if (DropdownList* dropdown = nullptr; tree.componentPtrWithName(name, dropdown)) {
            if (!click(dropdown->getButton()->getName()))
                return false;
            list = dropdown->getListBox().get();
            left = dropdown->getPosition().position.x;
            top = dropdown->getPosition().position.z;
            consoleToPixel(left, top);
        } else if (!tree.componentPtrWithName(name, list)) {
            return false;
        }
        const int row = index - list->getPeer().getTopRow();
        const Pixel at = where([&](const Pixel& p) {
            int r = 0, c = 0;
            list->pointToCell(r, c, p.x - static_cast<int>(left), p.y - static_cast<int>(top));
            return r == row && componentNamesMatch(nameAt(p), list->getName());
        });
        if (at.found())
            click(at);
        return at.found();
    }

private:
    void button(bool pressed)
    {
        mBackend->button(0, pressed, SlowableClock::systemMilliseconds());
        read();
    }
    void read()
    {
        EXPECT_TRUE(Mouse::getInstance()->update());
        mFrame();
    }

    GLDisplayManager& mDisplay;
    ScriptedMouseBackend* mBackend = nullptr;
    std::function<void()> mFrame;
    bool mOpened = false;
};

} // namespace playermouse

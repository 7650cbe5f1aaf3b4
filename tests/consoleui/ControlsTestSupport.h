#pragma once
// Support of the widget tests: an 800 x 600 display (one pixel is ten console units each
// way) and a log of what components send, in call order. Events dispatched at once reach
// the log while they are sent; queued ones when the queue is drained. Each event sent at
// once remembers how many were queued before it, which puts both kinds back in call order.

#include <string>
#include <vector>

#include "ConsoleTestSupport.h"
#include "consoleui/ConsoleComponent.h"
#include "event/EventTypes.h"
#include "util/math/CoordFrame.h"

namespace consoletest {

class SendLog : public event::EventHandler {
public:
    struct Sent {
        event::Event event;
        bool atOnce = false;
    };

    bool handleEvent(const event::Event& e) override
    {
        if (mDraining)
            mQueued.push_back(e);
        else
            mAtOnce.push_back({static_cast<std::size_t>(event::EventQueue::dueCount()), e});
        return true;
    }

    // Everything sent since the last call, in call order.
    std::vector<Sent> take()
    {
        mDraining = true;
        event::EventQueue::processDueEvents();
        mDraining = false;
        std::vector<Sent> all;
        std::size_t next = 0;
        for (const auto& [queuedBefore, e] : mAtOnce) {
            while (next < queuedBefore && next < mQueued.size())
                all.push_back({mQueued[next++], false});
            all.push_back({e, true});
        }
        while (next < mQueued.size())
            all.push_back({mQueued[next++], false});
        mAtOnce.clear();
        mQueued.clear();
        return all;
    }

    // Type names, "!" after those dispatched at once.
    std::vector<std::string> types()
    {
        std::vector<std::string> names;
        for (const Sent& s : take())
            names.push_back(std::string(event::eventName(s.event.type)) + (s.atOnce ? "!" : ""));
        return names;
    }

private:
    bool mDraining = false;
    std::vector<std::pair<std::size_t, event::Event>> mAtOnce;
    std::vector<event::Event> mQueued;
};

class ControlsTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        display.setSize(800, 600);
        event::EventQueue::registerHandler(&sent, 0);
    }

    static CoordFrame at(float x, float z)
    {
        return CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1));
    }
    // An event addressed to a component, at window pixel (x, y).
    static event::Event to(const std::string& target, int32_t type, int32_t x = 0, int32_t y = 0)
    {
        return event::Event(type, "", target, x, y);
    }

    // The arguments of every recorded call of one GL function, in order.
    std::vector<std::string> argsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const RecordingGL::Call& c : gl.calls())
            if (c.name == name)
                out.push_back(c.args);
        return out;
    }

    // Plays the component tree for one composite: what it sent to itself or one of its
    // parts (and, with `untargeted`, to nobody) goes back to it until nothing more is
    // sent. Every sent event is shown to `seen` first.
    template <class Seen>
    void deliver(ConsoleComponent& c, bool untargeted, Seen seen)
    {
        for (int round = 0; round < 10; ++round) {
            std::vector<SendLog::Sent> all = sent.take();
            if (all.empty())
                return;
            for (const SendLog::Sent& s : all) {
                seen(s.event);
                const std::string& target = s.event.target;
                if (target.empty() ? untargeted : c.findComponentWithName(target) != nullptr)
                    c.handleEvent(s.event);
            }
        }
    }

    SendLog sent;
};

using Names = std::vector<std::string>;

// A glyph waiting in a font's queue: its top-left window pixel and its colour.
struct QueuedGlyph {
    int x = 0;
    int y = 0;
    Color color;
};

// The glyphs queued in a font since the queues were last flushed.
inline std::vector<QueuedGlyph> queuedGlyphs(int size)
{
    const Alphabet::Queue& q = Alphabet::getInstance().queue(size);
    auto byte = [](float f) { return static_cast<int>(f * 255.0f + 0.5f); };
    std::vector<QueuedGlyph> glyphs;
    for (int n = 0; n < q.count; ++n) {
        const float* v = &q.vertices[static_cast<std::size_t>(n) * 8];
        const float* k = &q.colors[static_cast<std::size_t>(n) * 16];
        glyphs.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]),
                          Color(byte(k[0]), byte(k[1]), byte(k[2]), byte(k[3]))});
    }
    return glyphs;
}

} // namespace consoletest

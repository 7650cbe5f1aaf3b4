// Frame handler registries: one call per handler and pass, re-entrancy guard, changes
// made by handlers during a pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "util/console/HandlerRegistry.h"

namespace {

class TestHandler : public HandlerClass {
public:
    TestHandler(std::string& trace, char mark) : mTrace(trace), mMark(mark) {}
    void handle() override
    {
        mTrace += mMark;
        if (mAction)
            mAction();
    }
    std::function<void()> mAction;

private:
    std::string& mTrace;
    char mMark;
};

std::string sorted(std::string text)
{
    std::sort(text.begin(), text.end());
    return text;
}

} // namespace

TEST(HandlerRegistry, CallsEachHandlerOncePerPass)
{
    HandlerRegistry registry;
    EXPECT_TRUE(registry.callHandlers()); // empty: true, nothing called

    std::string trace;
    TestHandler a(trace, 'a');
    TestHandler b(trace, 'b');
    registry.addHandler(&a);
    registry.addHandler(&a);
    registry.addHandler(&b);
    EXPECT_TRUE(registry.callHandlers());
    EXPECT_EQ(sorted(trace), "ab");
    // Ascending pointer order.
    EXPECT_EQ(trace, std::less<HandlerClass*>()(&a, &b) ? "ab" : "ba");

    TestHandler never(trace, 'n');
    EXPECT_FALSE(registry.removeHandler(&never));
    EXPECT_TRUE(registry.removeHandler(&a));
    EXPECT_FALSE(registry.removeHandler(&a));
}

TEST(HandlerRegistry, ReentrantCallIsRefused)
{
    HandlerRegistry registry;
    std::string trace;
    TestHandler a(trace, 'a');
    TestHandler b(trace, 'b');
    bool nested = true;
    a.mAction = [&] { nested = registry.callHandlers(); };
    b.mAction = [&] { registry.callHandlers(); };
    registry.addHandler(&a);
    registry.addHandler(&b);
    EXPECT_TRUE(registry.callHandlers());
    EXPECT_FALSE(nested);
    EXPECT_EQ(sorted(trace), "ab");
    EXPECT_TRUE(registry.callHandlers()); // not left busy
    EXPECT_EQ(trace.size(), 4u);
}

TEST(HandlerRegistry, ThrowingHandlerDoesNotLeaveItBusy)
{
    HandlerRegistry registry;
    std::string trace;
    TestHandler a(trace, 'a');
    a.mAction = [] { throw std::runtime_error("handler failed"); };
    registry.addHandler(&a);
    EXPECT_THROW(registry.callHandlers(), std::runtime_error);
    a.mAction = nullptr;
    EXPECT_TRUE(registry.callHandlers());
    EXPECT_EQ(trace, "aa");
}

TEST(HandlerRegistry, ChangesDuringAPass)
{
    HandlerRegistry registry;
    std::string trace;
    TestHandler self(trace, 's');   // removes itself
    TestHandler adder(trace, 'n');  // adds `added`
    TestHandler added(trace, 'x');
    TestHandler first(trace, 'f');  // removes `second`
    TestHandler second(trace, 'g');
    self.mAction = [&] { registry.removeHandler(&self); };
    adder.mAction = [&] { registry.addHandler(&added); };
    registry.addHandler(&self);
    registry.addHandler(&adder);

    ASSERT_TRUE(registry.callHandlers());
    EXPECT_EQ(sorted(trace), "ns"); // self ran once; the added one waits for the next pass
    trace.clear();
    ASSERT_TRUE(registry.callHandlers());
    EXPECT_EQ(sorted(trace), "nx");

    // Whichever of the two comes first removes the other; the removed one is not called
    // afterwards, even when the pass had not reached it.
    HandlerRegistry pair;
    bool firstRan = false;
    bool secondRan = false;
    first.mAction = [&] {
        firstRan = true;
        pair.removeHandler(&second);
    };
    second.mAction = [&] {
        secondRan = true;
        pair.removeHandler(&first);
    };
    pair.addHandler(&first);
    pair.addHandler(&second);
    ASSERT_TRUE(pair.callHandlers());
    EXPECT_NE(firstRan, secondRan);
}

TEST(HandlerRegistry, GraphicsTickIsOneRegistry)
{
    std::string trace;
    TestHandler a(trace, 'a');
    GraphicsTick::instance()->addHandler(&a);
    EXPECT_TRUE(GraphicsTick::instance()->callHandlers());
    EXPECT_TRUE(GraphicsTick::instance()->removeHandler(&a));
    EXPECT_EQ(trace, "a");
}

// The message pump over SDL's offscreen driver: window events become window messages,
// keyboard and mouse events reach the SDL input devices, quit requests end the pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "event/Keyboard.h"
#include "platforms/MessagePump.h"
#include "platforms/SdlInput.h"
#include "platforms/SdlKeyTable.h"
#include "platforms/SdlVideo.h"

namespace {

// Opens platform video on SDL's offscreen driver, unless SDL_VIDEODRIVER is already set, because
// setenv is called with overwrite 0. The fixture records each window message and answers with
// handles.
class MessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(openPlatformVideo());
        int32_t ignored = 0;
        // pumpMessages returns false while a quit request is pending. Looping until a pass returns
        // true consumes quits left over from earlier tests.
        while (!pumpMessages(&ignored)) {
        }
        // The procedure's return value says whether the message was handled. The close test flips
        // it to false.
        setWindowProcedure([this](const WindowMessage& message) {
            messages.push_back(message);
            return handles;
        });
    }
    void TearDown() override { setWindowProcedure(nullptr); }

    // The event is zero-initialized, so only the type and the window sub-event are set.
    static void pushWindowEvent(Uint8 what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    // The timestamp comes from SDL_GetTicks. The repeat flag marks SDL's own auto-repeat, which
    // the keyboard device drops.
    static void pushKey(SDL_Scancode scancode, bool down, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.timestamp = SDL_GetTicks();
        event.key.keysym.scancode = scancode;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }

    std::vector<WindowMessage> messages;
    bool handles = true;
};

// Five events yield four messages: focus gained gives Activate with WA_ACTIVE, and focus lost
// gives Activate with WA_INACTIVE. Exposed gives Paint, minimized gives Size with minimized set,
// and MOVED gives nothing.
TEST_F(MessagePumpTest, WindowEventsBecomeWindowMessages)
{
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_MOVED); // nothing the game listens to
    EXPECT_TRUE(pumpMessages());
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].type, WindowMessageType::Activate);
    EXPECT_EQ(messages[0].activation, WA_ACTIVE);
    EXPECT_EQ(messages[1].type, WindowMessageType::Activate);
    EXPECT_EQ(messages[1].activation, WA_INACTIVE);
    EXPECT_EQ(messages[2].type, WindowMessageType::Paint);
    EXPECT_EQ(messages[3].type, WindowMessageType::Size);
    EXPECT_TRUE(messages[3].minimized);
}

// A close the procedure handles produces only Close. An unhandled close is followed by a Destroy
// message.
TEST_F(MessagePumpTest, UnhandledCloseDestroysHandledCloseDoesNot)
{
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(pumpMessages());
    ASSERT_EQ(messages.size(), 1u);
    handles = false;
    messages.clear();
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(pumpMessages());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, WindowMessageType::Close);
    EXPECT_EQ(messages[1].type, WindowMessageType::Destroy);
}

// Of two quit requests, the first one's code, 3, is reported, and both are consumed by one pass.
// An SDL_QUIT event also ends the pump, with code 0.
TEST_F(MessagePumpTest, QuitMessagesEndThePumpWithTheirCode)
{
    postQuitMessage(3);
    postQuitMessage(4); // the first one counts
    int32_t code = -1;
    EXPECT_FALSE(pumpMessages(&code));
    EXPECT_EQ(code, 3);
    // The second posted quit does not end another pass.
    EXPECT_TRUE(pumpMessages(&code));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(pumpMessages(&code));
    EXPECT_EQ(code, 0);
}

// Key events go to the acquired keyboard device, not to the window procedure. Before acquisition,
// nothing is buffered and getBufferedData answers NotAcquired. A second acquire or unacquire
// answers NoEffect.
TEST_F(MessagePumpTest, KeysReachTheAcquiredKeyboardAsDirectInputCodes)
{
    auto backend = makeSdlKeyboardBackend();
    event::KeyboardOpenStep step = event::KeyboardOpenStep::None;
    // The device is opened with null handles and a buffer of 256 elements.
    auto device = backend->openKeyboard(nullptr, nullptr, 256, step);
    ASSERT_NE(device, nullptr);
    pushKey(SDL_SCANCODE_A, true); // before acquisition: not buffered
    EXPECT_TRUE(pumpMessages());
    std::vector<event::KeyElement> elements;
    EXPECT_EQ(device->getBufferedData(elements, 256), event::KeyDeviceResult::NotAcquired);

    ASSERT_EQ(device->acquire(), event::KeyDeviceResult::Ok);
    EXPECT_EQ(device->acquire(), event::KeyDeviceResult::NoEffect);
    pushKey(SDL_SCANCODE_A, true);
    pushKey(SDL_SCANCODE_A, true, true); // SDL's own repeat: the keyboard makes its own
    pushKey(SDL_SCANCODE_RCTRL, true);
    pushKey(SDL_SCANCODE_A, false);
    EXPECT_TRUE(pumpMessages());
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(device->getBufferedData(elements, 256), event::KeyDeviceResult::Ok);
    // Four pushed keys become three elements because the SDL repeat is dropped: A down as 0x1E,
    // right control as 0x9D, then A up.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].scanCode, 0x1E);
    EXPECT_TRUE(elements[0].pressed);
    EXPECT_EQ(elements[1].scanCode, 0x9D);
    EXPECT_FALSE(elements[2].pressed);
    uint8_t state[256] = {};
    // The state array holds 0x80 for keys still down, here right control. It holds 0 for released
    // keys, here A.
    ASSERT_EQ(device->getState(state), event::KeyDeviceResult::Ok);
    EXPECT_EQ(state[0x9D], 0x80);
    EXPECT_EQ(state[0x1E], 0);
    EXPECT_EQ(device->unacquire(), event::KeyDeviceResult::Ok);
    EXPECT_EQ(device->unacquire(), event::KeyDeviceResult::NoEffect);
}

// One motion event becomes two elements, X with 4 and the Y element with -2. The right button
// becomes a Button1 element with 0x80.
TEST_F(MessagePumpTest, MouseEventsReachTheAcquiredMouse)
{
    auto backend = makeSdlMouseBackend();
    MouseOpenStep step = MouseOpenStep::None;
    DeviceResult failure = DeviceResult::Ok;
    auto device = backend->openMouse(nullptr, nullptr, step, failure);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->acquire(), DeviceResult::Ok);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.timestamp = SDL_GetTicks();
    motion.motion.xrel = 4;
    motion.motion.yrel = -2;
    SDL_PushEvent(&motion);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.timestamp = SDL_GetTicks();
    button.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&button);
    EXPECT_TRUE(pumpMessages());
    std::vector<MouseElement> elements;
    ASSERT_EQ(device->getBufferedData(elements, 256), DeviceResult::Ok);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].offset, MouseOffset::X);
    EXPECT_EQ(elements[0].data, 4);
    EXPECT_EQ(elements[1].data, -2);
    EXPECT_EQ(elements[2].offset, MouseOffset::Button1);
    EXPECT_EQ(elements[2].data, 0x80);
    MouseState state;
    // getState returns the movement gathered since the last read and resets it. A second read
    // right away shows x as 0.
    ASSERT_EQ(device->getState(state), DeviceResult::Ok);
    EXPECT_EQ(state.x, 4);
    EXPECT_EQ(state.buttons[1], 0x80);
    ASSERT_EQ(device->getState(state), DeviceResult::Ok);
    EXPECT_EQ(state.x, 0); // movement since the last read
    EXPECT_EQ(device->unacquire(), DeviceResult::Ok);
}

// SDL scancodes map to single-byte key codes, and unmapped keys such as mute give 0.
TEST(SdlKeyTable, MapsToDirectInputCodes)
{
    struct Case {
        SDL_Scancode sdl;
        uint8_t dik;
    };
    for (const Case& c : {Case{SDL_SCANCODE_ESCAPE, 0x01}, Case{SDL_SCANCODE_0, 0x0B}, Case{SDL_SCANCODE_Q, 0x10},
                          Case{SDL_SCANCODE_RETURN, 0x1C}, Case{SDL_SCANCODE_M, 0x32}, Case{SDL_SCANCODE_CAPSLOCK, 0x3A},
                          Case{SDL_SCANCODE_F10, 0x44}, Case{SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
                          Case{SDL_SCANCODE_KP_PERIOD, 0x53}, Case{SDL_SCANCODE_F12, 0x58},
                          Case{SDL_SCANCODE_KP_ENTER, 0x9C}, Case{SDL_SCANCODE_KP_DIVIDE, 0xB5},
                          Case{SDL_SCANCODE_RALT, 0xB8}, Case{SDL_SCANCODE_UP, 0xC8}, Case{SDL_SCANCODE_DELETE, 0xD3},
                          Case{SDL_SCANCODE_APPLICATION, 0xDD}, Case{SDL_SCANCODE_MUTE, 0x00}})
        EXPECT_EQ(dikFromSdlScancode(c.sdl), c.dik) << SDL_GetScancodeName(c.sdl);
    // Values below 0 and at SDL_NUM_SCANCODES or above are out of range and also give 0.
    EXPECT_EQ(dikFromSdlScancode(-1), 0);
    EXPECT_EQ(dikFromSdlScancode(SDL_NUM_SCANCODES), 0);
}

} // namespace

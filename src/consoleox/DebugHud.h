#pragma once
// The debug heads-up display: lines of text over every frame in fixed slots, two columns
// down the screen (left aligned at the left edge, right aligned at the right edge). A text
// takes the first free slot (the highest free line of the left column, the right column
// only when the left is full) and gives it back when removed. Each line asks its functor
// for its text every frame, so a line can show a live value. A slow-motion notice comes
// and goes by itself while the graphics fall behind the physics clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "util/Color.h"

// The source of one line's text.
class DebugHudFunctor {
public:
    virtual ~DebugHudFunctor() = default;
    virtual std::string getText() = 0;
    // The colour to draw in, given the slot's default.
    virtual Color getColor(Color colour) { return colour; }
    virtual std::unique_ptr<DebugHudFunctor> clone() const = 0;
};

template <class T>
class MakeDebugHudFunctor : public DebugHudFunctor {
public:
    std::unique_ptr<DebugHudFunctor> clone() const override
    {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

// A fixed text in its own colour; holders change both in place through the handle.
class HudStringFunctor : public MakeDebugHudFunctor<HudStringFunctor> {
public:
    HudStringFunctor() = default;
    HudStringFunctor(std::string textValue, Color colour) : text(std::move(textValue)), mColour(colour) {}
    std::string getText() override { return text; }
    Color getColor(Color) override { return mColour; }
    void setColor(Color colour) { mColour = colour; }

    std::string text;

private:
    Color mColour{8};
};

class DebugHud {
public:
    // Queues one line's text at window pixel (x, y) in a font size (the game's is the
    // bitmap font's queue; tests record).
    using TextSink = std::function<void(const std::string& text, int x, int y, Color colour, int size)>;

    // Answers the game window's requested size; start-up installs it with the display.
    using ScreenSize = std::function<void(int32_t& width, int32_t& height)>;
    // Sets where the game's display takes its size from; none in a run without a window.
    static void setScreenSize(ScreenSize size);
    // Whether a window to show the game's display on is installed.
    static bool hasScreen();
    // The game's display, built on first use at the window's requested size (640 x 480
    // when no window is installed).
    static DebugHud& getInstance();
    // Deletes the game's display (shutdown, tests); the next getInstance builds a new one.
    static void destroyInstance();
    // Counts the game displays deleted so far: a line handle kept from the game's display is
    // good only while this count is the one it was made under.
    static uint64_t generation();

    // Slots laid out for a width x height screen, drawing into `sink` (flushed by `flush`).
    DebugHud(int width, int height, TextSink sink, std::function<void()> flush);
    ~DebugHud();
    DebugHud(const DebugHud&) = delete;
    DebugHud& operator=(const DebugHud&) = delete;

    // Shows a copy of `functor` in the first free slot; the copy is the line's handle. Null
    // when every slot is taken.
    DebugHudFunctor* addItem(const DebugHudFunctor& functor, Color colour);
    // Frees the slot of the line `handle` identifies; false when no shown line has it.
    bool removeItem(DebugHudFunctor* handle);
    // Once per frame, in every mode.
    void draw();
    // The font size (0 small .. 2 large) a line is drawn in; cuts a text too long for the
    // small font.
    int fitText(std::string& text) const;

    int slotCount() const { return static_cast<int>(mSlots.size()); }
    int shownCount() const { return static_cast<int>(mShown.size()); }
    int maxChars(int size) const { return mMaxChars[size]; }

    struct Item;

private:
    void updateSlowMotion();

    int mLeftX = 10;
    int mTopY = 2;
    int mRightX = 0;
    int mLastRowY = 0;
    int mLineGap = 2;
    int mMaxChars[3] = {0, 0, 0};
    std::vector<std::unique_ptr<Item>> mSlots;
    // Free slots by (x, y): the left column's highest first.
    struct ByPlace {
        bool operator()(const Item* a, const Item* b) const;
    };
    std::set<Item*, ByPlace> mPool;
    std::vector<Item*> mShown;
    HudStringFunctor mSlowMotionText;
    DebugHudFunctor* mSlowMotionHandle = nullptr;
    TextSink mSink;
    std::function<void()> mFlush;
};

// Registers "debugmsg".
void registerDebugMsgCommand();

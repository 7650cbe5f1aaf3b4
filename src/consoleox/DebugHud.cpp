/*
 * Shows debug text lines on screen in a grid of fixed slots: a left and a right column, each row
 * one large-font line high. Each slot is free or owns a cloned functor that supplies text and
 * colour. addItem takes the first free slot in place order and returns the clone as a handle, and
 * removeItem frees a slot by that handle. draw first syncs the slow-motion line with
 * SlowableClock, then draws every shown line when the drawDebugHUD variable is true, or only
 * refreshes them otherwise. The "debugmsg" command keeps named lines in a map of handles, which
 * destroyInstance clears along with the singleton.
 */
#include "consoleox/DebugHud.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <utility>

#include "consoleui/Alphabet.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/ManagerSlot.h"
#include "util/XMsg.h"
#include "util/console/ConsoleCommand.h"
#include "util/console/SlowableClock.h"

namespace {

constexpr int largeFont = Alphabet::Large;

// The singleton's lifetime follows the slot's ShutdownStage::Hud.
std::unique_ptr<DebugHud>& hudInstance() { return util::managerSlot<DebugHud, ShutdownStage::Hud>(); }

// An empty size function leaves the HUD at 640 by 480.
DebugHud::ScreenSize& screenSize()
{
    static DebugHud::ScreenSize size;
    return size;
}

uint64_t& destroyedCount()
{
    static uint64_t count = 0;
    return count;
}

// The lines of "debugmsg" by name; their handles belong to the game's display.
std::map<std::string, DebugHudFunctor*>& debugMessages()
{
    static std::map<std::string, DebugHudFunctor*> messages;
    return messages;
}

} // namespace

// One slot: free (no functor) or showing its functor's text.
struct DebugHud::Item {
    // drawX starts at x; for the right column it is replaced by the computed left edge.
    Item(int px, int py, bool right) : x(px), y(py), drawX(px), rightAligned(right) {}

    // The right column recomputes its left edge only when the length or font changes.
    void draw(const DebugHud& hud)
    {
        const Color colour = functor->getColor(defaultColour);
        std::string text = functor->getText();
        const int size = hud.fitText(text);
        int left = x;
        if (rightAligned) {
            const int length = static_cast<int>(text.size());
            if (size != cachedSize || length != cachedLength) {
                cachedSize = size;
                cachedLength = length;
                // Right-aligned text ends at x: if textWidth gives 80 for the line, x 620 puts its
                // left edge at 540.
                drawX = x - Alphabet::textWidth(length, size);
            }
            left = drawX;
        }
        hud.mSink(text, left, y, colour, size);
    }
    // Calling getText while hidden lets a functor refresh its value without drawing.
    void update() { (void)functor->getText(); }

    int x;
    int y;
    int drawX;
    bool rightAligned;
    int cachedLength = 0;
    // Starting at length 0 in the large font means the first non-empty text always computes drawX.
    int cachedSize = largeFont;
    Color defaultColour{0};
    std::unique_ptr<DebugHudFunctor> functor;
};

bool DebugHud::ByPlace::operator()(const Item* a, const Item* b) const
{
    // Lower x comes first, then lower y, so the pool hands out the top free slot of the leftmost
    // column first.
    return a->x != b->x ? a->x < b->x : a->y < b->y;
}

DebugHud& DebugHud::getInstance()
{
    std::unique_ptr<DebugHud>& hud = hudInstance();
    if (!hud) {
        int32_t width = 640;
        int32_t height = 480;
        if (screenSize())
            screenSize()(width, height);
        // Lines are drawn at full alpha, and flush sends the queued font text.
        hud = std::make_unique<DebugHud>(
            width, height,
            [](const std::string& text, int x, int y, Color colour, int size) {
                Alphabet::getInstance().drawTextAtPixel(text, x, y, colour, 1.0f, size);
            },
            [] { Alphabet::getInstance().flush(); });
    }
    return *hud;
}

void DebugHud::setScreenSize(ScreenSize size) { screenSize() = std::move(size); }

bool DebugHud::hasScreen() { return static_cast<bool>(screenSize()); }

void DebugHud::destroyInstance()
{
    // The handles point into the HUD's slots, so they are dropped before it goes.
    debugMessages().clear();
    if (hudInstance())
        ++destroyedCount();
    hudInstance().reset();
}

uint64_t DebugHud::generation() { return destroyedCount(); }

DebugHud::DebugHud(int width, int height, TextSink sink, std::function<void()> flush)
    : mSlowMotionText(XMsg("SLOWMOTION").str(), Color(8)), mSink(std::move(sink)), mFlush(std::move(flush))
{
    const int rowHeight = Alphabet::charHeight(largeFont) + mLineGap;
    mRightX = width - mLeftX;
    mLastRowY = height - rowHeight - mTopY;
    // Each column may use half the screen width less the left margin.
    const int room = width / 2 - mLeftX;
    for (int size = 0; size < Alphabet::FONT_COUNT; ++size) {
        int n = 0;
        // mMaxChars[size] ends as the most characters that fit; 0 when even one does not.
        while (Alphabet::textWidth(n + 1, size) <= room)
            ++n;
        mMaxChars[size] = n;
    }
    // Rows run from mTopY down to mLastRowY inclusive, each adding a left slot and then a right
    // slot.
    for (int y = mTopY; y <= mLastRowY; y += rowHeight) {
        mSlots.push_back(std::make_unique<Item>(mLeftX, y, false));
        mPool.insert(mSlots.back().get());
        mSlots.push_back(std::make_unique<Item>(mRightX, y, true));
        mPool.insert(mSlots.back().get());
    }
}

DebugHud::~DebugHud() = default;

DebugHudFunctor* DebugHud::addItem(const DebugHudFunctor& functor, Color colour)
{
    // Returns null when every slot is taken.
    if (mPool.empty())
        return nullptr;
    Item* item = *mPool.begin();
    mPool.erase(mPool.begin());
    // The item owns the clone, and the caller's functor is not kept; the handle stays valid until
    // removeItem or destroyInstance.
    item->functor = functor.clone();
    item->defaultColour = colour;
    mShown.push_back(item);
    return item->functor.get();
}

bool DebugHud::removeItem(DebugHudFunctor* handle)
{
    for (auto it = mShown.begin(); it != mShown.end(); ++it) {
        Item* item = *it;
        if (item->functor.get() != handle)
            continue;
        item->functor.reset();
        mShown.erase(it);
        mPool.insert(item);
        return true;
    }
    // False for a handle that is not shown, for instance one already removed.
    return false;
}

int DebugHud::fitText(std::string& text) const
{
    // Tries the large font first and works down to size 0, so the largest font that fits wins.
    for (int size = largeFont; size >= 0; --size)
        if (mMaxChars[size] >= static_cast<int>(text.size()))
            return size;
    // Text too long even for size 0 is cut to mMaxChars[0] characters.
    text.resize(static_cast<std::size_t>(mMaxChars[0]));
    return 0;
}

void DebugHud::updateSlowMotion()
{
    // An empty slow-motion text turns this line off entirely.
    if (mSlowMotionText.text.empty())
        return;
    const bool slowed = SlowableClock::getInstance()->isSlowed();
    if (slowed && mSlowMotionHandle == nullptr) {
        // With no free slot the handle stays null, and adding is retried on the next frame.
        mSlowMotionHandle = addItem(mSlowMotionText, Color(8));
        if (mSlowMotionHandle != nullptr && ErrorLog::isEnabled('k'))
            ErrorLog::writeLine("Slow Motion\n");
    } else if (!slowed && mSlowMotionHandle != nullptr) {
        removeItem(mSlowMotionHandle);
        mSlowMotionHandle = nullptr;
        if (ErrorLog::isEnabled('k'))
            ErrorLog::writeLine("Slow Motion off\n");
    }
}

void DebugHud::draw()
{
    updateSlowMotion();
    bool drawHud = false;
    // A missing variable leaves drawHud false, so nothing is drawn.
    GameVariables::findBool("drawDebugHUD", drawHud);
    if (!drawHud) {
        // Live lines still follow their values.
        for (Item* item : mShown)
            item->update();
        return;
    }
    // Every shown line is drawn, a single one too.
    for (Item* item : mShown)
        item->draw(*this);
    if (mFlush)
        mFlush();
}

namespace {

const char* const debugMsgHelp =
    "\nUsage: debugmsg msgname Arbitrary text\n       will display 'Arbitrary text' onscreen\n       debugmsg "
    "msgname Some other text\n       will change that message to 'Some other text'\n       debugmsg msgname\n      "
    " will delete the message identified by msgname\nInserting a decimal integer before the 'msgname' will\ndirect "
    "debugmsg to attempt to use the specified color.\n";

// True when the whole token reads as an unsigned decimal number.
bool readsAsNumber(const std::string& token, unsigned long& value)
{
    if (token.empty())
        return false;
    // errno is cleared first so that a leftover value does not fail the check.
    errno = 0;
    char* end = nullptr;
    value = std::strtoul(token.c_str(), &end, 10);
    // "12" reads as a number; "12a" and "" do not.
    return *end == '\0' && errno == 0;
}

class DebugMsg : public ConsoleCommand {
public:
    DebugMsg() : ConsoleCommand("debugmsg") {}

    std::string run(const Tokens& tokens) override
    {
        std::size_t nameAt = 1;
        Color colour(8);
        unsigned long index = 0;
        if (tokens.size() > 1 && readsAsNumber(tokens[1], index)) {
            // Numbers above 15 fall back to colour 0. Note that "debugmsg 5 name" takes 5 as the
            // colour, so it deletes "name".
            colour = Color(index <= 15 ? static_cast<int>(index) : 0);
            nameAt = 2;
        }
        if (tokens.size() <= nameAt)
            return help();
        const std::string& name = tokens[nameAt];
        std::map<std::string, DebugHudFunctor*>& messages = debugMessages();
        const auto found = messages.find(name);
        // A name with no text deletes the line; an unknown name just returns a newline.
        if (tokens.size() == nameAt + 1) {
            if (found == messages.end())
                return "\n";
            DebugHud::getInstance().removeItem(found->second);
            messages.erase(found);
            return "\nMessage " + name + " deleted.\n";
        }
        std::string text;
        // The remaining tokens are joined with single spaces.
        for (std::size_t i = nameAt + 1; i < tokens.size(); ++i)
            text += (i > nameAt + 1 ? " " : "") + tokens[i];
        if (found != messages.end()) {
            // Map entries are added only below, as handles from adding a HudStringFunctor.
            auto* line = static_cast<HudStringFunctor*>(found->second);
            line->text = text;
            // An update without a number resets the colour to 8.
            line->setColor(colour);
            return "\nMessage " + name + " updated.\n";
        }
        DebugHudFunctor* handle = DebugHud::getInstance().addItem(HudStringFunctor(text, colour), colour);
        if (handle == nullptr)
            return "\nMessage " + name + " not shown: the display has no free line.\n";
        messages[name] = handle;
        return "\nMessage " + name + " created.\n";
    }
    std::string help() override { return debugMsgHelp; }
    bool isListed() override { return true; }
};

} // namespace

// The static builds the command once, on the first call.
void registerDebugMsgCommand() { static DebugMsg debugMsg; }

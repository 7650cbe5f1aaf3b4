// The game flow's developer commands: pause, bounding boxes, debug vectors, music, quit.
#include <cstdlib>

#include "app/GameHandler.h"
#include "app/GameState.h"
#include "app/Services.h"
#include "event/EventQueue.h"
#include "util/console/ConsoleCommand.h"

namespace {

// A command that runs only with exactly `tokenCount` tokens; otherwise it replies its help.
class FixedCountCommand : public ConsoleCommand {
public:
    // helpText is kept as a pointer, not copied; the string literals passed here last for the
    // whole program.
    FixedCountCommand(const char* word, std::size_t tokenCount, const char* helpText, bool listed)
        : ConsoleCommand(word), mTokenCount(tokenCount), mHelp(helpText), mListed(listed)
    {
    }
    // The command word is tokens[0], so togglepause needs 1 token and drawboundingboxes needs 2;
    // any other count replies with the help text and changes nothing.
    std::string run(const Tokens& tokens) override { return tokens.size() == mTokenCount ? act(tokens) : help(); }
    std::string help() override { return mHelp; }
    bool isListed() override { return mListed; }

protected:
    virtual std::string act(const Tokens& tokens) = 0;

private:
    std::size_t mTokenCount;
    const char* mHelp;
    bool mListed;
};

class TogglePause : public FixedCountCommand {
public:
    TogglePause()
        : FixedCountCommand("togglepause", 1, "TogglePause - Pauses or unpauses the game when during competition.\n",
                            true)
    {
    }
    std::string act(const Tokens&) override
    {
        EventQueue::processEvent(event::Event(event::TogglePause));
        return {};
    }
};

class DrawBoundingBoxes : public FixedCountCommand {
public:
    DrawBoundingBoxes()
        : FixedCountCommand("drawboundingboxes", 2,
                            "DrawBoundingBoxes <0/1> - Sets drawing of bounding boxes in game mode on or off.\n", true)
    {
    }
    std::string act(const Tokens& tokens) override
    {
        // atoi gives 0 for text that is not a number, so any argument other than a non-zero number
        // turns the boxes off.
        GameState::setDrawBoundingBoxes(std::atoi(tokens[1].c_str()) != 0);
        return {};
    }
};

class ToggleBoundingBoxes : public FixedCountCommand {
public:
    ToggleBoundingBoxes()
        : FixedCountCommand("toggleboundingboxes", 1,
                            "ToggleBoundingBoxes - Toggles drawing of bounding boxes in game mode.\n", true)
    {
    }
    std::string act(const Tokens&) override
    {
        GameState::setDrawBoundingBoxes(!GameState::getDrawBoundingBoxes());
        return {};
    }
};

class ToggleDebugVectors : public FixedCountCommand {
public:
    // Unlike the other fixed-count commands, this one is not listed.
    ToggleDebugVectors()
        : FixedCountCommand("toggledebugvectors", 1,
                            "ToggleDebugVectors - Toggles drawing of debug vectors in game mode.\n", false)
    {
    }
    std::string act(const Tokens&) override
    {
        GameState::setDrawDebugVectors(!GameState::getDrawDebugVectors());
        // The flag is read after the toggle; for example, when it becomes true the reply is "Debug
        // vectors will now be drawn."
        return std::string("Debug vectors will ") + (GameState::getDrawDebugVectors() ? "now" : "not") + " be drawn.";
    }
};

class PlayTrack : public FixedCountCommand {
public:
    PlayTrack() : FixedCountCommand("playtrack", 2, "PlayTrack - Starts playing a CD track.\n", true) {}
    std::string act(const Tokens& tokens) override
    {
        // A non-numeric argument becomes track 0.
        app::services().audio->playTrack(std::atoi(tokens[1].c_str()));
        return "Playing track...";
    }
};

class QuitCommand : public ConsoleCommand {
public:
    QuitCommand() : ConsoleCommand("quit") {}
    // quit ignores its tokens, so it exits with any argument count and never replies with help.
    std::string run(const Tokens&) override
    {
        // Posts the exit event rather than processing it, so the reply "Bye." is still returned.
        EventQueue::post(event::Event(event::ExitGame));
        return "Bye.";
    }
    std::string help() override { return "Quit - Immediately exits the game.\n"; }
    bool isListed() override { return true; }
};

} // namespace

// Each command is a function-local static, so it is constructed on the first call only; later
// calls add no duplicates.
void registerGameCommands()
{
    static TogglePause togglePause;
    static DrawBoundingBoxes drawBoundingBoxes;
    static ToggleBoundingBoxes toggleBoundingBoxes;
    static ToggleDebugVectors toggleDebugVectors;
    static PlayTrack playTrack;
    static QuitCommand quit;
}

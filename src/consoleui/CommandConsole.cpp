/*
 * Builds the console from three embedded parts: the arrow button and edit field share the bottom
 * row, and the results box hangs above it. It then routes their events. The button's MajorChange
 * opens or closes the console. Open makes the field editable, focused and locked, and close
 * returns it to a read-only line showing the last result. Confirmed lines go to the command
 * processor, and both echo and answer travel as queued DoDisplayConsoleString events that come
 * back through handleComponentEvent into showInResults.
 */
#include "consoleui/CommandConsole.h"

#include <sstream>
#include <vector>

#include "consoleui/CompositeParts.h"
#include "consoleui/Console2D.h"
#include "consoleui/ConsoleColors.h"
#include "event/EventTypes.h"
#include "util/GameVariables.h"
#include "util/StringUtil.h"
#include "util/console/CommandProcessor.h"

namespace {

constexpr int32_t kTab = 15;
constexpr int32_t kSpace = 57;
// The results keep this many rows above the newest display.
constexpr int32_t kKeptRows = 200;

} // namespace

EmbeddedPopupButton::EmbeddedPopupButton(ConsoleComponent* child, float a, float b)
    : EmbeddedRowPart(child, ConsoleComponent::DrawSelfBorderFunctor(child, halfGreen()), a, b)
{
}

void EmbeddedPopupButton::layout(CompositeComponent& composite)
{
    // The button takes the composite's bottom-right corner, mB wide and mA high.
    placeChild(*getComponent(), composite.getWidth() - mB, composite.getHeight() - mA, mB, mA);
}

void EmbeddedCommandField::layout(CompositeComponent& composite)
{
    // The field fills the same bottom row left of the button: the composite's width minus mB, and
    // mA high.
    placeChild(*getComponent(), 0.0f, composite.getHeight() - mA, composite.getWidth() - mB, mA);
}

EmbeddedResultsBox::EmbeddedResultsBox(ConsoleComponent* child, float r)
    : EmbeddedComponent(child, ConsoleComponent::DrawSelfBackgroundFunctor(child, Color(0).scaleAlpha(0.9f))), mR(r)
{
}

void EmbeddedResultsBox::layout(CompositeComponent& composite)
{
    // Above the console's own box; the box's setSize lays out its bars.
    placeChild(*getComponent(), 0.0f, -mR, composite.getWidth(), mR);
}

CommandConsole::CommandConsole(float sizeX, float sizeZ, float btnWidth, float btnHeight, int width, int height)
{
    // Makes sure the setconsolelog command is registered before any line can be run.
    registerConsoleLogCommand();
    const Color c(ConsoleColors::greenIndex());
    // Idle at half, hover at three-quarter and pressed at full green; the arrow points up while
    // closed.
    mButton = RCPtr<Button>(new Button(Button::ArrowUp, Color(c).scale(0.5f), Color(c).scale(0.75f), c));
    mButton->setDrawBorder(true);
    addComponent("button", RCPtr<EmbeddedComponent>(new EmbeddedPopupButton(mButton.get(), btnWidth, btnHeight)));
    mCommandLine = RCPtr<EditField>(new EditField(sizeX, btnHeight, width, std::string(), false));
    addComponent("editfield",
                 RCPtr<EmbeddedComponent>(new EmbeddedCommandField(mCommandLine.get(), btnWidth, btnHeight)));
    // The results box gets the console's height less the command row.
    const float r = sizeZ - btnHeight;
    mResults = RCPtr<TextBoxUI>(new TextBoxUI(sizeX, r, width, height, std::string(), false, true));
    addComponent("results", RCPtr<EmbeddedComponent>(new EmbeddedResultsBox(mResults.get(), r)));
    // Starts closed, so only the command row shows.
    mResults->setHidden(true);
}

CommandConsole::~CommandConsole()
{
    mButton = RCPtr<Button>();
    mCommandLine = RCPtr<EditField>();
    mResults = RCPtr<TextBoxUI>();
}

ConsoleComponent* CommandConsole::focusedComponent()
{
    // The console reports itself rather than the part, so focus tests land on the console, which
    // passes keys on to its field.
    for (ConsoleComponent* part : {static_cast<ConsoleComponent*>(mButton.get()),
                                   static_cast<ConsoleComponent*>(mCommandLine.get()),
                                   static_cast<ConsoleComponent*>(mResults.get())})
        if (part->findFocusedComponent() != nullptr)
            return this;
    return CompositeComponent::focusedComponent();
}

void CommandConsole::open()
{
    mButton->setToggled(true);
    mButton->setArrowKind(Button::ArrowDown);
    mResults->setHidden(false);
    // The colour first: a field takes a new text colour only while read-only.
    mCommandLine->setTextColor(static_cast<char>(ConsoleColors::yellowIndex()));
    mCommandLine->setEditable(true);
    mCommandLine->setText(std::string());
    mCommandLine->takeFocus();
    mCommandLine->setFocusLocked(true);
    mOpen = true;
}

void CommandConsole::close()
{
    mButton->setToggled(false);
    mButton->setArrowKind(Button::ArrowUp);
    mResults->setHidden(true);
    mCommandLine->setEditable(false);
    mCommandLine->setTextColor(static_cast<char>(ConsoleColors::greenIndex()));
    mCommandLine->setText(mLastLine);
    mCommandLine->setFocusLocked(false);
    mCommandLine->loseFocus();
    mOpen = false;
}

void CommandConsole::order(ConsoleComponent& to, int32_t type, int32_t x, int32_t y, int32_t i, const std::string& s)
{
    to.handleComponentEvent(event::Event(type, std::string(), to.getName(), x, y, 0, i, 0.0f, s));
}

void CommandConsole::display(const std::string& text, int color)
{
    sendEvent(event::Event(event::DoDisplayConsoleString, getName(), std::string(), 0, 0, 0, color, 0.0f, text),
              false);
}

void CommandConsole::showInResults(const std::string& text, int color)
{
    TextBoxUI& results = *mResults;
    // Exactly "!" clears the box; nothing else is shown and mLastLine keeps its value.
    if (text == "!") {
        order(results, event::DoSetText, 0, 0, 0, std::string());
        return;
    }
    // A line break, then everything above the row 200 rows up from the end goes.
    order(results, event::DoAppendText, 0, 0, color, "\n");
    order(results, event::DoSetCursor, 0, -kKeptRows, 1, std::string());
    order(results, event::DoSelectText, 0, 0, 0, std::string());
    order(results, event::DoSetCursor, 0, 0, 0, std::string());
    order(results, event::DoDeleteText, 0, 0, 0, std::string());

    std::vector<std::string> lines;
    // Each non-empty line is appended with its own break in the given colour, and mLastLine ends
    // as the last one, or empty when there is none. Example: "a\n\nb" appends "a" and "b" and
    // leaves "b".
    tokenize(text, "\n\r", lines);
    mLastLine.clear();
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        order(results, event::DoAppendText, 0, 0, color, line + "\n");
        mLastLine = line;
    }
    // While closed, the read-only command row shows the latest line.
    if (!mCommandLine->isEditable())
        mCommandLine->setText(mLastLine);
}

void CommandConsole::execute()
{
    const std::string line = mCommandLine->getText();
    // Both go out queued in this order, so the echoed line lands in the results before the answer.
    display(line, ConsoleColors::whiteIndex());
    display(CommandProcessor::getInstance()->executeLine(line), ConsoleColors::greenIndex());
    mCommandLine->setText(std::string());
    sendEvent(event::Event(event::CommandConsoleExecuteUI), false);
}

void CommandConsole::complete(const event::Event& key)
{
    const std::string text = mCommandLine->getText();
    std::string line = text;
    // completeLine rewrites line in place and returns a message; only a changed line counts as a
    // completion.
    const std::string message = CommandProcessor::getInstance()->completeLine(line);
    if (line != text) {
        mCommandLine->setText(line);
        order(*mCommandLine, event::DoSetCursor, 999, 0, 0, std::string());
        // The completion message goes to the results in colour 0.
        display(message, 0);
    } else if (key.i == kSpace) {
        mCommandLine->handleComponentEvent(key);
    }
}

bool CommandConsole::handleComponentEvent(const event::Event& e)
{
    bool result = false;
    // The popup handling for the results box comes first, and when it takes the event its answer
    // stands.
    if (handlePopupEvent(e, *mResults, result))
        return result;
    switch (e.type) {
    case event::MouseDownCoords: {
        // Only with the game variable showMouseCoords set does a press print its position in
        // console coordinates; either way the event is reported unhandled.
        static const HashedName showMouseCoords("showMouseCoords");
        bool show = false;
        GameVariables::findBool(showMouseCoords, show);
        if (show) {
            float x = static_cast<float>(e.x);
            float y = static_cast<float>(e.y);
            pixelToConsole(x, y);
            std::ostringstream text;
            text << "Mouse coords:  x = " << x << ", y = " << y;
            display(text.str(), ConsoleColors::greenIndex());
        }
        return false;
    }
    case event::KeyPress:
        // Keys count only while the command line has focus.
        if (!mCommandLine->hasFocus())
            return false;
        if (e.i == kTab || e.i == kSpace) {
            complete(e);
            return true;
        }
        return mCommandLine->handleComponentEvent(e);
    case event::MajorChange:
        // A MajorChange from the results box closes the console and is passed up to the parent as
        // well.
        if (componentNamesMatch(e.sender, mResults->getName())) {
            loseFocus();
            close();
            forwardToParent(*this, e);
        } else if (componentNamesMatch(e.sender, mButton->getName())) {
            // The button has already flipped its toggled flag when its click sends MajorChange, so
            // the flag holds the new state.
            if (mButton->isToggled())
                open();
            else
                close();
        } else if (componentNamesMatch(e.sender, mCommandLine->getName()) && mOpen && e.i != 0) {
            // Only a command-line MajorChange with nonzero i while open runs the line, and
            // handling stops there.
            execute();
            return true;
        }
        return CompositeComponent::handleComponentEvent(e);
    case event::DoDisplayConsoleString:
        showInResults(e.s, e.i);
        return false;
    case event::DoLoseFocus:
        // Losing focus closes the console before the base class handles the event.
        close();
        return CompositeComponent::handleComponentEvent(e);
    default:
        return CompositeComponent::handleComponentEvent(e);
    }
}

#pragma once
// The developer console inside the menu console: a command row (an edit field and an
// arrow button) that opens a results box above itself. A line confirmed with Enter is
// echoed, run by the command processor and answered; Tab or Space completes a command
// name. Anyone can print into the results with DoDisplayConsoleString; the box keeps the
// last 200 rows and "!" clears it.

#include <string>

#include "consoleui/Button.h"
#include "consoleui/CompositeParts.h"
#include "consoleui/EditField.h"
#include "consoleui/TextBoxUI.h"

// The console's entries; a is the command row's height (btnWidth), b the button's width
// (btnHeight), r the results box's height.
class EmbeddedPopupButton : public EmbeddedRowPart {
public:
    // Draws the button, then its border in the half-bright green.
    EmbeddedPopupButton(ConsoleComponent* child, float a, float b);
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& composite) override;
};

class EmbeddedCommandField : public EmbeddedRowPart {
public:
    using EmbeddedRowPart::EmbeddedRowPart;
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& composite) override;
};

class EmbeddedResultsBox : public EmbeddedComponent {
public:
    EmbeddedResultsBox(ConsoleComponent* child, float r);
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& composite) override;

private:
    float mR;
};

class CommandConsole : public PopupComposite {
public:
    CommandConsole(float sizeX, float sizeZ, float btnWidth, float btnHeight, int width, int height);
    ~CommandConsole() override;
    RCOBJECT_DELETE_SELF()

    // The console stands for its parts: it is focused while any of them is.
    ConsoleComponent* findFocusedComponent() override { return focusedComponent(); }
    ConsoleComponent* focusedComponent() override;
    bool handleComponentEvent(const event::Event& event) override;

    void open() override;
    void close() override;
    bool isOpen() const { return mOpen; }

    TextBoxUI* getResults() const { return mResults.get(); }
    EditField* getCommandLine() const { return mCommandLine.get(); }
    Button* getButton() const { return mButton.get(); }
    const std::string& getLastLine() const { return mLastLine; }

private:
    // DoDisplayConsoleString from the console, queued.
    void display(const std::string& text, int color);
    void showInResults(const std::string& text, int color);
    void execute();
    void complete(const event::Event& key);
    // A text order given straight to the results box or the command line.
    static void order(ConsoleComponent& to, int32_t type, int32_t x, int32_t y, int32_t i, const std::string& s);

    RCPtr<TextBoxUI> mResults;
    RCPtr<EditField> mCommandLine;
    RCPtr<Button> mButton;
    std::string mLastLine;
    bool mOpen = false;
};

// Registers the command console's "setconsolelog" command (once). A console registers it
// when made; the game registers it at start-up with its other console commands.
void registerConsoleLogCommand();

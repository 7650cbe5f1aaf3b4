#pragma once
// The console's push button: a text in one of three colours (idle, mouse over, pressed)
// or a filled arrow triangle. A left press followed by a release while the mouse is still
// over the button is a click: it flips the toggled flag and sends MajorChange at once to
// the parent.

#include <string>

#include "consoleui/Alphabet.h"
#include "consoleui/ConsoleComponent.h"

class Button : public ConsoleComponent {
public:
    enum ArrowKind { NoArrow = 0, ArrowUp = 1, ArrowDown = 2, ArrowRight = 3, ArrowLeft = 4 };
    // Alignment bits: 1 centre across, else 2 right; 4 centre down, else 8 bottom.
    enum Alignment { CenterX = 1, Right = 2, CenterZ = 4, Bottom = 8 };

    // Exactly "N", "S", "E" or "W" makes an arrow button.
    Button(const std::string& text, int alignment, Color normal, Color hover, Color pressed);
    Button(int arrowKind, Color normal, Color hover, Color pressed);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    // A text button chooses its font here, to fit its text on one line.
    void setSize(float width, float height) override;

    virtual void setArrowKind(int kind);
    virtual void setHighlight(bool highlight) { mHighlighted = highlight; }
    virtual void drawArrow(int kind, Color color, float alpha);
    virtual bool isToggled() { return mToggled; }
    virtual void setToggled(bool toggled);

    const std::string& getText() const { return mText; }
    int getArrowKind() const { return mArrowKind; }
    bool isActive() const { return mActive; }
    bool isPressed() const { return mPressed; }
    bool isHighlighted() const { return mHighlighted; }
    Alphabet::FONTSIZE getFontSize() const { return mFont; }
    bool hasChosenFont() const { return mFontChosen; }

private:
    void sendUIEvent(int32_t type, bool immediate);
    bool releasePress();
    void click();
    void drawLabel(Color color);

    std::string mText;
    int mArrowKind = NoArrow;
    Color mNormal;
    Color mHover;
    Color mPressedColor;
    bool mActive = false;
    bool mPressed = false;
    bool mToggled = false;
    bool mHighlighted = false;
    int mAlignment = 0;
    Alphabet::FONTSIZE mFont = Alphabet::Small;
    bool mFontChosen = false;
};

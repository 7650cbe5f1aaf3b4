#pragma once
// A one-line text whose font is fitted to its box at setSize and which is aligned inside
// the box; drawn in one colour (dimmed while disabled) or, in coloured mode, with one
// console palette code per character.

#include <string>

#include "consoleui/Alphabet.h"
#include "consoleui/ConsoleComponent.h"

class Label : public ConsoleComponent {
public:
    // Alignment bits: 1 centre across, else 2 right; 4 centre down, else 8 bottom.
    enum Alignment { CenterX = 1, Right = 2, CenterZ = 4, Bottom = 8 };

    Label() = default;
    Label(const std::string& text, int alignment, Color color);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event&) override { return false; }
    // Fits the font to the box for the current text's length.
    void setSize(float width, float height) override;

    virtual std::string getText() const { return mText; }
    // Keeps the fitted font; pads the colour codes in coloured mode.
    virtual void setText(const std::string& text);
    virtual void setColoredText(const std::string& text, const std::string& colorCodes);

    // Leaves coloured mode.
    void setColor(Color color);
    // Coloured mode on; codes shorter than the text repeat their last code (the console
    // green when there is none).
    void padColorCodes();

    Color getColor() const { return mColor; }
    bool isColored() const { return mColored; }
    const std::string& getColorCodes() const { return mColorCodes; }
    Alphabet::FONTSIZE getFontSize() const { return mFont; }

private:
    std::string mText = "?";
    Color mColor;
    int mAlignment = CenterX | CenterZ;
    bool mColored = false;
    std::string mColorCodes;
    Alphabet::FONTSIZE mFont = Alphabet::Small;
};

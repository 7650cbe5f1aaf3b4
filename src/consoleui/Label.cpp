/*
 * A one-line text label drawn in a single colour or with per-character colour codes, aligned
 * within its box. mColored selects the mode: setColoredText turns it on, setColor turns it off,
 * and padColorCodes keeps the codes at least as long as the text.
 */
#include "consoleui/Label.h"

#include "consoleui/ConsoleColors.h"
#include "consoleui/GuiDrawer.h"
#include "util/GameVariables.h"

Label::Label(const std::string& text, int alignment, Color color)
    : mText(text), mColor(color), mAlignment(alignment)
{
}

void Label::setSize(float width, float height)
{
    ConsoleComponent::setSize(width, height);
    // The font is chosen so the whole text fits on one row of the new size.
    mFont = Alphabet::getFontToFitConsole(Alphabet::wholeConsoleUnits(width), Alphabet::wholeConsoleUnits(height),
                                          static_cast<int>(mText.size()), 1);
}

void Label::setText(const std::string& text)
{
    mText = text;
    if (mColored)
        padColorCodes();
}

void Label::setColoredText(const std::string& text, const std::string& colorCodes)
{
    mText = text;
    mColorCodes = colorCodes;
    padColorCodes();
}

void Label::setColor(Color color)
{
    mColor = color;
    mColored = false;
}

void Label::padColorCodes()
{
    mColored = true;
    // Longer code strings are kept as they are; shorter ones are padded with their last code, or
    // the green index when empty. Example: text "hello" with codes "ab" becomes "abbbb".
    if (mColorCodes.size() >= mText.size())
        return;
    const char fill = mColorCodes.empty() ? static_cast<char>(ConsoleColors::greenIndex()) : mColorCodes.back();
    mColorCodes.resize(mText.size(), fill);
}

void Label::drawSelf()
{
    Color c = mColor;
    // The dimmed colour is used only for uncoloured text.
    if (!isEnabled())
        c.scale(0.25f);
    const float h = Alphabet::charHeightConsole(mFont);
    const float w = Alphabet::textWidthConsole(static_cast<int>(mText.size()), mFont);
    float x = getPosition().position.x;
    float z = getPosition().position.z;
    // Centring wins when Right or Bottom is also set. Example: width 10, text width 4: centred
    // adds 3, right-aligned adds 6.
    if (mAlignment & CenterX)
        x += (getWidth() - w) / 2.0f;
    else if (mAlignment & Right)
        x += getWidth() - w;
    if (mAlignment & CenterZ)
        z += (getHeight() - h) / 2.0f;
    else if (mAlignment & Bottom)
        z += getHeight() - h;

    Alphabet& alphabet = Alphabet::getInstance();
    if (mColored)
        alphabet.drawColoredText(mText, mColorCodes, ConsoleColors::getInstance().getPalette(), getAlpha(), x, z, mFont);
    else
        alphabet.drawText(mText, x, z, c, getAlpha(), mFont);

    static const HashedName bordersName("drawButtonBorders");
    bool borders = false;
    GameVariables::findBool(bordersName, borders);
    // Drawn only when the drawButtonBorders variable is set: two pixels wide in the undimmed label
    // colour.
    if (borders)
        GuiDrawer().drawRect(0.0f, 0.0f, getWidth(), getHeight(), Color(mColor).scaleAlpha(getAlpha()), false, 2);
}

#include "consoleui/TextComponent.h"

#include <algorithm>
#include <cmath>

#include "consoleui/Console2D.h"

namespace {

// Sizes come from layout scripts: an absurd box is held to this many cells rather than
// counted out (or cast) without bound.
constexpr int kMaxCells = 4096;

// A cell count truncated towards zero; event coordinates come from scripts too, so counts
// past the int range (or NaN) are held to it rather than converted out of range.
int cellIndex(float cells)
{
    if (std::isnan(cells))
        return 0;
    return static_cast<int>(std::clamp(cells, -2.0e9f, 2.0e9f));
}

} // namespace

TextComponent::TextComponent(float width, float height, int columns, int rows, bool wrapped)
{
    ConsoleComponent::setSize(width, height);
    mPeer = std::make_unique<TextBoxPeer>(rows, columns, wrapped);
    chooseFont(width, height, columns, rows);
}

TextComponent::~TextComponent()
{
    // The peer goes before the composite part, as the children may still point at it.
    mPeer.reset();
}

void TextComponent::chooseFont(float width, float height, int columns, int rows)
{
    mFontSize = Alphabet::getFontToFitConsole(Alphabet::wholeConsoleUnits(width), Alphabet::wholeConsoleUnits(height),
                                              columns, rows);
    fitTextArea(width, height);
}

void TextComponent::fitTextArea(float width, float height)
{
    const float rows = height / Alphabet::charHeightConsole(mFontSize);
    int visibleRows = 0;
    if (rows >= static_cast<float>(kMaxCells))
        visibleRows = kMaxCells;
    else if (rows > 0.0f)
        visibleRows = static_cast<int>(rows);
    mPeer->setVisibleRows(visibleRows);

    int visibleColumns = 0;
    while (visibleColumns < kMaxCells && Alphabet::textWidthConsole(visibleColumns + 1, mFontSize) <= width)
        ++visibleColumns;
    mPeer->setVisibleColumns(visibleColumns);
}

void TextComponent::layoutComponents()
{
    CompositeComponent::layoutComponents();
    // Called from the composite part's setSize while this object is still being made.
    if (mPeer)
        fitTextArea(getWidth(), getHeight());
}

void TextComponent::pointToCell(int& row, int& column, int x, int y)
{
    float cx = static_cast<float>(x);
    float cy = static_cast<float>(y);
    pixelToConsole(cx, cy);
    column = cellIndex((cx - getPosition().position.x) / Alphabet::charAdvanceConsole(mFontSize));
    row = cellIndex((cy - getPosition().position.z) / Alphabet::charHeightConsole(mFontSize));
}

int TextComponent::getLastRow()
{
    const int count = mPeer->getRowCount();
    return count > 0 ? count - 1 : 0;
}

void TextComponent::moveCursorToEnd()
{
    const int last = getLastRow();
    mPeer->setCursor(last, mPeer->getRowLength(last));
}

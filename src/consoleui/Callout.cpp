// The callout box of the quick help and the tutorial overlay: lines of Medium text in a
// filled, outlined rectangle placed above (or, near the top, below) an anchor point and
// kept inside the console's width, optionally joined to a pointed-at spot.

#include <algorithm>
#include <vector>

#include "consoleui/Alphabet.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/GuiDrawer.h"
#include "util/StringUtil.h"

namespace {

// The attachment coordinate on one axis: the far edge when the point lies beyond the box,
// the near edge when before it, else the centre.
float attachment(float point, float low, float high)
{
    if (point > high)
        return high;
    if (point < low)
        return low;
    return (low + high) / 2.0f;
}

} // namespace

void ComponentTree::placeCallout(float x, float y, float width, float height, float& left, float& top)
{
    top = y - height - 200.0f;
    if (top < 0.0f)
        top = y + 200.0f;
    left = x - width / 2.0f;
    if (left + width > 7950.0f)
        left = 7950.0f - width;
    if (left < 0.0f)
        left = 50.0f;
}

void ComponentTree::drawCallout(const std::string& text, float x, float y, float pointX, float pointY,
                                Color textColor, Color fillColor, float alpha)
{
    std::vector<std::string> lines;
    tokenize(text, "|", lines); // empty lines dropped
    std::size_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, line.size());
    const float lineHeight = Alphabet::charHeightConsole(Alphabet::Medium);
    const float width = Alphabet::textWidthConsole(static_cast<int>(widest), Alphabet::Medium) + 100.0f;
    const float height = static_cast<float>(lines.size()) * lineHeight + 60.0f;
    float left = 0.0f;
    float top = 0.0f;
    placeCallout(x, y, width, height, left, top);

    const Color fill = fillColor.scaleAlpha(alpha);
    GuiDrawer drawer;
    if (pointX >= 0.0f) {
        const float ax = attachment(pointX, left, left + width);
        const float az = attachment(pointY, top, top + height);
        drawer.drawLine(ax, az, pointX, pointY, fill, 2);
    }
    drawer.drawRect(left, top, left + width, top + height, fill, true, 0);
    drawer.drawRect(left, top, left + width, top + height, Color(textColor).scaleAlpha(alpha), false, 2);

    Alphabet& alphabet = Alphabet::getInstance();
    for (std::size_t i = 0; i < lines.size(); ++i)
        alphabet.drawText(lines[i], left + 50.0f, top + static_cast<float>(i) * lineHeight + 30.0f, textColor, alpha,
                          Alphabet::Medium);
}

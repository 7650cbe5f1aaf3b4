/*
 * Lays a scroll bar along the right or bottom edge of its composite, keeping the bar's own
 * thickness, and sets its thumb from the text box's scroll range at every layout.
 */
#include "consoleui/EmbeddedScroll.h"

#include "TextBox/TextBoxPeer.h"
#include "consoleui/ScrollBar.h"

namespace {

// A frame at (x, 0, z) whose axes run along x and z.
CoordFrame placedAt(float x, float z)
{
    return CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1));
}

} // namespace

EmbeddedScroll::EmbeddedScroll(vcScrollBar* bar, TextBoxPeer* textBox, float reserve)
    : EmbeddedComponent(bar), mTextBox(textBox), mReserve(reserve)
{
}

vcScrollBar* EmbeddedScroll::getScrollBar() const { return dynamic_cast<vcScrollBar*>(getComponent()); }

void EmbeddedVScroll::layout(CompositeComponent& composite)
{
    vcScrollBar* bar = getScrollBar();
    // A child that is not a scroll bar is left untouched.
    if (bar == nullptr)
        return;
    const float b = bar->getWidth();
    // Example: a 100 by 50 composite, bar width 4, reserve 4: the bar sits at x 96 and is 46 high.
    bar->setPosition(placedAt(composite.getWidth() - b, 0.0f));
    bar->setSize(b, composite.getHeight() - getReserve());
    float start = 0.0f;
    float end = 1.0f;
    getTextBox()->getVerticalScroll(&start, &end);
    bar->setThumb(start, end);
}

void EmbeddedHScroll::layout(CompositeComponent& composite)
{
    vcScrollBar* bar = getScrollBar();
    if (bar == nullptr)
        return;
    const float b = bar->getHeight();
    bar->setPosition(placedAt(0.0f, composite.getHeight() - b));
    bar->setSize(composite.getWidth() - getReserve(), b);
    float start = 0.0f;
    float end = 1.0f;
    getTextBox()->getHorizontalScroll(&start, &end);
    bar->setThumb(start, end);
}

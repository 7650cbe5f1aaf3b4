#pragma once
// The console's scroll bar, vertical or horizontal: an arrow box at each end and a trough
// between them holding the thumb. Its value is the thumb's start and the thumb end its
// end, both fractions (0 to 1) of the scrolled extent. Arrows step by the big step, the
// trough pages by the thumb's length, the thumb drags; every move is announced with
// MajorChange and MinorChange.

#include "consoleui/ValueControl.h"
#include "util/Color.h"

class vcScrollBar : public ValueControl {
public:
    // A rectangle in the bar's own console coordinates; hit tests include the edges.
    struct Box {
        float x = 0.0f;
        float z = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool contains(float px, float pz) const { return x <= px && px <= x + width && z <= pz && pz <= z + height; }
    };

    // 160 units thick until its creator sizes it.
    explicit vcScrollBar(bool vertical);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    void setPosition(const CoordFrame& frame) override;
    void setSize(float width, float height) override;
    void snapValue() override {}
    void increment(float delta) override { scrollBy(delta); }
    void decrement(float delta) override { scrollBy(-delta); }
    bool step(int kind) override;
    bool mousePressed(bool left, float x, float z) override;
    bool mouseDragged(float x, float z) override;

    // Items first .. end of count are shown: value first / count, thumb end end / count,
    // both steps 1 / count. A count of 0 or less changes nothing.
    virtual void setItemRange(int first, int end, int count);
    virtual void setThumb(float start, float end);
    virtual float getThumbStart() { return getValue(); }
    virtual float getThumbEnd() { return mThumbEnd; }
    virtual void setColor(Color color) { mColor = color; }

    // Moves the thumb by a fraction, keeping its length inside 0..1; zeroes the small step.
    void scrollBy(float delta);

    bool isVertical() const { return mVertical; }
    float getTroughLength() const { return mTroughLength; }
    const Box& getFirstArrowBox() const { return mFirstBox; }
    const Box& getTrough() const { return mTrough; }
    const Box& getSecondArrowBox() const { return mSecondBox; }
    const Box& getThumb() const { return mThumb; }

private:
    void layout();
    void layoutThumb();
    void drawArrowBox(const Box& box, int direction, Color outline, Color arrow);

    float mThumbEnd = 0.6f;
    bool mVertical;
    Color mColor{0, 255, 0, 255};
    float mDragAnchor = 0.0f;
    float mTroughLength = 0.0f;
    Box mFirstBox;
    Box mTrough;
    Box mSecondBox;
    Box mThumb;
};

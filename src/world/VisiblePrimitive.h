#pragma once
// What a world object shows: visual primitives (models, cones, lines) with an ID, an on/off
// state, a colour fade that decides their drawing pass, a bounding box and a per-tick
// update. A primitive may sit at a local frame relative to its object.

#include <cstdint>
#include <memory>
#include <string>

#include "util/Color.h"
#include "util/math/Box.h"
#include "util/math/CoordFrame.h"
#include "util/math/UniqueID.h"

// A fade between two colours: modes 1 and 2 run once, 3 and 4 back and forth; a duration
// of 0 keeps the first colour.
struct PrimitiveColorFade {
    Color colourA{8};
    Color colourB{8};
    int32_t mode = 1;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool reversing = false;
    bool finished = false;

    void restart()
    {
        elapsed = 0.0f;
        reversing = false;
        finished = false;
    }
    void advance(float dt);
    Color getColour() const;
    bool isOutlineMode() const { return mode == 1 || mode == 3; }
    bool isPingPong() const { return mode == 3 || mode == 4; }
};

class VisiblePrimitive {
public:
    VisiblePrimitive() : mID(getNextUniqueID()) {}
    virtual ~VisiblePrimitive() = default;
    // A clone keeps the ID of its source.
    virtual std::unique_ptr<VisiblePrimitive> clone() const = 0;
    virtual void draw() = 0;
    // Whether the draw passes draw the primitive now (models draw whether on or not).
    virtual bool isDrawn() const { return mActive; }
    // Translucent primitives draw in the alpha pass, the others in the opaque pass.
    virtual bool isTranslucent() const { return !isOpaque(); }
    bool isOpaque() const { return mFade.getColour().getAlphaF() > 0.998f; }
    // Advances age and fade; a one-shot fade switches the primitive off at its end.
    virtual void update(float elapsed);
    virtual void genBox() {}
    // The primitive's box in object coordinates; false when it has none.
    virtual bool getBox(OrientedBox& /*box*/) const { return false; }
    // Places the primitive under its object's frame (at its local frame when it has one).
    virtual void setPlacement(const CoordFrame& parent) { computeWorldFrame(parent); }
    virtual void drawBoxes() {}
    virtual bool playAnimation(const std::string& /*name*/) { return false; }
    virtual bool playAnimationByIndex(int32_t /*index*/) { return false; }
    virtual void setAnimationLoopMode(int32_t /*mode*/) {}
    virtual bool animationJustFinished(const std::string& /*name*/) { return false; }
    // True when the primitive holds the named sub-model.
    virtual bool setSubModelRotation(const std::string& /*subModel*/, float /*angle*/, const math::Vector& /*axis*/)
    {
        return false;
    }
    virtual void clearSubModelRotation(const std::string& /*subModel*/) {}

    int32_t getID() const { return mID; }
    bool isActive() const { return mActive; }
    // Switching on restarts the fade.
    void setActive(bool active)
    {
        mActive = active;
        if (active)
            mFade.restart();
    }
    // The fade's colours, mode and duration; the fade starts again.
    void setVisualProperties(const PrimitiveColorFade& fade) { mFade = fade; }
    const PrimitiveColorFade& getColorFade() const { return mFade; }
    float getAge() const { return mAge; }
    void setLocalFrame(const CoordFrame& frame)
    {
        mLocalFrame = frame;
        mHasLocalFrame = true;
    }
    // The local frame under `parent`, or `parent` itself; kept as the placement.
    const CoordFrame& computeWorldFrame(const CoordFrame& parent);
    const CoordFrame& getPlacement() const { return mPlacement; }

protected:
    VisiblePrimitive(const VisiblePrimitive&) = default;
    VisiblePrimitive& operator=(const VisiblePrimitive&) = default;

private:
    bool mHasLocalFrame = false;
    CoordFrame mLocalFrame;
    CoordFrame mPlacement;
    int32_t mID;
    PrimitiveColorFade mFade;
    bool mActive = true;
    float mAge = 0.0f;
};

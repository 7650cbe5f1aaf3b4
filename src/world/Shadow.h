#pragma once
// Flat shadows of model hierarchies: every face squashed onto the ground plane of the
// hierarchy's own frame, leaning away from the first light of the current room, filled in
// opaque black. Drawn right after the model by the shadow model primitive of a moving
// object.

#include <vector>

#include "util/Color.h"

namespace graphics {
class Group;
}

class Shadow {
public:
    virtual ~Shadow() = default;
    // The groups are not owned.
    virtual void draw(const std::vector<graphics::Group*>& groups) = 0;
};

class FlatUglyShadow : public Shadow {
public:
    FlatUglyShadow() = default;
    FlatUglyShadow(const FlatUglyShadow&) = default;
    FlatUglyShadow& operator=(const FlatUglyShadow&) = default;

    // Without a light in the current room nothing is drawn; a group of no height, or one
    // whose light is level with its grounded origin, casts no shadow.
    void draw(const std::vector<graphics::Group*>& groups) override;
    // Every face of the group and its sub-groups, positions as stored; keyframed parts and
    // their subtrees are left out.
    void drawFlat(graphics::Group& group);

    const Color& getColour() const { return mColour; }

private:
    Color mColour{0};
};

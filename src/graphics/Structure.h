#pragma once
// The root of a model hierarchy, as loaded from one model file.

#include "graphics/Group.h"

namespace graphics {

class Structure : public Group {
public:
    Structure() : Group("Unnamed group") {}
    Structure(const Structure&) = default;
    explicit Structure(const Group& group) : Group(group) {}
    Structure& operator=(const Structure&) = default;
    Structure& operator=(const Group& group)
    {
        Group::operator=(group);
        return *this;
    }

    void print(int indent) const override;
    // Loads the structure's full transform and draws the tree.
    void draw();
    void drawContents();
};

} // namespace graphics

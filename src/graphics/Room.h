#pragma once
// A room of an arena: the room model without its "shadow" (floor outline, deciding which
// points lie in the room) and "boundary" (wall outline, giving the collision lines) parts,
// which the room keeps apart, with the handles of the portals that lead out of it.

#include <string>
#include <vector>

#include "graphics/Structure.h"

namespace graphics {

class Room : public Structure {
public:
    explicit Room(const Structure& structure);

    // Takes the first direct sub-group named `name` (else the first model of that name)
    // out of the room into `target`; false, logged, when there is none.
    bool stripNamedGroup(Group& target, const std::string& name);

    void addPortalHandle(int handle) { mPortalHandles.push_back(handle); }
    int getNumPortalHandles() const { return static_cast<int>(mPortalHandles.size()); }
    // The handle at `index`, or -1 (logged) when there is none.
    int getPortalHandle(int index) const;

    // Whether the point's x and y lie inside the room's floor outline.
    bool containsPoint(const math::Point& point) const;
    // Draws the room when the visibility pass marked it visible.
    void draw(const math::Point& eye);
    void setCoordFrame(const CoordFrame& frame) { CollisionHelper::setCoordFrame(frame); }

    void setCode(const std::string& code) { mCode = code; }
    const std::string& getCode() const { return mCode; }
    const Group& getShadowGroup() const { return mShadow; }
    const Group& getBoundaryGroup() const { return mBoundary; }
    Group& getBoundaryGroup() { return mBoundary; }
    bool isVisible() const { return mVisible; }
    void setVisible(bool visible) { mVisible = visible; }

private:
    Group mShadow{"Unnamed group"};
    Group mBoundary{"Unnamed group"};
    std::vector<int> mPortalHandles;
    bool mVisible = false;
    std::string mCode = "??";
};

} // namespace graphics

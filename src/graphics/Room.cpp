/*
 * Builds a room from a loaded structure by moving its "shadow" and "boundary" parts into separate
 * groups when the room is constructed. Those parts are then no longer drawn with the structure,
 * and containsPoint tests points against the shadow outline. Callers append portal handles, which
 * are read back by index with a bounds check.
 */
#include "graphics/Room.h"

#include "util/ErrorLog.h"

namespace graphics {

Room::Room(const Structure& structure) : Structure(structure)
{
    stripNamedGroup(mShadow, "shadow");
    stripNamedGroup(mBoundary, "boundary");
}

bool Room::stripNamedGroup(Group& target, const std::string& name)
{
    // Sub-groups are searched before loose models, so a sub-group wins over a model of the same
    // name. Each loop returns right after erase, which invalidates the iterator.
    std::vector<Group>& groups = getSubGroups();
    for (auto it = groups.begin(); it != groups.end(); ++it)
        if (it->getName() == name) {
            target = *it;
            groups.erase(it);
            return true;
        }
    std::vector<Model>& models = getModels();
    for (auto it = models.begin(); it != models.end(); ++it)
        if (it->getName() == name) {
            // A matching model is added to target rather than replacing it.
            target.addModel(*it);
            models.erase(it);
            return true;
        }
    // The room "CA" has no walls of its own.
    if (getName() == "CA" && name == "boundary")
        return false;
    ErrorLog::error("Room::stripNamedGroup(): Found no polys named '%s' in the room named '%s'.\n",
                       name.c_str(), getName().c_str());
    return false;
}

int Room::getPortalHandle(int index) const
{
    if (index < 0 || index >= getNumPortalHandles()) {
        ErrorLog::error("Room::getPortalHandle: index %d was out of bounds.\n", index);
        return -1;
    }
    return mPortalHandles[static_cast<std::size_t>(index)];
}

bool Room::containsPoint(const math::Point& point) const { return mShadow.containsPointXY(point.x, point.y); }

void Room::draw(const math::Point& /*eye*/)
{
    if (mVisible)
        Structure::draw();
}

} // namespace graphics

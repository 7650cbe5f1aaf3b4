/*
 * Works out each frame what the renderer should draw: computeVisibility files every pooled object
 * under its room, hides all objects and rooms, finds the camera's room, then walks outward through
 * enabled portals with doVisForRoom, building a new clip volume at each portal. Each room reached
 * is marked visible along with its geometry and tracks, and VisFunctor marks the objects of that
 * room that meet the current volume. mCurrentRoom and mCurrentClipVolume are set before each
 * object pass because VisFunctor reads them back from the arena.
 */
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/World.h"

namespace {

// False when the game variable is missing as well as when it is false.
bool namedBool(const char* name)
{
    bool value = false;
    return GameVariables::findBool(name, value) && value;
}

// Files every object under the room holding its centre, keeping a room that still does.
class LocFunctor : public UnaryObjectFunctor<Visible> {
public:
    explicit LocFunctor(Arena& arena) : mArena(arena) {}
    void apply(int32_t, Visible& object) override
    {
        const math::Point centre = object.getBounds().centre;
        const int room = object.getRoomIndex();
        // A room that still holds the centre is kept, so an object that has not left its room
        // skips the search over all rooms.
        if (room >= 0 && room < mArena.getNumRooms() && mArena.getRoom(room)->containsPoint(centre))
            return;
        // May be -1, which VisFunctor treats as always visible.
        object.setRoomIndex(mArena.findRoomContaining(centre));
    }

private:
    Arena& mArena;
};

class BooleanVisFunctor : public UnaryObjectFunctor<Visible> {
public:
    explicit BooleanVisFunctor(bool visible) : mVisible(visible) {}
    void apply(int32_t, Visible& object) override { object.setVisibleThisFrame(mVisible); }

private:
    bool mVisible;
};

// Marks the objects of the room being processed that meet its volume; objects outside
// every room are always seen.
class VisFunctor : public UnaryObjectFunctor<Visible> {
public:
    explicit VisFunctor(Arena& arena) : mArena(arena) {}
    void apply(int32_t, Visible& object) override
    {
        // The arena is skipped if the pool hands it over as one of its objects.
        if (&object == static_cast<Visible*>(&mArena))
            return;
        const int room = object.getRoomIndex();
        if (room == -1) {
            object.setVisibleThisFrame(true);
        } else if (room == mArena.getCurrentRoom()) {
            const OrientedBox bounds = object.getBounds();
            if (mArena.getCurrentClipVolume().intersectsSphere(bounds.centre, bounds.radius))
                object.setVisibleThisFrame(true);
        }
    }

private:
    Arena& mArena;
};

} // namespace

void Arena::computeVisibility()
{
    LocFunctor locate(*this);
    ObjectPool::forEachVisible(locate);
    BooleanVisFunctor hide(false);
    ObjectPool::forEachVisible(hide);
    for (graphics::Room& room : mRooms)
        room.setVisible(false);

    // The room of the previous frame's camera position updates the remembered room before the
    // camera is replaced.
    const int previous = findRoomContaining(mCamera.frame.position);
    if (previous != -1)
        sLastCameraRoom = previous;
    int room = sLastCameraRoom;
    // With freezeCam set the old camera stays, so the view is computed from its frozen position.
    if (!namedBool("freezeCam")) {
        mCamera = World::getInstance()->getCamera();
        room = findRoomContaining(mCamera.frame.position);
        // A camera that has left every room falls back to the remembered room.
        if (room == -1 && sLastCameraRoom != -1)
            room = sLastCameraRoom;
    }
    const graphics::ClipVolume volume(mCamera.frame, mCamera.getFieldOfView(),
                                      mCamera.getHorizontalFieldOfView());
    // With no usable room, every room and object is shown instead of walking the portals.
    if (room == -1 || room >= getNumRooms()) {
        for (graphics::Room& r : mRooms)
            r.setVisible(true);
        BooleanVisFunctor show(true);
        ObjectPool::forEachVisible(show);
        return;
    }
    mOnPath.assign(mRooms.size(), 0);
    VisFunctor visible(*this);
    doVisForRoom(mCamera.frame.position, volume, room, -1, visible);
}

void Arena::doVisForRoom(const math::Point& eye, const graphics::ClipVolume& volume, int room, int fromPortal,
                         UnaryObjectFunctorBase& functor)
{
    if (namedBool("drawClipVolumes"))
        volume.draw(namedBool("fillClipVolumes") && fromPortal != -1);
    graphics::Room& current = mRooms[static_cast<std::size_t>(room)];
    current.setVisible(true);
    markRoomVisibility(room, volume);
    markTrackVisibility(room, volume);
    mCurrentClipVolume = volume;
    mCurrentRoom = room;
    ObjectPool::forEachVisible(functor);

    // A room already on this path is not entered again, so a cycle of portals ends.
    if (mOnPath.size() != mRooms.size())
        mOnPath.assign(mRooms.size(), 0);
    mOnPath[static_cast<std::size_t>(room)] = 1;
    // Only the first room of the walk is compared with the hall; -2 matches no room index, so
    // deeper rooms never take the front-side test.
    const int hallway = fromPortal == -1 ? findRoomByCode("HY") : -2;
    for (int i = 0; i < current.getNumPortalHandles(); ++i) {
        const int handle = current.getPortalHandle(i);
        if (handle == fromPortal || handle < 0 || handle >= static_cast<int>(mPortals.size()))
            continue;
        graphics::Portal& portal = mPortals[static_cast<std::size_t>(handle)];
        if (!portal.isEnabled())
            continue;
        if (portal.getNumQuads() != 1) {
            ErrorLog::error("Arena::doVisForRoom: Invalid portal '%s' did not contain one and only one quad.\n",
                            portal.getModel().getName().c_str());
            // A malformed portal ends the scan of all remaining portals of this room, not just
            // that one.
            break;
        }
        const graphics::QuadStruct& quad = portal.getQuads()[0];
        const math::Point* v = portal.getVertices();
        const math::Point c0 = v[quad.getIndex(0)], c1 = v[quad.getIndex(1)], c2 = v[quad.getIndex(2)],
                          c3 = v[quad.getIndex(3)];
        bool pass = volume.intersectsQuad(c0, c1, c2, c3);
        // From the hall the doors to KN and TR are looked through only from their front.
        if (room == hallway && (portal.getName() == "P_HY_KN_1" || portal.getName() == "P_HY_TR_1"))
            pass = pass && graphics::Plane(c0, c1, c2).isInFront(eye);
        const int next = portal.otherRoom(room);
        if (!pass || next < 0 || mOnPath[static_cast<std::size_t>(next)] != 0)
            continue;
        const graphics::ClipVolume through(volume, portal.getModel(), eye);
        doVisForRoom(eye, through, next, handle, functor);
    }
    // Cleared on the way back, so the room can still be reached along another portal path; only
    // the current path blocks cycles.
    mOnPath[static_cast<std::size_t>(room)] = 0;
}

void Arena::markRoomVisibility(int room, const graphics::ClipVolume& volume)
{
    // Marks the room's own groups against the volume; tracks are kept apart from rooms and are
    // marked separately.
    volume.markGroupVisibility(mRooms[static_cast<std::size_t>(room)], false);
}

void Arena::markTrackVisibility(int room, const graphics::ClipVolume& volume)
{
    // Relies on mTrackRooms being parallel to mTracks.
    for (std::size_t t = 0; t < mTracks.size(); ++t)
        if (mTrackRooms[t] == room)
            volume.markGroupVisibility(mTracks[t], false);
}

/*
 * Implements the arena: a scenario script loaded into the script machine, which supplies the
 * title, description, limits and status, the rooms, portals, doors and tracks of the level, and
 * queries over them. Script calls go through helpers that fall back to a default text, or to 0,
 * when there is no machine or the call fails. unloadArena resets the level data and also runs from
 * the destructor. The copy constructor and assign take base state and the camera, but no rooms or
 * other level data. Room numbers used for drawing, lookup and tracks are positions in the room
 * vector.
 */
#include "world/Arena.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "util/ErrorLog.h"
#include "util/console/GLUTFileOutputter.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "world/ArenaGeometry.h"
#include "world/ObjectPool.h"
#include "world/UnaryObjectFunctor.h"
#include "world/WorldLinks.h"

namespace arenacall {

// Writes the result to out only on success; on a null machine or a failed call out keeps its
// value.
bool callString(VirtualMachine* vm, const char* method, std::string& out)
{
    if (vm == nullptr)
        return false;
    Qelfunc<std::string> call(vm, nullptr);
    if (!call.call(method))
        return false;
    out = call.result();
    return true;
}

std::string callString(VirtualMachine* vm, const char* method, const char* fallback)
{
    std::string out;
    return callString(vm, method, out) ? out : std::string(fallback);
}

// The method's int result, or 0 (logged with `missing`) when the call was not made.
int32_t callLimit(VirtualMachine* vm, const char* method, const char* missing)
{
    if (vm != nullptr) {
        Qelfunc<int32_t> call(vm, nullptr, 0);
        if (call.call(method))
            return call.result();
    }
    // A null machine and a failed call both log this message.
    ErrorLog::error("%s", missing);
    return 0;
}

} // namespace arenacall

Arena::Arena(const Arena& other)
    : AbstractWorldObject(other), Visible(other), Thinking(other), ComponentHolder(other), mCamera(other.mCamera)
{
}

Arena::~Arena() { unloadArena(); }

std::unique_ptr<Visible> Arena::clone() const { return std::make_unique<Arena>(*this); }

void Arena::assign(const Arena& other)
{
    Visible::operator=(other);
    mCamera = other.mCamera;
}

bool Arena::loadScenario(const std::string& file)
{
    // Teams are cleared first, so they are empty even if the load fails. The old file name, title
    // and description stay in that case.
    mTeams.clear();
    VirtualMachine* vm = getVM();
    if (vm == nullptr || !vm->loadVMF(file, false, scenarioSystemClass()))
        return false;
    mScenarioFile = file;
    mTitle = arenacall::callString(vm, "getTitle", "No scenario title specified.");
    mDescription = arenacall::callString(vm, "getDescription", "No scenario description specified.");
    const int32_t points = arenacall::callLimit(
        vm, "getPointLimit", "Couldn't find function called getPointLimit() in scenario, the VSS will act weird!\n");
    const int32_t weight = arenacall::callLimit(
        vm, "getWeightLimit", "Couldn't find function called getWeightLimit() in scenario, the VSS will act weird!\n");
    // A limit whose function is missing arrives here as 0.
    setLimits(points, weight);
    return true;
}

bool Arena::loadComponents()
{
    // The flag is set before the script call and read again after it, so if it is cleared during
    // loadComponents the result is false. A null machine returns false with the flag left set.
    mVehiclesLoaded = true;
    VirtualMachine* vm = getVM();
    if (vm == nullptr)
        return false;
    Qelfunc<bool> call(vm, nullptr, false);
    return call.call("loadComponents") && call.result() && mVehiclesLoaded;
}

std::string& Arena::getStatus(std::string& text)
{
    text = arenacall::callString(getVM(), "getStatus", "No status available.");
    return text;
}

void Arena::outputRoomOutlines()
{
    GLUTFileOutputter* out = GLUTFileOutputter::getInstance();
    // Each boundary face is written as one collision polygon of vertex indices into the shared
    // vertex array; indices is cleared for each face.
    out->restart();
    std::vector<int32_t> indices;
    for (graphics::Room& room : mRooms)
        arena::forEachFace(room.getBoundaryGroup(),
                           [out, &indices](const graphics::BasePoly& face, const math::Point* vertices, int count) {
                               indices.clear();
                               for (int c = 0; c < face.getNumVertices(); ++c)
                                   indices.push_back(static_cast<int32_t>(face.getIndex(c)));
                               out->outputCollisionPoly(indices,
                                                        std::span<const math::Point>(vertices, static_cast<std::size_t>(count)));
                           });
    out->endCollisionPolys();
}

void Arena::genMatrices()
{
    // Every room takes the arena's current frame, so rooms follow the arena's position as of this
    // call.
    const CoordFrame frame = getPosition();
    for (graphics::Room& room : mRooms)
        room.setCoordFrame(frame);
}

void Arena::drawOpaque()
{
    const math::Point eye = mCamera.frame.position;
    for (int i = 0; i < getNumRooms(); ++i) {
        // mTrackRooms runs parallel to mTracks and holds each track's room number; tracks draw
        // right after their room, under its light.
        worldLinks().setCurrentLightRoom(i);
        mRooms[static_cast<std::size_t>(i)].draw(eye);
        // Tracks follow their room's light but not its visible mark.
        for (std::size_t t = 0; t < mTracks.size(); ++t)
            if (mTrackRooms[t] == i)
                mTracks[t].draw();
    }
}

void Arena::highlight()
{
    for (const graphics::Room& room : mRooms)
        room.drawDebugBoxes();
}

void Arena::unloadArena()
{
    // Only doors still registered: an ID freed and given to another object is left alone.
    for (const Door& door : mDoors)
        if (dynamic_cast<Door*>(ObjectPool::find(door.getObjectID())) != nullptr)
            ObjectPool::DeleteObject(door.getObjectID());
    // Scenario file, title and texts are cleared too, and -1 marks no current room.
    mPortals.clear();
    mRooms.clear();
    mRoomBoundaries.clear();
    mEnabledPortalNames.clear();
    mDoors.clear();
    mCurrentClipVolume = graphics::ClipVolume();
    mCurrentRoom = -1;
    mCamera = Camera();
    clearSkyBox();
    mScenarioFile.clear();
    mTitle.clear();
    mDescription.clear();
    mTracks.clear();
    mTrackRooms.clear();
}

graphics::Room* Arena::getRoom(int index)
{
    // Negative or too large indices give null.
    return index < 0 || index >= getNumRooms() ? nullptr : &mRooms[static_cast<std::size_t>(index)];
}

int Arena::findRoomByCode(const std::string& code) const
{
    // The first room with the code wins; -1 when none has it.
    for (std::size_t i = 0; i < mRooms.size(); ++i)
        if (mRooms[i].getCode() == code)
            return static_cast<int>(i);
    return -1;
}

int Arena::findRoomContaining(const math::Point& point) const
{
    // Rooms are tested in order, so overlapping rooms resolve to the lower number.
    for (std::size_t i = 0; i < mRooms.size(); ++i)
        if (mRooms[i].containsPoint(point))
            return static_cast<int>(i);
    return -1;
}

bool Arena::isInsideArena(const math::Point& point) const
{
    // Tests the stored room boundaries, not the rooms themselves.
    for (const LineSegmentList& boundary : mRoomBoundaries)
        if (boundary.contains(point))
            return true;
    return false;
}

bool Arena::isOnTrack(const math::Point& point) const
{
    // Only the point's x and y are tested against each track.
    for (const graphics::Structure& track : mTracks)
        if (track.containsPointXY(point.x, point.y))
            return true;
    return false;
}

bool Arena::findSpecial(const std::string& name, OrientedBox& box) const
{
    // box is filled by the first room that has the named special point.
    for (const graphics::Room& room : mRooms)
        if (room.findSpecialPoint(name, box, false))
            return true;
    return false;
}

Door* Arena::findDoor(const std::string& name)
{
    for (Door& door : mDoors)
        if (door.getName() == name)
            return &door;
    return nullptr;
}

int32_t Arena::getTeam(int32_t vehicleID) const
{
    auto found = mTeams.find(vehicleID);
    // A vehicle with no team entry counts as team 0.
    return found == mTeams.end() ? 0 : found->second.team;
}

int32_t Arena::sumOverTeam(int32_t team, int32_t VehicleEntry::*field) const
{
    // Script-supplied weights and costs can be huge: the sum saturates instead of overflowing.
    int64_t sum = 0;
    // field selects which VehicleEntry member is summed; entries of other teams are skipped.
    for (const auto& [id, entry] : mTeams)
        if (entry.team == team)
            sum += entry.*field;
    // Two entries of 2,000,000,000 sum to 4,000,000,000 in 64 bits and come back as 2,147,483,647.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

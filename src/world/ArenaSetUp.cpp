/*
 * Builds an arena's geometry from its scenario script: setUpArena asks the scenario machine for
 * its room, track and portal selector strings, loads one room per room code, places tracks in the
 * rooms holding their centres, records the portal names to enable, then builds portals and doors
 * from fixed model files and posts the preview rail. Rooms must come first because tracks, portals
 * and doors all look rooms up, portal names must be enabled before addEnabledPortals runs, and
 * doors are linked to portals of the same name, so portals precede doors.
 */
#include <string>
#include <vector>

#include "event/Event.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/Parser.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "vm/VirtualMachine.h"
#include "world/Arena.h"
#include "world/ArenaGeometry.h"
#include "world/ObjectPool.h"

namespace arenacall {
bool callString(VirtualMachine* vm, const char* method, std::string& out);
}

namespace {

// The selector text split at spaces and tabs, empty tokens skipped.
std::vector<std::string> selectorTokens(const std::string& text)
{
    std::vector<std::string> tokens;
    tokenize(text, " \t", tokens);
    return tokens;
}

// Loads a model file into a structure placed at `frame`; `loaded` says whether it read.
graphics::Structure loadPlaced(const std::string& modelFile, const CoordFrame& frame, bool& loaded)
{
    graphics::Structure structure;
    loaded = Parser::load(modelFile, structure, nullptr);
    math::Point min, max;
    // The bounding box is computed from the model as loaded, before the arena's frame is set on
    // it.
    structure.calculateBoundingBox(true, min, max);
    structure.setCoordFrame(frame);
    return structure;
}

void logMissingModel(const char* kind, const std::string& modelFile)
{
    ErrorLog::error("Arena::setUpArena(): the %s model %s could not be loaded.\n", kind, modelFile.c_str());
}

} // namespace

bool Arena::setUpArena()
{
    bool complete = true;
    VirtualMachine* vm = getVM();
    std::string rooms;
    arenacall::callString(vm, "getRoomSelectorString", rooms);
    std::string skyBox;
    if (arenacall::callString(vm, "getSkyBoxName", skyBox))
        loadSkyBox(skyBox);
    // Each room code adds exactly one room, even when its model fails, so room indices follow the
    // selector order and mRooms and mRoomBoundaries stay aligned.
    for (const std::string& code : selectorTokens(rooms)) {
        const std::string model = roomModelName(code);
        if (!loadRoom(model, code)) {
            logMissingModel("room", model);
            complete = false;
        }
    }

    std::string tracks;
    arenacall::callString(vm, "getTrackSelectorString", tracks);
    for (const std::string& track : selectorTokens(tracks)) {
        if (!addTrack(track)) {
            logMissingModel("track", track);
            complete = false;
        }
    }

    std::string portals;
    arenacall::callString(vm, "getPortalSelectorString", portals);
    for (const std::string& portal : selectorTokens(portals))
        enablePortal(portal);

    addEnabledPortals("models/portals.cob");
    addAdjacentDoors("models/doors.cob");

    std::string rail;
    // Without a rail from the script an empty rail name is posted, so the preview rail event is
    // sent on every set-up.
    if (!arenacall::callString(vm, "getPreviewRail", rail))
        rail.clear();
    EventQueue::post(Event(event::SetCurrentPreviewRail, "", "", 0, 0, 0, 0, 0.0f, rail, 0, -1));
    return complete;
}

bool Arena::loadRoom(const std::string& modelFile, const std::string& code)
{
    // A model that fails to load leaves an empty room (its missing parts are logged).
    bool loaded = false;
    graphics::Structure structure = loadPlaced(modelFile, getPosition(), loaded);
    structure.updateCollisionBox(true);
    structure.updateHasRelief();
    graphics::Room room(structure);
    room.setCode(code);
    addRoom(room);
    return loaded;
}

int Arena::addRoom(const graphics::Room& room)
{
    mRooms.push_back(room);
    // The boundary is built from the stored copy, so the lines at index i always belong to
    // mRooms[i].
    mRoomBoundaries.push_back(arena::boundaryLines(mRooms.back().getBoundaryGroup()));
    return getNumRooms() - 1;
}

int Arena::addPortal(const graphics::Portal& portal)
{
    // The handle is the portal's index in mPortals, which rooms store and doVisForRoom checks
    // against the vector's size.
    const int handle = static_cast<int>(mPortals.size());
    mPortals.push_back(portal);
    mPortals.back().setEnabled(true);
    // Filed under both rooms so the visibility pass can cross the portal from either side.
    for (int room : {portal.getRoomA(), portal.getRoomB()})
        if (graphics::Room* r = getRoom(room))
            r->addPortalHandle(handle);
    return handle;
}

bool Arena::addTrack(const std::string& modelFile)
{
    graphics::Structure structure;
    if (!Parser::load(modelFile, structure, nullptr))
        return false;
    structure.setCoordFrame(getPosition());
    structure.updateCollisionBox(false);
    structure.updateHasRelief();
    // The room is chosen by the centre of the track's bounding box, after the arena's frame was
    // applied.
    int room = findRoomContaining(structure.getBoundingBox().centre);
    // This track's centre lies outside every room; it belongs to the hall.
    if (room == -1 && modelFile == "models/moob_big_track1_out_hall.cob")
        for (int i = 0; i < getNumRooms(); ++i)
            if (mRooms[static_cast<std::size_t>(i)].getCode() == "HY")
                room = i;
    if (room == -1)
        return true; // outside every room of this scenario: not used
    // mTrackRooms[i] holds the room of mTracks[i]; markTrackVisibility depends on the two vectors
    // staying parallel.
    mTrackRooms.push_back(room);
    mTracks.push_back(std::move(structure));
    return true;
}

bool Arena::enablePortal(const std::string& name)
{
    // Only the name is kept here; the portal itself is built later by parsePortalsFromGroup if a
    // model of that exact name exists.
    mEnabledPortalNames.push_back(name);
    return true;
}

bool Arena::addEnabledPortals(const std::string& modelFile)
{
    graphics::Structure structure;
    Parser::load(modelFile, structure, nullptr);
    const bool ok = parsePortalsFromGroup(structure);
    if (!ok)
        ErrorLog::error("Arena::addEnabledPortals: addPortals() failed.\n");
    return ok;
}

bool Arena::parsePortalsFromGroup(const graphics::Group& group)
{
    for (const graphics::Model& model : group.getModels()) {
        const std::string& n = model.getName();
        // Names follow X_XX_XX_X: for P_HY_KN_1 the two-character substrings at 2 and 5 give the
        // rooms HY and KN.
        if (n.size() != 9) {
            ErrorLog::error("Arena::parsePortalsFromGroup: modelname %s is not 9 characters long (expecting "
                            "X_XX_XX_X format.)\n",
                            n.c_str());
            continue;
        }
        const std::string room0 = n.substr(2, 2);
        const std::string room1 = n.substr(5, 2);
        ErrorLog::info("Arena::parsePortalsFromGroup: tempRoom0 == %s, tempRoom1 == %s.\n", room0.c_str(),
                       room1.c_str());
        const int a = findRoomByCode(room0);
        const int b = findRoomByCode(room1);
        if (a == -1 || b == -1) {
            ErrorLog::warning("Arena::parsePortalsFromGroup: modelname %s references an unknown room, either %s or "
                              "%s (perhaps not loaded for this scenario?)\n",
                              n.c_str(), room0.c_str(), room1.c_str());
            continue;
        }
        // This check is reached only after a model whose two rooms are both loaded, so a group
        // with no such model returns true even when nothing was enabled.
        if (mEnabledPortalNames.empty()) {
            ErrorLog::warning("Arena::parsePortalsFromGroup: No portals have been enabled.  The scenario should "
                              "probably call enablePortal() at least once.\n");
            return false;
        }
        bool enabled = false;
        for (const std::string& name : mEnabledPortalNames)
            enabled = enabled || name == n;
        if (!enabled)
            continue;
        graphics::Portal portal(model, a, b);
        portal.setName(n);
        addPortal(portal);
    }
    for (const graphics::Group& sub : group.getSubGroups())
        parsePortalsFromGroup(sub);
    return true;
}

void Arena::addAdjacentDoors(const std::string& modelFile)
{
    graphics::Structure structure;
    Parser::load(modelFile, structure, nullptr);
    // Doors are read only from the direct sub-groups of the top level, and only when the top-level
    // name is "doors".
    if (structure.getName() != "doors") {
        ErrorLog::error("Arena::addAdjacentDoors: %s: Top level groups isn't called %s.\n", modelFile.c_str(),
                        "doors");
        return;
    }
    for (const graphics::Group& group : structure.getSubGroups())
        addDoor(structure, group);
}

void Arena::addDoor(const graphics::Structure& /*structure*/, const graphics::Group& group)
{
    const std::string& n = group.getName();
    // Door groups use the portal naming: nine characters, with P, R or U as the first letter.
    if (n.size() != 9 || (n[0] != 'P' && n[0] != 'R' && n[0] != 'U'))
        return;
    // A door is kept when at least one of its two rooms is loaded in this scenario.
    if (findRoomByCode(n.substr(2, 2)) == -1 && findRoomByCode(n.substr(5, 2)) == -1)
        return;
    auto door = std::make_unique<Door>();
    door->addModel(group);
    door->setName(n);
    for (graphics::Portal& portal : mPortals)
        if (portal.getName() == n)
            door->setPortal(&portal);
    Door* registered = door.get();
    if (ObjectPool::Register(*registered) == 0)
        return; // the pool is full (logged there)
    door.release(); // the pool owns it from here
    mDoors.push_back(*registered);
}

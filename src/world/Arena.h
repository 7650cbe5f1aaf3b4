#pragma once
// The arena of a scenario: a visible, scripted world object whose machine runs the
// scenario class. It reads the scenario's title, description and limits, builds the rooms,
// portals, doors and tracks the scenario asks for, answers the room lookups of the world
// and the natives, and keeps the vehicle registry of the run.
//
// Sections: Arena.cpp (scenario, lookups, registry, drawing, unloading); ArenaSetUp.cpp
// (set-up from the scenario script: rooms, tracks, portals and doors); ArenaVisibility.cpp
// (the per-frame pass over rooms and portals).

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "camera/Camera.h"
#include "collide/LineSegmentList.h"
#include "graphics/ClipVolume.h"
#include "graphics/Portal.h"
#include "graphics/Room.h"
#include "graphics/Structure.h"
#include "world/ComponentHolder.h"
#include "world/Door.h"
#include "world/Thinking.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

class Arena : public Visible, public Thinking, public ComponentHolder {
public:
    // A vehicle of the run: its team and slot, component point cost and weight (x 1000).
    struct VehicleEntry {
        int32_t team = 0;
        int32_t slot = 0;
        int32_t points = 0;
        int32_t weight = 0;
    };

    Arena() = default;
    // What `clone` copies.
    Arena(const Arena& other);
    Arena& operator=(const Arena&) = delete;
    ~Arena() override;

    // A copy of the Visible, Thinking and component parts and the camera, without rooms,
    // portals, doors, tracks, scenario texts or vehicles.
    std::unique_ptr<Visible> clone() const override;
    // Takes the Visible part and the camera of another arena.
    void assign(const Arena& other);

    // Loads the scenario class into the arena's machine and reads its title, description
    // and limits; false (nothing changed) when the class could not be loaded.
    virtual bool loadScenario(const std::string& file);
    // Sky box, rooms, tracks, portals, doors and preview rail from the scenario script;
    // false (logged) when a room or track model could not be loaded.
    virtual bool setUpArena();
    // The scenario's vehicles and components; true when all could be loaded.
    virtual bool loadComponents();
    // Creates, registers and sets up a vehicle from its class file for a team and slot,
    // under the scenario's chassis rules and point and weight limits; its object ID, or 0
    // (logged) when it was not loaded. Any failure leaves vehiclesLoaded false for the run.
    int32_t loadVehicle(const std::string& file, int32_t team, int32_t slot);
    // The room outlines to the geometry debug output.
    virtual void outputRoomOutlines();
    // Marks the rooms, room geometry and objects seen this frame, from the room holding the
    // camera through the enabled portals.
    virtual void computeVisibility();
    // One room reached through `fromPortal` (-1: the camera's room) under `volume`.
    void doVisForRoom(const math::Point& eye, const graphics::ClipVolume& volume, int room, int fromPortal,
                      UnaryObjectFunctorBase& functor);
    void markRoomVisibility(int room, const graphics::ClipVolume& volume);
    void markTrackVisibility(int room, const graphics::ClipVolume& volume);
    const graphics::ClipVolume& getCurrentClipVolume() const { return mCurrentClipVolume; }
    int getCurrentRoom() const { return mCurrentRoom; }
    // The room the camera was last found in, kept across frames and arenas (-1: never).
    static int getLastCameraRoom() { return sLastCameraRoom; }
    static void setLastCameraRoom(int room) { sLastCameraRoom = room; }
    // Drops rooms, portals, doors, tracks, camera, sky box and scenario texts.
    void unloadArena();

    void setCoordFrame(const CoordFrame&) override {} // the arena cannot be moved
    void genBoxes() override {}
    void genMatrices() override;
    void drawOpaque() override;
    // The debug boxes of every room.
    void highlight() override;

    // Rooms, tracks, portals and doors.
    // Adds the room; false (an empty room added) when its model could not be loaded.
    bool loadRoom(const std::string& modelFile, const std::string& code);
    // Appends a room with the boundary lines of its "boundary" part; its index.
    int addRoom(const graphics::Room& room);
    // Appends an enabled portal and files its handle under both its rooms; the handle.
    int addPortal(const graphics::Portal& portal);
    // False when the track's model could not be loaded.
    bool addTrack(const std::string& modelFile);
    bool enablePortal(const std::string& name);
    bool addEnabledPortals(const std::string& modelFile);
    bool parsePortalsFromGroup(const graphics::Group& group);
    void addAdjacentDoors(const std::string& modelFile);
    void addDoor(const graphics::Structure& structure, const graphics::Group& group);

    int getNumRooms() const { return static_cast<int>(mRooms.size()); }
    graphics::Room* getRoom(int index);
    int findRoomByCode(const std::string& code) const;
    int findRoomContaining(const math::Point& point) const;
    bool isOnTrack(const math::Point& point) const;
    bool findSpecial(const std::string& name, OrientedBox& box) const;
    Door* findDoor(const std::string& name);
    const std::vector<graphics::Portal>& getPortals() const { return mPortals; }
    std::vector<graphics::Portal>& getPortals() { return mPortals; }
    const std::vector<Door>& getDoors() const { return mDoors; }
    const std::vector<graphics::Structure>& getTracks() const { return mTracks; }
    const std::vector<int>& getTrackRooms() const { return mTrackRooms; }

    // The 2D boundary lines of one room, appended in room order (room loading builds them
    // from the room's boundary faces).
    void addRoomBoundary(const LineSegmentList& boundary) { mRoomBoundaries.push_back(boundary); }
    const std::vector<LineSegmentList>& getRoomBoundaries() const { return mRoomBoundaries; }
    // True when the point lies inside the boundary lines of some room.
    bool isInsideArena(const math::Point& point) const;

    // The vehicle registry.
    void registerVehicle(int32_t vehicleID, const VehicleEntry& entry) { mTeams[vehicleID] = entry; }
    int32_t getTeam(int32_t vehicleID) const;
    int32_t getTeamPoints(int32_t team) const { return sumOverTeam(team, &VehicleEntry::points); }
    int32_t getTeamWeight(int32_t team) const { return sumOverTeam(team, &VehicleEntry::weight); }
    void removeVehicle(const Visible& vehicle) { mTeams.erase(vehicle.getObjectID()); }
    void setVehiclesLoaded(bool loaded) { mVehiclesLoaded = loaded; }
    bool areVehiclesLoaded() const { return mVehiclesLoaded; }

    Camera& getCamera() { return mCamera; }
    const std::string& getScenarioFile() const { return mScenarioFile; }
    const std::string& getTitle() const { return mTitle; }
    const std::string& getDescription() const { return mDescription; }
    // The scenario script's status text, or "No status available.".
    virtual std::string& getStatus(std::string& text);

    static math::Vector getGravity() { return math::Vector(0.0f, 0.0f, -9.8f); }
    static math::Vector getUpVector() { return math::Vector(0.0f, 0.0f, 1.0f); }
    static math::Vector getNorthVector() { return math::Vector(1.0f, 0.0f, 0.0f); }

protected:
    // The native system class the scenario object answers to.
    virtual std::string scenarioSystemClass() const { return "ScenarioSystemObject"; }
    // The services of the game around the arena (the start-up wiring supplies them): the
    // model file of a two-letter room code, the sky box, and the run's point and weight
    // limits (0 means none).
    virtual std::string roomModelName(const std::string& code) const { return code; }
    virtual void loadSkyBox(const std::string& /*modelFile*/) {}
    virtual void clearSkyBox() {}
    virtual void setLimits(int32_t /*points*/, int32_t /*weight*/) {}

private:
    int32_t sumOverTeam(int32_t team, int32_t VehicleEntry::*field) const;

    std::vector<graphics::Portal> mPortals;
    std::vector<graphics::Room> mRooms;
    std::vector<LineSegmentList> mRoomBoundaries;
    std::vector<std::string> mEnabledPortalNames;
    std::vector<Door> mDoors;
    graphics::ClipVolume mCurrentClipVolume;
    int mCurrentRoom = -1;
    std::vector<char> mOnPath; // rooms on the current portal path of the visibility pass
    Camera mCamera;
    std::string mScenarioFile;
    std::string mTitle;
    std::string mDescription;
    std::map<int32_t, VehicleEntry> mTeams;
    bool mVehiclesLoaded = true;
    std::vector<graphics::Structure> mTracks;
    std::vector<int> mTrackRooms;

    static inline int sLastCameraRoom = -1;
};

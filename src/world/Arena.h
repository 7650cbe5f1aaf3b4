#pragma once
// The arena of a scenario: a visible, scripted world object whose machine runs the
// scenario class. Today it loads the scenario class and answers the scenario's title,
// description and status; rooms, portals, doors, tracks and vehicles come with the arena's
// own work, which fills in the operations marked below.

#include <cstddef>
#include <string>
#include <vector>

#include "collide/LineSegmentList.h"
#include "world/Thinking.h"
#include "world/Visible.h"

class Arena : public Visible, public Thinking {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() override = default;

    // Loads the scenario class into the arena's machine and reads its title and
    // description; false (nothing changed) when the class could not be loaded.
    virtual bool loadScenario(const std::string& file);
    // Rooms, portals, doors and tracks from the scenario script (to come).
    virtual void setUpArena() {}
    // The scenario's vehicles and components (to come); true when all could be loaded.
    virtual bool loadComponents() { return true; }
    // The room outlines to the geometry debug output (no rooms yet: an empty set).
    virtual void outputRoomOutlines();
    // Marks the rooms and objects seen this frame (no rooms yet: every object is seen).
    virtual void computeVisibility();

    // The 2D boundary lines of one room, appended in room order (room loading builds them
    // from the room's boundary faces).
    void addRoomBoundary(const LineSegmentList& boundary) { mRoomBoundaries.push_back(boundary); }
    const std::vector<LineSegmentList>& getRoomBoundaries() const { return mRoomBoundaries; }
    // True when the point lies inside the boundary lines of some room.
    bool isInsideArena(const math::Point& point) const;

    const std::string& getScenarioFile() const { return mScenarioFile; }
    const std::string& getTitle() const { return mTitle; }
    const std::string& getDescription() const { return mDescription; }
    // The scenario script's status text, or "No status available.".
    virtual std::string& getStatus(std::string& text);

protected:
    // The native system class the scenario object answers to.
    virtual std::string scenarioSystemClass() const { return "ScenarioSystemObject"; }

private:
    std::string mScenarioFile;
    std::string mTitle;
    std::string mDescription;
    std::vector<LineSegmentList> mRoomBoundaries;
};

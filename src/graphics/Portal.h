#pragma once
// An opening between two rooms of an arena: a copy of the portal's quad model, the two
// rooms it joins and whether the view may pass through it (doors switch it).

#include <string>

#include "graphics/Model.h"

namespace graphics {

class Portal : public Model {
public:
    Portal(const Model& model, int roomA, int roomB) : Model(model), mRoomA(roomA), mRoomB(roomB) {}

    Model& getModel() { return *this; }
    const Model& getModel() const { return *this; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    int getRoomA() const { return mRoomA; }
    int getRoomB() const { return mRoomB; }
    // The room on the other side from `room`, or -1 when the portal does not touch it.
    int otherRoom(int room) const { return room == mRoomA ? mRoomB : room == mRoomB ? mRoomA : -1; }

private:
    bool mEnabled = false;
    int mRoomA;
    int mRoomB;
    std::string mName = "Unnamed portal";
};

} // namespace graphics

#pragma once
// A door of the arena: a visible object showing one group of the door model, tied to the
// portal of the same name. The end of its "closeDoor" animation switches the portal off,
// so the room behind it stops being seen from the next frame on. The object ID it is
// registered under is the Visible's own, which copies keep.

#include <string>

#include "world/Visible.h"

namespace graphics {
class Portal;
}

class Door : public Visible {
public:
    Door() = default;
    Door(const Door&) = default;

    std::unique_ptr<Visible> clone() const override { return std::make_unique<Door>(*this); }
    void drawOpaque() override;

    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    void setPortal(graphics::Portal* portal) { mPortal = portal; }
    graphics::Portal* getPortal() const { return mPortal; }

private:
    std::string mName = "Unnamed door";
    graphics::Portal* mPortal = nullptr; // the arena's portal; not owned
};

#pragma once
// The bricks of the vehicle holo box: a saved vehicle class (VehicleBrick) or a chassis
// class to start a new vehicle from (ChassisBrick). A brick shows its chassis' texture,
// checks the vehicle against the scenario's component rules, announces its selection with
// MajorChange and can be dragged into a vehicle slot.

#include <cstdint>
#include <string>

#include "consoleox/DraggedTileCarrier.h"
#include "consoleox/HoloBoxBrick.h"
#include "consoleui/ConsoleTile.h"

class VehicleBrick : public HoloBoxBrick {
public:
    // A vehicle machine over the class file.
    explicit VehicleBrick(const std::string& path);
    explicit VehicleBrick(const RCPtr<VMProxy>& proxy);
    VehicleBrick() = default;
    VehicleBrick(const VehicleBrick&) = default;
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    bool isLegal() override;
    bool initFromScript() override;
    void select() override;

    const std::string& getChassisModelName() const { return mChassisModelName; }
    const std::string& getCategory() const { return mCategory; }

    static void startVehicleDrag(const std::string& brickName, const std::string& path);
    static void endVehicleDrag();

protected:
    std::string mChassisModelName;
    ConsoleTile mChassisTile;
    bool mTextureTried = false;
    std::string mCategory;
};

class ChassisBrick : public VehicleBrick {
public:
    // A chassis machine over the class file.
    explicit ChassisBrick(const std::string& path);
    RCOBJECT_DELETE_SELF()
    // Its own class is authorised.
    bool isLegal() override { return HoloBoxBrick::isLegal(); }
};

// Draws a copy of a vehicle brick centred on the mouse, without highlight.
class VehicleBrickDrawCursorFunctor : public DrawCursorFunctor {
public:
    // Copies the VehicleBrick of the name in the component tree; none draws nothing.
    explicit VehicleBrickDrawCursorFunctor(const std::string& name);
    RCOBJECT_DELETE_SELF()
    void drawCursor(float x, float y) override;

    const VehicleBrick* getBrick() const { return mBrick.get(); }

private:
    RCPtr<VehicleBrick> mBrick;
    int32_t mHalfWidth = 0;
    int32_t mHalfHeight = 0;
};

// The folder of a vehicle file below "Vehicles" (empty for one lying in it); always true.
bool getVehicleCategory(const std::string& path, std::string& category);
// The file name without folder and extension; always true.
bool getFileBaseName(const std::string& path, std::string& name);

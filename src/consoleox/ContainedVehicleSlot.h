#pragma once
// The slot area inside a vehicle slot widget: the candidate vehicles of one team slot,
// the current one, the frame that tells official from other vehicles, the chassis brick of
// the slot's vehicle, and the clicks and drags that pick, drop and drag out vehicles. It
// turns them into match-maker calls and events.

#include <cstdint>
#include <string>
#include <vector>

#include "consoleui/ConsoleComponent.h"
#include "util/math/Vector.h"

class ContainedVehicleSlot : public ConsoleComponent {
public:
    struct Entry {
        int32_t type = 1;
        std::string path;
    };

    ContainedVehicleSlot(int32_t team, int32_t slot) : mTeam(team), mSlot(slot) {}
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;

    void setStatus(int32_t type) { mStatus = type; }
    int32_t getStatus() const { return mStatus; }
    void setHighlighted(bool flag) { mHighlighted = flag; }
    bool isHighlighted() const { return mHighlighted; }
    void clearVehicles();
    void addVehicle(int32_t type, const std::string& path, bool makeCurrent);
    void setCurrentVehicleName(const std::string& path);
    void setCurrentVehicleType(int32_t type);

    bool hasSeveral() const { return mVehicles.size() >= 2; }
    bool canGoPrev() const { return mCurrent > 0; }
    bool canGoNext() const { return mCurrent >= 0 && mCurrent < static_cast<int32_t>(mVehicles.size()) - 1; }
    void prev();
    void next();
    void selectCurrent();

    std::string describeEntry(int32_t index, const char* key) const;
    std::string getCurrentFlyover() const { return describeEntry(mCurrent, "CURRENT_VEHICLE_FLYOVER"); }
    std::string getPrevFlyover() const;
    std::string getNextFlyover() const;
    void makeCurrentAndAnnounce();
    void announce();

    int32_t getTeam() const { return mTeam; }
    int32_t getSlot() const { return mSlot; }
    bool isDraggingOut() const { return mDraggingOut; }
    const std::vector<Entry>& getVehicles() const { return mVehicles; }
    // -1 when none.
    int32_t getCurrentIndex() const { return mCurrent; }
    // The two outlines, (x, z) pairs, built at the first drawing.
    const std::vector<math::Point>& getFrame() const { return mFrame; }
    const std::vector<math::Point>& getOuterFrame() const { return mOuterFrame; }
    void buildFrames();

    // "Brick: Vehicles/<the chassis class of the slot's vehicle>.vmf".
    std::string chassisBrickName() const;
    // The displayed name of a vehicle path: the file name without folder and extension.
    static std::string displayName(const std::string& path);

private:
    Entry* currentEntry();
    void drawFrames();
    void drawVehicle();
    void dragComplete(const event::Event& event);
    void dragCancel();
    void endVehicleDrag();

    int32_t mStatus = 1;
    int32_t mTeam;
    int32_t mSlot;
    bool mDraggingOut = false;
    bool mHighlighted = false;
    bool mFramesBuilt = false;
    std::vector<math::Point> mFrame;
    std::vector<math::Point> mOuterFrame;
    std::vector<Entry> mVehicles;
    int32_t mCurrent = -1;
};

/*
 * A console component for one team slot. It keeps a list of candidate vehicle entries (type and
 * path) and a current index that prev and next move. selectCurrent pushes the chosen entry into
 * the MatchMaker singleton and sends selection events. Drawing builds two outlines from the
 * component size the first time, draws them according to status and highlight, then draws a copy
 * of the slot vehicle's chassis brick. Mouse events aimed at this component select the slot or
 * drag its vehicle out. mDraggingOut and the match maker's suspended slot together decide what a
 * completed or cancelled drag does.
 */
#include "consoleox/ContainedVehicleSlot.h"

#include "consoleox/DraggedTileCarrier.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/VehicleBrick.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DragHelper.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

namespace {

// Indexed by entry type; describeEntry checks that the type is 0 to 3 before reading.
const char* const kTypeTexts[] = {"(user)", "(unofficial)", "(official)", "(tutorial)"};

// A palette colour with the component's fade as its alpha.
Color faded(int standardIndex, float alpha)
{
    const Color c(standardIndex);
    // Scales the palette alpha: a palette alpha of 255 with fade 0.5 gives 127.
    return Color(c.getRed(), c.getGreen(), c.getBlue(), static_cast<int>(alpha * c.getAlpha()));
}

} // namespace

std::string ContainedVehicleSlot::displayName(const std::string& path)
{
    std::vector<std::string> parts;
    splitPath(path, parts);
    // Returns the third part of the split path when there is one; shorter paths give an empty
    // name.
    return parts.size() > 2 ? parts[2] : std::string();
}

ContainedVehicleSlot::Entry* ContainedVehicleSlot::currentEntry()
{
    // Null when the list is empty, when the index is -1, or when it is past the end.
    return mCurrent >= 0 && mCurrent < static_cast<int32_t>(mVehicles.size()) ? &mVehicles[mCurrent] : nullptr;
}

void ContainedVehicleSlot::clearVehicles()
{
    mVehicles.clear();
    mCurrent = -1;
}

void ContainedVehicleSlot::addVehicle(int32_t type, const std::string& path, bool makeCurrent)
{
    // Example: adding to an empty list without makeCurrent sets the index to 0; a second add with
    // makeCurrent moves it to 1.
    mVehicles.push_back({type, path});
    if (makeCurrent)
        mCurrent = static_cast<int32_t>(mVehicles.size()) - 1;
    else if (mCurrent < 0)
        mCurrent = 0;
}

void ContainedVehicleSlot::setCurrentVehicleName(const std::string& path)
{
    if (Entry* entry = currentEntry())
        entry->path = path;
}

void ContainedVehicleSlot::setCurrentVehicleType(int32_t type)
{
    if (Entry* entry = currentEntry())
        entry->type = type;
}

void ContainedVehicleSlot::prev()
{
    // At the first entry the index stays put, but the current entry is still reselected.
    if (canGoPrev())
        --mCurrent;
    selectCurrent();
}

void ContainedVehicleSlot::next()
{
    if (canGoNext())
        ++mCurrent;
    selectCurrent();
}

void ContainedVehicleSlot::selectCurrent()
{
    Entry* entry = currentEntry();
    if (entry == nullptr)
        return;
    MatchMaker* maker = MatchMaker::getInstance();
    maker->setCurrentSlot(mTeam, mSlot);
    // The drawn frame follows the entry's type from here on.
    mStatus = entry->type;
    makeCurrentAndAnnounce();
    // The slot is cleared before any vehicle is loaded into it.
    EventQueue::processEvent(event::Event(event::DoClearVehicleSlot, getName()));
    entry = currentEntry(); // handlers may not touch the list, but stay safe
    if (entry != nullptr && !entry->path.empty()) {
        // Official and unofficial entries load as AI vehicles. User and tutorial entries load into
        // the slot, and the entry then takes the type and class name the match maker reports.
        if (entry->type == UnofficialVehicle || entry->type == OfficialVehicle) {
            maker->loadAIVehicle(entry->path, entry->type);
        } else if (entry->type == UserVehicle || entry->type == TutorialVehicle) {
            maker->loadSlot(entry->path, entry->type);
            entry->type = maker->getCurrentVehicleType();
            entry->path = maker->getCurrentVehicleClassName();
        }
        // A selection event for the loaded vehicle is sent only when the entry has a path.
        sendEvent(event::Event(event::SlotVehicleSelected, getName()), false);
    }
    sendEvent(event::Event(event::GoManagerChangeNotify, getName()), false);
    // Announcing again after the load lets the help text reflect the vehicle now in the slot.
    makeCurrentAndAnnounce();
}

std::string ContainedVehicleSlot::describeEntry(int32_t index, const char* key) const
{
    if (index < 0 || index >= static_cast<int32_t>(mVehicles.size()))
        return std::string();
    const Entry& entry = mVehicles[index];
    const std::string name = displayName(entry.path);
    // An unknown type leaves the status empty; an empty display name overrides any type with
    // "(empty)".
    std::string status = entry.type >= 0 && entry.type <= 3 ? kTypeTexts[entry.type] : "";
    if (name.empty())
        status = "(empty)";
    return XMsg(key, xargHelper<std::string>("status", status), xargHelper<std::string>("name", name)).str();
}

std::string ContainedVehicleSlot::getPrevFlyover() const
{
    // Empty when there is no previous entry, for example at index 0.
    return canGoPrev() ? describeEntry(mCurrent - 1, "PREV_VEHICLE_FLYOVER") : std::string();
}

std::string ContainedVehicleSlot::getNextFlyover() const
{
    return canGoNext() ? describeEntry(mCurrent + 1, "NEXT_VEHICLE_FLYOVER") : std::string();
}

void ContainedVehicleSlot::makeCurrentAndAnnounce()
{
    MatchMaker::getInstance()->setCurrentSlot(mTeam, mSlot);
    announce();
}

void ContainedVehicleSlot::announce()
{
    // Team and slot are packed into one number: team 1, slot 3 gives 259.
    sendEvent(event::Event(event::SlotVehicleSelected, getName(), {}, 0, 0, 0, mTeam * 256 + mSlot, 0.0f, getName()),
              true);
    // The help selection carries the text the match maker gives for the slot vehicle's extends.
    sendEvent(event::Event(event::HelpSelection, "Vehicle", {}, 0, 0, 0, 0, 0.0f,
                           MatchMaker::getInstance()->getSlotVehicleExtends(mTeam, mSlot)),
              false);
}

void ContainedVehicleSlot::buildFrames()
{
    const float w = getWidth();
    const float h = getHeight();
    // Example: w 200, h 100 gives a 10, b 5, c 50, d 25, so the frame runs (40,-5) (170,-5)
    // (210,20) (210,105) (-10,105) (-10,20), a box with bevelled top corners.
    const float a = 0.05f * w;
    const float b = 0.05f * h;
    const float c = 0.25f * w;
    const float d = 0.25f * h;
    auto point = [](float x, float z) { return math::Point(x, 0.0f, z); };
    mFrame = {point(c - a, -b), point(w - c + a, -b), point(w + a, d - b),
              point(w + a, h + b), point(-a, h + b),   point(-a, d - b)};
    // The outer frame is a rectangle reaching 12% of the size beyond each edge.
    mOuterFrame = {point(-0.12f * w, -0.12f * h), point(1.12f * w, -0.12f * h), point(1.12f * w, 1.12f * h),
                   point(-0.12f * w, 1.12f * h)};
    // Built once; a later size change does not rebuild the outlines.
    mFramesBuilt = true;
}

void ContainedVehicleSlot::drawFrames()
{
    const std::vector<math::Point>& frame = mFrame;
    GuiDrawer drawer;
    // Official vehicles get palette 4 at width 18, the other three types palette 15 at width 8,
    // and any other status draws no frame.
    if (mStatus == OfficialVehicle)
        drawer.drawLinesPixelWidth(frame, faded(4, getAlpha()), true, 18, false, nullptr);
    else if (mStatus == UserVehicle || mStatus == UnofficialVehicle || mStatus == TutorialVehicle)
        drawer.drawLinesPixelWidth(frame, faded(15, getAlpha()), true, 8, false, nullptr);
    // The outer rectangle shows only while highlighted, in palette 8.
    if (mHighlighted) {
        drawer.drawLinesPixelWidth(mOuterFrame, faded(8, getAlpha()), true, 8, false, nullptr);
    }
}

std::string ContainedVehicleSlot::chassisBrickName() const
{
    return HoloBoxBrick::brickPrefix() + "Vehicles/" + MatchMaker::getInstance()->getSlotVehicleExtends(mTeam, mSlot) +
           ".vmf";
}

void ContainedVehicleSlot::drawVehicle()
{
    // A copy of the vehicle holo box's chassis brick, so the box's own brick keeps its place.
    if (MatchMaker::getInstance()->isSlotEmpty(mTeam, mSlot))
        return;
    VehicleBrick* brick = nullptr;
    // Nothing is drawn when no component carries the chassis brick's name.
    if (!ComponentTree::getInstance().componentPtrWithName(chassisBrickName(), brick))
        return;
    RCPtr<VehicleBrick> copy(new VehicleBrick(*brick));
    // The copy sits at the origin of the slot's own drawing space, with x and z as its axes.
    copy->setPosition(CoordFrame(0.0f, 0.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    copy->setHighlighted(false);
    copy->draw();
}

void ContainedVehicleSlot::drawSelf()
{
    if (!mFramesBuilt)
        buildFrames();
    drawFrames();
    drawVehicle();
}

void ContainedVehicleSlot::endVehicleDrag() { VehicleBrick::endVehicleDrag(); }

bool ContainedVehicleSlot::handleComponentEvent(const event::Event& e)
{
    // Events aimed at other components are not handled.
    if (!componentNamesMatch(e.target, getName()))
        return false;
    MatchMaker* maker = MatchMaker::getInstance();
    switch (e.type) {
    case event::MouseClickLeft: makeCurrentAndAnnounce(); return true;
    case event::MouseDragLeftStart:
        maker->setCurrentSlot(mTeam, mSlot);
        // An empty slot starts no drag, but the slot is still announced.
        if (!maker->isSlotEmpty(mTeam, mSlot)) {
            // The slot starts the drag (the completion comes back to it); the chassis brick
            // of the vehicle is drawn at the mouse.
            event::Event drag = e;
            drag.s = maker->getSlotVehicleName(mTeam, mSlot);
            DragHelper::getInstance().startValidDrag(getName(), drag);
            DraggedTileCarrier::getInstance().setCursorFunctor(
                RCPtr<DrawCursorFunctor>(new VehicleBrickDrawCursorFunctor(chassisBrickName())));
            // The slot's vehicle is suspended until the drag completes or is cancelled;
            // mDraggingOut marks this slot as the source.
            maker->suspendCurrentSlot();
            mDraggingOut = true;
        }
        announce();
        return true;
    case event::MouseDragLeftQueryDrop:
        // This slot becomes the drop target only while a drag is active.
        if (DragHelper::getInstance().isDragging())
            DragHelper::getInstance().setCurrentDropTarget(getName());
        return true;
    case event::MouseDragLeftComplete: dragComplete(e); return true;
    case event::MouseDragLeftCancel: dragCancel(); return true;
    default: return false;
    }
}

void ContainedVehicleSlot::dragComplete(const event::Event& e)
{
    MatchMaker* maker = MatchMaker::getInstance();
    maker->setCurrentSlot(mTeam, mSlot);
    // Not suspended means either a drag-out that already finished or a drop from elsewhere onto
    // the current entry.
    if (!maker->isSlotSuspended()) {
        if (mDraggingOut) {
            mDraggingOut = false;
        } else if (Entry* entry = currentEntry()) {
            // A vehicle dropped here from the holo box.
            entry->path = e.s;
            // A dropped vehicle always becomes a user vehicle, whatever it was before.
            entry->type = UserVehicle;
            selectCurrent();
        }
    } else if (mDraggingOut) {
        // Any other drop position discards the suspended vehicle and empties the entry, which then
        // reads "(empty)".
        if (e.f == 1.0f) {
            // Dropped where it started: back it goes; the second delivery clears the flag.
            maker->resumeCurrentSlot();
        } else {
            maker->dropSuspendedSlot();
            mDraggingOut = false;
            if (Entry* entry = currentEntry())
                *entry = {UnofficialVehicle, std::string()};
            selectCurrent();
        }
    }
    // The brick drag ends on every completion, whichever branch ran.
    endVehicleDrag();
    sendEvent(event::Event(event::GoManagerChangeNotify, getName()), false);
    announce();
}

void ContainedVehicleSlot::dragCancel()
{
    MatchMaker* maker = MatchMaker::getInstance();
    // Without a suspended slot a cancel does nothing, not even end the drag.
    if (!maker->isSlotSuspended())
        return;
    maker->dropSuspendedSlot();
    mDraggingOut = false;
    endVehicleDrag();
    if (Entry* entry = currentEntry())
        *entry = {UnofficialVehicle, std::string()};
    selectCurrent();
}

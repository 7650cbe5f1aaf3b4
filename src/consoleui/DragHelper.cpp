/*
 * One handler watches raw mouse events ahead of the component tree and turns them into posted
 * click and drag events. handleEvent records which button went down and where. mouseMove starts a
 * drag once the pointer travels far enough, and keeps posting drop queries while a component has
 * accepted the drag through startValidDrag. leftUp and rightUp finish with a click, a complete
 * event to both the initiator and the drop target, or a cancel. These steps share the drag flags,
 * press points, initiator and current drop target, and endDrag clears them.
 */
#include "consoleui/DragHelper.h"

#include <cmath>
#include <memory>

#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"

namespace {

std::unique_ptr<DragHelper>& dragHelperSlot()
{
    Mouse::getInstance(); // made first, so it outlives the helper at exit
    return util::managerSlot<DragHelper, ShutdownStage::ConsoleInput>();
}

} // namespace

DragHelper& DragHelper::getInstance()
{
    std::unique_ptr<DragHelper>& helper = dragHelperSlot();
    if (!helper) {
        helper.reset(new DragHelper);
        event::EventQueue::registerHandler(helper.get(), 1);
        Mouse::getInstance()->setDragSource(helper.get());
    }
    return *helper;
}

void DragHelper::reset() { dragHelperSlot().reset(); }

DragHelper::~DragHelper()
{
    // The mouse must not keep a pointer to a destroyed helper.
    Mouse::getInstance()->setDragSource(nullptr);
}

event::Event DragHelper::dragCopy(int32_t type, int32_t x, int32_t y) const
{
    event::Event e = mDragEvent;
    e.type = type;
    e.x = x;
    e.y = y;
    e.target.clear();
    e.time = -1;
    return e;
}

void DragHelper::startValidDrag(const std::string& initiator, const event::Event& e)
{
    if (!mDraggingLB && !mDraggingRB) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::error("DragHelper::startValidDrag: ignoring  - neither draggingLB nor draggingRB is set.\n");
        return;
    }
    mDragInitiator = initiator;
    mDragEvent = e;
    if (mDraggingLB)
        event::EventQueue::post(dragCopy(event::MouseDragLeftQueryDrop, mLeftDownX, mLeftDownY));
    else
        event::EventQueue::post(dragCopy(event::MouseDragRightQueryDrop, mRightDownX, mRightDownY));
}

bool DragHelper::handleEvent(const event::Event& e)
{
    switch (e.type) {
    case event::MouseMove:
        mouseMove(e);
        break;
    case event::MouseDownLeft:
        // A press is recorded only while the other button is up, so at most one button's drag is
        // pending.
        if (!mRightDown) {
            mLeftDown = true;
            mLeftDownX = e.x;
            mLeftDownY = e.y;
        }
        break;
    case event::MouseDownRight:
        if (!mLeftDown) {
            mRightDown = true;
            mRightDownX = e.x;
            mRightDownY = e.y;
        }
        break;
    case event::MouseUpLeft:
        leftUp(e);
        break;
    case event::MouseUpRight:
        rightUp(e);
        break;
    default:
        break;
    }
    // The handler never consumes events: the raw event still reaches the handlers behind this one.
    return false;
}

void DragHelper::mouseMove(const event::Event& e)
{
    mCurrentDropTarget.clear();
    if (isDragging()) {
        event::EventQueue::post(
            dragCopy(mDraggingLB ? event::MouseDragLeftQueryDrop : event::MouseDragRightQueryDrop, e.x, e.y));
        return;
    }
    // Nothing more to do when no button is held, or when a drag has started that no component
    // accepted.
    if ((!mLeftDown && !mRightDown) || mDraggingLB || mDraggingRB)
        return;
    const bool left = mLeftDown;
    const int downX = left ? mLeftDownX : mRightDownX;
    const int downY = left ? mLeftDownY : mRightDownY;
    const double dx = static_cast<double>(downX) - e.x;
    const double dy = static_cast<double>(downY) - e.y;
    // Pressed at (100, 100), a move to (104, 104) is about 5.7 pixels and stays a press. A move to
    // (105, 104) is about 6.4 pixels and starts the drag.
    if (std::sqrt(dx * dx + dy * dy) < mDragThreshold)
        return;
    // The start event carries the press point, not the current pointer position.
    event::EventQueue::post(
        event::Event(left ? event::MouseDragLeftStart : event::MouseDragRightStart, {}, {}, downX, downY));
    if (left)
        mDraggingLB = true;
    else
        mDraggingRB = true;
}

void DragHelper::leftUp(const event::Event& e)
{
    if (!mDraggingLB) {
        event::EventQueue::post(event::Event(event::MouseClickLeft, {}, {}, e.x, e.y));
        mLeftDown = false;
        // A release without a drag is a click at the release point, and the press point is
        // forgotten.
        mLeftDownX = mLeftDownY = -1;
        return;
    }
    mCurrentDropTarget.clear();
    // The component under the release point may accept the drop before it completes.
    event::EventQueue::processEvent(dragCopy(event::MouseDragLeftQueryDrop, e.x, e.y));
    if (hasDropTarget()) {
        event::Event complete = dragCopy(event::MouseDragLeftComplete, e.x, e.y);
        complete.sender = "DragHelper";
        complete.target = mDragInitiator;
        // f tells the initiator whether it dropped onto itself: 1 when the initiator and drop
        // target have the same name, else 0. The same event then goes to the drop target, with the
        // initiator as sender.
        complete.f = mDragInitiator == mCurrentDropTarget ? 1.0f : 0.0f;
        event::EventQueue::post(complete);
        complete.sender = mDragInitiator;
        complete.target = mCurrentDropTarget;
        event::EventQueue::post(complete);
    } else {
        // cancel posts only if a component had accepted the drag; endDrag clears the state either
        // way.
        cancel(event::MouseDragLeftCancel, e);
    }
    endDrag();
}

void DragHelper::rightUp(const event::Event& e)
{
    if (!mDraggingRB) {
        event::EventQueue::post(event::Event(event::MouseClickRight, {}, {}, e.x, e.y));
        mRightDown = false;
        mRightDownX = mRightDownY = -1;
        return;
    }
    // No query at release: the target is what answered the last queued query.
    if (hasDropTarget()) {
        event::Event complete = dragCopy(event::MouseDragRightComplete, e.x, e.y);
        complete.target = mDragInitiator;
        event::EventQueue::post(complete);
        complete.target = mCurrentDropTarget;
        event::EventQueue::post(complete);
    } else {
        cancel(event::MouseDragRightCancel, e);
    }
    endDrag();
}

void DragHelper::cancel(int32_t type, const event::Event& release)
{
    if (!isDragging())
        return; // nobody accepted the drag: nothing to cancel
    event::Event e = dragCopy(type, release.x, release.y);
    e.target = mDragInitiator;
    event::EventQueue::post(e);
}

void DragHelper::endDrag()
{
    if (mDraggingLB) {
        mDraggingLB = false;
        mLeftDown = false;
        mLeftDownX = mLeftDownY = -1;
    } else if (mDraggingRB) {
        mDraggingRB = false;
        mRightDown = false;
        mRightDownX = mRightDownY = -1;
    } else {
        return;
    }
    mCurrentDropTarget.clear();
    mDragInitiator.clear();
}

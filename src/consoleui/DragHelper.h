#pragma once
// Turns the mouse's raw button and movement events into clicks and drag and drop: a button
// released without travelling gives a click; a press followed by a move of 6 pixels or more
// starts a drag, which the component under the press may accept (startValidDrag); moves
// then query drop targets and the release completes the drop or cancels it.
//
// It stands ahead of the component tree in the handler chain (priority class 1) and never
// consumes an event. At most one button is pending at a time. The mouse reads its drag
// state on every update.

#include <string>

#include "event/Event.h"
#include "event/EventHandler.h"
#include "platforms/Mouse.h"

class DragHelper : public event::EventHandler, public MouseDragSource {
public:
    // Created on first use: registered with the queue at priority class 1 and installed as
    // the mouse's drag source.
    static DragHelper& getInstance();
    // Forgets the instance, so that the next getInstance makes and registers a fresh one
    // (tests that clear the queue's handler chain).
    static void reset();

    ~DragHelper() override;

    bool handleEvent(const event::Event& event) override;

    // Called by a component that accepts the drag offered by a drag-start event.
    void startValidDrag(const std::string& initiator, const event::Event& event);
    // Called by a component that accepts the drop it was queried about.
    void setCurrentDropTarget(const std::string& name) { mCurrentDropTarget = name; }
    bool isDragging() override { return !mDragInitiator.empty(); }
    bool hasDropTarget() override { return isDragging() && !mCurrentDropTarget.empty(); }
    event::Event getDragEvent() const { return mDragEvent; }

private:
    DragHelper() = default;

    void mouseMove(const event::Event& e);
    void leftUp(const event::Event& e);
    void rightUp(const event::Event& e);
    // The cancel of an accepted drag, to its initiator at the release point.
    void cancel(int32_t type, const event::Event& release);
    void endDrag();
    // A copy of the drag event of another type at (x, y), with no target.
    event::Event dragCopy(int32_t type, int32_t x, int32_t y) const;

    bool mDraggingLB = false;
    bool mDraggingRB = false;
    bool mLeftDown = false;
    bool mRightDown = false;
    int mDragThreshold = 6;
    int mLeftDownX = -1;
    int mLeftDownY = -1;
    int mRightDownX = -1;
    int mRightDownY = -1;
    std::string mCurrentDropTarget;
    std::string mDragInitiator;
    event::Event mDragEvent;
};

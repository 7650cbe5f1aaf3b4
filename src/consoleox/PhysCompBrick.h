#pragma once
// The brick of a physical component class: its model turning in the physical holo box,
// dragged onto the vehicle preview's placement grid.

#include "attachgrid/PhysicalProxy.h"
#include "consoleox/ComponentBrick.h"
#include "consoleox/DraggedTileCarrier.h"

namespace graphics {
class Structure;
}

class PhysCompBrick : public ComponentBrick {
public:
    explicit PhysCompBrick(const std::string& path);
    explicit PhysCompBrick(const RCPtr<VMProxy>& proxy);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    void setHighlighted(bool on) override;
    bool initFromScript() override;
    void select() override;
    ComponentProxy& getProxy() override { return mProxy; }
    PhysicalProxy& getPhysicalProxy() { return mProxy; }
    // The component's model, loaded on first use; null when it has none.
    virtual graphics::Structure* getModel();

    float getSpinAngle() const { return mSpinAngle; }
    bool isDragging() const { return mDragging; }

    // Starts dragging a copy of the proxy onto the grid. A drag from a brick (the initiator
    // is not the grid) gives the copy a new id; the copy is named uniquely in the design.
    static void startPhysicalDrag(const PhysicalProxy& proxy, ConsoleComponent* grid,
                                  const ConsoleComponent& initiator);
    // Turns the dragged component a quarter: n, w, s, e, n.
    static void rotateDraggedFacing();
    static void clearPhysicalCursor();

private:
    void initializeProxy(PhysicalProxy& proxy);
    void readWeight(PhysicalProxy& proxy);

    graphics::Structure* mModel = nullptr; // the structure bank's
    PhysicalProxy mProxy;
    float mSpinAngle = 35.0f;
    float mSpinTime = 0.0f;
    bool mDragging = false;
};

// Draws a physical component being placed, through the grid it is dragged onto.
class PhysBrickDrawCursorFunctor : public DrawCursorFunctor {
public:
    // Hands the proxy to the carrier.
    PhysBrickDrawCursorFunctor(const PhysicalProxy& proxy, ConsoleComponent* grid);
    RCOBJECT_DELETE_SELF()
    void drawCursor(float x, float y) override;

    PhysicalProxy& getProxy() { return mProxy; }
    ConsoleComponent* getGrid() const { return mGrid.get(); }

private:
    PhysicalProxy mProxy;
    RCPtr<ConsoleComponent> mGrid;
};

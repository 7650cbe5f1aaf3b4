#pragma once
// The brick of a logical component class: a texture tile in the logical holo box, dragged
// onto the wiring panel.

#include "attachgrid/LogicalProxy.h"
#include "consoleox/ComponentBrick.h"
#include "consoleox/DraggedTileCarrier.h"
#include "consoleui/ConsoleTile.h"

class LogCompBrick : public ComponentBrick {
public:
    explicit LogCompBrick(const std::string& path);
    explicit LogCompBrick(const RCPtr<VMProxy>& proxy);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    bool initFromScript() override;
    void select() override;
    ComponentProxy& getProxy() override { return mProxy; }

    // Hands the carrier a functor that draws the proxy as the panel's dragged tile and
    // starts the drag: integer payload DragComponentTile, string payload the brick's name.
    static void startLogicalDrag(const LogicalProxy& proxy, const std::string& brickName,
                                 const std::string& initiator);
    static void endLogicalDrag();

private:
    ConsoleTile mTile;
    bool mTextureTried = false;
    LogicalProxy mProxy;
};

// Draws a logical component as the wiring panel's dragged tile.
class LogBrickDrawCursorFunctor : public DrawCursorFunctor {
public:
    explicit LogBrickDrawCursorFunctor(const LogicalProxy& proxy);
    RCOBJECT_DELETE_SELF()
    void drawCursor(float x, float y) override;

    const LogicalProxy& getProxy() const { return mProxy; }
    // The "WiringPanel" component of the layout; null (logged) when it has none.
    ConsoleComponent* getPanel() const { return mPanel.get(); }

private:
    LogicalProxy mProxy;
    RCPtr<ConsoleComponent> mPanel;
};

/*
 * Builds a logical component's brick from its script proxy and draws it as a texture tile that is
 * loaded on first draw. A left drag hands the dragged tile carrier a functor that draws the
 * component on the wiring panel under the cursor. That functor sits in one static slot from drag
 * start until the drag completes or is cancelled.
 */
#include "consoleox/LogCompBrick.h"

#include "consoleox/MatchMaker.h"
#include "consoleox/WiringPanel.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DragHelper.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventTypes.h"
#include "graphics/TextureManager.h"
#include "platforms/GLEntryPoints.h"

namespace {

// Keeps the active drag's functor referenced between startLogicalDrag and endLogicalDrag; empty
// when no drag runs.
RCPtr<DrawCursorFunctor>& currentLogicalCursor()
{
    static RCPtr<DrawCursorFunctor> functor;
    return functor;
}

// Alpha 1.0 gives 255 and 0.5 gives 127, as the cast truncates.
Color whiteWithAlpha(float alpha) { return Color(255, 255, 255, static_cast<int>(alpha * 255.0f)); }

} // namespace

LogCompBrick::LogCompBrick(const std::string& path) : ComponentBrick(path, "LogicalComponentSystemObject")
{
    setName(brickPrefix() + path);
    initFromScript();
}

LogCompBrick::LogCompBrick(const RCPtr<VMProxy>& proxy) : ComponentBrick(proxy) { initFromScript(); }

bool LogCompBrick::initFromScript()
{
    // Without a class name nothing else is read and the brick stays unfilled.
    if (!readClassName(&mProxy))
        return false;
    readDescription(&mProxy);
    readTextureName(mProxy);
    readPropertyStrings(mProxy);
    readEventNames(mProxy);
    readPointCostAndPriority(mProxy);
    // The placed part's name is the class name plus "1", so "Foo" becomes "Foo1".
    mProxy.setName(mClassName + "1");
    return true;
}

void LogCompBrick::drawSelf()
{
    if (mTile.getTexture() == nullptr && !mTextureTried) {
        // Tried once: a missing texture is reported once, not every frame.
        mTextureTried = true;
        mTile.setTexture(TextureManager::getTexture(TextureManager::loadTexture(mProxy.getTextureName())));
    }
    // Scales the current GL matrix, so the highlight and the tile below are both drawn scaled.
    glTable().glScalef(mXScale, mXScale, mZScale);
    if (mHighlighted)
        GuiDrawer().drawRect(0.0f, 0.0f, getWidth(), getHeight(), whiteWithAlpha(getAlpha()), false, 4);
    if (mTile.getTexture() != nullptr)
        mTile.draw(whiteWithAlpha(getAlpha()), getWidth(), getHeight(), 0.0f);
}

void LogCompBrick::select() { sendSelection(mProxy.getPointCost(), 0); }

bool LogCompBrick::handleComponentEvent(const event::Event& event)
{
    // Events meant for other components go to the holo box brick's handler unchanged.
    if (!isMine(event))
        return HoloBoxBrick::handleComponentEvent(event);
    switch (event.type) {
    case event::MouseClickLeft: select(); return true;
    // The brick's own name serves both as the drag's string payload and as its initiator.
    case event::MouseDragLeftStart: startLogicalDrag(mProxy, getName(), getName()); return true;
    case event::MouseDragLeftComplete: endLogicalDrag(); return true;
    case event::MouseDragLeftCancel:
        // Nothing took the part: the player hears where it goes instead of seeing it vanish.
        endLogicalDrag();
        displayConsoleText("Drop logical parts inside the framed wiring panel.\n");
        return true;
    default: return HoloBoxBrick::handleComponentEvent(event);
    }
}

void LogCompBrick::startLogicalDrag(const LogicalProxy& proxy, const std::string& brickName,
                                    const std::string& initiator)
{
    currentLogicalCursor() = RCPtr<DrawCursorFunctor>(new LogBrickDrawCursorFunctor(proxy));
    DraggedTileCarrier::getInstance().setCursorFunctor(currentLogicalCursor());
    event::Event drag(event::Nop);
    drag.i = event::DragComponentTile;
    drag.s = brickName;
    DragHelper::getInstance().startValidDrag(initiator, drag);
}

void LogCompBrick::endLogicalDrag()
{
    currentLogicalCursor() = RCPtr<DrawCursorFunctor>();
    DraggedTileCarrier::getInstance().setCursorFunctor(RCPtr<DrawCursorFunctor>());
}

LogBrickDrawCursorFunctor::LogBrickDrawCursorFunctor(const LogicalProxy& proxy) : mProxy(proxy)
{
    ConsoleComponent* panel = nullptr;
    if (ComponentTree::getInstance().crucialComponentPtrWithName("WiringPanel", panel))
        mPanel = RCPtr<ConsoleComponent>(panel);
}

void LogBrickDrawCursorFunctor::drawCursor(float x, float y)
{
    // Draws nothing unless the component found at construction is a WiringPanel.
    auto* panel = dynamic_cast<WiringPanel*>(mPanel.get());
    if (panel == nullptr)
        return;
    panel->consoleToPanel(x, y);
    // A copy takes the cursor's panel position, so the stored proxy keeps its own.
    LogicalProxy dragged(mProxy);
    dragged.setPanelPosition(x, y);
    panel->drawTileCentred(dragged, 1.0f);
}

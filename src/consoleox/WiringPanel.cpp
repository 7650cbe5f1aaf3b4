/*
 * Runs the wiring panel. It resolves event targets to tiles and wire tags by name, keeps the
 * selection on the current design's proxies and wires, and turns mouse input into selecting,
 * dragging, rubber-banding, panning and zooming. The design is fetched from MatchMaker on each
 * call. Reads go through the const view; only edits such as deleting and placing use the
 * modifiable state. Selection changes take two steps: requestSelectionChange stores a kind and id
 * and sends RequestChangeWiringSelection, then confirmSelectionChange applies them and broadcasts
 * the result through notifySelection.
 */
#include "consoleox/WiringPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "attachgrid/AttachPointSet.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "platforms/Mouse.h"
#include "util/ErrorLog.h"
#include "wiring/WiringState.h"

namespace {

constexpr int32_t kDeleteKey = 211;
constexpr std::size_t kPrefixLength = 23;
constexpr std::size_t kMaxIdDigits = 8;

// The case fold covers ASCII A–Z only, by adding 32. Only the first length characters are
// compared, and shorter text fails.
bool startsWithIgnoringCase(const std::string& text, const char* prefix, std::size_t length)
{
    if (text.size() < length)
        return false;
    for (std::size_t n = 0; n < length; ++n) {
        const char a = text[n] >= 'A' && text[n] <= 'Z' ? static_cast<char>(text[n] + 32) : text[n];
        const char b = prefix[n] >= 'A' && prefix[n] <= 'Z' ? static_cast<char>(prefix[n] + 32) : prefix[n];
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

WiringPanel::WiringPanel() : mDragColour(8) {}

// It only logs; every caller decides for itself whether to go on.
void WiringPanel::checkFailed(const char* condition)
{
    ErrorLog::error("WiringPanel: check failed: %s\n", condition);
}

// --- Names and look-ups -------------------------------------------------------------------

int32_t WiringPanel::idFromTileName(const std::string& name)
{
    // A name without the prefix gives -1. After the prefix at most 8 characters are read, and atoi
    // stops at the first non-digit, so a suffix "12ab" gives 12 and no digits give 0.
    if (!startsWithIgnoringCase(name, TILE_PREFIX, kPrefixLength))
        return -1;
    const std::string digits = name.substr(kPrefixLength, kMaxIdDigits);
    return static_cast<int32_t>(std::atoi(digits.c_str()));
}

// This is the inverse of idFromTileName: id 7 gives the prefix followed by "7".
std::string WiringPanel::tileName(int32_t id) { return TILE_PREFIX + std::to_string(id); }

WSMWiringState* WiringPanel::getWiringState() const { return MatchMaker::getInstance()->getCurrentWSMWS(); }

CSSWiringState* WiringPanel::getComponentState() const { return MatchMaker::getInstance()->getCurrentCSSWS(); }

const WSMWiringState* WiringPanel::viewState() const { return getWiringState(); }

int32_t WiringPanel::proxyIndexById(int32_t id) const
{
    const WSMWiringState* ws = viewState();
    // Ids of 0 or below never match, so the -1 and 0 from idFromTileName never resolve to a proxy.
    if (ws == nullptr || id <= 0)
        return -1;
    for (int32_t i = 0; i < ws->getNumProxies(); ++i)
        if (const ComponentProxy* p = ws->getProxy(i); p != nullptr && p->getId() == id)
            return i;
    return -1;
}

const ComponentProxy* WiringPanel::viewProxyAt(int32_t index) const
{
    // A non-negative index comes only from a look-up that found a design.
    return index < 0 ? nullptr : viewState()->getProxy(index);
}

const ComponentProxy* WiringPanel::viewProxy(int32_t id) const { return viewProxyAt(proxyIndexById(id)); }

int32_t WiringPanel::wireIndexById(int32_t id) const
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr || id <= 0)
        return -1;
    for (int32_t i = 0; i < ws->getNumWires(); ++i)
        if (ws->getWire(i)->getId() == id)
            return i;
    return -1;
}

const LogicalWire* WiringPanel::viewWireAt(int32_t index) const
{
    return index < 0 ? nullptr : viewState()->getWire(index);
}

const LogicalWire* WiringPanel::viewWire(int32_t id) const { return viewWireAt(wireIndexById(id)); }

ConsoleComponent* WiringPanel::componentWithName(const std::string& name)
{
    if (!isNamed(name))
        return nullptr;
    if (ErrorLog::isEnabled('n'))
        ErrorLog::writeLine("WiringPanel::componentWithName(" + name + ") contains the requested name");
    return this;
}

bool WiringPanel::isNamed(const std::string& name)
{
    if (componentNamesMatch(name, getName()))
        return true;
    const int32_t id = idFromTileName(name);
    // Wire tags use the same tile naming as tiles, so a name counts as this panel's when its id
    // belongs to a current proxy or wire.
    return id > 0 && (viewProxy(id) != nullptr || viewWire(id) != nullptr);
}

// --- Queries -----------------------------------------------------------------------------

int WiringPanel::numSelectedComponents() const
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr)
        return 0;
    int count = 0;
    for (int32_t i = 0; i < ws->getNumProxies(); ++i)
        if (const ComponentProxy* p = ws->getProxy(i); p != nullptr && p->isSelected())
            ++count;
    return count;
}

bool WiringPanel::isWireSelected() const
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr)
        return false;
    int count = 0;
    for (int32_t i = 0; i < ws->getNumWires(); ++i)
        if (ws->getWire(i)->isSelected())
            ++count;
    // More than one selected wire is logged, but it is still reported as a selection.
    if (count >= 2)
        checkFailed("ct<2");
    return count > 0;
}

int32_t WiringPanel::selectedWireIndex() const
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr) {
        checkFailed("ws");
        return -1;
    }
    // The first selected wire is returned.
    for (int32_t i = 0; i < ws->getNumWires(); ++i)
        if (ws->getWire(i)->isSelected())
            return i;
    return -1;
}

int32_t WiringPanel::selectedComponentIndex() const
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr) {
        checkFailed("ws");
        return -1;
    }
    int32_t found = -1;
    for (int32_t i = 0; i < ws->getNumProxies(); ++i) {
        const ComponentProxy* p = ws->getProxy(i);
        if (p == nullptr || !p->isSelected())
            continue;
        // A second selected proxy makes the answer -1, so none and several look alike to callers.
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

const LogicalWire* WiringPanel::viewSelectedWire() const { return viewWireAt(selectedWireIndex()); }

const ComponentProxy* WiringPanel::viewSelectedComponent() const { return viewProxyAt(selectedComponentIndex()); }

// Taken for an edit: the modifiable accessors mark the design changed.
LogicalWire* WiringPanel::getSelectedWire() const
{
    const int32_t index = selectedWireIndex();
    // The index is found through the view, then the wire is fetched again through the modifiable
    // state.
    return index < 0 ? nullptr : getWiringState()->getWire(index);
}

ComponentProxy* WiringPanel::getSelectedComponent() const
{
    const int32_t index = selectedComponentIndex();
    return index < 0 ? nullptr : getWiringState()->getProxy(index);
}

int WiringPanel::getSelectionType() const
{
    const int components = numSelectedComponents();
    const bool wire = isWireSelected();
    // The codes are 0 for nothing, 1 for one component, 2 for several and 3 for a wire alone. A
    // wire together with components is logged and gives 4.
    if (!wire)
        return components == 0 ? 0 : components == 1 ? 1 : 2;
    if (components == 0)
        return 3;
    checkFailed("false");
    return 4;
}

// --- Selection -----------------------------------------------------------------------------

void WiringPanel::requestSelectionChange(int kind, int32_t id)
{
    // The kinds are 1 component, 2 wire, 3 rubber band, 4 clear and 5 delete, as switched on in
    // confirmSelectionChange.
    mRequestedKind = kind;
    mRequestedId = id;
    send(event::RequestChangeWiringSelection);
}

void WiringPanel::confirmSelectionChange()
{
    switch (mRequestedKind) {
    case 1:
        selectComponent(mRequestedId);
        break;
    case 2:
        selectWire(mRequestedId);
        break;
    case 3:
        selectRubberBand();
        break;
    case 4:
        deselectAllComponents();
        deselectAllWires();
        break;
    case 5:
        deleteSelection();
        break;
    default:
        ErrorLog::error("WiringPanel::confirmSelectionChange called with no desired selection (getting called more "
                        "than once per RequestChangeWiringSelection event, maybe?)\n");
        break;
    }
    // The reset makes a second confirm for the same request fall into the logged default.
    mRequestedKind = 0;
    mRequestedId = -1;
    notifySelection();
}

void WiringPanel::clearSelection()
{
    mRequestedKind = 4;
    mRequestedId = -1;
    // Clearing is sent with the immediate flag, and the cleared state is broadcast right after.
    send(event::RequestChangeWiringSelection, 0, 0, {}, true);
    notifySelection();
}

// Selecting is looking: the selection goes through the design's const interface.
void WiringPanel::deselectAllComponents()
{
    if (const WSMWiringState* ws = viewState())
        for (int32_t i = 0; i < ws->getNumProxies(); ++i)
            if (const ComponentProxy* p = ws->getProxy(i))
                p->setSelected(false);
}

void WiringPanel::deselectAllWires()
{
    if (const WSMWiringState* ws = viewState())
        for (int32_t i = 0; i < ws->getNumWires(); ++i)
            ws->getWire(i)->setSelected(false);
}

void WiringPanel::selectComponent(int32_t id)
{
    // The id comes from an event's target: a name that names nobody changes nothing.
    const ComponentProxy* tile = viewProxy(id);
    if (tile == nullptr) {
        checkFailed("curTile != NULL");
        return;
    }
    deselectAllWires();
    // Ctrl toggles this tile alone and keeps the others; Shift adds it; a plain select replaces
    // the selection.
    if (mCtrlHeld) {
        tile->setSelected(!tile->isSelected());
        return;
    }
    if (!mShiftHeld)
        deselectAllComponents();
    tile->setSelected(true);
}

void WiringPanel::selectWire(int32_t id)
{
    const LogicalWire* link = viewWire(id);
    if (link == nullptr) {
        checkFailed("link != NULL");
        return;
    }
    deselectAllWires();
    deselectAllComponents();
    link->setSelected(true);
}

void WiringPanel::selectRubberBand()
{
    // Without modifiers the band replaces the selection, Shift adds to it and Ctrl toggles the
    // tiles inside.
    if (!mShiftHeld && !mCtrlHeld)
        deselectAllComponents();
    // The corners are ordered first, so a band dragged in any direction works.
    selectInRectangle(std::min(mDragStartX, mDragCurX), std::min(mDragStartY, mDragCurY),
                      std::max(mDragStartX, mDragCurX), std::max(mDragStartY, mDragCurY), mCtrlHeld);
    deselectAllWires();
}

bool WiringPanel::tileInRectangle(const ComponentProxy& proxy, float x0, float y0, float x1, float y1) const
{
    const float left = proxy.getPanelX();
    const float top = proxy.getPanelY();
    const float right = left + TILE_WIDTH;
    const float bottom = top + TILE_HEIGHT;
    // The test is strict: a tile must lie wholly inside, and touching an edge does not count.
    return left > x0 && right < x1 && top > y0 && bottom < y1;
}

void WiringPanel::selectInRectangle(float x0, float y0, float x1, float y1, bool toggle)
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr)
        return;
    for (int32_t i = 0; i < ws->getNumProxies(); ++i) {
        const ComponentProxy* p = ws->getProxy(i);
        if (p != nullptr && tileInRectangle(*p, x0, y0, x1, y1))
            p->setSelected(!(toggle && p->isSelected()));
    }
}

void WiringPanel::notifySelection()
{
    std::string physical;
    std::string logical;
    std::string wires;
    // Physical ids come from the component-screen state, while logical ids and wire names come
    // from the wiring state.
    if (CSSWiringState* css = getComponentState()) {
        for (int32_t i = 0; i < css->getNumPhysicalProxies(); ++i) {
            const PhysicalProxy* p = css->getPhysicalProxy(i);
            if (p == nullptr)
                checkFailed("currentProxy");
            else if (p->isSelected())
                physical += std::to_string(p->getId()) + " ";
        }
    }
    if (const WSMWiringState* ws = viewState()) {
        for (int32_t i = 0; i < ws->getNumLogicalProxies(); ++i) {
            const LogicalProxy* p = ws->getLogicalProxy(i);
            if (p == nullptr)
                checkFailed("currentProxy");
            else if (p->isSelected())
                logical += std::to_string(p->getId()) + " ";
        }
        for (int32_t i = 0; i < ws->getNumWires(); ++i)
            if (ws->getWire(i)->isSelected())
                wires += ws->getWire(i)->getName() + " ";
    }
    if (physical.empty() && logical.empty() && wires.empty())
        send(event::WiringSelectionClearedNotify);
    else
        send(event::WiringSelectionNotify, 0, 0, ": " + physical + ": " + logical + ": " + wires);
}

void WiringPanel::deleteSelection()
{
    WSMWiringState* ws = getWiringState();
    if (ws != nullptr) {
        if (isWireSelected()) {
            // Deleting backwards keeps the indices not yet visited valid.
            for (int32_t i = ws->getNumWires() - 1; i >= 0; --i)
                if (ws->getWire(i)->isSelected())
                    ws->deleteWire(*ws->getWire(i));
        } else {
            // Ids are collected first because deleting proxies changes the indices.
            std::vector<int32_t> ids;
            bool anyPhysical = false;
            const WSMWiringState& view = *ws;
            for (int32_t i = 0; i < view.getNumProxies(); ++i) {
                const ComponentProxy* p = view.getProxy(i);
                if (p == nullptr || !p->isSelected())
                    continue;
                // Type 'L' marks a logical proxy. Any other type makes the whole delete a no-op
                // here.
                anyPhysical = anyPhysical || p->getType() != 'L';
                ids.push_back(p->getId());
            }
            // Physical components are removed on the component screen.
            if (!anyPhysical) {
                // All removal events are built before any deletion, while each proxy can still be
                // found by id.
                for (int32_t id : ids) {
                    event::Event removed;
                    fillComponentRemovedEvent(*viewProxy(id), removed);
                    sendEvent(removed, false);
                }
                for (int32_t id : ids)
                    deleteLogicalComponent(id);
            }
        }
    }
    // Both notifications go out even when nothing was deleted or there was no design.
    event::EventQueue::post(event::Event(event::WiringDeletedCompsUI));
    send(event::GoManagerChangeNotify);
}

void WiringPanel::deleteLogicalComponent(int32_t id)
{
    const auto* prox = dynamic_cast<const LogicalProxy*>(viewProxy(id));
    if (prox == nullptr) {
        checkFailed("prox != NULL");
        return;
    }
    getWiringState()->deleteLogicalProxy(*prox);
}

// --- Zoom and layout ---------------------------------------------------------------------

void WiringPanel::clampZoom() { mZoom = std::clamp(mZoom, MIN_ZOOM, MAX_ZOOM); }

void WiringPanel::zoomIn()
{
    // The zoom is panel units per console unit, so a smaller value magnifies. 0.75 and 1.3333334
    // undo each other unless the clamp cuts in.
    mZoom *= 0.75f;
    clampZoom();
}

void WiringPanel::zoomOut()
{
    mZoom *= 1.3333334f;
    clampZoom();
}

void WiringPanel::placeUnplacedComponents()
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr)
        return;
    const float cell = getAttachGridCellSize();
    // Proxies not yet placed get a panel position from their grid position, turned a quarter:
    // panel x comes from -y and panel y from -x. Each grid cell is spaced 1.25 times a tile plus
    // 10%.
    const float a = (TILE_WIDTH + TILE_WIDTH * 0.1f) * 1.25f / cell;
    const float b = (TILE_HEIGHT + TILE_HEIGHT * 0.1f) * 1.25f / cell;
    for (int32_t i = 0; i < ws->getNumProxies(); ++i) {
        const ComponentProxy* p = ws->getProxy(i);
        if (p != nullptr && !p->isPlaced())
            getWiringState()->getProxy(i)->setPanelPosition(-(p->getY() * a), -(p->getX() * b));
    }
}

void WiringPanel::zoomToFit()
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr || ws->getNumProxies() == 0)
        return;
    placeUnplacedComponents();
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    bool first = true;
    for (int32_t i = 0; i < ws->getNumProxies(); ++i) {
        const ComponentProxy* p = ws->getProxy(i);
        if (p == nullptr)
            continue;
        // Each tile's box is padded by these fixed margins around its panel position.
        const float x0 = p->getPanelX() - 125.0f, x1 = p->getPanelX() + 375.0f;
        const float y0 = p->getPanelY() - 125.0f, y1 = p->getPanelY() + 375.0f;
        left = first ? x0 : std::min(left, x0);
        right = first ? x1 : std::max(right, x1);
        top = first ? y0 : std::min(top, y0);
        bottom = first ? y1 : std::max(bottom, y1);
        first = false;
    }
    // The larger ratio is used so both dimensions fit; bounds of 2000 by 1000 in a 1000 by 1000
    // view give zoom 2.
    mZoom = std::max((right - left) / getWidth(), (bottom - top) / getHeight());
    clampZoom();
    // The pan maps the centre of the bounds to the centre of the view.
    mPanX = -(left + right) / 2.0f;
    mPanY = -(top + bottom) / 2.0f;
}

// --- Coordinates and hit tests ------------------------------------------------------------

void WiringPanel::consoleToPanel(float& x, float& y) const
{
    const math::Point& at = getPosition().position;
    // A console x 10 right of the view's centre, with zoom 2 and pan -100, gives 10*2+100 = 120.
    x = (x - (at.x + getWidth() / 2.0f)) * mZoom - mPanX;
    y = (y - (at.z + getHeight() / 2.0f)) * mZoom - mPanY;
}

void WiringPanel::pixelToPanel(float& x, float& y) const
{
    pixelToConsole(x, y);
    consoleToPanel(x, y);
}

int32_t WiringPanel::tagHitId(float x, float y) const
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr)
        return -1;
    // Wires are searched last to first, so the last matching wire wins, and only wires of the
    // current colour count.
    for (int32_t i = ws->getNumWires() - 1; i >= 0; --i) {
        const LogicalWire* w = ws->getWire(i);
        if (!w->matchesWireColor(mCurrentWireColor))
            continue;
        const ComponentProxy* s = ws->getProxyByID(w->getSourceCompID());
        const ComponentProxy* d = ws->getProxyByID(w->getDestCompID());
        if (s == nullptr || d == nullptr)
            continue; // a wire with a missing end has no tag
        const float sx = s->getPanelX() + w->getSourceX(), sy = s->getPanelY() + w->getSourceY();
        const float ex = d->getPanelX() + w->getDestX(), ey = d->getPanelY() + w->getDestY();
        const float t = w->getTagPosition();
        // The tag point is rebuilt from the stored fraction, the same way WireTagPlacer derived
        // it.
        const float dx = sx + t * (ex - sx) - x, dy = sy + t * (ey - sy) - y;
        if (std::sqrt(dx * dx + dy * dy) <= TAG_HIT_RADIUS)
            return w->getId();
    }
    return -1;
}

int32_t WiringPanel::tileHitId(float x, float y) const
{
    const WSMWiringState* ws = viewState();
    if (ws == nullptr)
        return -1;
    // Tiles are also searched last to first; the edges are excluded.
    for (int32_t i = ws->getNumProxies() - 1; i >= 0; --i) {
        const ComponentProxy* p = ws->getProxy(i);
        if (p != nullptr && x > p->getPanelX() && x < p->getPanelX() + TILE_WIDTH && y > p->getPanelY() &&
            y < p->getPanelY() + TILE_HEIGHT)
            return p->getId();
    }
    return -1;
}

std::string WiringPanel::componentNameAt(float x, float y)
{
    // The help text is cleared first so it never outlives the hover.
    setHelpText("");
    if (ConsoleComponent::componentNameAt(x, y).empty())
        return {};
    consoleToPanel(x, y);
    // Tags are tested before tiles, so a tag over a tile takes the hit.
    if (const int32_t id = tagHitId(x, y); id > 0) {
        setHelpText(viewWire(id)->getDescription());
        return tileName(id);
    }
    if (const int32_t id = tileHitId(x, y); id > 0) {
        setHelpText(viewProxy(id)->getDescriptionText());
        return tileName(id);
    }
    return getName();
}

// --- Events ------------------------------------------------------------------------------

void WiringPanel::send(int32_t type, int32_t x, int32_t y, const std::string& s, bool immediate)
{
    sendEvent(event::Event(type, {}, {}, x, y, 0, 0, 0.0f, s), immediate);
}

bool WiringPanel::handleComponentEvent(const event::Event& e)
{
    bool consumed = false;
    // Modifier state is updated only for events aimed at this panel.
    if (isNamed(e.target)) {
        mShiftHeld = (e.mod & event::ModShift) != 0;
        mCtrlHeld = (e.mod & event::ModCtrl) != 0;
        handleAimedEvent(e, consumed);
    }
    // Other events are handled even when the aimed event was consumed.
    handleOtherEvent(e, consumed);
    return consumed;
}

void WiringPanel::startLeftDrag(const event::Event& e)
{
    float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
    pixelToPanel(x, y);
    mDragStartX = mDragCurX = x;
    mDragStartY = mDragCurY = y;
    const bool onPanel = componentNamesMatch(e.target, getName());
    // On the panel itself the drag has no start id.
    mDragStartId = mDragCurId = onPanel ? -1 : idFromTileName(e.target);
    event::Event drag = e;
    // The drag is tagged so that the later query and complete events can tell the panel's own
    // drags apart.
    drag.i = event::WiringPanelDrag;
    DragHelper::getInstance().startValidDrag(e.target, drag);
    if (onPanel) {
        // The drag modes are 0 none, 1 pan, 2 rubber band, 3 tile drag and 4 brick drop.
        mDragMode = 2;
        send(event::WiringStartRubberBandDragUI);
    } else {
        mDragMode = 3;
        send(event::WiringStartTileDragUI, static_cast<int32_t>(mDragStartX), static_cast<int32_t>(mDragStartY));
    }
}

void WiringPanel::handleAimedEvent(const event::Event& e, bool& consumed)
{
    const bool onPanel = componentNamesMatch(e.target, getName());
    const int32_t targetId = onPanel ? -1 : idFromTileName(e.target);
    float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
    switch (e.type) {
    case event::MouseDownLeft:
        // A target that is no proxy is taken as a wire tag. A tile is selected on press unless it
        // is already selected and no modifier is held; that case waits for the click, so dragging
        // a selected group keeps the group.
        if (!onPanel && !mZoomMode) {
            const ComponentProxy* tile = viewProxy(targetId);
            if (tile == nullptr)
                requestSelectionChange(2, targetId);
            else if (mShiftHeld || mCtrlHeld || !tile->isSelected())
                requestSelectionChange(1, targetId);
        }
        break;
    case event::MouseClickLeft:
        if (mZoomMode) {
            zoomIn();
        } else if (onPanel) {
            requestSelectionChange(4, -1);
        } else if (const ComponentProxy* tile = viewProxy(targetId);
                   tile != nullptr && tile->isSelected() && !mShiftHeld && !mCtrlHeld) {
            // A plain click on an already selected tile narrows the selection to that tile.
            requestSelectionChange(1, targetId);
        }
        break;
    case event::MouseClickRight:
        if (mZoomMode)
            zoomOut();
        break;
    case event::MouseDragLeftStart:
        startLeftDrag(e);
        consumed = true;
        break;
    case event::MouseDragLeftQueryDrop:
        if (e.i == event::WiringPanelDrag) {
            DragHelper::getInstance().setCurrentDropTarget(e.target);
            pixelToPanel(x, y);
            mDragCurX = x;
            mDragCurY = y;
            mDragCurId = targetId;
            if (mDragMode == 2)
                send(event::WiringRubberBandDragUI);
        } else if (e.i == event::DragComponentTile) {
            DragHelper::getInstance().setCurrentDropTarget(getName());
            pixelToPanel(x, y);
            // A dragged brick is tracked by its tile's corner, with the tile centred on the
            // cursor.
            mDragCurX = x - TILE_WIDTH / 2.0f;
            mDragCurY = y - TILE_HEIGHT / 2.0f;
            mDragMode = 4;
        }
        break;
    case event::MouseDragLeftComplete:
        if (e.i == event::WiringPanelDrag) {
            // The event is consumed only when a drag of the panel's own was active.
            consumed = mDragMode != 0;
            if (mDragMode == 3) {
                completeTileDrag();
            } else if (mDragMode == 2) {
                requestSelectionChange(3, -1);
                send(event::WiringFinishRubberBandDragUI);
            }
            mDragMode = 0;
        } else if (e.i == event::DragComponentTile) {
            dropFromBrick(e);
            consumed = true;
        }
        break;
    case event::MouseDragLeftCancel:
        // A cancelled rubber band still applies its selection.
        if (mDragMode == 2)
            requestSelectionChange(3, -1);
        mDragMode = 0;
        break;
    case event::MouseDragRightStart: {
        mPanStartMouseX = x;
        mPanStartMouseY = y;
        pixelToPanel(x, y);
        mDragStartX = mDragCurX = x;
        mDragStartY = mDragCurY = y;
        event::Event drag = e;
        drag.i = event::WiringPanelPan;
        DragHelper::getInstance().startValidDrag(e.target, drag);
        mDragMode = 1;
        consumed = true;
        break;
    }
    case event::MouseDragRightQueryDrop:
        if (e.i == event::WiringPanelPan) {
            DragHelper::getInstance().setCurrentDropTarget(getName());
            pixelToPanel(x, y);
            // The pan grows by the mouse movement. Raising the pan lowers a fixed pixel's panel
            // coordinate by the same amount, so the start is moved by -dx. The mouse is then put
            // back, so each query measures only new movement.
            const float dx = x - mDragStartX, dy = y - mDragStartY;
            mPanX += dx;
            mPanY += dy;
            mDragStartX -= dx;
            mDragStartY -= dy;
            Mouse::getInstance()->setX(static_cast<int32_t>(mPanStartMouseX));
            Mouse::getInstance()->setY(static_cast<int32_t>(mPanStartMouseY));
        }
        break;
    default:
        break;
    }
}

void WiringPanel::handleOtherEvent(const event::Event& e, bool& consumed)
{
    switch (e.type) {
    case event::KeyPress:
        // The Delete key acts only while the panel has focus; the id from the target is stored,
        // but deleteSelection removes the whole selection.
        if (e.i == kDeleteKey && hasFocus()) {
            const int32_t id = componentNamesMatch(e.target, getName()) ? -1 : idFromTileName(e.target);
            requestSelectionChange(5, id);
            consumed = true;
        }
        break;
    case event::PhysicalComponentAdded:
    // Adding a physical component refits the view the same way an explicit zoom-to-fit does.
    case event::WiringZoomToFit:
        zoomToFit();
        break;
    case event::StartWiringZoom:
        mZoomMode = true;
        consumed = true;
        break;
    case event::StopWiringZoom:
        mZoomMode = false;
        consumed = true;
        break;
    case event::WiringZoomIn:
        zoomIn();
        break;
    case event::WiringZoomOut:
        zoomOut();
        break;
    default:
        break;
    }
}

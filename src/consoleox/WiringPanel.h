#pragma once
// The wiring screen's panel: the current vehicle's components as square tiles and the
// logical wires between them. The player selects, moves and deletes tiles, pulls wires
// from tile to tile, drops logical components from the holo box, zooms and pans.
//
// The panel keeps no model: every query and edit goes to the wiring state of the match
// maker's current slot. Selection changes are only requested (RequestChangeWiringSelection);
// the wiring screen manager applies them by calling confirmSelectionChange.
//
// Looking is not editing: hit tests, zooming, drawing and queries read the design through
// its const interface; the modifiable accessors, which mark the design changed, are taken
// only for what actually changes.
//
// Sections: events, selection and zoom (WiringPanel.cpp); wires, moves and drops
// (WiringPanelWires.cpp); drawing (WiringPanelDraw.cpp).

#include <cstdint>
#include <string>

#include "consoleui/ConsoleComponent.h"
#include "util/Color.h"

class ComponentProxy;
class CSSWiringState;
class LogicalProxy;
class LogicalWire;
class WireTagPlacer;
class WSMWiringState;

// Milliseconds into a wire's 3-second pulse cycle; never negative, also for a wire whose
// stored creation time lies ahead of the clock (a wire read from a file early in a run).
int32_t wirePulsePhase(int32_t now, int32_t ctime);

class WiringPanel : public ConsoleComponent {
public:
    static constexpr float TILE_WIDTH = 250.0f;
    static constexpr float TILE_HEIGHT = 250.0f;
    static constexpr float TAG_HIT_RADIUS = 80.0f;
    static constexpr float MIN_ZOOM = 0.53f;
    static constexpr float MAX_ZOOM = 1.4f;
    // Tiles and tags answer to this prefix followed by their component's or wire's id.
    static constexpr const char* TILE_PREFIX = "WiringPanelComponentID#";

    WiringPanel();
    RCOBJECT_DELETE_SELF()

    // ConsoleComponent
    void drawSelf() override;
    ConsoleComponent* componentWithName(const std::string& name) override;
    // The tree's look-up path: tiles and tags are found as the panel too.
    ConsoleComponent* findComponentWithName(const std::string& name) override { return componentWithName(name); }
    bool handleComponentEvent(const event::Event& event) override;
    bool isNamed(const std::string& name) override;
    std::string componentNameAt(float x, float y) override;
    bool acceptsFocus() override { return true; }

    // Queries of the current design; an absent design answers as an empty one.
    WSMWiringState* getWiringState() const;
    CSSWiringState* getComponentState() const;
    int numSelectedComponents() const;
    bool isWireSelected() const;
    // The selected wire, and the component when exactly one is selected: for reading, and
    // for an edit (which marks the design changed).
    const LogicalWire* viewSelectedWire() const;
    LogicalWire* getSelectedWire() const;
    const ComponentProxy* viewSelectedComponent() const;
    ComponentProxy* getSelectedComponent() const;
    // 0 nothing, 1 one component, 2 several components, 3 one wire, 4 anything else.
    int getSelectionType() const;

    // Used by the wiring screen manager.
    void confirmSelectionChange();
    void clearSelection();
    void setCurrentWireColor(int32_t color) { mCurrentWireColor = color; }
    int32_t getCurrentWireColor() const { return mCurrentWireColor; }
    void zoomToFit();

    // Console point or window pixels to panel units, in place.
    void consoleToPanel(float& x, float& y) const;
    void pixelToPanel(float& x, float& y) const;

    // One tile at its panel position; the bounds do not affect the drawing.
    void drawTile(const ComponentProxy& component, float x0, float y0, float x1, float y1, float brightness,
                  float alpha);
    // The tile of a logical brick dragged from the holo box, centred on its panel position.
    void drawTileCentred(const ComponentProxy& component, float alpha);

    // Adds a copy of a logical brick's component at the drop point and asks to select it.
    void dropLogicalComponent(const LogicalProxy& brickProxy);

    // Whether a new wire may run from source to destination; its initial type.
    static bool canWire(const ComponentProxy& source, const ComponentProxy& destination, char* type = nullptr);

    // The id named by a tile or tag name; -1 for any other name.
    static int32_t idFromTileName(const std::string& name);
    static std::string tileName(int32_t id);

    float getZoom() const { return mZoom; }
    void setZoom(float zoom) { mZoom = zoom; }
    float getPanX() const { return mPanX; }
    float getPanY() const { return mPanY; }
    void setPan(float x, float y)
    {
        mPanX = x;
        mPanY = y;
    }
    int getDragMode() const { return mDragMode; }
    int getRequestedKind() const { return mRequestedKind; }
    void zoomIn();
    void zoomOut();
    void placeUnplacedComponents();

    // A condition that events or data can break: logged, and the operation goes on or stops.
    static void checkFailed(const char* condition);

private:
    // Selection.
    void requestSelectionChange(int kind, int32_t id);
    void selectComponent(int32_t id);
    void selectWire(int32_t id);
    void selectRubberBand();
    void selectInRectangle(float x0, float y0, float x1, float y1, bool toggle);
    bool tileInRectangle(const ComponentProxy& proxy, float x0, float y0, float x1, float y1) const;
    void deselectAllComponents();
    void deselectAllWires();
    void deleteSelection();
    void deleteLogicalComponent(int32_t id);
    void notifySelection();
    void clampZoom();

    // The current design for reading; null without one.
    const WSMWiringState* viewState() const;
    // Indices of the selected wire and of the one selected component; -1 for none.
    int32_t selectedWireIndex() const;
    int32_t selectedComponentIndex() const;
    // Look-ups by index and by id in the current design, for reading; null for -1.
    const ComponentProxy* viewProxyAt(int32_t index) const;
    const LogicalWire* viewWireAt(int32_t index) const;
    int32_t proxyIndexById(int32_t id) const;
    const ComponentProxy* viewProxy(int32_t id) const;
    int32_t wireIndexById(int32_t id) const;
    const LogicalWire* viewWire(int32_t id) const;
    int32_t tagHitId(float x, float y) const;
    int32_t tileHitId(float x, float y) const;

    // Events.
    void handleAimedEvent(const event::Event& event, bool& consumed);
    void handleOtherEvent(const event::Event& event, bool& consumed);
    void startLeftDrag(const event::Event& event);
    void send(int32_t type, int32_t x = 0, int32_t y = 0, const std::string& s = {}, bool immediate = false);

    // Wires, moves and drops (WiringPanelWires.cpp).
    void completeTileDrag();
    void dropFromBrick(const event::Event& event);

    // Drawing (WiringPanelDraw.cpp).
    void enableClipping();
    void disableClipping();
    void pushPanelTransform();
    void popPanelTransform();
    void drawWire(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& destination,
                  float alpha);
    void drawWireTag(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& destination,
                     float alpha);
    void drawRubberBand();
    void drawMovingOutlines();
    void drawPendingWire();

    Color mDragColour;
    int mRequestedKind = 0;
    int32_t mRequestedId = -1;
    int mDragMode = 0;
    float mDragStartX = 0.0f;
    float mDragStartY = 0.0f;
    int32_t mDragStartId = -1;
    float mDragCurX = 0.0f;
    float mDragCurY = 0.0f;
    int32_t mDragCurId = -1;
    bool mShiftHeld = false;
    bool mCtrlHeld = false;
    bool mZoomMode = false;
    float mZoom = 0.5625f;
    float mPanStartMouseX = 0.0f;
    float mPanStartMouseY = 0.0f;
    float mPanX = 0.0f;
    float mPanY = 0.0f;
    int32_t mCurrentWireColor = 0;
};

// The end of a left drag on the wiring panel: a new wire between two tiles, chosen by the
// built-in defaults and the rules of the wiring-defaults file, or a move of the selected
// tiles; and the drop of a logical component from the holo box.

#include <vector>

#include "consoleox/LogCompBrick.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/WireDefaults.h"
#include "consoleox/WiringPanel.h"
#include "consoleui/ComponentTree.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/console/SlowableClock.h"
#include "wiring/WiringState.h"

namespace {

std::vector<std::string> splitNames(const std::string& field)
{
    std::vector<std::string> names;
    // Splits a comma-separated rule field into names.
    tokenize(field, ",", names);
    return names;
}

void reportBadRule(const WireDefaults& defaults)
{
    if (ErrorLog::isEnabled('e'))
        ErrorLog::error("%s", ("WiringPanel::completeTileDrag(): bad wiredefaults rule '" + defaults.describeRule() +
                               "'\n")
                                  .c_str());
}

bool isWritableProperty(const ComponentProxy& proxy, const std::string& name)
{
    const ComponentProperty* property = proxy.findProperty(name);
    return property != nullptr && property->isWritable();
}

// The source-class rule: "Source/*".
void applySourceRule(WireDefaults& defaults, const WireDefaults::Rule& rule, LogicalWire& wire,
                     const ComponentProxy& destination)
{
    // "*" leaves the built-in default. If no name in the event list can be chosen, the rule is
    // reported.
    if (rule.sourceEvents != "*" && !wire.chooseSourceEvent(splitNames(rule.sourceEvents)))
        reportBadRule(defaults);
    if (rule.destProps != "*") {
        // The first listed property that the destination has and that is writable wins. Example:
        // with "Speed,Power", if Speed is absent, Power is chosen. If none matches, the default
        // stays and nothing is logged.
        for (const std::string& name : splitNames(rule.destProps)) {
            if (isWritableProperty(destination, name)) {
                wire.setDestProp(name);
                break;
            }
        }
    }
    // An empty field leaves the wire's type alone. A source property that is chosen turns the wire
    // into type 'c'.
    if (!rule.sourceProps.empty()) {
        if (wire.chooseSourceProp(splitNames(rule.sourceProps)))
            wire.setWireType('c');
        else
            reportBadRule(defaults);
    }
}

// The destination-class rule: "*/Destination".
void applyDestinationRule(WireDefaults& defaults, const WireDefaults::Rule& rule, LogicalWire& wire,
                          const ComponentProxy& source)
{
    if (rule.destProps != "*" && !wire.chooseDestProp(splitNames(rule.destProps)))
        reportBadRule(defaults);
    if (rule.sourceEvents != "*") {
        // Takes the first listed event the source actually has. If none exists, the default event
        // stays.
        for (const std::string& name : splitNames(rule.sourceEvents)) {
            if (source.getEventIndex(name) >= 0) {
                wire.setSourceEvent(name);
                break;
            }
        }
    }
    // The first listed property the source has, whether writable or not, makes the wire type 'c'.
    for (const std::string& name : splitNames(rule.sourceProps)) {
        if (source.findProperty(name) != nullptr) {
            wire.setWireType('c');
            wire.setSourceProp(name);
            break;
        }
    }
}

// The exact rule: "Source/Destination"; it has the last word.
void applyExactRule(WireDefaults& defaults, const WireDefaults::Rule& rule, LogicalWire& wire)
{
    // Here each field is passed whole, as a single name, rather than split into a list.
    if (rule.sourceEvents != "*" && !wire.setSourceEvent(rule.sourceEvents))
        reportBadRule(defaults);
    if (rule.destProps != "*" && !wire.chooseDestProp(splitNames(rule.destProps)))
        reportBadRule(defaults);
    // An empty field forces type 's', even over a 'c' set by an earlier rule. "*" keeps whatever
    // the earlier rules chose.
    if (rule.sourceProps.empty()) {
        wire.setWireType('s');
    } else if (rule.sourceProps != "*") {
        if (wire.setSourceProp(rule.sourceProps))
            wire.setWireType('c');
        else
            reportBadRule(defaults);
    }
}

std::string destinationValue(const ComponentProxy& destination, const std::string& property)
{
    const ComponentProperty* found = destination.findProperty(property);
    // An absent property gives an empty value.
    return found != nullptr ? found->getValue() : std::string();
}

} // namespace

bool WiringPanel::canWire(const ComponentProxy& source, const ComponentProxy& destination, char* type)
{
    // A wire needs at least one event on the source and a writable property on the destination.
    // The initial type is always 's'.
    if (source.getNumEvents() == 0 || !destination.hasWritableProperty())
        return false;
    if (type != nullptr)
        *type = 's';
    return true;
}

void WiringPanel::completeTileDrag()
{
    WSMWiringState* ws = getWiringState();
    const ComponentProxy* destination = viewProxy(mDragCurId);
    // These are the same cases that drawSelf outlines as a move.
    if (ws == nullptr || destination == nullptr || mDragCurId == mDragStartId) {
        // A move: released on the empty panel, on the start tile or on a wire tag.
        const float dx = mDragCurX - mDragStartX, dy = mDragCurY - mDragStartY;
        // Positions are read through the view and written through the modifiable accessor, so only
        // the tiles that actually move are marked changed. Example: a drag from (100, 100) to
        // (160, 80) shifts every selected tile by (60, -20).
        if (ws != nullptr && (dx != 0.0f || dy != 0.0f)) // a move by nothing is no edit
            for (int32_t i = 0; i < ws->getNumProxies(); ++i)
                if (const ComponentProxy* p = viewState()->getProxy(i); p != nullptr && p->isSelected())
                    ws->getProxy(i)->setPanelPosition(p->getPanelX() + dx, p->getPanelY() + dy);
        // Sent even when nothing moved, with the release point truncated to integers.
        send(event::WiringCompletedTileMoveUI, static_cast<int32_t>(mDragCurX), static_cast<int32_t>(mDragCurY));
        return;
    }
    const ComponentProxy* source = viewProxy(mDragStartId);
    char type = 's';
    if (source == nullptr) {
        // The start tile went away during the drag: no wire.
        checkFailed("sourceProxy");
        send(event::WiringFailedTileDragUI);
        return;
    }
    // A new wire needs exactly one selected component, the start tile, and a pair that canWire
    // accepts.
    if (numSelectedComponents() != 1 || !canWire(*source, *destination, &type)) {
        send(event::WiringFailedTileDragUI);
        return;
    }

    LogicalWire& wire = ws->newWire(mDragStartId, mDragCurId, type);
    // The ends are stored relative to each tile, so they follow the tiles when they move. Example:
    // a drag starting at (130, 90) on a tile at (100, 50) gives a source offset of (30, 40).
    wire.setPanelOffsets(mDragStartX - source->getPanelX(), mDragStartY - source->getPanelY(),
                         mDragCurX - destination->getPanelX(), mDragCurY - destination->getPanelY());
    wire.setCtime(static_cast<int32_t>(event::EventQueue::clock()->getMillisecondsSinceStart()));
    wire.setName(ws->makeUniqueWireName("Wire1"));
    wire.setWireColor(mCurrentWireColor);

    // Built-in defaults: the first event and the first writable property with its value.
    const std::string sourceEvent = source->getEventNum(0);
    if (sourceEvent.empty())
        checkFailed("sourceEvent.c_str() != \"\"");
    else
        wire.setSourceEvent(sourceEvent);
    for (int32_t i = 0; i < destination->getNumProperties(); ++i) {
        if (destination->getPropertyAt(i).isWritable()) {
            wire.setDestProp(destination->getPropertyAt(i).getName());
            break;
        }
    }
    // The value is taken from the default property here, and taken again once the rules may have
    // changed it.
    wire.setValue(destinationValue(*destination, wire.getDestProp()));

    // The rules are applied in order from general to exact, so each later rule overrides what an
    // earlier one chose.
    WireDefaults& defaults = WireDefaults::getInstance();
    if (const WireDefaults::Rule* rule = defaults.find(WireDefaults::makeKey(source->getClassName(), "*")))
        applySourceRule(defaults, *rule, wire, *destination);
    if (const WireDefaults::Rule* rule = defaults.find(WireDefaults::makeKey("*", destination->getClassName())))
        applyDestinationRule(defaults, *rule, wire, *source);
    if (const WireDefaults::Rule* rule =
            defaults.find(WireDefaults::makeKey(source->getClassName(), destination->getClassName())))
        applyExactRule(defaults, *rule, wire);

    wire.setValue(destinationValue(*destination, wire.getDestProp()));
    const int32_t destX = static_cast<int32_t>(wire.getDestX());
    const int32_t destY = static_cast<int32_t>(wire.getDestY());
    // Kind 2 carries a wire id, and kind 1 a component id in dropLogicalComponent. The change
    // takes effect only when the manager confirms it.
    requestSelectionChange(2, wire.getId());
    send(event::WiringCompletedNewWireUI, destX, destY);
}

void WiringPanel::dropLogicalComponent(const LogicalProxy& brickProxy)
{
    WSMWiringState* ws = getWiringState();
    if (ws == nullptr) {
        checkFailed("ws");
        mDragMode = 0;
        return;
    }
    // The brick's own proxy stays untouched. A copy with its own id is added and placed at the
    // drop point.
    LogicalProxy copy(brickProxy);
    copy.assignNewId();
    LogicalProxy& stored = ws->addLogicalProxy(copy);
    stored.setPanelPosition(mDragCurX, mDragCurY);
    requestSelectionChange(1, stored.getId());
    // Ending the drag here, as on the failure path, keeps a later event from treating it as still
    // in progress.
    mDragMode = 0;
    event::Event added;
    fillComponentAddedEvent(copy, added);
    sendEvent(added, false);
    send(event::GoManagerChangeNotify);
    send(event::WiringDropLogicalCompUI);
    takeFocus();
}

void WiringPanel::dropFromBrick(const event::Event& e)
{
    // The brick's name comes from the drag event: a name that names no logical brick is
    // logged and the drop ignored.
    LogCompBrick* brick = nullptr;
    // A failed look-up, or a brick whose proxy is not a logical one, both yield null.
    const auto* proxy = ComponentTree::getInstance().crucialComponentPtrWithName(e.s, brick)
                            ? dynamic_cast<const LogicalProxy*>(&brick->getProxy())
                            : nullptr;
    if (proxy == nullptr) {
        mDragMode = 0;
        return;
    }
    dropLogicalComponent(*proxy);
}

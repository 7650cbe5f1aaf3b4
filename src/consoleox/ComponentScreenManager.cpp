/*
 * Runs the component screen: a single manager kept in a shutdown-staged slot, created with its
 * layout components looked up once, then fed events by the queue. Selection events are checked
 * against the tree to tell a holo box brick from the vehicle preview, and the matching UI event is
 * posted with the component's title.
 */
#include "consoleox/ComponentScreenManager.h"

#include "consoleox/PhysCompBrick.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/VehiclePreview.h"
#include "consoleui/Button.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/TextBoxUI.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ManagerSlot.h"

namespace {

std::unique_ptr<ComponentScreenManager>& componentScreenSlot() { return util::managerSlot<ComponentScreenManager, ShutdownStage::Screens>(); }

} // namespace

ComponentScreenManager* ComponentScreenManager::getInstance()
{
    std::unique_ptr<ComponentScreenManager>& manager = componentScreenSlot();
    if (!manager) {
        manager.reset(new ComponentScreenManager);
        // After destroyInstance the next call makes a new manager and looks the components up
        // again in the current tree.
        manager->findLayoutComponents();
    }
    return manager.get();
}

void ComponentScreenManager::destroyInstance() { componentScreenSlot().reset(); }

ComponentScreenManager::ComponentScreenManager() : HoloScreenManager("physHB") {}

bool ComponentScreenManager::findLayoutComponents()
{
    if (!HoloScreenManager::findLayoutComponents())
        return false;
    ComponentTree& tree = ComponentTree::getInstance();
    tree.crucialComponentPtrWithName("PhysCompName", mComponentName);
    tree.crucialComponentPtrWithName("PhysCompDescription", mComponentDescription);
    tree.crucialComponentPtrWithName("CSSNameDescPointsAndWeightLabel", mPointsLabel);
    tree.crucialComponentPtrWithName("DeleteComponent", mDeleteButton);
    return true;
}

void ComponentScreenManager::showInfo(const std::string& title, const std::string& body)
{
    // Each field stays null when its lookup failed, so each write is guarded.
    if (mComponentName != nullptr)
        mComponentName->setText(title);
    // The edit component turns "|" into line breaks.
    if (mComponentDescription != nullptr)
        mComponentDescription->setText(body);
}

void ComponentScreenManager::showSelection(const event::Event& e, int32_t uiEvent)
{
    std::string title;
    std::string body;
    int32_t points = 0;
    int32_t weight = 0;
    HoloBoxBrick::getInfo(e, title, body, points, weight);
    showInfo(title, body);
    if (mPointsLabel != nullptr)
        PointWeightManager::setPointsWeightText(*mPointsLabel, points, weight);
    // The UI event carries only its type and the title, in the event's last field.
    event::EventQueue::post(event::Event(uiEvent, {}, {}, 0, 0, 0, 0, 0.0f, title));
}

bool ComponentScreenManager::handleEvent(const event::Event& e)
{
    switch (e.type) {
    // Handled here and not passed on to the base manager.
    case event::LoginUserChanged:
        showInfo("", "");
        if (mPointsLabel != nullptr)
            PointWeightManager::setPointsWeightText(*mPointsLabel, 0, 0);
        break;
    case event::ComponentSelected: {
        // A selection without a sender cannot be matched to a brick or a preview, so it is
        // ignored.
        if (e.sender.empty())
            break;
        ComponentTree& tree = ComponentTree::getInstance();
        PhysCompBrick* brick = nullptr;
        VehiclePreview* preview = nullptr;
        // The brick lookup goes first; a sender that is neither brick nor preview shows nothing
        // and posts nothing.
        if (tree.componentPtrWithName(e.sender, brick))
            showSelection(e, event::HoloboxPhysicalComponentSelectedUI);
        else if (tree.componentPtrWithName(e.sender, preview))
            showSelection(e, event::VehiclePhysicalComponentSelectedUI);
        break;
    }
    // Only event types without a case of their own reach the base manager.
    default: HoloScreenManager::handleEvent(e); break;
    }
    // Always false, so the handlers behind this one see every event too.
    return false;
}

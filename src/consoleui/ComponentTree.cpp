/*
 * Keeps the single tree, its roots and the stack of active roots, and routes each event the queue
 * hands it to the front active root. A root starts out active. Activation pushes a root to the
 * front and posts GotRootActiveState with its name. SetRootActiveState events, checked after
 * routing, switch roots on or off by name, and component lookups search roots newest first.
 */
#include "consoleui/ComponentTree.h"

#include <memory>

#include "consoleui/DragHelper.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ManagerSlot.h"
#include "util/StringUtil.h"

namespace {

// Holds the tree's one instance; reset empties it.
std::unique_ptr<ComponentTree>& treeSlot() { return util::managerSlot<ComponentTree, ShutdownStage::ComponentTree>(); }

} // namespace

bool NamedRegion::isNamed(const std::string& name) const { return compareNoCase(name, mName) == 0; }

ComponentTree& ComponentTree::getInstance()
{
    std::unique_ptr<ComponentTree>& tree = treeSlot();
    // The first call creates the tree, registers it with the queue and creates the drag helper
    // too.
    if (!tree) {
        tree.reset(new ComponentTree);
        event::EventQueue::registerHandler(tree.get(), 2);
        // Clicks and drags come from the drag helper, ahead of the tree.
        DragHelper::getInstance();
    }
    return *tree;
}

void ComponentTree::reset() { treeSlot().reset(); }

bool ComponentTree::requireRoot(const char* operation) const
{
    if (!mRootList.empty())
        return true;
    ErrorLog::error("ComponentTree::%s(): there is no root (rootList.size() > 0)\n", operation);
    return false;
}

RCPtr<NamedRegion> ComponentTree::findRoot(const std::string& name) const
{
    for (const RCPtr<NamedRegion>& root : mRootList)
        if (root->isNamed(name))
            return root;
    return RCPtr<NamedRegion>();
}

bool ComponentTree::hasRoot(const std::string& name) const { return static_cast<bool>(findRoot(name)); }

bool ComponentTree::addRoot(const std::string& name, bool mouseRoot)
{
    // Names compare without case, so a duplicate in any letter case is refused.
    if (hasRoot(name))
        return false;
    RCPtr<NamedRegion> root(new NamedRegion(name, mouseRoot));
    // Newest first, and it becomes both the current root and the front active root.
    mRootList.insert(mRootList.begin(), root);
    mCurrentRoot = root;
    setRootActive(name, true);
    return true;
}

RCPtr<ScreenRegion> ComponentTree::getCurrentRoot()
{
    if (!mCurrentRoot) {
        ErrorLog::error("ComponentTree::getCurrentRoot(): there is no root (currentRoot != rootList.end())\n");
        return RCPtr<ScreenRegion>();
    }
    return mCurrentRoot->getRegion();
}

bool ComponentTree::setRootActive(const std::string& name, bool active)
{
    RCPtr<NamedRegion> root = findRoot(name);
    if (!root)
        return false;
    auto at = mActiveRegions.begin();
    // Roots are matched by pointer here, not by name.
    while (at != mActiveRegions.end() && !(*at == root))
        ++at;
    if (active) {
        // Activating an active root changes nothing and answers false: it keeps its place rather
        // than moving to the front.
        if (at != mActiveRegions.end())
            return false;
        mActiveRegions.push_front(root);
        event::EventQueue::post(
            event::Event(event::GotRootActiveState, {}, {}, 0, 0, 0, 0, 0.0f, root->getName()));
        return true;
    }
    if (at == mActiveRegions.end())
        return false;
    // Deactivating only removes the root; whichever root is next in the stack becomes the active
    // region.
    mActiveRegions.erase(at);
    return true;
}

bool ComponentTree::isRootActive(const std::string& name, bool& active) const
{
    RCPtr<NamedRegion> root = findRoot(name);
    if (!root)
        return false;
    // An unknown name answers false and leaves active untouched.
    active = false;
    for (const RCPtr<NamedRegion>& r : mActiveRegions)
        if (r == root)
            active = true;
    return true;
}

RCPtr<ScreenRegion> ComponentTree::activeRegion()
{
    if (mActiveRegions.empty()) {
        ErrorLog::error("ComponentTree::activeRegion(): no root is active (activeRegions.size() > 0)\n");
        return RCPtr<ScreenRegion>();
    }
    return mActiveRegions.front()->getRegion();
}

ConsoleComponent* ComponentTree::findComponent(const std::string& name)
{
    if (!requireRoot("findComponent") || name.empty())
        return nullptr;
    // A copy, since a lookup may add roots. The first root holding the name wins, newest first,
    // and an empty name finds nothing.
    const std::vector<RCPtr<NamedRegion>> roots = mRootList;
    for (const RCPtr<NamedRegion>& root : roots)
        if (ConsoleComponent* found = root->getRegion()->findComponentWithName(name))
            return found;
    return nullptr;
}

ConsoleComponent* ComponentTree::componentWithName(const std::string& name) { return findComponent(name); }

ConsoleComponent* ComponentTree::findFocusedComponent()
{
    if (!requireRoot("findFocusedComponent"))
        return nullptr;
    RCPtr<ScreenRegion> region = activeRegion();
    return region ? region->findFocusedComponent() : nullptr;
}

ConsoleComponent* ComponentTree::focusedComponent()
{
    if (!requireRoot("focusedComponent"))
        return nullptr;
    RCPtr<ScreenRegion> region = activeRegion();
    return region ? region->focusedComponent() : nullptr;
}

std::string ComponentTree::componentNamesAt(float x, float y)
{
    if (!requireRoot("componentNamesAt"))
        return std::string();
    RCPtr<ScreenRegion> region = activeRegion();
    return region ? region->componentNamesAt(x, y) : std::string();
}

bool ComponentTree::handleEvent(const event::Event& original)
{
    event::Event e = original; // the translator rewrites target and string payload
    // Quick help is on exactly while some root is active.
    mQuickHelp.setEnabled(!mActiveRegions.empty());
    bool handled = false;
    if (!mActiveRegions.empty()) {
        // An event the translator consumes counts as handled and skips everything after it, the
        // root switch included.
        if (mTranslator.translate(e))
            return true;
        mQuickHelp.update(e);
        // Held while it routes: a handler may activate other roots.
        RCPtr<ScreenRegion> region = mActiveRegions.front()->getRegion();
        if (e.target.empty()) {
            handled = region->handleEvent(e);
        } else {
            // A targeted event reaches only a component of that name in the front active root,
            // held while it handles; if none is found, the event is unhandled.
            RCPtr<ConsoleComponent> target(region->findComponentWithName(e.target));
            handled = target && target->handleEvent(e);
        }
    }
    // The root switch runs even with no active root, taking the root name from s and treating a
    // nonzero i as on.
    if (e.type == event::SetRootActiveState)
        setRootActive(e.s, e.i != 0);
    return handled;
}

/*
 * Keeps a composite's children in a list of counted entries and routes every child operation
 * through that list. Children are named "<composite>.<short>" when added and renamed when the
 * composite is renamed. Placement, size and alpha changes reach the children through the
 * composite: a new position or size re-runs every entry's layout. Events and hit tests are shifted
 * into the composite's frame before they reach a child. Each walk that calls into children
 * iterates a copy of the list.
 */
#include "consoleui/CompositeComponent.h"

#include "consoleui/Console2D.h"
#include "util/ErrorLog.h"

// The entry draws the child through a DrawSelfFunctor it owns, so the child's drawSelf runs inside
// the child's own drawWith.
EmbeddedComponent::EmbeddedComponent(ConsoleComponent* child)
    : mFunctor(std::make_unique<ConsoleComponent::DrawSelfFunctor>(child)), mChild(child)
{
}

// The entry owns the clone, so the caller's functor may be a temporary.
EmbeddedComponent::EmbeddedComponent(ConsoleComponent* child, const ConsoleComponent::DrawFunctor& functor)
    : mFunctor(functor.clone()), mChild(child)
{
}

// Every walk that calls into the children walks a copy of the entry list: a child's handler
// may run scripts that add or remove entries of this composite, or drop the child itself.

void CompositeComponent::drawSelf()
{
    const std::vector<RCPtr<EmbeddedComponent>> entries = mEntries;
    for (const RCPtr<EmbeddedComponent>& entry : entries)
        entry->draw();
}

ConsoleComponent* CompositeComponent::findComponentWithName(const std::string& name)
{
    // A match anywhere in a child's subtree returns the composite itself, not the child, so a
    // lookup from outside stops at the outermost composite that holds the name.
    const std::vector<RCPtr<EmbeddedComponent>> entries = mEntries;
    for (const RCPtr<EmbeddedComponent>& entry : entries) {
        if (entry->getComponent()->findComponentWithName(name) != nullptr)
            return this;
    }
    // No child matched, so only the composite's own name is left to compare.
    return ConsoleComponent::componentWithName(name);
}

ConsoleComponent* CompositeComponent::componentWithName(const std::string& name)
{
    // The composite answers for its own name and its children's.
    return findComponentWithName(name);
}

// Each child's name is rebuilt by replacing the old name's length of characters with the new name.
// Example: composite "Menu" renamed "Dlg" turns child "Menu.ok" into "Dlg.ok".
void CompositeComponent::setName(const std::string& name)
{
    const std::string oldName = getName();
    const std::size_t oldLength = oldName.size();
    const std::vector<RCPtr<EmbeddedComponent>> entries = mEntries;
    for (const RCPtr<EmbeddedComponent>& entry : entries) {
        ConsoleComponent* child = entry->getComponent();
        const std::string childName = child->getName();
        // Only the character at the old name's length is checked, not the prefix before it.
        if (childName.size() > oldLength && childName[oldLength] == '.') {
            child->setName(name + childName.substr(oldLength));
        } else {
            // A child that does not continue the old name keeps its own name after the new one.
            ErrorLog::error("CompositeComponent::setName(%s): child [%s] is not named after [%s] "
                            "(oldname.at(oldlen) == '.')\n",
                            name.c_str(), childName.c_str(), oldName.c_str());
            // A longer child name still gets its first characters replaced; a name no longer than
            // the old one gets "<new>." put in front.
            child->setName(childName.size() > oldLength ? name + childName.substr(oldLength)
                                                        : name + "." + childName);
        }
        child->setParentName(name);
    }
    // The composite's own name changes last, so getName above still gives the old name during the
    // walk.
    ConsoleComponent::setName(name);
}

bool CompositeComponent::handleComponentEvent(const event::Event& e)
{
    // An event aimed at the composite itself is not handled here and is left to the base handling.
    if (isNamed(e.target))
        return false;

    event::Event copy(e);
    // The event's x and y are window pixels, so the composite's console position is converted to
    // pixels before being subtracted. The second coordinate of a console position is z.
    float px = getPosition().position.x;
    float py = getPosition().position.z;
    consoleToPixel(px, py);
    copy.x -= static_cast<int32_t>(px);
    copy.y -= static_cast<int32_t>(py);

    const std::vector<RCPtr<EmbeddedComponent>> entries = mEntries;
    // An untargeted event is offered to the children in order until one handles it.
    if (e.target.empty()) {
        for (const RCPtr<EmbeddedComponent>& entry : entries) {
            if (entry->getComponent()->handleComponentEvent(copy))
                return true;
        }
        return false;
    }
    for (const RCPtr<EmbeddedComponent>& entry : entries) {
        ConsoleComponent* child = entry->getComponent();
        // A targeted event goes only to the child whose subtree holds the name, and counts as
        // handled whatever that child answers.
        if (child->findComponentWithName(e.target) != nullptr) {
            child->handleComponentEvent(copy);
            return true;
        }
    }
    return false;
}

void CompositeComponent::setPosition(const CoordFrame& frame)
{
    // Every new position or size re-runs the layout of all entries.
    ConsoleComponent::setPosition(frame);
    layoutComponents();
}

void CompositeComponent::setSize(float width, float height)
{
    ConsoleComponent::setSize(width, height);
    layoutComponents();
}

void CompositeComponent::setAlpha(float alpha)
{
    ConsoleComponent::setAlpha(alpha);
    const std::vector<RCPtr<EmbeddedComponent>> entries = mEntries;
    for (const RCPtr<EmbeddedComponent>& entry : entries)
        entry->getComponent()->setAlpha(alpha);
}

std::string CompositeComponent::componentNameAt(float x, float y)
{
    // The children are placed relative to the composite, so the point is shifted by its position
    // before each child's test.
    const float localX = x - getPosition().position.x;
    const float localY = y - getPosition().position.z;
    const std::vector<RCPtr<EmbeddedComponent>> entries = mEntries;
    for (const RCPtr<EmbeddedComponent>& entry : entries) {
        // componentNamesAt is used so hidden children give no hit; the first child hit wins,
        // otherwise the composite's own rectangle is tested with the unshifted point.
        std::string hit = entry->getComponent()->componentNamesAt(localX, localY);
        if (!hit.empty())
            return hit;
    }
    return ConsoleComponent::componentNameAt(x, y);
}

void CompositeComponent::addComponent(const std::string& shortName, const RCPtr<EmbeddedComponent>& entry)
{
    // Adding does not lay the child out; that happens on the next setPosition, setSize or
    // layoutComponents.
    mEntries.push_back(entry);
    ConsoleComponent* child = entry->getComponent();
    child->setName(getName() + "." + shortName);
    child->setParentName(getName());
}

void CompositeComponent::removeComponent(const std::string& shortName)
{
    const std::string full = getName() + "." + shortName;
    // Only the first entry with the matching name is removed; the loop returns right after the
    // erase, so the invalid iterator is never advanced.
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (componentNamesMatch((*it)->getComponent()->getName(), full)) {
            mEntries.erase(it);
            return;
        }
    }
}

// The returned pointer belongs to the entry list and stays usable while the entry is kept there;
// null when the component is not a direct child.
EmbeddedComponent* CompositeComponent::entryForComponent(const ConsoleComponent* component)
{
    for (const RCPtr<EmbeddedComponent>& entry : mEntries) {
        if (entry->getComponent() == component)
            return entry.get();
    }
    return nullptr;
}

EmbeddedComponent* CompositeComponent::entryWithName(const std::string& shortName)
{
    // The short name is completed with the composite's current name and compared
    // case-insensitively.
    const std::string full = getName() + "." + shortName;
    for (const RCPtr<EmbeddedComponent>& entry : mEntries) {
        if (componentNamesMatch(entry->getComponent()->getName(), full))
            return entry.get();
    }
    return nullptr;
}

void CompositeComponent::layoutComponents()
{
    const std::vector<RCPtr<EmbeddedComponent>> entries = mEntries;
    for (const RCPtr<EmbeddedComponent>& entry : entries)
        entry->layout(*this);
}

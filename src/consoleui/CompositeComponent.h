#pragma once
// A console component that embeds child components. Each child sits in an entry that
// draws it and lays it out; children are named after the composite ("Menu.ok"), placed,
// hit-tested and drawn relative to it, and reached by events through it.

#include <memory>
#include <string>
#include <vector>

#include "consoleui/ConsoleComponent.h"

class CompositeComponent;

class EmbeddedComponent : public RCObject {
public:
    // Draws the child itself.
    explicit EmbeddedComponent(ConsoleComponent* child);
    // Draws the child through a copy of the functor (a border or a backdrop).
    EmbeddedComponent(ConsoleComponent* child, const ConsoleComponent::DrawFunctor& functor);

    virtual void draw() { mChild->drawWith(*mFunctor); }
    // Sets the child's placement and size from the composite's size.
    virtual void layout(CompositeComponent& composite) = 0;

    ConsoleComponent* getComponent() const { return mChild.get(); }

private:
    std::unique_ptr<ConsoleComponent::DrawFunctor> mFunctor;
    RCPtr<ConsoleComponent> mChild;
};

class CompositeComponent : public ConsoleComponent {
public:
    CompositeComponent() = default;

    void drawSelf() override;
    ConsoleComponent* findComponentWithName(const std::string& name) override;
    ConsoleComponent* componentWithName(const std::string& name) override;
    void setName(const std::string& name) override;
    bool handleComponentEvent(const event::Event& event) override;
    void setPosition(const CoordFrame& frame) override;
    void setSize(float width, float height) override;
    void setAlpha(float alpha) override;
    bool isComposite() override { return true; }
    std::string componentNameAt(float x, float y) override;

    virtual void addComponent(const std::string& shortName, const RCPtr<EmbeddedComponent>& entry);
    virtual void removeComponent(const std::string& shortName);
    virtual EmbeddedComponent* entryForComponent(const ConsoleComponent* component);
    virtual EmbeddedComponent* entryWithName(const std::string& shortName);
    virtual void layoutComponents();

    std::size_t getEntryCount() const { return mEntries.size(); }

private:
    std::vector<RCPtr<EmbeddedComponent>> mEntries;
};

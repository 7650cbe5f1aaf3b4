#pragma once
// Helpers shared by the composite widgets (drop-down list, command console): placing a
// part, passing a part's change on to the parent, and the half-bright console green of
// their buttons and frames.

#include "consoleui/CompositeComponent.h"

// Puts the child at (x, z) of its composite with the given size.
void placeChild(ConsoleComponent& child, float x, float z, float width, float height);

// A copy of the event with the composite as sender and its parent as target, queued.
void forwardToParent(ConsoleComponent& from, const event::Event& e);

// The standard green (13) at half brightness.
Color halfGreen();

// An entry of a composite with a command row: a is the row's height (the creator's
// btnWidth), b the width of the button at the row's end (its btnHeight).
class EmbeddedRowPart : public EmbeddedComponent {
public:
    EmbeddedRowPart(ConsoleComponent* child, float a, float b) : EmbeddedComponent(child), mA(a), mB(b) {}
    EmbeddedRowPart(ConsoleComponent* child, const ConsoleComponent::DrawFunctor& functor, float a, float b)
        : EmbeddedComponent(child, functor), mA(a), mB(b)
    {
    }

protected:
    float mA;
    float mB;
};

// A composite with a part that pops up (the drop-down's list, the console's results): a
// focus notice from itself or one of its parts opens it, one from an unknown sender
// closes it, and the list orders go to the popping part.
class PopupComposite : public CompositeComponent {
public:
    bool acceptsFocus() override { return true; }
    virtual void open() = 0;
    virtual void close() = 0;

protected:
    // True when the event was a focus notice or a list order; `result` is then the answer.
    bool handlePopupEvent(const event::Event& e, ConsoleComponent& popup, bool& result);
};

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

/*
 * Builds the widget for one team slot. It holds the ContainedVehicleSlot area, centred at the top,
 * and a left and a right arrow button low at its sides; small EmbeddedComponent layouts place each
 * child from the widget's size. Every draw first refreshes the arrows from the slot's list, then
 * copies the help text of the child the last flyover named, so the quick help follows changes made
 * between frames. Arrow clicks arrive as MajorChange events and step the contained slot back or
 * forward.
 */
#include "consoleox/VehicleSlot.h"

#include "consoleox/MatchMaker.h"
#include "consoleui/CompositeParts.h"
#include "event/EventTypes.h"

namespace {

// Layouts of the three children from the slot widget's size.
class EmbeddedSlot : public EmbeddedComponent {
public:
    using EmbeddedComponent::EmbeddedComponent;
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& c) override
    {
        // The slot area is a fixed 360 by 340, centred across the widget. In a widget 500 wide it
        // starts at x = (500 - 360) / 2 = 70, and a widget narrower than 360 gives a negative x.
        placeChild(*getComponent(), (c.getWidth() - 360.0f) / 2.0f, 0.0f, 360.0f, 340.0f);
    }
};

class PrevVehicleButton : public EmbeddedComponent {
public:
    using EmbeddedComponent::EmbeddedComponent;
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& c) override
    {
        const float h = c.getHeight();
        // The buttons are squares half the widget's height, with their tops at 60% of it. For h =
        // 400 each is 200 wide and spans y = 240 to 440, so it reaches 40 below the widget's
        // height.
        placeChild(*getComponent(), 0.0f, 0.6f * h, h / 2.0f, h / 2.0f);
    }
};

class NextVehicleButton : public EmbeddedComponent {
public:
    using EmbeddedComponent::EmbeddedComponent;
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& c) override
    {
        const float h = c.getHeight();
        // The next button mirrors the previous one against the right edge: x = width - h / 2 puts
        // its right side on the widget's right side.
        placeChild(*getComponent(), c.getWidth() - h / 2.0f, 0.6f * h, h / 2.0f, h / 2.0f);
    }
};

// The console green at a strength.
Color green(float strength)
{
    // Red, green and blue of the palette colour are scaled by the strength and truncated to int,
    // while alpha is kept. At 0.5 a channel of 200 becomes 100.
    const Color c(13);
    return Color(static_cast<int>(c.getRed() * strength), static_cast<int>(c.getGreen() * strength),
                 static_cast<int>(c.getBlue() * strength), c.getAlpha());
}

RCPtr<Button> arrowButton(int kind)
{
    // The three colours are given at full, three-quarter and half strength. Which button state
    // each one paints is up to Button.
    return RCPtr<Button>(new Button(kind, green(1.0f), green(0.75f), green(0.5f)));
}

} // namespace

VehicleSlot::VehicleSlot(int32_t team, int32_t slot)
    : mPrev(arrowButton(Button::ArrowLeft)),
      mNext(arrowButton(Button::ArrowRight)),
      mSlot(new ContainedVehicleSlot(team, slot))
{
    addComponent("slot", RCPtr<EmbeddedComponent>(new EmbeddedSlot(mSlot.get())));
    addComponent("prevButton", RCPtr<EmbeddedComponent>(new PrevVehicleButton(mPrev.get())));
    addComponent("nextButton", RCPtr<EmbeddedComponent>(new NextVehicleButton(mNext.get())));
}

bool VehicleSlot::isEditable() const
{
    // Editability belongs to the match maker for this team and slot. The widget keeps no flag of
    // its own.
    return MatchMaker::getInstance()->isSlotEditable(mSlot->getTeam(), mSlot->getSlot());
}

void VehicleSlot::updateButtons()
{
    // The slot's help text follows its current entry on every frame.
    mSlot->setHelpText(mSlot->getCurrentFlyover());
    // With nothing to cycle through, both arrows are hidden. Their enabled state and help text are
    // left as they were.
    if (!mSlot->hasSeveral()) {
        mPrev->setHidden(true);
        mNext->setHidden(true);
        return;
    }
    mPrev->setHidden(false);
    mNext->setHidden(false);
    // At either end of the list, the matching arrow stays visible but disabled.
    mPrev->setEnabled(mSlot->canGoPrev());
    mPrev->setHelpText(mSlot->getPrevFlyover());
    mNext->setEnabled(mSlot->canGoNext());
    mNext->setHelpText(mSlot->getNextFlyover());
}

void VehicleSlot::drawSelf()
{
    updateButtons();
    // The child under the mouse may have changed its text since the flyover (a vehicle
    // dropped into the slot): the quick help shows it as it is now.
    if (mFlyover != nullptr)
        setHelpText(mFlyover->getHelpText());
    CompositeComponent::drawSelf();
}

bool VehicleSlot::handleComponentEvent(const event::Event& e)
{
    if (e.type == event::MouseMoveFlyover) {
        ConsoleComponent* over = nullptr;
        // The flyover's target is tested against all three children, and the last match wins. A
        // target that matches none clears mFlyover and the help text.
        for (ConsoleComponent* child : {static_cast<ConsoleComponent*>(mPrev.get()),
                                        static_cast<ConsoleComponent*>(mNext.get()),
                                        static_cast<ConsoleComponent*>(mSlot.get())})
            if (componentNamesMatch(e.target, child->getName()))
                over = child;
        mFlyover = over;
        setHelpText(over != nullptr ? over->getHelpText() : std::string());
    } else if (e.type == event::MajorChange) {
        // Arrow clicks are consumed here and return false without reaching CompositeComponent.
        // Other MajorChange events fall through to the base class.
        if (componentNamesMatch(e.sender, mPrev->getName())) {
            mSlot->prev();
            return false;
        }
        if (componentNamesMatch(e.sender, mNext->getName())) {
            mSlot->next();
            return false;
        }
    }
    // Flyovers, once recorded, and all other events also go on to the base class.
    return CompositeComponent::handleComponentEvent(e);
}

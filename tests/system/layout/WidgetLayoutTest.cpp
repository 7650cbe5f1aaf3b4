// A layout compiled by qelc builds one of every widget the toolkit has through the widget
// natives, fills a radio menu and an ornament, and binds a click on its button to set the
// colour picker; a click at the button's place then reaches the picker.

#include "LayoutFixture.h"
#include "consoleui/Button.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/Decorations.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/RadioMenu.h"
#include "consoleui/ScrollBar.h"
#include "consoleox/VehicleSlot.h"
#include "system/ScreenWidgetStandIn.h"

using namespace layouttest;

namespace {

// translate(100, 200) applies to every widget created after it. The bind's event sets the picker
// named Colors to 2.0 when Go is clicked.
const char* const kWidgets = R"(
class WidgetLayout
  sys as LayoutSystemObject
  sub init(s as LayoutSystemObject)
    eb as EventBinding
    sys = s
    call sys.createRoot("Widgets")
    call sys.setRegionMode("Main")
    call sys.translate(100, 200)
    call sys.createTestRectangle("Rect", 0, 0, 800, 800)
    call sys.createDumbText("Dumb", 0, 900, 1000, 200, "dumb")
    call sys.createLabel("Title", 1000, 0, 3000, 300, "Widgets", 5, 255, 255, 255)
    call sys.createButton("Go", 1000, 400, 1000, 300, "Go", 5, 10, 20, 30)
    call sys.createEditField("Name", 1000, 800, 3000, 300, 20, "abc", true, false)
    call sys.createRadioMenu("Choice", 4500, 0, 3000, 2000, 20, 5)
    call sys.addRadioMenuItem("Choice", "a", " first")
    call sys.addRadioMenuItem("Choice", "b", " second")
    call sys.createVCScrollBar("Bar", true, 7600, 0, 160, 2000)
    call sys.createVCColor("Colors", 0, 2500, 2400, 600, 4, 255, 255, 255)
    call sys.createOrnamentation("Orn", 0, 3500, 3000, 500)
    call sys.addRectToOrnamentation("Orn", 0, 0, 1500, 400, 255, 255, 255, 255, "textures/orn.tga", 1.0, 1.0)
    call sys.addLineToOrnamentation("Orn", 1600, 200, 3400, 200, 30.0, 0, 0, 255)
    call sys.createVehicleSlot("Race_Slot_2_3", 1000, 4200)
    eb = new EventBinding
    eb.sourceEventName = "MouseClickLeft"
    eb.eventName = "DoSetValue"
    eb.targetName = "Colors"
    eb.fData = 2.0
    call sys.bindPreEvent("Go", eb)
    call sys.finalizeRoot()
    call sys.prepareForDisplay()
  end sub
end class
)";

class WidgetLayoutTest : public LayoutTest {
protected:
    void SetUp() override
    {
        // Only the widget layout is compiled here, and only once per process.
        compileOnce({{"layouts/WidgetLayout.qel", kWidgets}});
        LayoutTest::SetUp();
    }
    template <class T>
    static T* find(const std::string& name)
    {
        // Searches the whole component tree by name. The result is null for a name that is missing
        // or a widget of another type.
        return dynamic_cast<T*>(ComponentTree::getInstance().componentWithName(name));
    }
};

} // namespace

TEST_F(WidgetLayoutTest, ALayoutBuildsEveryWidgetAndBindsItsEvents)
{
    LogCapture log;
    ASSERT_TRUE(load("layouts/WidgetLayout.vmf"));
    // No SystemLayout line was logged, so every native call in the layout succeeded.
    EXPECT_FALSE(log.contains("SystemLayout::")) << log.text();
    EXPECT_NE(find<TestRectangle>("Rect"), nullptr);
    EXPECT_NE(find<DumbText>("Dumb"), nullptr);
    EXPECT_NE(find<EditField>("Name"), nullptr);
    EXPECT_NE(find<vcScrollBar>("Bar"), nullptr);
    Label* title = find<Label>("Title");
    ASSERT_NE(title, nullptr);
    // Layout position (1000, 0) plus the translation (100, 200) gives (1100, 0, 200).
    EXPECT_EQ(title->getPosition().position, math::Point(1100, 0, 200));
    ::Button* go = find<::Button>("Go");
    ASSERT_NE(go, nullptr);
    RadioMenu* choice = find<RadioMenu>("Choice");
    ASSERT_NE(choice, nullptr);
    // The menu holds the two items added by addRadioMenuItem.
    EXPECT_EQ(choice->size(), 2);
    Ornamentation* orn = find<Ornamentation>("Orn");
    ASSERT_NE(orn, nullptr);
    ASSERT_EQ(orn->getRects().size(), 1u);
    // The rectangle's texture was loaded from textures/orn.tga.
    EXPECT_NE(orn->getRects()[0].texture, nullptr);
    EXPECT_EQ(orn->getLines().size(), 1u);
    VehicleSlot* slot = find<VehicleSlot>("Race_Slot_2_3");
    ASSERT_NE(slot, nullptr);
    // Layout position (1000, 4200) with the translation gives (1100, 4400). The slot's own rule
    // then moves x left by 270, giving 830.
    EXPECT_EQ(slot->getPosition().position, math::Point(830, 0, 4400));

    // Go covers window pixels 110..210 x 60..90: a click there sets the picker to 2.
    vcColor* colors = find<vcColor>("Colors");
    ASSERT_NE(colors, nullptr);
    // The events posted while loading are discarded first.
    drain();
    event::EventQueue::post(event::Event(event::MouseDownLeft, {}, {}, 150, 75));
    drain();
    event::EventQueue::post(event::Event(event::MouseUpLeft, {}, {}, 150, 75));
    drain();
    // The click fired the pre binding's DoSetValue, whose fData of 2.0 became the picker's value.
    EXPECT_EQ(colors->getValue(), 2.0f);
}

// Property slots switch to the control their property's controller letter asks for and
// convert values to and from text.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "consoleox/PropertySlot.h"
#include "consoleui/AngleDial.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/Slider.h"
#include "consoleui/StateButton.h"

namespace {

// Each control is handed to the slot as a raw pointer, while the fixture's RCPtrs keep them alive
// for the slot's lifetime.
class PropertySlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slot.nameField = name.get();
        slot.angle = angle.get();
        slot.slider = slider.get();
        slot.range = range.get();
        slot.color = color.get();
        slot.button = button.get();
        slot.editField = edit.get();
        slot.ornament = ornament.get();
    }
    // The letters of the shown controls: a s g c o t, then N for the name, O the ornament.
    std::string shown() const
    {
        std::string out;
        const std::pair<char, ConsoleComponent*> parts[] = {{'a', angle.get()}, {'s', slider.get()},
                                                            {'g', range.get()}, {'c', color.get()},
                                                            {'o', button.get()}, {'t', edit.get()},
                                                            {'N', name.get()},  {'O', ornament.get()}};
        for (const auto& [letter, part] : parts)
            if (!part->isHidden())
                out += letter;
        return out;
    }

    RCPtr<EditField> name{new EditField(100, 20, 10, "", false)};
    RCPtr<vcAngle> angle{new vcAngle(true, 0, 360, 0, 10, 1)};
    RCPtr<vcSlider> slider{new vcSlider(0, 10, 0, 1, 0.1f)};
    RCPtr<vcRange> range{new vcRange(0, 90, 0, 10, 1)};
    RCPtr<vcColor> color{new vcColor(15)};
    RCPtr<vcButton> button{new vcButton(true, 0, 1, 0, 1)};
    RCPtr<EditField> edit{new EditField(100, 20, 10, "", true)};
    RCPtr<Label> ornament{new Label()};
    PropertySlot slot;
};

// This is the ostream default form: six significant digits, with scientific notation once the
// exponent is below -4 or at least 6. So 0.0001 stays fixed, 0.00001 becomes 1e-05, and 123456789
// becomes 1.23457e+08.
TEST(FormatFloatTest, WritesTheStreamsDefaultForm)
{
    const std::pair<float, const char*> cases[] = {{0.5f, "0.5"},     {90.0f, "90"},        {-2.25f, "-2.25"},
                                                   {1e7f, "1e+07"},    {0.1f, "0.1"},        {123456789.0f, "1.23457e+08"},
                                                   {0.0001f, "0.0001"}, {0.00001f, "1e-05"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatFloat(value), text);
}

TEST_F(PropertySlotTest, EachKindShowsItsOwnControl)
{
    // The kinds 'n' and 'r' show only the name field and the ornament, with no value control.
    const std::pair<char, const char*> cases[] = {{'a', "aNO"}, {'s', "sNO"}, {'g', "gNO"}, {'c', "cNO"},
                                                  {'o', "oNO"}, {'t', "tNO"}, {'n', "NO"},  {'r', "NO"}};
    for (const auto& [kind, expected] : cases) {
        slot.setKind(kind);
        EXPECT_EQ(shown(), expected) << kind;
    }
    // An unknown letter is logged, stored, and changes nothing shown.
    LogCapture log;
    slot.setKind('s');
    // An unknown kind leaves the previous kind's controls as they were, even though getKind
    // reports 'x'.
    slot.setKind('x');
    EXPECT_EQ(slot.getKind(), 'x');
    EXPECT_EQ(shown(), "sNO");
    EXPECT_TRUE(log.contains("PropertySlot::setKind(): unknown controller 'x'"));
}

TEST_F(PropertySlotTest, AnUnusedSlotShowsNothingUntilItIsUsedAgain)
{
    // Unused hides everything, even the name and ornament.
    slot.setUnused(true);
    EXPECT_EQ(shown(), "");
    // A kind set while unused is remembered and shown once the slot is used again.
    slot.setKind('c');
    EXPECT_EQ(shown(), "");
    slot.setUnused(true); // no change
    EXPECT_EQ(shown(), "");
    slot.setUnused(false);
    EXPECT_EQ(shown(), "cNO");
    EXPECT_FALSE(slot.isUnused());
}

TEST_F(PropertySlotTest, ValuesGoThroughTheControlsAsText)
{
    slot.setKind('s');
    // The last argument is the value, and it is read back through the slider as text.
    slot.setValues("0", "100", "0.5", "5", "42.5");
    EXPECT_EQ(slot.getValueControl(), slider.get());
    EXPECT_EQ(slot.getValueString(), "42.5");
    // Non-numeric text converts to 0.
    slot.setValues("junk", "10", "1", "1", "also junk"); // atof: 0
    EXPECT_EQ(slot.getValueString(), "0");

    slot.setKind('a');
    slot.setValues("0", "360", "1", "10", "400");
    // 400 is above the dial's 360 limit, so the expected text is whatever value the dial kept.
    EXPECT_EQ(slot.getValueString(), formatFloat(angle->getValue())); // wrapped as the dial decides

    slot.setKind('t');
    slot.setValues("", "", "", "", "hello");
    // Text kind has no numeric control; the value is held as the string itself.
    EXPECT_EQ(slot.getValueControl(), nullptr);
    EXPECT_EQ(slot.getValueString(), "hello");

    slot.setKind('n');
    // Kind 'n' shows no value, so its value reads as empty.
    EXPECT_EQ(slot.getValueString(), "");
}

} // namespace

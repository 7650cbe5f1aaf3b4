// The colour picker: cell layout in rows and columns, selection by the press point with
// strict bounds, the events of a selection, and the cells' palette colours.

#include "ControlsTestSupport.h"
#include "LogCapture.h"
#include "consoleui/ColorPicker.h"

using consoletest::ControlsTest;
using consoletest::Names;

namespace {

class ColorPickerTest : public ControlsTest {
protected:
    RCPtr<vcColor> picker(int n, float w, float h)
    {
        RCPtr<vcColor> c(new vcColor(n));
        c->setName("Pick");
        c->setParentName("Panel");
        c->setSize(w, h);
        c->setAlpha(1.0f);
        return c;
    }
    // A press at (x, z) of the control, released over another component.
    static void pressAndReleaseElsewhere(vcColor& c, float x, float z)
    {
        c.mousePressed(true, x, z);
        event::Event up = to("Other", event::MouseUpLeftNotify);
        up.s = "Other";
        c.handleComponentEvent(up);
    }
};

} // namespace

TEST_F(ColorPickerTest, LaysCellsOutInARowOrAColumn)
{
    // Half of two pixels is 10 units at 800 x 600.
    RCPtr<vcColor> row = picker(4, 4000.0f, 1000.0f);
    EXPECT_FLOAT_EQ(row->getCellWidth(), 997.5f);
    EXPECT_FLOAT_EQ(row->getStepX(), 997.5f);
    EXPECT_FLOAT_EQ(row->getCellHeight(), 990.0f);
    EXPECT_EQ(row->getStepZ(), 0.0f);
    EXPECT_EQ(row->getMin(), 0.0f);
    EXPECT_EQ(row->getMax(), 3.0f);

    RCPtr<vcColor> column = picker(2, 500.0f, 2010.0f);
    EXPECT_FLOAT_EQ(column->getCellHeight(), 1000.0f);
    EXPECT_FLOAT_EQ(column->getStepZ(), 1000.0f);
    EXPECT_FLOAT_EQ(column->getCellWidth(), 490.0f);
    EXPECT_EQ(column->getStepX(), 0.0f);
    pressAndReleaseElsewhere(*column, 100.0f, 1500.0f);
    EXPECT_EQ(column->getValue(), 1.0f);
}

TEST_F(ColorPickerTest, TheReleaseSelectsTheCellOfThePress)
{
    RCPtr<vcColor> c = picker(4, 4000.0f, 1000.0f);
    sent.take();
    pressAndReleaseElsewhere(*c, 2500.0f, 500.0f);
    EXPECT_EQ(c->getValue(), 2.0f);
    EXPECT_FALSE(c->isPressed());
    const auto events = sent.take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event.type, event::MajorChange);
    EXPECT_TRUE(events[0].atOnce);
    EXPECT_EQ(events[0].event.f, 2.0f);
    EXPECT_EQ(events[0].event.target, "Panel");
    EXPECT_EQ(events[1].event.type, event::VCMajorChangeUI);

    // The selected cell again: nothing sent. A drag report moves the point that counts.
    pressAndReleaseElsewhere(*c, 2100.0f, 10.0f);
    EXPECT_TRUE(sent.take().empty());
    c->mousePressed(true, 100.0f, 100.0f);
    c->mouseDragged(3500.0f, 100.0f);
    c->handleComponentEvent(to("Pick", event::MouseUpLeft));
    EXPECT_EQ(c->getValue(), 3.0f);
    // No UpUI from this control.
    EXPECT_EQ(sent.types(), (Names{"MajorChange!", "VCMajorChangeUI"}));
}

TEST_F(ColorPickerTest, APressOnABoundarySelectsNothing)
{
    RCPtr<vcColor> c = picker(4, 4000.0f, 1000.0f);
    for (float x : {997.5f, 0.0f, 1995.0f}) {
        pressAndReleaseElsewhere(*c, x, 500.0f);
        EXPECT_EQ(c->getValue(), 0.0f) << x;
    }
    pressAndReleaseElsewhere(*c, 1500.0f, 990.0f);
    EXPECT_EQ(c->getValue(), 0.0f);
    EXPECT_TRUE(sent.take().empty());
}

TEST_F(ColorPickerTest, FillsCellIInPaletteColourIPlusOne)
{
    RCPtr<vcColor> c = picker(17, 17000.0f, 1000.0f);
    c->setColor(Color(1, 2, 3));
    c->setValue(1.0f);
    gl.clear();
    c->drawSelf();
    std::vector<std::string> fills;
    std::vector<std::string> quads = argsOf("glVertex3f");
    for (const std::string& args : argsOf("glColor4ub"))
        fills.push_back(args);
    auto rgba = [](const Color& k) {
        return std::to_string(k.getRed()) + ", " + std::to_string(k.getGreen()) + ", " +
               std::to_string(k.getBlue()) + ", " + std::to_string(k.getAlpha());
    };
    auto has = [&](const std::string& s) { return std::find(fills.begin(), fills.end(), s) != fills.end(); };
    EXPECT_TRUE(has(rgba(Color(1))));
    EXPECT_TRUE(has(rgba(Color(3))));
    EXPECT_TRUE(has(rgba(Color(15))));
    // The 16th and 17th cells: palette colour 0.
    EXPECT_TRUE(has(rgba(Color(0))));
    // The first cell: offset by 2 units, inset by two pixels (20 units).
    const std::string firstCell = "22, 0, 22";
    EXPECT_NE(std::find(quads.begin(), quads.end(), firstCell), quads.end());
}

TEST_F(ColorPickerTest, AHugeCellCountFromALayoutStopsAtTheBound)
{
    LogCapture log;
    RCPtr<vcColor> c = picker(2000000000, 4000.0f, 1000.0f);
    EXPECT_EQ(c->getCellCount(), vcColor::MAX_CELLS);
    EXPECT_TRUE(log.contains("vcColor: 2000000000 cells asked for; the picker shows the first 256.\n")) << log.text();
    gl.clear();
    c->drawSelf();
    EXPECT_EQ(argsOf("glColor4ub").size(), static_cast<size_t>(vcColor::MAX_CELLS + 2)) << "the cells, frame, mark";
}

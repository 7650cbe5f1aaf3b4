// The vehicle view of a slot's vehicle draws the parts placed on its chassis, as the vehicle
// preview does, on the recording GL table; and neither the vehicle view nor the wiring view
// changes what the preview itself draws afterwards.
#include "consoleox/preview/PreviewTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "consoleox/VehiclePIP.h"
#include "consoleox/WiringPIP.h"
#include "graphics/AlphaQueue.h"
#include "platforms/RecordingGL.h"

using namespace previewtest;

namespace {

class VehicleViewPartsTest : public PreviewTest {
protected:
    std::vector<std::string> drawn(ConsoleComponent& c)
    {
        gl.clear();
        c.draw();
        // Translucent models wait for the end of a game frame; none comes here.
        graphics::clearQueuedAlphaModels();
        return gl.lines();
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Models drawn (or queued as translucent): each loads its model matrix once.
    static int models(const std::vector<std::string>& lines)
    {
        return static_cast<int>(std::count(lines.begin(), lines.end(), "glLoadMatrixf(ptr)"));
    }
    // The translation that puts the component on its grid place.
    static std::string placed(const PhysicalProxy& p)
    {
        char text[96];
        std::snprintf(text, sizeof text, "glTranslatef(%g, %g, %g)", static_cast<double>(p.getX()),
                      static_cast<double>(p.getY()), static_cast<double>(p.getHeight()));
        return text;
    }

    RecordingGL gl;
};

TEST_F(VehicleViewPartsTest, TheSlotVehicleIsDrawnWithItsPlacedPartsTheChassisAlone)
{
    PhysicalProxy engine = engineProxy();
    engine.setFacing('w');
    ASSERT_TRUE(state->addGridComponent(0.0f, 0.0f, engine));
    const PhysicalProxy* onGrid = state->getPhysicalProxy(0);
    ASSERT_NE(onGrid, nullptr);

    RCPtr<VehiclePIP> view(new VehiclePIP);
    view->setPosition(CoordFrame(500.0f, 0.0f, 500.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    view->setSize(1000.0f, 1000.0f);
    view->setAlpha(1.0f);

    view->showChassis(CHASSIS_MODEL);
    const std::vector<std::string> chassisOnly = drawn(*view);
    EXPECT_FALSE(has(chassisOnly, placed(*onGrid)));
    EXPECT_EQ(models(chassisOnly), 1);

    view->showSlotVehicle(CHASSIS_MODEL, "Racer");
    const std::vector<std::string> withParts = drawn(*view);
    EXPECT_TRUE(has(withParts, placed(*onGrid))) << placed(*onGrid);
    EXPECT_TRUE(has(withParts, "glRotatef(90, 0, 0, 1)")); // facing west
    EXPECT_EQ(models(withParts), 2);
    EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));

    // Without a current design only the chassis is drawn.
    links.state = nullptr;
    EXPECT_EQ(models(drawn(*view)), 1);
}

TEST_F(VehicleViewPartsTest, ThePreviewDrawsAsBeforeAfterTheViewsHaveDrawn)
{
    PhysicalProxy engine = engineProxy();
    ASSERT_TRUE(state->addGridComponent(0.0f, 0.0f, engine));
    preview->setScale(1.0f);
    drawn(*preview); // the textures loaded once
    const std::vector<std::string> before = drawn(*preview);
    ASSERT_FALSE(before.empty());

    RCPtr<VehiclePIP> vehicleView(new VehiclePIP);
    vehicleView->setPosition(CoordFrame(500.0f, 0.0f, 500.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    vehicleView->setSize(1000.0f, 1000.0f);
    vehicleView->setAlpha(0.5f);
    vehicleView->showSlotVehicle(CHASSIS_MODEL, "Racer");
    RCPtr<WiringPIP> wiringView(new WiringPIP("VehiclePreview", 0.5f));
    wiringView->setPosition(CoordFrame(7000.0f, 0.0f, 1000.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    wiringView->setSize(1000.0f, 800.0f);
    wiringView->setAlpha(0.25f);

    const std::vector<std::string> lent = drawn(*wiringView);
    EXPECT_NE(lent, before); // its own place, fade and scale, no grid
    EXPECT_EQ(drawn(*preview), before);
    EXPECT_NE(drawn(*vehicleView), before);
    EXPECT_EQ(drawn(*preview), before);
}

} // namespace

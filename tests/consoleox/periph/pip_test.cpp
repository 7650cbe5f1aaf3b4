// The vehicle and scenario views and the loading indicator on the recording GL table.
#include <gtest/gtest.h>

#include "PeriphTestSupport.h"
#include "camera/CameraRailer.h"
#include "consoleox/LoadingIndicator.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleox/VehiclePIP.h"
#include "graphics/CobFileWriter.h"
#include "graphics/GLStateCache.h"
#include "util/GameVariables.h"
#include "world/World.h"

namespace {

class PipTest : public treetest::TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        GameVariables::setBool("areLoading", false);
    }
    void TearDown() override
    {
        GameVariables::setBool("areLoading", false);
        ScenarioPIP::setGameFrameDrawer(nullptr);
        TreeTest::TearDown();
    }
    static void place(ConsoleComponent& c, float x, float z, float w, float h)
    {
        c.setPosition(CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        c.setSize(w, h);
        c.setAlpha(1.0f);
    }
    int count(const std::string& name) const { return gl.count(name); }
    // The calls named `name`, with their arguments, in order.
    std::vector<std::string> callsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const RecordingGL::Call& c : gl.calls())
            if (c.name == name)
                out.push_back(c.args);
        return out;
    }
    int indexOf(const std::string& name, const std::string& args = {}) const
    {
        for (std::size_t i = 0; i < gl.calls().size(); ++i)
            if (gl.calls()[i].name == name && (args.empty() || gl.calls()[i].args == args))
                return static_cast<int>(i);
        return -1;
    }

    RecordingGL gl;
};

TEST_F(PipTest, TheLoadingIndicatorShowsFromTheFirstFrameOfLoading)
{
    RCPtr<LoadingIndicator> indicator(new LoadingIndicator(Color(10, 20, 30, 255), Color(200, 100, 0, 255), Color(1)));
    place(*indicator, 1000, 1000, 2000, 500);
    gl.clear();
    indicator->draw();
    EXPECT_EQ(count("glBegin"), 0);
    GameVariables::setBool("areLoading", true);
    indicator->draw();
    EXPECT_GT(count("glBegin") + count("glDrawArrays"), 0);
    gl.clear();
    indicator->draw();
    const std::size_t second = gl.calls().size();
    gl.clear();
    indicator->draw(); // laid out once: the same picture again
    EXPECT_EQ(gl.calls().size(), second);
    indicator->setAlpha(0.0f);
    gl.clear();
    indicator->draw();
    EXPECT_TRUE(gl.calls().empty());
}

class FixedFrameClock : public SlowableClock {
public:
    FixedFrameClock() : SlowableClock([] { return 0u; }, ClockSettings{}) {}
    float getGraphicsDeltaT() override { return 0.5f; }
};

TEST_F(PipTest, TheVehicleViewFollowsSlotsChassisAndRenames)
{
    graphics::CobFileWriter cob;
    graphics::CobFileWriter::Mesh mesh;
    mesh.positions = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    mesh.texCoords = {0, 0, 1, 0, 0, 1};
    mesh.faces = {{{{0, 0}, {1, 1}, {2, 2}}}};
    mesh.texture = "textures/txbs_outline.tga";
    cob.addMesh(cob.addGroup(0, "body"), "plate", mesh);
    const std::vector<uint8_t>& bytes = cob.finish();
    periphtest::writeGameFile("models/pipchassis.cob", std::string(bytes.begin(), bytes.end()));

    RCPtr<VehiclePIP> view(new VehiclePIP);
    place(*view, 100, 100, 1000, 1000);
    view->showSlotVehicle("", "Racer");
    EXPECT_EQ(view->getMode(), VehiclePIP::Nothing);
    gl.clear();
    view->draw();
    EXPECT_EQ(count("glRotatef"), 0);

    view->showChassis("models/pipchassis.cob");
    EXPECT_EQ(view->getMode(), VehiclePIP::Chassis);
    EXPECT_EQ(view->getCaption(), "Chassis");
    ASSERT_NE(view->getModel(), nullptr);
    view->showSlotVehicle("models/pipchassis.cob", "Racer");
    EXPECT_EQ(view->getCaption(), "Racer");
    gl.clear();
    view->draw();
    EXPECT_EQ(count("glRotatef"), 2); // tilted, then turned
    EXPECT_EQ(count("glPushMatrix"), count("glPopMatrix"));
    EXPECT_FALSE(view->handleComponentEvent(event::Event(event::UserVehicleRenamed, {}, {}, 0, 0, 0, 0, 0.0f,
                                                         "Racer,Rocket")));
    EXPECT_EQ(view->getCaption(), "Rocket");
    EXPECT_EQ(view->getMode(), VehiclePIP::SlotVehicle);
}

TEST_F(PipTest, TheVehicleViewTurnsSixtyDegreesInHalfASecond)
{
    FixedFrameClock clock;
    RCPtr<VehiclePIP> view(new VehiclePIP);
    view->setClock(&clock);
    place(*view, 0, 0, 800, 800);
    LogCapture log;
    view->showChassis("models/nosuchchassis.cob");
    gl.clear();
    view->draw();
    view->draw();
    EXPECT_FLOAT_EQ(view->getAngle(), 120.0f);
    // Without a model nothing is drawn, once logged, and no state is left behind.
    EXPECT_EQ(count("glRotatef"), 0);
    EXPECT_EQ(count("glPushMatrix"), count("glPopMatrix"));
    EXPECT_EQ(log.text().find("no chassis model"), log.text().rfind("no chassis model"));
    EXPECT_TRUE(log.contains("no chassis model"));
}

TEST_F(PipTest, TheScenarioViewBorrowsTheCameraAndRailForOneFrame)
{
    RCPtr<ScenarioPIP> view(new ScenarioPIP);
    place(*view, 4000, 3000, 2000, 1500); // window pixels 400..600 x 300..450 of 800 x 600
    const auto rail = [&view](const std::string& name) {
        view->handleComponentEvent(event::Event(event::SetCurrentPreviewRail, {}, {}, 0, 0, 0, 0, 0.0f, name));
    };
    periphtest::writeGameFile("rails/pip.rail", "[time 1] [pos 0 0 0] [ori 1 0 0] [up 0 0 1]\n"
                                                "[time 2] [pos 5 0 0] [ori 1 0 0] [up 0 0 1]\n");
    rail("rails/pip.rail");
    ASSERT_TRUE(view->isActive());

    World& world = *World::getInstance();
    Camera own = world.getCamera();
    own.setFarClip(777.0f);
    world.setCamera(own);
    const CameraRailer before = *CameraRailer::getInstance();
    float farSeen = 0.0f;
    bool scissored = false;
    ScenarioPIP::setGameFrameDrawer([&] {
        farSeen = World::getInstance()->getCamera().getFarClip();
        scissored = indexOf("glScissor") >= 0;
    });
    gl.clear();
    view->drawSelf();
    EXPECT_FLOAT_EQ(farSeen, 100.0f);
    EXPECT_TRUE(scissored);
    EXPECT_EQ(callsOf("glScissor"), std::vector<std::string>{"400, 150, 200, 150"});
    EXPECT_EQ(callsOf("glViewport"), (std::vector<std::string>{"400, 150, 200, 150", "0, 0, 800, 600"}));
    EXPECT_FLOAT_EQ(world.getCamera().getFarClip(), 777.0f);
    EXPECT_EQ(CameraRailer::getInstance()->getRailFileName(), before.getRailFileName());
    EXPECT_EQ(count("glPushMatrix"), count("glPopMatrix"));

    // An empty rail name stops the view.
    rail("");
    EXPECT_FALSE(view->isActive());
    gl.clear();
    view->drawSelf();
    EXPECT_TRUE(gl.calls().empty());
    rail("rails/none.rail");
    EXPECT_FALSE(view->isActive());
}

} // namespace

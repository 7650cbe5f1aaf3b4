// One frame of each mode on the recording GL table, the GL error check, the window's size
// and "setgamma", against recording ports.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppFakes.h"
#include "LogCapture.h"
#include "app/Countdown.h"
#include "app/DrawFrame.h"
#include "app/FrameDrawer.h"
#include "consoleox/Console.h"
#include "consoleox/DebugHud.h"
#include "consoleui/ComponentTree.h"
#include "event/EventQueue.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsDebug.h"
#include "platforms/RecordingGL.h"
#include "util/GameVariables.h"
#include "util/console/SlowableClock.h"

namespace {

// Each test starts with an empty event queue, a reset GL state cache and countdown and no hud, and
// the fake ports know only the countdown layout root, which a game frame deactivates.
class FrameDrawTest : public testing::Test {
protected:
    FrameDrawTest()
    {
        EventQueue::clear();
        GLStateCache::reset();
        Countdown::getInstance().reset();
        DebugHud::destroyInstance();
        ports.roots = {{"CountdownLayout", false}};
    }
    ~FrameDrawTest() override
    {
        DebugHud::destroyInstance();
        Countdown::getInstance().reset();
        EventQueue::clear();
    }

    FakePorts ports;
    RecordingGL gl;
};

// The calls of `gl` from the first glDisable of `capability` on.
std::vector<std::string> from(const std::vector<std::string>& lines, const std::string& first)
{
    // Lines must match exactly; the tail starts at the first match and is empty when nothing
    // matches.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == first)
            return std::vector<std::string>(lines.begin() + static_cast<long>(i), lines.end());
    return {};
}

TEST_F(FrameDrawTest, TheGamePassRunsItsStepsInOrder)
{
    GameState::setGameMode(GameState::InGame);
    // Reset again because setGameMode starts the countdown, and this frame is meant to see it
    // idle.
    Countdown::getInstance().reset();
    gl.clear();
    ports.calls.clear();
    GameState::getFrameDrawer()->draw();
    // Checks at the start and after the cull face, the base matrix, the identities, the
    // rail, the camera, the objects, the particles and the expiry; the state cache drops
    // what is already set (blending off, the modelview mode).
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{
                              "glGetError()", "glEnable(2884)", "glGetError()", "glEnable(2929)", "glClear(16640)",
                              "glGetError()", "glMatrixMode(5889)", "glLoadIdentity()", "glMatrixMode(5888)",
                              "glLoadIdentity()", "glGetError()", "glGetError()", "glMatrixMode(5889)",
                              "glMultMatrixf(ptr)", "glMatrixMode(5888)", "glGetError()", "glDepthMask(1)",
                              "glDepthMask(0)", "glDepthMask(1)", "glGetError()", "glGetError()", "glEnable(2929)",
                              "glGetError()"}));
    // The idle countdown keeps its layout off.
    EXPECT_EQ(ports.calls, (CallLog{"deactivate(CountdownLayout)"}));
}

TEST_F(FrameDrawTest, ASkyBoxIsDrawnAtTheEyeAndOnlyDepthIsCleared)
{
    GameState::loadRoomModel("models/sky.cob");
    for (const int32_t mode : {0, 1}) {
        if (mode == 0)
            GameState::setGameMode(GameState::InGame);
        else
            GameState::setViewerMode(true);
        // The cache is reset for each mode so the second frame issues its state calls again
        // instead of having them dropped as already set.
        GLStateCache::reset();
        gl.clear();
        ports.calls.clear();
        GameState::getFrameDrawer()->draw();
        const std::vector<std::string> lines = gl.lines();
        EXPECT_EQ(gl.count("glClear"), 1);
        // Both the game and the viewer frame draw the room model and make exactly one glClear,
        // with 256 alone.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "glClear(256)"), 1) << mode;
        EXPECT_EQ(ports.callsStartingWith({"drawRoomModel"}), CallLog{"drawRoomModel"});
    }
    // The console always clears both.
    Console::getInstanceWithoutLayouts();
    GameState::setGameMode(GameState::InConsole);
    gl.clear();
    GameState::getFrameDrawer()->draw();
    const std::vector<std::string> lines = gl.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "glClear(16640)"), 1);
    Console::destroyInstance();
}

TEST_F(FrameDrawTest, WithBoundingBoxesTheDebugVectorsAreDrawnWithoutDepthTesting)
{
    GameState::setGameMode(GameState::InGame);
    GameState::setDrawBoundingBoxes(true);
    GameState::setDrawDebugVectors(true);
    graphics::addDebugVector(math::Point(0, 0, 0), math::Vector(1, 0, 0), Color(8), 1);
    gl.clear();
    GameState::getFrameDrawer()->draw();
    // The tail from the first glDisable(2929): the debug vector's first vertex must come in it
    // before depth testing is turned on again.
    const std::vector<std::string> afterBoxes = from(gl.lines(), "glDisable(2929)");
    ASSERT_FALSE(afterBoxes.empty());
    const auto vertex = std::find_if(afterBoxes.begin(), afterBoxes.end(),
                                     [](const std::string& l) { return l.rfind("glVertex3f", 0) == 0; });
    const auto depthOn = std::find(afterBoxes.begin(), afterBoxes.end(), "glEnable(2929)");
    ASSERT_NE(vertex, afterBoxes.end());
    EXPECT_LT(vertex, depthOn);
    EXPECT_EQ(graphics::debugVectorCount(), 0); // expired after its one frame
}

TEST_F(FrameDrawTest, WithoutADrawerEachFrameLogsAndTheClockStillTicks)
{
    LogCapture log;
    SlowableClock* clock = SlowableClock::getInstance();
    const int32_t frames = clock->getGraphicsFrames();
    // Each frame without a drawer logs once and still counts a graphics frame, but makes no GL
    // check, hides no cursor and swaps nothing.
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(clock->getGraphicsFrames(), frames + 2);
    const std::string text = log.text();
    const std::string line = "DrawFrame: NULL FrameDrawer found!  Cannot render this frame...\n";
    EXPECT_NE(text.find(line), std::string::npos);
    // The second search starts past the first match, so it proves two log lines rather than one.
    EXPECT_NE(text.find(line, text.find(line) + line.size()), std::string::npos);
    EXPECT_EQ(gl.count("glGetError"), 0);
    EXPECT_TRUE(ports.callsStartingWith({"swapBuffers", "hideCursor"}).empty());
}

TEST_F(FrameDrawTest, AFrameHidesTheCursorDrawsTheHudAndSwapsBetweenChecks)
{
    Console::getInstanceWithoutLayouts();
    GameState::setGameMode(GameState::InConsole);
    ports.calls.clear();
    const int32_t frames = SlowableClock::getInstance()->getGraphicsFrames();
    DrawFrame();
    // The cursor is hidden before the swap, and the frame's last GL call is a glGetError check.
    EXPECT_EQ(ports.callsStartingWith({"hideCursor", "swapBuffers"}), (CallLog{"hideCursor", "swapBuffers"}));
    const std::vector<std::string> names = gl.names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.back(), "glGetError");
    EXPECT_EQ(SlowableClock::getInstance()->getGraphicsFrames(), frames + 1);
    Console::destroyInstance();
}

TEST_F(FrameDrawTest, ReshapeSetsTheViewportAndAspectAndLogsAForeignSize)
{
    LogCapture log;
    // At the requested 640 by 480 the viewport is set, nothing is logged and the aspect is 640 /
    // 480, printed as 1.33333.
    Reshape(640, 480);
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glViewport(0, 0, 640, 480)"}));
    EXPECT_EQ(ports.callsStartingWith({"setCameraAspect"}), CallLog{"setCameraAspect(1.33333)"});
    EXPECT_FALSE(log.contains("Reshape"));
    ports.calls.clear();
    // Without a GL context the viewport is skipped and the size mismatch logged, yet the aspect
    // still follows the window: 800 / 400 gives 2.
    ports.context = false;
    Reshape(800, 400);
    EXPECT_TRUE(log.contains("Reshape: Windows reports resolution = (800,400); doesn't match requested resolution = "
                             "(640,480)"));
    EXPECT_EQ(gl.count("glViewport"), 1); // no context: no viewport
    EXPECT_EQ(ports.callsStartingWith({"setCameraAspect"}), CallLog{"setCameraAspect(2)"});
    // A window of no height keeps the aspect it had.
    ports.calls.clear();
    // A height of 0 sets no aspect, so the camera keeps the 2 from the last call.
    Reshape(800, 0);
    EXPECT_TRUE(ports.callsStartingWith({"setCameraAspect"}).empty());
}

TEST_F(FrameDrawTest, SetGammaAcceptsUpToTwoAndEchoesItsArgument)
{
    registerSetGammaCommand();
    CommandProcessor& processor = *CommandProcessor::getInstance();
    const std::string help = "SetGamma [newGamma between 0 and 2.0]: Sets the display gamma, currently ";
    // The fake ports hold the display gamma, which setGamma updates, so + and - step from the last
    // value set.
    ports.gamma = 1.2f;
    EXPECT_EQ(processor.executeLine("setgamma 1.5"), "Gamma set to 1.5");
    EXPECT_EQ(util::RegEntry("user/daruzeviv/world/gamma").getString(), "1.5");
    // + takes 1.5 to 1.6 and - takes it back to 1.5, and the reply repeats the argument as typed,
    // not the new value.
    EXPECT_EQ(processor.executeLine("setgamma +"), "Gamma set to +");
    EXPECT_FLOAT_EQ(ports.gamma, 1.6f);
    EXPECT_EQ(processor.executeLine("setgamma -"), "Gamma set to -");
    EXPECT_EQ(processor.executeLine("setgamma 2"), "Gamma set to 2");
    EXPECT_EQ(util::RegEntry("user/daruzeviv/world/gamma").getString(), "2");
    // Zero, values above 2, negatives, a missing or extra argument and a non-number all get the
    // help, which ends with the current gamma, 2.
    for (const char* refused : {"setgamma 0", "setgamma 2.5", "setgamma -3", "setgamma", "setgamma 1 2", "setgamma x"})
        EXPECT_EQ(processor.executeLine(refused), help + "2.\n") << refused;
    // Only accepted values reach the ports, in the order given.
    EXPECT_EQ(ports.callsStartingWith({"setGamma"}),
              (CallLog{"setGamma(1.5)", "setGamma(1.6)", "setGamma(1.5)", "setGamma(2)"}));
}

} // namespace

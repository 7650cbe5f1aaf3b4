// Camera rails: loading .rail files, playback on a test clock, recording, and the five
// console commands with their replies. Rails live in the untracked folder "rails" of the
// program directory, so files written during a test are found by the next load.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "graphics/GraphicsTestSupport.h"
#include "LogCapture.h"
#include "RailFakes.h"
#include "camera/CameraRailer.h"
#include "util/console/CommandProcessor.h"

namespace {

// Builds one .rail keyframe line holding time, position, forward and up. By default the camera
// looks along +X with +Z up.
std::string line(float time, float x, float y, float z, const char* orientation = "1 0 0", const char* up = "0 0 1")
{
    std::ostringstream out;
    out << "[time " << time << "] [pos " << x << " " << y << " " << z << "] [ori " << orientation << "] [up "
        << up << "]\n";
    return out.str();
}

class RailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorLog::setFilter("ew");
        // Each test starts with an empty rails folder under the program directory.
        std::filesystem::remove_all(gfxtest::programDirectory() + "/rails");
        std::filesystem::create_directories(gfxtest::programDirectory() + "/rails");
        mOldDirectory = std::filesystem::current_path();
        // Rail paths are relative, so the working directory is moved to the program directory and
        // restored in TearDown.
        std::filesystem::current_path(gfxtest::programDirectory());
        registerCameraRailCommands();
        CameraRailer::setInstance(CameraRailer());
        CameraRailer::setClock(&clock);
        // The railer is pointed at the test clock and the fake world; the previous world is kept
        // so TearDown can restore it.
        mPreviousWorld = CameraRailer::setWorld(&world);
    }
    void TearDown() override
    {
        CameraRailer::setInstance(CameraRailer());
        CameraRailer::setWorld(mPreviousWorld);
        CameraRailer::setClock(nullptr);
        std::filesystem::current_path(mOldDirectory);
    }
    static void writeRail(const std::string& name, const std::string& text)
    {
        assettest::writeFile(gfxtest::programDirectory() + "/" + name, text);
    }
    static std::string readFile(const std::string& name)
    {
        std::ifstream in(gfxtest::programDirectory() + "/" + name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static std::string command(const std::string& line) { return CommandProcessor::getInstance()->executeLine(line); }
    CameraRailer& railer() { return *CameraRailer::getInstance(); }
    // Sets the frame time, advances the rail by one update, and returns where the camera eye ended
    // up.
    math::Point eyeAt(float frameTime)
    {
        clock.frameTime = frameTime;
        railer().update();
        return world.camera.frame.position;
    }

    railtest::FrameClock clock;
    railtest::CameraWorld world;
    RailWorld* mPreviousWorld = nullptr;
    std::filesystem::path mOldDirectory;
};

TEST_F(RailTest, RailPlaysFromItsFirstKeyframeForItsLength)
{
    // The keys at 12.5 and 14.5 give a rail 2 seconds long. Loaded at frame time 5, it plays from
    // 5 to 7, so at 6 it is halfway, at x 5.
    writeRail("rails/two.rail", line(12.5f, 0, 0, 0, "0 1 0") + line(14.5f, 10, 0, 0, "0 1 0"));
    clock.frameTime = 5.0f;
    EXPECT_EQ(command("loadrail rails/two.rail"), "Attempted to load rail file \"rails/two.rail\", succeeded.\n");
    EXPECT_NEAR(eyeAt(5.0f).x, 0.0f, 1e-5f);
    EXPECT_NEAR(eyeAt(6.0f).x, 5.0f, 1e-4f);
    const math::Vector forward = world.camera.frame.forward;
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 1.0f, 1e-5f);
    const float nearEnd = eyeAt(6.99f).x;
    EXPECT_LT(nearEnd, 10.0f);
    EXPECT_GT(nearEnd, 9.9f);
    // Past its end the rail no longer moves the camera, which stays at its last position.
    EXPECT_EQ(eyeAt(7.0f).x, nearEnd) << "at rail time 2 the curve has ended";

    EXPECT_EQ(command("stoprail"), "Stopped the rail.\n");
    EXPECT_EQ(eyeAt(6.0f).x, nearEnd) << "a stopped rail no longer moves the camera";
}

TEST_F(RailTest, LinesAreCheckedOneByOne)
{
    // Of these lines only the one whose up has two numbers is rejected. Times are kept relative to
    // the first key, so 1, 1, 3 and 4 become 0, 0, 2 and 3.
    writeRail("rails/mixed.rail", line(1, 0, 0, 0) + line(1, 1, 0, 0) + "[time 2] [pos 1 2 3] [ori 1 0 0] [up 0 0]\n" +
                                      "[time3][pos 2 0 0][ori 1 0 0][up 0 0 1]\n" + line(4, 3, 0, 0) +
                                      "[time 9] [pos 9 9 9] [ori 1 0 0] [up 0 0 1]");
    LogCapture log;
    ASSERT_TRUE(railer().loadRail("rails/mixed.rail"));
    EXPECT_TRUE(log.contains(
        "ERROR reading rail file, got invalid line: \"[time 2] [pos 1 2 3] [ori 1 0 0] [up 0 0]\n\"\n"));
    // Equal times load; blanks of the pattern match none; the unterminated last line is not read.
    const CatmullRom& curve = railer().getPositionCurve();
    ASSERT_EQ(curve.getCount(), 4);
    EXPECT_EQ(curve.getTime(1), 0.0f);
    EXPECT_EQ(curve.getTime(2), 2.0f);
    EXPECT_EQ(curve.getTime(3), 3.0f);
}

TEST_F(RailTest, KeysTheCameraCannotTakeAreSkipped)
{
    // Numbers that are not finite, and directions that are zero or parallel, would give the
    // camera a frame of NaNs.
    const std::vector<std::string> bad = {
        line(1, std::nanf(""), 0, 0),          line(1, 1, 0, 0, "nan 0 0"),      line(1, 1, 0, 0, "0 0 0"),
        line(1, 1, 0, 0, "1 0 0", "0 0 0"),    line(1, 1, 0, 0, "0 0 1"),        line(1, 1, 0, 0, "inf 0 0"),
        line(std::nanf(""), 1, 0, 0),
    };
    std::string text = line(0, 0, 0, 0);
    for (const std::string& key : bad)
        text += key;
    text += line(2, 2, 0, 0);
    writeRail("rails/nan.rail", text);
    LogCapture log;
    ASSERT_TRUE(railer().loadRail("rails/nan.rail"));
    // Only the first and last keys survive, and each rejected line is logged with its text.
    EXPECT_EQ(railer().getPositionCurve().getCount(), 2);
    for (const std::string& key : bad)
        EXPECT_TRUE(log.contains("ERROR reading rail file, got invalid line: \"" + key + "\"\n")) << key;
    const math::Point eye = eyeAt(1.0f);
    const CoordFrame& frame = world.camera.frame;
    for (float v : {eye.x, eye.y, eye.z, frame.forward.x, frame.forward.y, frame.forward.z, frame.up.z})
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(RailTest, DecreasingTimesFailAndEmptyTheRail)
{
    // The times run 0, 2, 1. Going backwards fails the whole load and empties both curves, not
    // just the position curve.
    writeRail("rails/back.rail", line(0, 0, 0, 0) + line(2, 1, 0, 0) + line(1, 2, 0, 0));
    LogCapture log;
    EXPECT_EQ(command("loadrail rails/back.rail"), "Attempted to load rail file \"rails/back.rail\", failed.\n");
    EXPECT_TRUE(log.contains("CameraRailer::loadRail(): Rail file \"rails/back.rail\" has discontinuous times (time "
                             "goes backwards during the rail).\n"));
    EXPECT_EQ(railer().getPositionCurve().getCount(), 0);
    EXPECT_EQ(railer().getOrientationCurve().getCount(), 0);
    EXPECT_FALSE(railer().loadRail("rails/missing.rail"));
}

TEST_F(RailTest, LoopingSurvivesAFailedLoadAndLoopsTheNextRail)
{
    // Any nonzero argument turns looping on, reported as 1. The setting outlives a failed load and
    // applies to the next rail that loads.
    EXPECT_EQ(command("setraillooping 5"), "Set camera-rail looping to 1.\n");
    EXPECT_FALSE(railer().loadRail("rails/missing.rail"));
    // Four corners of a square over 3 seconds. Looping makes time 3.5 repeat 0.5, and time 3
    // returns to the first key.
    writeRail("rails/loop.rail", line(0, 0, 0, 0) + line(1, 4, 0, 0) + line(2, 4, 4, 0) + line(3, 0, 4, 0));
    ASSERT_TRUE(railer().loadRail("rails/loop.rail"));
    EXPECT_TRUE(railer().getPositionCurve().isLooping());
    const math::Point half = eyeAt(0.5f);
    const math::Point again = eyeAt(3.5f);
    EXPECT_NEAR(again.x, half.x, 1e-4f);
    EXPECT_NEAR(again.y, half.y, 1e-4f);
    EXPECT_NEAR(eyeAt(3.0f).x, 0.0f, 1e-5f) << "the rail closes on its first keyframe";
    EXPECT_EQ(command("setraillooping 0"), "Set camera-rail looping to 0.\n");
}

TEST_F(RailTest, RecordingWritesKeyframesAndLoadingItAppends)
{
    clock.frameTime = 1.0f;
    // The rail name has its space replaced by an underscore and gains ".rail". Recorded times
    // count from the frame time at this call, so a write at frame 3 stores 2.
    railer().setRailFile("rails/My Scenario");
    EXPECT_EQ(railer().getRailFileName(), "rails/My_Scenario.rail");
    world.camera.frame.position = math::Point(1, 2, 3);
    world.camera.frame.forward = math::Vector(0, 1, 0);
    world.camera.frame.up = math::Vector(0, 0, 1);
    clock.frameTime = 3.0f;
    EXPECT_EQ(command("writecameratorail"), "Wrote camera position to rail file.\n");
    const std::string first =
        "[time 2.000000] [pos 1.000000 2.000000 3.000000] [ori 0.000000 1.000000 0.000000] "
        "[up 0.000000 0.000000 1.000000]\n";
    EXPECT_EQ(readFile("rails/My_Scenario.rail"), first);

    // Without an argument: the scenario's rail, which is the one being recorded.
    world.camera.frame.position = math::Point(4, 5, 6);
    clock.frameTime = 4.0f;
    // The reply names the file with its space, while the file on disk has an underscore; the one
    // recorded key is loaded.
    EXPECT_EQ(command("loadrail"), "Attempted to load rail file \"rails/My Scenario.rail\", succeeded.\n");
    EXPECT_EQ(railer().getPositionCurve().getCount(), 1);
    // A copy swapped in and out keeps the same open file.
    const CameraRailer saved = railer();
    CameraRailer::setInstance(saved);
    command("writecameratorail");
    const std::string text = readFile("rails/My_Scenario.rail");
    EXPECT_EQ(text.substr(0, first.size()), first);
    EXPECT_NE(text.find("[time 3.000000] [pos 4.000000 5.000000 6.000000]"), std::string::npos);

    // restartrail truncates the file to empty.
    EXPECT_EQ(command("restartrail"), "Restarted the rail file.\n");
    EXPECT_EQ(readFile("rails/My_Scenario.rail"), "");
}

TEST_F(RailTest, RailFilesAreNotWrittenOutsideTheWorkingDirectory)
{
    LogCapture log;
    // A path that climbs out of the working directory is refused. The command still replies as
    // written, but recording stops, no file appears and the refusal is logged.
    railer().setRailFile("rails/../../escape");
    EXPECT_EQ(command("writecameratorail"), "Wrote camera position to rail file.\n");
    EXPECT_FALSE(railer().isRecording());
    EXPECT_FALSE(std::filesystem::exists(gfxtest::programDirectory() + "/../escape.rail"));
    EXPECT_TRUE(log.contains("CameraRailer: refusing to write rail file \"rails/../../escape.rail\".\n"));
}

TEST_F(RailTest, WrongArgumentCountsReplyTheHelpText)
{
    writeRail("rails/a.rail", line(0, 0, 0, 0) + line(1, 1, 0, 0));
    // A wrong argument count replies with the command's help text and does nothing, so no rail is
    // loaded.
    EXPECT_EQ(command("loadrail rails/a.rail extra"), "LoadRail [filename]: Load the specified camera rail file.\n");
    EXPECT_EQ(railer().getPositionCurve().getCount(), 0);
    EXPECT_EQ(command("setraillooping"), "SetRailLooping [0/1]: Turn camera-rail looping off or on.\n");
    EXPECT_EQ(command("stoprail now"), "StopRail: Stop the currently running rail.\n");
    EXPECT_EQ(command("restartrail 1"), "RestartRail: Delete all the keyframes in the current rail file.\n");
    EXPECT_EQ(command("writecameratorail x"),
              "WriteCameraToRail: Write the camera position as a rail-keyframe to the camera rail script file.\n");
}

TEST_F(RailTest, ASingleKeyframeLoadsButPlaysNothing)
{
    // A single keyframe loads, but updates leave the camera where it was.
    writeRail("rails/one.rail", line(7, 1, 1, 1));
    ASSERT_TRUE(railer().loadRail("rails/one.rail"));
    world.camera.frame.position = math::Point(9, 9, 9);
    EXPECT_EQ(eyeAt(0.0f).x, 9.0f);
}

TEST_F(RailTest, OrientationsStayInOneHemisphere)
{
    // Turning through 180 degrees about +Z: the third keyframe's quaternion is taken
    // negated, next to the second's, so the rail turns the short way.
    writeRail("rails/turn.rail", line(0, 0, 0, 0, "1 0 0") + line(1, 0, 0, 0, "-1 0.01 0") +
                                     line(2, 0, 0, 0, "-1 -0.01 0"));
    ASSERT_TRUE(railer().loadRail("rails/turn.rail"));
    const CatmullRom& curve = railer().getOrientationCurve();
    ASSERT_EQ(curve.getCount(), 3);
    const SizableVector& second = curve.getPoint(1);
    const SizableVector& third = curve.getPoint(2);
    float dot = 0.0f;
    for (int i = 0; i < 4; ++i)
        dot += second[i] * third[i];
    EXPECT_GT(dot, 0.9f);
    // Halfway between the last two keys the camera still faces close to -X.
    eyeAt(1.5f);
    EXPECT_LT(world.camera.frame.forward.x, -0.98f) << "the long way would pass through +X";
}

} // namespace

// Keyframe helpers: completing keyframes, bracketing, playback modes and ".anim" files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GraphicsTestSupport.h"
#include "LogCapture.h"
#include "graphics/KeyframeHelper.h"

namespace {

class KeyframeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfxtest::programDirectory();
        ErrorLog::setFilter("ewi");
    }
    // A helper with position keys at the given frames (x = frame) and one animation.
    void positions(KeyframeHelper& helper, std::initializer_list<int> frames)
    {
        // Position x equals the frame number, so an interpolated position reads back as the frame
        // it was sampled at.
        for (int f : frames)
            helper.setPositionKey(f, math::Vector(static_cast<float>(f), 0.0f, 0.0f));
        helper.completeKeyframes();
    }
    bool importText(KeyframeHelper& helper, const std::string& text)
    {
        // The file is written under the program directory, then imported by its relative path.
        assettest::writeFile(gfxtest::programDirectory() + "/models/test.anim", text);
        return helper.importAnims("models/test.anim");
    }
};

TEST_F(KeyframeTest, CompletingSortsAndFillsChannelsFromTheirNeighbours)
{
    KeyframeHelper helper;
    // Channels are set out of frame order and on different frames; completion must sort the keys
    // and fill the gaps.
    helper.setPositionKey(0, math::Vector(0, 0, 0));
    helper.setPositionKey(10, math::Vector(10, 0, 0));
    helper.setPositionKey(20, math::Vector(20, 0, 0));
    helper.setRotationKey(5, Quaternion());
    helper.setColorKey(0, Color(0, 0, 0, 255));
    helper.setColorKey(10, Color(200, 0, 0, 255));
    helper.setRotationKey(2, Quaternion());
    helper.setPositionKey(12, math::Vector(0, 0, 0));
    helper.completeKeyframes();
    std::vector<int> frames;
    for (const auto& key : helper.getKeyframes())
        frames.push_back(key->frame);
    // Six distinct frames come out sorted, one keyframe per frame whichever channel set it.
    EXPECT_EQ(frames, (std::vector<int>{0, 2, 5, 10, 12, 20}));

    const auto& keys = helper.getKeyframes();
    EXPECT_FLOAT_EQ(keys[2]->position.x, 5.0f);  // between 0 and 10
    EXPECT_TRUE(keys[2]->positionSet);
    EXPECT_EQ(keys[1]->color.getRed(), 40);      // 200 x 2 / 10
    EXPECT_EQ(keys[5]->color.getRed(), 200);     // nothing after: the last value
    EXPECT_FALSE(keys[0]->rotationSet);          // the first key lacks rotation: left alone
    EXPECT_FALSE(helper.isPlaying());
    EXPECT_TRUE(helper.hasColorKeys());
}

TEST_F(KeyframeTest, RotationOnlyKeyBetweenPositionKeys)
{
    KeyframeHelper helper;
    helper.setPositionKey(0, math::Vector(0, 0, 0));
    helper.setRotationKey(10, Quaternion());
    helper.setPositionKey(20, math::Vector(20, 0, 0));
    helper.completeKeyframes();
    // The rotation-only key at frame 10 gets position 10, halfway between the keys at 0 and 20.
    EXPECT_FLOAT_EQ(helper.getKeyframes()[1]->position.x, 10.0f);
}

TEST_F(KeyframeTest, BracketingAnExactKeyframe)
{
    KeyframeHelper helper;
    positions(helper, {0, 10, 20});
    // An exact hit on the last key brackets it with the key before: 10 and 20.
    ASSERT_TRUE(helper.setInterpFrames(20.0f));
    EXPECT_EQ(helper.getLowKeyframe()->frame, 10);
    EXPECT_EQ(helper.getHighKeyframe()->frame, 20);
    // An exact hit on an inner key makes it the low bracket and the next key the high one.
    ASSERT_TRUE(helper.setInterpFrames(10.0f));
    EXPECT_EQ(helper.getLowKeyframe()->frame, 10);
    EXPECT_EQ(helper.getHighKeyframe()->frame, 20);
    // Past the last key both brackets are the last key.
    ASSERT_TRUE(helper.setInterpFrames(25.0f));
    EXPECT_EQ(helper.getLowKeyframe()->frame, 20);
    EXPECT_EQ(helper.getHighKeyframe()->frame, 20);

    // With both brackets on frame 20, even a NaN blend factor must yield that key's position.
    helper.interpolate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(helper.getPosition().x, 20.0f);

    KeyframeHelper empty;
    empty.completeKeyframes();
    LogCapture log;
    // With no keyframes, bracketing fails and logs why.
    EXPECT_FALSE(empty.setInterpFrames(3.0f));
    EXPECT_TRUE(log.contains("No keyframes found in keyframe helper.  Cannot play animation."));
}

TEST_F(KeyframeTest, LoopModesAtTheEndOfTheRange)
{
    struct Case {
        int mode;
        float landing;
        float next; // after one more frame's step
    };
    // update(1.0) moves from frame 0 to 30, so playback runs at 30 frames per second and a further
    // 4/30 s is 4 frames: mode 1 wraps to 4 then 5, mode 2 turns back to 26 then 25; mode 0 is
    // checked separately.
    const Case cases[] = {{0, 30.0f, 30.0f}, {1, 4.0f, 5.0f}, {2, 26.0f, 25.0f}};
    for (const Case& c : cases) {
        KeyframeHelper helper;
        positions(helper, {0, 30});
        ASSERT_TRUE(importText(helper, "run startFrame = 0 endFrame = 30\n"));
        helper.setLoopMode(c.mode);
        ASSERT_TRUE(helper.playAnimation("run"));
        helper.update(1.0);
        EXPECT_NEAR(helper.getCurrentFrame(), 30.0f, 1e-4f);
        if (c.mode == 0) {
            // Exactly on the end frame is not past it: the next tick stops it there.
            helper.update(0.05);
            EXPECT_FLOAT_EQ(helper.getCurrentFrame(), 30.0f);
            EXPECT_FALSE(helper.isPlaying());
            EXPECT_TRUE(helper.isAnimationFinished("run"));
            EXPECT_NEAR(helper.getPosition().x, 30.0f, 1e-4f);
            continue;
        }
        helper.update(4.0 / 30.0);
        EXPECT_NEAR(helper.getCurrentFrame(), c.landing, 1e-3f) << "mode " << c.mode;
        helper.update(1.0 / 30.0);
        EXPECT_NEAR(helper.getCurrentFrame(), c.next, 1e-3f) << "mode " << c.mode;
        EXPECT_NEAR(helper.getPosition().x, c.next, 1e-3f);
        // The wrapping and reversing modes never report the animation finished.
        EXPECT_FALSE(helper.isAnimationFinished("run"));
    }
}

TEST_F(KeyframeTest, EqualStartAndEndStopAtTheFirstMove)
{
    KeyframeHelper helper;
    positions(helper, {0, 10});
    // Start and end are both frame 5.
    importText(helper, "hold startFrame=5 endFrame=5\n");
    ASSERT_TRUE(helper.playAnimation(0));
    EXPECT_TRUE(helper.isPlaying());
    // Playback starts, and the first update, with nowhere to move, stops it on frame 5 and marks
    // the animation finished.
    helper.update(0.1);
    EXPECT_FALSE(helper.isPlaying());
    EXPECT_FLOAT_EQ(helper.getCurrentFrame(), 5.0f);
    EXPECT_TRUE(helper.isAnimationFinished("hold"));
}

TEST_F(KeyframeTest, AnimFileLines)
{
    KeyframeHelper helper;
    const std::string longName(100, 'n');
    LogCapture log;
    // Three lines are accepted: walk, wave (an end before the start is kept) and last (no trailing
    // newline). The line without '=', the 100-character name, the negative start, the overflowing
    // start, the 100-character target and the blank line are each logged and skipped.
    ASSERT_TRUE(importText(helper, "walk startFrame = 0 endFrame = 20 target = legs/*\n"
                                   "wave startFrame=3 endFrame=1\n"
                                   "\n"
                                   "broken startFrame 3 endFrame 4\n" +
                                       longName + " startFrame = 0 endFrame = 1\n"
                                       "back startFrame = -1 endFrame = 4\n"
                                       "huge startFrame = 99999999999 endFrame = 4\n"
                                       "far startFrame = 0 endFrame = 4 target = " +
                                       longName + "\nlast startFrame = 1 endFrame = 2"));
    ASSERT_EQ(helper.getAnimationCount(), 3);
    EXPECT_EQ(helper.getAnimation(0)->target, "legs/*");
    EXPECT_EQ(helper.getAnimation(1)->target, "");
    EXPECT_EQ(helper.getAnimation(1)->endFrame, 1);
    EXPECT_EQ(helper.getAnimName(2), "last");
    EXPECT_TRUE(log.contains("KeyframeHelper::importAnims(models/test.anim): Couldn't parse line: broken startFrame 3 "
                             "endFrame 4, skipping.\n"));
    EXPECT_TRUE(log.contains("Couldn't parse line: back startFrame = -1"));
    EXPECT_TRUE(log.contains("Couldn't parse line: far startFrame"));
    EXPECT_TRUE(log.contains("Couldn't parse line: huge"));
    // The blank line shows up as an empty line text in the log.
    EXPECT_TRUE(log.contains("Couldn't parse line: , skipping."));

    // A missing file fails the import and is logged.
    EXPECT_FALSE(helper.importAnims("models/none.anim"));
    EXPECT_TRUE(log.contains("KeyframeHelper::importAnims(models/none.anim): Couldn't open file for input!\n"));
}

TEST_F(KeyframeTest, PlayingByNameAndIndex)
{
    KeyframeHelper helper;
    positions(helper, {0, 10});
    importText(helper, "a startFrame = 0 endFrame = 10\nb startFrame = 10 endFrame = 0\n");
    // A disabled animation is refused without a log line, unlike an unknown name or an
    // out-of-range index below.
    helper.getAnimation(1)->enabled = false;
    LogCapture log;
    EXPECT_FALSE(helper.playAnimation("b"));
    EXPECT_FALSE(log.contains("playAnimation('b')"));
    EXPECT_FALSE(helper.playAnimation("c"));
    EXPECT_TRUE(log.contains("KeyframeHelper::playAnimation('c') keyframe helper"));
    EXPECT_FALSE(helper.playAnimation(7));
    EXPECT_TRUE(log.contains("KeyframeHelper::playAnimation(7): Animation offset invalid (there are 2 animations).\n"));
    // An out-of-range index gives an empty name.
    EXPECT_EQ(helper.getAnimName(-1), "");

    helper.getAnimation(1)->enabled = true;
    // Re-enabled, b runs from frame 10 down to 0.
    ASSERT_TRUE(helper.playAnimation("b"));
    helper.update(0.1); // runs backwards: 10 - 3
    EXPECT_NEAR(helper.getCurrentFrame(), 7.0f, 1e-4f);
    // Stopping by hand also marks the current animation finished.
    helper.stopAnimation();
    EXPECT_TRUE(helper.isAnimationFinished("b"));
}

TEST_F(KeyframeTest, NegativeKeyFramesAreLoggedAndIgnored)
{
    KeyframeHelper helper;
    LogCapture log;
    helper.setPositionKey(-3, math::Vector(1, 1, 1));
    // Negative frames are rejected: the setter logs and stores nothing, and the lookup returns
    // null.
    EXPECT_EQ(helper.getOrCreateKeyframe(-1), nullptr);
    EXPECT_TRUE(helper.getKeyframes().empty());
    EXPECT_TRUE(log.contains("negative frame -3"));
}

TEST_F(KeyframeTest, CopiesAreDeepAndStartWithoutNames)
{
    KeyframeHelper helper;
    positions(helper, {0, 10});
    importText(helper, "a startFrame = 0 endFrame = 10\n");
    helper.playAnimation("a");
    helper.update(0.1);
    // The copy owns new keyframes, and its low and high brackets point into them, not into the
    // source's.
    KeyframeHelper copy(helper);
    EXPECT_NE(copy.getKeyframes()[0].get(), helper.getKeyframes()[0].get());
    EXPECT_EQ(copy.getLowKeyframe(), copy.getKeyframes()[0].get());
    EXPECT_EQ(copy.getHighKeyframe(), copy.getKeyframes()[1].get());
    // Playback state and the animation list carry over to the copy.
    EXPECT_TRUE(copy.isPlaying());
    copy.setLoopMode(0);
    // One second in mode 0 runs the copy past frame 10 to a stop.
    copy.update(1.0);
    EXPECT_FALSE(copy.isAnimationFinished("a")) << "the copy's current name starts empty";
    EXPECT_EQ(copy.getAnimationCount(), 1);
}

TEST_F(KeyframeTest, ExtraRotationTurnsTheTransform)
{
    KeyframeHelper helper;
    positions(helper, {0, 10});
    // A quarter turn about z, applied even though no animation plays.
    helper.setExtraRotation(static_cast<float>(M_PI / 2), math::Vector(0, 0, 1));
    helper.update(0.1); // not playing: the extra rotation alone
    math::Vector v(1, 0, 0);
    helper.getTransform().rotateVector(v);
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    // Only the magnitude of y is pinned, so the sign of the turn is not fixed by this test.
    EXPECT_NEAR(std::fabs(v.y), 1.0f, 1e-5f);
    helper.clearExtraRotation();
}

} // namespace

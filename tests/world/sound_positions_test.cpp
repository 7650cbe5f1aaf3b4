// The world's answer to the sound interface: where a followed object is, and a warning and
// false for a stale ID.

#include "WorldTestSupport.h"
#include "world/Moving.h"
#include "world/WorldSoundFunctor.h"

using worldtest::WorldTest;

namespace {

class SoundPositionsTest : public WorldTest {};

TEST_F(SoundPositionsTest, LiveObjectsAnswerTheirPositionAndStaleIdsWarn)
{
    auto* mover = new Moving;
    CoordFrame frame;
    frame.position = math::Point(3.0f, -4.0f, 0.5f);
    mover->setCoordFrame(frame);
    const int32_t id = ObjectPool::Register(static_cast<Visible&>(*mover));
    ObjectPool::Register(*mover);

    WorldSoundFunctor positions;
    math::Point at;
    EXPECT_TRUE(positions.getObjectPosition(id, at));
    EXPECT_EQ(at, frame.position);

    ObjectPool::DeleteObject(id);
    LogCapture log;
    EXPECT_FALSE(positions.getObjectPosition(id, at));
    EXPECT_TRUE(log.contains("Warn: WorldSoundFunctor::getObjectPosition(): Couldn't get visible from object id (" +
                             std::to_string(id) + ")"))
        << log.text();
}

} // namespace

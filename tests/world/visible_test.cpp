// Visible world objects: damage, lifetime, copies, primitives and the lights they draw with.

#include <cmath>
#include <vector>

#include "WorldTestSupport.h"
#include "collide/CollisionArea.h"
#include "graphics/Group.h"
#include "vm/ScriptRecords.h"
#include "world/Visible.h"
#include "world/WorldLinks.h"

using worldtest::ProbeThinking;
using worldtest::WorldTest;

namespace {

class VisibleTest : public WorldTest {};

// Sums every elapsed time it is given in aged, and reports a default OrientedBox as its box.
class BoxPrimitive : public VisiblePrimitive {
public:
    std::unique_ptr<VisiblePrimitive> clone() const override { return std::make_unique<BoxPrimitive>(*this); }
    void draw() override {}
    void update(float elapsed) override { aged += elapsed; }
    bool getBox(OrientedBox& box) const override
    {
        box = OrientedBox();
        return true;
    }
    float aged = 0.0f;
};

} // namespace

// Capacity 3, hit 4: hit points reach -1, the damage and death handlers each run once, and -1 then
// makes it immune. Hits of 4.5, 1 and 2 give -1.5, -2.5 and -4.5, with three damage calls but one
// death. Hits of 2 and 1 reach exactly 0, which counts as death. The handlers are shared across
// cases, so their counts add up.
TEST_F(VisibleTest, DamageInvokesDamageThenDeathHandlersOnce)
{
    ProbeThinking damage;
    ProbeThinking death;
    struct Case {
        float capacity;
        std::vector<float> amounts;
        int32_t damageCalls;
        int32_t deathCalls;
        float hitPoints;
    };
    const Case cases[] = {
        {3.0f, {4.0f, 1.0f}, 1, 1, -1.0f},  // landing on exactly -1 makes it immune
        {3.0f, {4.5f, 1.0f, 2.0f}, 3, 1, -4.5f},
        {3.0f, {2.0f, 1.0f}, 2, 1, 0.0f},       // exactly 0 is dead
        {3.0f, {-5.0f}, 0, 0, 8.0f},            // repair: no handler, no cap
        {3.0f, {0.0f}, 0, 0, 3.0f},             // no damage, no handler
        {-1.0f, {4.0f, 10.0f}, 0, 0, -1.0f},    // hit points -1: immune
    };
    int32_t damageSoFar = 0;
    int32_t deathSoFar = 0;
    for (const Case& c : cases) {
        Visible object;
        // -1 marks a case with no capacity set; that object's hit points read -1 from the start.
        if (c.capacity != -1.0f)
            object.setDamageCapacity(c.capacity);
        object.getDamageHandlers().addHandler(damage.handler());
        object.getDeathHandlers().addHandler(death.handler());
        for (float amount : c.amounts)
            object.changeHitPointsBy(amount);
        damageSoFar += c.damageCalls;
        deathSoFar += c.deathCalls;
        EXPECT_EQ(damage.count(), damageSoFar) << c.capacity << " " << c.amounts.size();
        EXPECT_EQ(death.count(), deathSoFar) << c.capacity << " " << c.amounts.size();
        EXPECT_FLOAT_EQ(object.getHitPoints(), c.hitPoints);
    }
}

// setHitPoints is capped at the capacity, whereas a negative changeHitPointsBy can raise hit
// points past it, as the repair case above does.
TEST_F(VisibleTest, SetHitPointsCapsAtTheCapacity)
{
    Visible object;
    object.setDamageCapacity(10.0f);
    object.setHitPoints(4.0f);
    EXPECT_FLOAT_EQ(object.getHitPoints(), 4.0f);
    object.setHitPoints(12.0f);
    EXPECT_FLOAT_EQ(object.getHitPoints(), 10.0f);
}

// A lifetime of 0 or below is ignored and -1 (unlimited) remains. 0.5 - 0.25 - 0.25 = 0 is not yet
// dead. A zero step changes nothing, and one more 0.25 step gives -0.25, which kills it and resets
// the lifetime to -1.
TEST_F(VisibleTest, LifetimeRunsOutStrictlyBelowZero)
{
    Visible object;
    object.setLifetime(0.0f);
    object.setLifetime(-2.0f);
    EXPECT_FLOAT_EQ(object.getLifetime(), -1.0f) << "only positive lifetimes are taken";
    object.expire(100.0f);
    EXPECT_FALSE(object.isDead()) << "-1 is unlimited";

    object.setLifetime(0.5f);
    object.expire(0.25f);
    object.expire(0.25f);
    EXPECT_FALSE(object.isDead()) << "exactly 0 dies a tick later";
    object.expire(0.0f);
    EXPECT_FALSE(object.isDead()) << "no time, no ageing";
    object.expire(0.25f);
    EXPECT_TRUE(object.isDead());
    EXPECT_FLOAT_EQ(object.getLifetime(), -1.0f);
}

TEST_F(VisibleTest, ExpiryAgesThePrimitives)
{
    Visible object;
    const int32_t id = object.addVisPrimitive(BoxPrimitive(), nullptr);
    object.expire(0.25f);
    object.expire(0.5f);
    // Expiry passes each elapsed time to the primitive's update: 0.25 + 0.5 = 0.75.
    EXPECT_FLOAT_EQ(static_cast<BoxPrimitive*>(object.getPrimitiveList().find(id))->aged, 0.75f);
}

// clone copies the damage and death handler lists and the room index but not the radar handlers.
// Assignment instead keeps the target's own lists and copies the hit points, which equal the
// capacity of 5.
TEST_F(VisibleTest, CopiesKeepDamageAndDeathHandlersButNotRadar)
{
    ProbeThinking probe;
    Visible source;
    source.setDamageCapacity(5.0f);
    source.setRoomIndex(3);
    source.getDamageHandlers().addHandler(probe.handler());
    source.getDeathHandlers().addHandler(probe.handler());
    source.getRadarHandlers().addHandler(probe.handler());
    std::unique_ptr<Visible> copy = source.clone();
    EXPECT_EQ(copy->getDamageHandlers().size(), 1);
    EXPECT_EQ(copy->getDeathHandlers().size(), 1);
    EXPECT_EQ(copy->getRadarHandlers().size(), 0);
    EXPECT_EQ(copy->getRoomIndex(), 3);

    Visible target;
    target.getRadarHandlers().addHandler(probe.handler());
    target = source;
    EXPECT_EQ(target.getDamageHandlers().size(), 0) << "assignment keeps the target's lists";
    EXPECT_EQ(target.getRadarHandlers().size(), 1);
    EXPECT_FLOAT_EQ(target.getHitPoints(), 5.0f);
}

// By default an object is visible this frame and has room index -2. addColCone(nullptr) returns 0
// and adds nothing, so the collision area holds only the line. An ID above all the issued ones
// gives false from both the get and the set call.
TEST_F(VisibleTest, PrimitiveStatesByIdAndDefaults)
{
    Visible object;
    EXPECT_TRUE(object.isVisibleThisFrame()) << "drawn without a visibility pass";
    EXPECT_EQ(object.getRoomIndex(), -2);
    const int32_t shown = object.addVisPrimitive(BoxPrimitive(), nullptr);
    const int32_t line = object.addColPrimitive(CollisionLine2D(math::Point(), math::Point(1, 0, 0)), nullptr);
    EXPECT_EQ(object.addColCone(nullptr), 0);
    EXPECT_EQ(object.getCollisionArea().size(), 1u);

    EXPECT_TRUE(object.setPrimitiveActiveState(shown, false));
    bool active = true;
    EXPECT_TRUE(object.getPrimitiveActiveState(shown, active));
    EXPECT_FALSE(active);
    EXPECT_TRUE(object.getPrimitiveActiveState(line, active));
    EXPECT_TRUE(active) << "the visual primitive's ID never reaches a collision primitive";
    EXPECT_FALSE(object.setPrimitiveActiveState(line + shown + 100, true));
    EXPECT_FALSE(object.getPrimitiveActiveState(line + shown + 100, active));
}

TEST_F(VisibleTest, BoundsFollowTheFrame)
{
    Visible object;
    // With no primitives, the bounds are all zero.
    OrientedBox empty = object.getBounds();
    EXPECT_FLOAT_EQ(empty.halfExtent0, 0.0f);
    EXPECT_FLOAT_EQ(empty.radius, 0.0f);
    object.addVisPrimitive(BoxPrimitive(), nullptr);
    object.setCoordFrame(CoordFrame(3.0f, 4.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    const OrientedBox box = object.getBounds();
    EXPECT_FLOAT_EQ(box.centre.x, 3.0f);
    EXPECT_FLOAT_EQ(box.centre.y, 4.0f);
    EXPECT_FLOAT_EQ(box.halfExtent1, 1.0f);
}

TEST_F(VisibleTest, BoundsPlaceEachPrimitiveAtItsOwnPlacement)
{
    // Two models (unit boxes) placed 10 apart along x: the bounds span both.
    Visible pair;
    pair.setCoordFrame(CoordFrame(0.0f, 5.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    const graphics::Group model("block");
    const CoordFrame near(0.0f, 0.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1));
    const CoordFrame far(10.0f, 0.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1));
    pair.addModel(model, &near);
    pair.addModel(model, &far);
    const OrientedBox both = pair.getBounds();
    // The unit boxes at x 0 and 10 span -1..11, giving a centre of 5 and a half extent of 6. The y
    // centre is the frame's 5.
    EXPECT_FLOAT_EQ(both.centre.x, 5.0f);
    EXPECT_FLOAT_EQ(both.centre.y, 5.0f);
    EXPECT_FLOAT_EQ(both.halfExtent0, 6.0f);
    EXPECT_FLOAT_EQ(both.halfExtent1, 1.0f);

    // A cone of range 2 straight ahead, offset 3 to the left of an object facing +y: its
    // box (x 0..1.85, y -0.77..0.77 of its own) turns with the object and moves with the
    // offset.
    Visible sensor;
    sensor.setCoordFrame(CoordFrame(10.0f, 0.0f, 0.0f, math::Vector(0, 1, 0), math::Vector(0, 0, 1)));
    Cone2D cone;
    cone.range = 2.0f;
    const CoordFrame offset(0.0f, 3.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1));
    sensor.addVisCone(cone, &offset);
    const OrientedBox seen = sensor.getBounds();
    // 22.5 degrees converted to radians, at 57.29578 degrees per radian.
    const float edge = 22.5f / 57.29578f; // half the spread
    // The cone's own box is centred cos(22.5°) ≈ 0.924 ahead, with half width 2·sin(22.5°) ≈
    // 0.765. Facing +y, "ahead" becomes world y, and the offset of 3 to the left moves x from 10
    // to 7.
    const float halfX = std::cos(edge), halfY = 2.0f * std::sin(edge);
    EXPECT_NEAR(seen.centre.x, 7.0f, 1e-4);
    EXPECT_NEAR(seen.centre.y, halfX, 1e-4);
    EXPECT_NEAR(seen.radius, std::sqrt(halfX * halfX + halfY * halfY), 1e-4);
}

namespace {

// Notes the light room each draw selects.
class LightRoomRecorder : public StandInWorldLinks {
public:
    // Records each light room selected, in call order.
    void setCurrentLightRoom(int32_t room) override { rooms.push_back(room); }
    std::vector<int32_t> rooms;
};

} // namespace

TEST_F(VisibleTest, DrawingSelectsTheLightsOfItsRoomAndOutsideWithoutOne)
{
    LightRoomRecorder links;
    // The earlier links are put back before the check, so code that runs afterwards uses them
    // again.
    WorldLinks* previous = installWorldLinks(&links);
    Visible object; // no room found yet: lit by the lights outside every room, not by none
    object.drawOpaque();
    object.setRoomIndex(3);
    object.drawAlpha();
    object.setRoomIndex(-1);
    object.drawOpaque();
    installWorldLinks(previous);
    // Room -2 (not yet found) selects -1, the same as an explicit -1, and room 3 selects 3. Both
    // drawOpaque and drawAlpha make the selection.
    EXPECT_EQ(links.rooms, (std::vector<int32_t>{-1, 3, -1}));
}

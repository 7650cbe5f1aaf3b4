#pragma once
// The weapon tests' world: hand-assembled weapon, projectile-description and record classes
// on one machine, links that run the real collision step and record the particle copies,
// a small projectile model, and one tick of the world as the main loop runs it (with the
// projectile deletions after the collision step).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ArenaFixture.h"
#include "KeptFolders.h"
#include "WorldRunSupport.h"
#include "vm/run/RunFixture.h"
#include "world/Colliders.h"
#include "world/Moving.h"
#include "world/ParentedVisible.h"
#include "world/ProjectileManager.h"

namespace weapontest {

class WeaponLinks : public StandInWorldLinks {
public:
    void collideObjects(int32_t arenaID) override { collideWorldObjects(arenaID); }
    void attachParticleSystemCopy(int32_t systemID, int32_t objectID) override
    {
        attached.emplace_back(systemID, objectID);
    }
    void startParticleSystemCopyAt(int32_t systemID, const math::Point& point) override
    {
        started.emplace_back(systemID, point);
    }

    std::vector<std::pair<int32_t, int32_t>> attached;
    std::vector<std::pair<int32_t, math::Point>> started;
};

// What a description object answers.
struct Description {
    std::string model = "models/shot.cob";
    std::string sound = "sounds/boom.wav";
    math::Vector velocity{1.0f, 0.0f, 0.0f};
    int32_t weight = 1000;
    float damage = 25.0f;
    math::Point offset{0.0f, 0.0f, 0.0f};
    std::string parentWeapon = "Blaster";
    float armingTime = 0.5f;
};

class WeaponTest : public worldtest::WorldRunTest {
protected:
    void SetUp() override
    {
        WorldRunTest::SetUp();
        installWorldLinks(&mWeaponLinks);
        static bool written = false;
        if (!written) {
            written = true;
            arenatest::ModelFile shot;
            int32_t root = 0;
            shot.group(0, "shot", &root);
            shot.mesh(root, "ball", arenatest::rect(-0.1f, -0.1f, 0.1f, 0.1f));
            shot.write("models/shot.cob");
            testsupport::keepFolder(worldtest::programDirectory()); // each test starts from what was written
        }
        buildClasses();
        manager().reset();
        world().resumeClock();
    }
    void TearDown() override
    {
        manager().flushDeletions();
        manager().reset();
        mCounter.reset();
        mVM.reset();
        WorldRunTest::TearDown();
    }

    static ProjectileManager& manager() { return ProjectileManager::getInstance(); }

    // Weapons "Blaster", "MineLayer", "MineLayerX"; "Description" answering every method
    // from its fields and "Partial" answering only getDamage; the Point and Vector records.
    void buildClasses()
    {
        using namespace op;
        for (const char* record : {"Point", "Vector"}) {
            VmClass& cls = mBuilder.addClass(record);
            for (const char* member : {"x", "y", "z"})
                mBuilder.addField(cls, member, VMFLOAT);
        }
        for (const char* weapon : {"Blaster", "MineLayer", "MineLayerX"})
            mBuilder.addClass(weapon);
        VmClass& full = mBuilder.addClass("Description");
        const std::pair<const char*, int16_t> fields[] = {{"model", VMSTRING}, {"sound", VMSTRING},
                                                          {"velocity", VMUNKNOWN}, {"weight", VMINT},
                                                          {"damage", VMFLOAT}, {"offset", VMUNKNOWN},
                                                          {"parent", VMSTRING}, {"arming", VMFLOAT}};
        for (const auto& [name, type] : fields)
            mBuilder.addField(full, name, type);
        const std::pair<const char*, uint8_t> methods[] = {
            {"getModelName", GETSFIELD},        {"getExplosionSound", GETSFIELD}, {"getStartVel", GETOFIELD},
            {"getWeight", GETIFIELD},           {"getDamage", GETFFIELD},         {"getStartingOffset", GETOFIELD},
            {"getParentWeaponName", GETSFIELD}, {"getArmingTime", GETFFIELD}};
        uint8_t index = 0;
        for (const auto& [name, get] : methods)
            mBuilder.addMethod(full, name, {SETFRAME, GETFRAME, get, index++, 0, RETURN});
        VmClass& partial = mBuilder.addClass("Partial");
        mBuilder.addField(partial, "damage", VMFLOAT);
        mBuilder.addMethod(partial, "getDamage", {SETFRAME, GETFRAME, GETFFIELD, 0, 0, RETURN});
        VmClass& holder = mBuilder.addClass("Holder");
        mBuilder.finish();
        mVM = std::make_unique<VirtualMachine>();
        ASSERT_TRUE(mVM->instantiateLoadedClass(&holder, ""));
    }

    VmData object(const char* className)
    {
        StackOps& stack = mVM->getStackOps();
        EXPECT_TRUE(stack.pushNewObject(className)) << className;
        VmData value;
        stack.popData(value);
        return value;
    }
    VmData floatValue(float f)
    {
        VmData value;
        value.setFloat(f);
        return value;
    }
    // A Point or Vector record, written through the object's own reference.
    VmData record(bool point, const math::Triple& v)
    {
        VmData out = object(point ? "Point" : "Vector");
        out[0] = floatValue(v.x);
        out[1] = floatValue(v.y);
        out[2] = floatValue(v.z);
        return out;
    }
    VmData description(const Description& d)
    {
        VmData out = object("Description");
        out[0] = VmData(*mVM, d.model);
        out[1] = VmData(*mVM, d.sound);
        out[2] = record(false, d.velocity);
        out[3] = VmData(d.weight);
        out[4] = floatValue(d.damage);
        out[5] = record(true, d.offset);
        out[6] = VmData(*mVM, d.parentWeapon);
        out[7] = floatValue(d.armingTime);
        return out;
    }
    // The weapon object of the class, its projectile registered from `d`.
    VmData armed(const char* weaponClass, const Description& d)
    {
        VmData weapon = object(weaponClass);
        manager().registerSlowProjectile(mVM.get(), weapon, description(d));
        return weapon;
    }

    // A "Blaster" whose projectiles leave at `velocity` (in the host's axes); its
    // explosions are counted by explosions().
    VmData blaster(const math::Vector& velocity)
    {
        Description d;
        d.velocity = velocity;
        const VmData weapon = armed("Blaster", d);
        if (!mCounter)
            mCounter = std::make_unique<worldtest::ProbeThinking>();
        manager().addExplosionHandler(weapon, mCounter->handler());
        return weapon;
    }
    int32_t explosions() { return mCounter ? mCounter->count() : 0; }

    // A registered visible host at `frame` (forward +X when not given).
    static int32_t host(const CoordFrame& frame = CoordFrame())
    {
        auto* visible = new Visible;
        visible->setCoordFrame(frame);
        return ObjectPool::Register(*visible);
    }
    // A registered moving object with a collision box of half size `half` at `position`.
    static Moving& mover(const math::Point& position, float half = 0.5f)
    {
        auto* moving = new Moving;
        moving->addColPrimitive(CollisionBox2D(math::Point(-half, -half, -half), math::Point(half, half, half)),
                                nullptr);
        moving->setCoordFrame(CoordFrame(position, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        ObjectPool::Register(static_cast<Visible&>(*moving));
        ObjectPool::Register(*moving);
        return *moving;
    }
    // The projectiles in the pool, in ascending ID order.
    static std::vector<SlowProjectile*> projectiles()
    {
        std::vector<SlowProjectile*> out;
        for (int32_t id : ObjectPool::movingIDs())
            if (auto* p = dynamic_cast<SlowProjectile*>(ObjectPool::find(id)))
                out.push_back(p);
        return out;
    }

    // Ticks (at most 20) until the object is gone; true when it went.
    bool tickUntilGone(int32_t id)
    {
        for (int i = 0; i < 20 && ObjectPool::find(id) != nullptr; ++i)
            tick();
        return ObjectPool::find(id) == nullptr;
    }

    // One tick as the main loop runs it, with the projectile deletions after the collisions.
    void tick()
    {
        World& w = world();
        w.updateVMs();
        w.projectMotion();
        w.genVisibleMatrices();
        w.genVisibleBoxes();
        w.collideObjects();
        manager().flushDeletions();
        w.expireObjects();
        w.finalizeKinematics();
        w.tickClock();
    }

    CodeBuilder mBuilder;
    std::unique_ptr<VirtualMachine> mVM;
    std::unique_ptr<worldtest::ProbeThinking> mCounter;
    WeaponLinks mWeaponLinks;
};

} // namespace weapontest

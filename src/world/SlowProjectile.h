#pragma once
// A projectile fired by a weapon component: a moving object that belongs to its firing
// vehicle's hierarchy until it is armed, and explodes when it hits a solid object, takes
// damage or leaves the arena. An explosion plays its sound, runs the weapon's explosion
// effects, schedules the projectile's deletion and pushes and damages every moving object
// in reach. A mine falls to the ground and waits there.

#include <cstdint>
#include <string>

#include "world/Moving.h"
#include "world/UnaryObjectFunctor.h"

class SlowProjectile : public Moving {
public:
    // The reach of the splash beyond a target's bounding radius.
    static constexpr float SPLASH_RADIUS = 0.8f;

    // The fire time is the clock's real time now.
    SlowProjectile();
    SlowProjectile(const SlowProjectile&) = default;
    SlowProjectile& operator=(const SlowProjectile&) = default;
    ~SlowProjectile() override = default;

    std::unique_ptr<Visible> clone() const override { return std::make_unique<SlowProjectile>(*this); }
    // Solid projectiles explode at the collision point.
    bool collideWithVisible(Visible& other, CollisionData& data) override;
    bool collideWithMoving(Visible& other, CollisionData& data) override;
    // Until it is armed, a projectile belongs to its firing component's hierarchy.
    bool isChildOf(int32_t id) override;
    int32_t getTopNode() override;
    // Any damage sets a projectile off; its hit points do not change.
    void changeHitPointsBy(float amount) override;
    // Back inside the arena, then the explosion.
    void resetToPreviousFrame() override;
    // The splash on one moving object: a push scaled by the distance and the full damage.
    virtual void detonate(Moving& target, const math::Point& centre, bool direct);

    // False when the projectile has exploded already in this tick.
    bool explode(const math::Point& point, int32_t hitObjectID);
    bool isArmed();

    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    void setParentWeaponName(const std::string& name) { mParentWeaponName = name; }
    const std::string& getParentWeaponName() const { return mParentWeaponName; }
    void setExplosionSound(const std::string& name) { mExplosionSound = name; }
    const std::string& getExplosionSound() const { return mExplosionSound; }
    float getDamage() const { return mDamage; }
    void setDamage(float damage) { mDamage = damage; }
    float getArmingTime() const { return mArmingTime; }
    void setArmingTime(float seconds) { mArmingTime = seconds; }
    void setFireTime(float time) { mFireTime = time; }
    float getFireTime() const { return mFireTime; }
    const math::Point& getStartingOffset() const { return mStartingOffset; }
    void setStartingOffset(const math::Point& offset) { mStartingOffset = offset; }
    void setParentID(int32_t id) { mParentID = id; }
    int32_t getParentID() const { return mParentID; }

private:
    std::string mName;
    std::string mParentWeaponName;
    std::string mExplosionSound;
    float mDamage = 0.0f;
    float mSplashRadius = SPLASH_RADIUS;
    float mArmingTime = 0.5f;
    float mFireTime = 0.0f;
    math::Point mStartingOffset;
    int32_t mParentID = 0;
};

// The splash of one explosion over every moving object but the projectile itself.
class SplashDamageFunctor : public UnaryObjectFunctor<Moving> {
public:
    SplashDamageFunctor(SlowProjectile& projectile, const math::Point& centre, int32_t hitObject)
        : mProjectile(projectile), mCentre(centre), mHitObject(hitObject)
    {
    }
    void apply(int32_t id, Moving& object) override;

private:
    SlowProjectile& mProjectile;
    math::Point mCentre;
    int32_t mHitObject; // kept with the explosion; the splash treats every object alike
};

// A slow projectile pushed down along its own up axis until it reaches the ground (z 0),
// where it stays.
class MineProjectile : public SlowProjectile {
public:
    MineProjectile() = default;
    MineProjectile(const MineProjectile&) = default;
    MineProjectile& operator=(const MineProjectile&) = default;

    std::unique_ptr<Visible> clone() const override { return std::make_unique<MineProjectile>(*this); }
    void integrate(double time) override;
    bool hasLanded() const { return mLanded; }

private:
    bool mLanded = false;
};

/*
 * Holds an object's drawable primitives and its 2D collision area, which genMatrices keeps at the
 * object's frame, along with its room, lifetime and hit points. Drawing runs an opaque pass and a
 * translucent pass over the primitives. Collisions test the collision area against the room's wall
 * segments or another object's area and stamp the hit with the clock's real time. Damage changes
 * the hit points and runs the damage and death handler lists.
 */
#include "world/Visible.h"

#include "platforms/GLConstants.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/math/Matrix.h"
#include "collide/CollisionData.h"
#include "graphics/GraphicsDebug.h"
#include "collide/CollisionPrimitive2D.h"
#include "graphics/Structure.h"
#include "util/console/SlowableClock.h"
#include "world/World.h"
#include "world/Arena.h"
#include "world/Cone2DPrimitive.h"
#include "world/Line2DPrimitive.h"
#include "world/ModelPrimitive.h"
#include "world/Moving.h"
#include "world/WorldLinks.h"

// Copies every field, including the damage and death handler lists.
Visible::Visible(const Visible& other)
    : AbstractWorldObject(other),
      mFrame(other.mFrame),
      mCollisionArea(other.mCollisionArea),
      mPrimitives(other.mPrimitives),
      mObjectID(other.mObjectID),
      mActive(other.mActive),
      mLifetime(other.mLifetime),
      mSolid(other.mSolid),
      mCollidable(other.mCollidable),
      mDead(other.mDead),
      mRoomIndex(other.mRoomIndex),
      mDamageHandlers(other.mDamageHandlers),
      mDeathHandlers(other.mDeathHandlers),
      mDamageCapacity(other.mDamageCapacity),
      mHitPoints(other.mHitPoints),
      mLastDamageAmount(other.mLastDamageAmount)
{
}

Visible& Visible::operator=(const Visible& other)
{
    if (this == &other)
        return *this;
    mFrame = other.mFrame;
    mCollisionArea = other.mCollisionArea;
    mPrimitives = other.mPrimitives;
    mObjectID = other.mObjectID;
    mActive = other.mActive;
    mLifetime = other.mLifetime;
    mSolid = other.mSolid;
    mCollidable = other.mCollidable;
    mDead = other.mDead;
    mRoomIndex = other.mRoomIndex;
    mDamageCapacity = other.mDamageCapacity;
    mHitPoints = other.mHitPoints;
    mLastDamageAmount = other.mLastDamageAmount;
    return *this;
}

bool Visible::playAnimation(const std::string& name)
{
    bool started = false;
    for (const auto& p : mPrimitives.primitives())
        started = p->playAnimation(name) || started;
    return started;
}

bool Visible::playAnimationByIndex(int32_t index)
{
    bool started = false;
    for (const auto& p : mPrimitives.primitives())
        started = p->playAnimationByIndex(index) || started;
    return started;
}

void Visible::setAnimationLoopMode(int32_t mode)
{
    for (const auto& p : mPrimitives.primitives())
        p->setAnimationLoopMode(mode);
}

// Stops at the first primitive that reports the animation finished.
bool Visible::animationJustFinished(const std::string& name)
{
    for (const auto& p : mPrimitives.primitives())
        if (p->animationJustFinished(name))
            return true;
    return false;
}

bool Visible::setSubModelRotation(const std::string& subModel, float angle, const math::Vector& axis)
{
    bool held = false;
    for (const auto& p : mPrimitives.primitives())
        held = p->setSubModelRotation(subModel, angle, axis) || held;
    return held;
}

void Visible::clearSubModelRotation(const std::string& subModel)
{
    for (const auto& p : mPrimitives.primitives())
        p->clearSubModelRotation(subModel);
}

std::unique_ptr<Visible> Visible::clone() const { return std::make_unique<Visible>(*this); }

void Visible::drawPass(bool translucent)
{
    if (!mVisibleThisFrame || !mActive)
        return;
    // An object no room was found for (no arena located it, as in the model viewer) is lit
    // like one outside every room: room -2 has no light table and would leave it black.
    worldLinks().setCurrentLightRoom(mRoomIndex == -2 ? -1 : mRoomIndex);
    GLFunctionTable& gl = glTable();
    for (const auto& p : mPrimitives.primitives()) {
        if (!p->isDrawn() || p->isTranslucent() != translucent)
            continue;
        // The matrix is saved and restored around each primitive so that one primitive's
        // transforms do not carry into the next.
        gl.glPushMatrix();
        p->draw();
        gl.glPopMatrix();
    }
}

void Visible::drawOpaque() { drawPass(false); }

void Visible::drawAlpha()
{
    if (!mVisibleThisFrame || !mActive)
        return;
    drawPass(true);
    worldLinks().printGLErrors("Visible.cpp line 100");
}

bool Visible::CollideWithArena(Arena* arena, CollisionData& data)
{
    if (arena == nullptr) {
        ErrorLog::suspend(__FILE__, __LINE__, "arena");
        return false;
    }
    if (mRoomIndex == -2)
        return false; // objects without a room do not meet the walls
    // Casting to size_t turns a negative index such as -1 into a huge value, so it fails the bound
    // check.
    if (arena->getRoom(mRoomIndex) == nullptr ||
        static_cast<std::size_t>(mRoomIndex) >= arena->getRoomBoundaries().size()) {
        // The failure is reported only for moving objects, and only while the 'p' log category is
        // on.
        if (dynamic_cast<Moving*>(this) != nullptr && ErrorLog::isEnabled('p')) {
            const CoordFrame& frame = getCoordFrame();
            ErrorLog::writeLine("Visible::CollideWithArena(): Failed to get our containing room. Visible " +
                                std::to_string(mObjectID) + " @ (" + std::to_string(frame.position.x) + "," +
                                std::to_string(frame.position.y) + ")");
        }
        return false;
    }
    // The room's wall edges were built once, when the room was loaded.
    if (!mCollisionArea.collideWithSegments(arena->getRoomBoundaries()[static_cast<std::size_t>(mRoomIndex)], data))
        return false;
    // A hit is stamped with the clock's real time and T 0, the same as in collide.
    data.setTime(World::getInstance()->clock().getRealTime());
    data.setT(0.0);
    return true;
}

bool Visible::collide(Visible& other, CollisionData& data)
{
    // This object enters as one box, the union of its enabled primitives.
    if (!mCollisionArea.anyEnabled())
        return false;
    // The other object is tested against this single box, so a hit may fall in a gap between this
    // object's primitives.
    if (!other.mCollisionArea.collideWithBox(mCollisionArea.getUnionBounds(), data))
        return false;
    data.setTime(World::getInstance()->clock().getRealTime());
    data.setT(0.0);
    return true;
}
bool Visible::collideWithVisible(Visible&, CollisionData&) { return false; }
bool Visible::collideWithMoving(Visible&, CollisionData&) { return false; }

int32_t Visible::addVisPrimitive(const VisiblePrimitive& primitive, const CoordFrame* placement)
{
    const int32_t id = mPrimitives.add(primitive);
    if (placement != nullptr)
        mPrimitives.find(id)->setLocalFrame(*placement);
    return id;
}

int32_t Visible::addModel(const graphics::Group& group, const CoordFrame* placement)
{
    // The box is added first, so its ID comes from the collision area, while the ID returned is
    // the visual primitive's.
    addColBoxFromModel(group.getBoundingBox(), nullptr);
    return addVisPrimitive(ModelPrimitive(group), placement);
}

int32_t Visible::addVisModel(const std::string& modelFile, const CoordFrame* placement, PhysicsData* physics,
                             graphics::Structure* loaded)
{
    return mPrimitives.add(ModelPrimitive(modelFile, physics, placement, loaded));
}

int32_t Visible::addModelWithCollision(const std::string& modelFile, PhysicsData* physics,
                                       const CoordFrame* placement, graphics::Structure* loaded)
{
    return addModelAndBox(modelFile, physics, placement, loaded, nullptr);
}

int32_t Visible::addModelAndBox(const std::string& modelFile, PhysicsData* physics, const CoordFrame* placement,
                                graphics::Structure* loaded, const CoordFrame* boxPlacement)
{
    graphics::Structure model;
    // The model primitive receives &model, and the box below is then taken from model's bounds.
    const int32_t id = addVisModel(modelFile, placement, physics, &model);
    // When the caller passes a structure, it gets a copy of the loaded one.
    if (loaded != nullptr)
        *loaded = model;
    addColBoxFromModel(model.getBoundingBox(), boxPlacement);
    return id;
}

int32_t Visible::addColBoxFromModel(const OrientedBox& box, const CoordFrame* placement)
{
    return addColPrimitive(CollisionBox2D(box), placement);
}

int32_t Visible::addVisCone(const Cone2D& cone, const CoordFrame* placement)
{
    return addVisPrimitive(Cone2DPrimitive(cone), placement);
}

int32_t Visible::addVisLine(const Line2D& line, const CoordFrame* placement)
{
    return addVisPrimitive(Line2DPrimitive(line), placement);
}

int32_t Visible::addColPrimitive(const CollisionPrimitive2D& primitive, const CoordFrame* placement)
{
    // A placement, when given, becomes the new primitive's local frame; otherwise the frame stays
    // as the primitive was added.
    const int32_t id = mCollisionArea.addPrimitive(primitive);
    if (placement != nullptr)
        mCollisionArea.findPrimitive(id)->setLocalFrame(*placement);
    return id;
}

int32_t Visible::addColCone(const CoordFrame*) { return 0; }

OrientedBox Visible::getBounds()
{
    const CoordFrame& frame = getCoordFrame();
    OrientedBox bounds;
    bool any = false;
    for (const auto& p : mPrimitives.primitives()) {
        OrientedBox box;
        if (!p->getBox(box))
            continue;
        // Each box sits where its primitive sits: cones and lines are added at a local frame.
        Matrix4(p->computeWorldFrame(frame)).transformBox(box);
        // The first box seeds the bounds, and each later box is merged into them.
        if (any) {
            bounds.merge(box);
        } else {
            bounds = box;
            any = true;
        }
    }
    // No primitive had a box, so the extents and radius are zeroed and the result covers nothing.
    if (!any) {
        bounds.halfExtent0 = bounds.halfExtent1 = bounds.halfExtent2 = 0.0f;
        bounds.radius = 0.0f;
    }
    return bounds;
}

void Visible::genBoxes()
{
    for (const auto& p : mPrimitives.primitives())
        p->genBox();
}

void Visible::genMatrices()
{
    const CoordFrame position = getPosition();
    // Every primitive and the collision area are placed at the same object frame, so calling this
    // after each move keeps drawing and collision together.
    for (const auto& p : mPrimitives.primitives())
        p->setPlacement(position);
    mCollisionArea.updatePlacement(position);
}

void Visible::drawPrimitiveBoxes()
{
    GLFunctionTable& gl = glTable();
    for (const auto& p : mPrimitives.primitives()) {
        gl.glPushMatrix();
        p->drawBoxes();
        gl.glPopMatrix();
    }
}

void Visible::highlight()
{
    drawPrimitiveBoxes();
    mCollisionArea.debugDraw();
    graphics::drawDebugBox(getBounds(), Color(8));
}

void Visible::setLifetime(float seconds)
{
    // Zero or negative values are ignored, so this cannot switch the limit off; only expire sets
    // it back to -1.
    if (seconds > 0.0f)
        mLifetime = seconds;
}

void Visible::expire(float elapsed)
{
    // -1 means no limit, and a zero or negative elapsed time counts nothing down.
    if (mLifetime != -1.0f && elapsed > 0.0f) {
        mLifetime -= elapsed;
        // A 0.5 s lifetime with two ticks of 0.3 s reaches 0.2, then -0.1. The object is then
        // marked dead and the limit set to -1 so it stops counting.
        if (mLifetime < 0.0f) {
            markDead();
            mLifetime = -1.0f;
        }
    }
    // Primitives advance whether or not the object has a lifetime.
    for (const auto& p : mPrimitives.primitives())
        p->update(elapsed);
}

bool Visible::setPrimitiveActiveState(int32_t primitiveID, bool active)
{
    // The visual primitives are searched first; the collision area is asked only when none of them
    // has the ID.
    if (VisiblePrimitive* p = mPrimitives.find(primitiveID)) {
        p->setActive(active);
        return true;
    }
    if (CollisionPrimitive2D* p = mCollisionArea.findPrimitive(primitiveID)) {
        p->setEnabled(active);
        return true;
    }
    return false;
}

bool Visible::getPrimitiveActiveState(int32_t primitiveID, bool& active)
{
    if (VisiblePrimitive* p = mPrimitives.find(primitiveID)) {
        active = p->isActive();
        return true;
    }
    if (CollisionPrimitive2D* p = mCollisionArea.findPrimitive(primitiveID)) {
        active = p->isEnabled();
        return true;
    }
    return false;
}

void Visible::setDamageCapacity(float capacity)
{
    // A new capacity also restores full hit points.
    mDamageCapacity = capacity;
    mHitPoints = capacity;
}

void Visible::setHitPoints(float value)
{
    mHitPoints = value;
    // Written as !(value < capacity) so that a NaN is clamped as well as any value at or above
    // capacity: capacity 100 and value 120 give 100.
    if (!(value < mDamageCapacity)) {
        mHitPoints = mDamageCapacity;
        // Fully repaired: the damage effects end.
        worldLinks().stopParticleSystemsAttachedTo(mObjectID);
    }
}

void Visible::changeHitPointsBy(float amount)
{
    // Hit points of exactly -1 make the object ignore every change.
    if (mHitPoints == -1.0f)
        return;
    const bool wasAlive = mHitPoints > 0.0f;
    // Recorded for healing as well as for damage.
    mLastDamageAmount = amount;
    mHitPoints -= amount;
    // Negative amounts heal without calling any handler. The death handlers run only on the
    // crossing: 10 hit points hit by 15 leave -5 and run both lists, and a further 5 leaves -10
    // and runs only the damage handlers.
    if (amount > 0.0f) {
        mDamageHandlers.invokeHandlers();
        if (wasAlive && !(mHitPoints > 0.0f))
            mDeathHandlers.invokeHandlers();
    }
}

void Visible::applyDamageWithVisuals(float amount, const math::Point& hitPoint, const std::string& effectName)
{
    const math::Point position = getPosition().position;
    math::Vector offset = hitPoint - position;
    // The effect sits 70% of the way from the centre to the hit, so a hit 10 units away puts it 7
    // units out, as an offset attached to the object.
    offset.setLength(offset.length() * 0.7f);
    CoordFrame local;
    local.position = offset.toPoint();
    // The effect starts before the hit points change, so it plays even when the object ignores
    // damage.
    worldLinks().spawnEffectAtPosition(effectName, mObjectID, local, 0.0f);
    changeHitPointsBy(amount);
}

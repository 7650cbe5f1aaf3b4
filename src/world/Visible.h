#pragma once
// An object with a place in the arena: frame, visual and collision primitives, lifetime,
// state flags, a damage model and the damage, death and radar handler lists.

#include <cstdint>
#include <memory>
#include <string>

#include "collide/CollisionArea.h"
#include "util/math/Box.h"
#include "util/math/CoordFrame.h"
#include "world/AbstractWorldObject.h"
#include "world/HandlerList.h"
#include "world/PrimitiveList.h"

class Arena;
namespace graphics {
class Group;
class Structure;
}
class PhysicsData;
struct Cone2D;
struct Line2D;
class CollisionData;

class Visible : public virtual AbstractWorldObject {
public:
    Visible() = default;
    // Copies everything but the radar handlers (the copy starts without them).
    Visible(const Visible& other);
    // Copies the same fields as the copy constructor but keeps this object's handler lists.
    Visible& operator=(const Visible& other);
    ~Visible() override = default;

    int32_t getObjectID() const { return mObjectID; }
    void setObjectID(int32_t id) { mObjectID = id; }
    PrimitiveList& getPrimitiveList() { return mPrimitives; }
    CollisionArea& getCollisionArea() { return mCollisionArea; }
    const CollisionArea& getCollisionArea() const { return mCollisionArea; }
    void setVisibleThisFrame(bool visible) { mVisibleThisFrame = visible; }
    bool isVisibleThisFrame() const { return mVisibleThisFrame; }
    void setRoomIndex(int32_t room) { mRoomIndex = room; }
    int32_t getRoomIndex() const { return mRoomIndex; }
    float getLifetime() const { return mLifetime; }

    // Animation requests to every visual primitive.
    bool playAnimation(const std::string& name);
    bool playAnimationByIndex(int32_t index);
    void setAnimationLoopMode(int32_t mode);
    bool animationJustFinished(const std::string& name);
    // True when a primitive holds the named sub-model.
    bool setSubModelRotation(const std::string& subModel, float angle, const math::Vector& axis);
    void clearSubModelRotation(const std::string& subModel);

    virtual std::unique_ptr<Visible> clone() const;
    virtual void drawOpaque();
    virtual void drawAlpha();
    // Objects without a room never collide with the arena; the room test itself comes with
    // the arena's rooms.
    virtual bool CollideWithArena(Arena* arena, CollisionData& data);
    virtual bool collide(Visible& other, CollisionData& data);
    virtual bool collideWithVisible(Visible& other, CollisionData& data);
    virtual bool collideWithMoving(Visible& other, CollisionData& data);
    // Adds clones of a visual or a collision primitive; returns the primitive's ID.
    virtual int32_t addVisPrimitive(const VisiblePrimitive& primitive, const CoordFrame* placement);
    // A collision box over the group's bounding box (at the object's origin), then a model
    // primitive copied from the group at `placement` under the object's frame when given;
    // the model primitive's ID. Doors collide through that box.
    int32_t addModel(const graphics::Group& group, const CoordFrame* placement = nullptr);
    // A model primitive loaded from a model file (an empty model, logged, when it cannot be
    // read), at `placement` under the object's frame when given; its primitive ID. The
    // file's physics values go to `physics` and a copy of the loaded model to `loaded` when
    // they are given. Moving objects show the model with a shadow.
    virtual int32_t addVisModel(const std::string& modelFile, const CoordFrame* placement = nullptr,
                                PhysicsData* physics = nullptr, graphics::Structure* loaded = nullptr);
    // The visual model (through addVisModel) and a collision box covering the loaded model's
    // bounding box; the visual primitive's ID.
    virtual int32_t addModelWithCollision(const std::string& modelFile, PhysicsData* physics = nullptr,
                                          const CoordFrame* placement = nullptr,
                                          graphics::Structure* loaded = nullptr);
    // A collision box covering a model's bounding box; its primitive ID.
    int32_t addColBoxFromModel(const OrientedBox& box, const CoordFrame* placement);
    // A cone or a line drawn on the ground (created switched off); its primitive ID.
    int32_t addVisCone(const Cone2D& cone, const CoordFrame* placement);
    int32_t addVisLine(const Line2D& line, const CoordFrame* placement);
    virtual int32_t addColPrimitive(const CollisionPrimitive2D& primitive, const CoordFrame* placement);
    // Cones are not collision shapes: 0, nothing added.
    virtual int32_t addColCone(const CoordFrame* placement);
    // The union of the primitives' boxes placed by the current frame; a box of zero size at
    // the origin without primitives.
    virtual OrientedBox getBounds();
    virtual void setCoordFrame(const CoordFrame& frame) { mFrame = frame; }
    virtual const CoordFrame& getCoordFrame() { return mFrame; }
    virtual CoordFrame getPosition() { return getCoordFrame(); }
    virtual void genBoxes();
    virtual void genMatrices();
    virtual void drawPrimitiveBoxes();
    // Developer outline of the object: the primitives' debug boxes, the collision area's
    // outlines and its bounds in white.
    virtual void highlight();
    // Only positive lifetimes are taken.
    virtual void setLifetime(float seconds);
    virtual void expire(float elapsed);
    virtual void markDead() { mDead = true; }
    virtual bool isDead() const { return mDead; }
    virtual bool isChildOf(int32_t /*id*/) { return false; }
    virtual int32_t getTopNode() { return mObjectID; }
    virtual void setActive(bool active) { mActive = active; }
    virtual bool isActive() const { return mActive; }
    virtual bool setPrimitiveActiveState(int32_t primitiveID, bool active);
    virtual bool getPrimitiveActiveState(int32_t primitiveID, bool& active);
    virtual void setSolid(bool solid) { mSolid = solid; }
    virtual bool isSolid() const { return mSolid; }
    virtual void setNonCollidable(bool nonCollidable) { mCollidable = !nonCollidable; }
    virtual bool isCollidable() const { return mCollidable; }
    virtual HandlerList& getDamageHandlers() { return mDamageHandlers; }
    virtual HandlerList& getDeathHandlers() { return mDeathHandlers; }
    virtual HandlerList& getRadarHandlers() { return mRadarHandlers; }
    virtual float getDamageCapacity() const { return mDamageCapacity; }
    virtual void setDamageCapacity(float capacity);
    virtual float getHitPoints() const { return mHitPoints; }
    virtual void setHitPoints(float value);
    virtual float getLastDamageAmount() const { return mLastDamageAmount; }
    // Positive amounts are damage.
    virtual void changeHitPointsBy(float amount);
    virtual void applyDamageWithVisuals(float amount, const math::Point& hitPoint, const std::string& effectName);
    virtual void invokeRadarHandlers() { mRadarHandlers.invokeHandlers(); }

protected:
    // The visual model and a collision box from its bounds at `boxPlacement`.
    int32_t addModelAndBox(const std::string& modelFile, PhysicsData* physics, const CoordFrame* placement,
                           graphics::Structure* loaded, const CoordFrame* boxPlacement);

private:
    void drawPass(bool translucent);

    CoordFrame mFrame;
    CollisionArea mCollisionArea;
    PrimitiveList mPrimitives;
    int32_t mObjectID = 0;
    bool mActive = true;
    float mLifetime = -1.0f; // exactly -1: unlimited
    bool mSolid = true;
    bool mCollidable = true;
    bool mDead = false;
    // True from the start, so that an object drawn without a visibility pass (the model
    // viewer) is seen.
    bool mVisibleThisFrame = true;
    int32_t mRoomIndex = -2; // -2: no room
    HandlerList mDamageHandlers;
    HandlerList mDeathHandlers;
    HandlerList mRadarHandlers;
    float mDamageCapacity = -1.0f;
    float mHitPoints = -1.0f; // exactly -1: takes no damage
    float mLastDamageAmount = 0.0f;
};

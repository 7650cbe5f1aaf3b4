// Game-system natives that make world entities, give them visual and collision primitives,
// change those primitives and the entities, clone, describe and place entities.

#include <memory>

#include "collide/CollisionPrimitive2D.h"
#include "graphics/Structure.h"
#include "system/NativeSupport.h"
#include "system/Natives.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"
#include "world/Arena.h"
#include "world/Colliders.h"
#include "world/Cone2DPrimitive.h"
#include "world/Line2DPrimitive.h"
#include "world/Moving.h"
#include "world/ParentedVisible.h"
#include "world/SlowProjectile.h"
#include "world/StructureBank.h"
#include "world/Vehicle.h"
#include "world/Visible.h"
#include "world/World.h"

using natives::findAs;
using natives::popThisOwner;
using natives::pushRecordOrNull;
using natives::SysReturnValue;

namespace SystemGameSystem {

namespace {

// Registers a new entity in the Visible pool (and the Moving pool for a Moving); its ID, or
// 0 (logged by the pool, the entity freed) when the pool is full.
int32_t registerEntity(std::unique_ptr<Visible> entity)
{
    // Registration comes before release, so when the pool refuses the entity the unique_ptr still
    // owns it and frees it on return.
    const int32_t id = ObjectPool::Register(*entity);
    if (id == 0)
        return 0;
    Visible& visible = *entity.release(); // the pool owns world objects
    // A Moving is also entered in the Moving pool. The ID handed back is always the one from the
    // Visible-pool registration above.
    if (auto* moving = dynamic_cast<Moving*>(&visible))
        ObjectPool::Register(*moving);
    return id;
}

// The entity of the ID, or null after the line (its %d, when it has one, is the ID).
Visible* entity(int32_t id, const char* line)
{
    Visible* visible = findAs<Visible>(id);
    // The line is the format and the ID its one argument, so a line without %d, such as
    // sys_addColBox's, logs only its text.
    if (visible == nullptr)
        ErrorLog::error(line, id);
    return visible;
}

// The box of a model from the structure bank as a Box record (corners 1 and 7, value 1);
// false when the model cannot be loaded.
bool boxFromModel(const std::string& modelName, Line2D& box)
{
    // A null structure means the name gave no model; `box` is then left as the caller passed it
    // in.
    graphics::Structure* model = StructureBank::getInstance()->getStructure(modelName);
    if (model == nullptr)
        return false;
    const OrientedBox& bounds = model->getBoundingBox();
    bounds.getCorner(1, box.p1);
    bounds.getCorner(7, box.p2);
    box.value = 1;
    return true;
}

// Shared by the create natives, which take no argument besides `this`. It pushes the new entity's
// ID, or 0 when the pool was full.
void createWith(VirtualMachine& machine, std::unique_ptr<Visible> made)
{
    StackOpsX ops(machine.getStackOps());
    // Every handler here starts by dropping `this`, the object the native was called on, which
    // sits above the arguments. The arguments are then popped in the order each handler reads
    // them.
    ops.popDiscard();
    ops.pushInt(registerEntity(std::move(made)));
}

// The model name is the only argument after `this`. The model, with its collision, is added before
// registration, so the entity enters the pool already carrying it.
void loadBasic(VirtualMachine& machine, std::unique_ptr<Visible> made)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string modelName = ops.popString();
    made->addModelWithCollision(modelName);
    ops.pushInt(registerEntity(std::move(made)));
}

// Pops (entityID, primitiveID) and the record the caller pops; pushes the result.
template <class Change>
void changePrimitive(VirtualMachine& machine, const char* missingLine, Change change)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const int32_t primitiveID = ops.popInt();
    // The holder is made before `change` pops its record. A record pop that raises therefore
    // leaves an uncaught exception, and the holder pushes nothing while the run ends.
    SysReturnValue<bool> result(ops, false);
    Visible* visible = findAs<Visible>(id);
    // The change runs even for a missing object, so it still pops its own record, if any, and the
    // stack keeps the same shape. Each change answers false when the object or the primitive is
    // absent.
    result = change(ops, visible, primitiveID);
    // Logged through "%s", so the line is printed as plain text. It comes after the change, so a
    // record pop that raises ends the run without this line.
    if (visible == nullptr)
        ErrorLog::error("%s", missingLine);
}

} // namespace

void sys_createEntity(VirtualMachine& machine)
{
    auto made = std::make_unique<Visible>();
    // A plain entity starts non-solid. The Moving made by sys_createMovingEntity keeps whatever
    // solidity its constructor gives it.
    made->setSolid(false);
    createWith(machine, std::move(made));
}

void sys_createMovingEntity(VirtualMachine& machine) { createWith(machine, std::make_unique<Moving>()); }

void sys_createParentedEntity(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t parentID = ops.popInt();
    // The offset frame lies under the parent ID and is popped after it.
    // sys_setParentedEntityLocalOffset later replaces this frame through setLocalFrame.
    const CoordFrame offset = ops.popPosition();
    // Registered like the other entities: 0 is pushed when the pool is full.
    ops.pushInt(registerEntity(std::make_unique<ParentedVisible>(parentID, offset)));
}

void sys_loadBasicVisible(VirtualMachine& machine) { loadBasic(machine, std::make_unique<Visible>()); }
void sys_loadBasicMoving(VirtualMachine& machine) { loadBasic(machine, std::make_unique<Moving>()); }

void sys_addVisModel(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const std::string modelName = ops.popString();
    ops.popPosition(); // the model sits at the entity's origin
    // 0 is pushed when the ID names no Visible; otherwise addVisModel's answer is pushed.
    SysReturnValue<int32_t> result(ops, 0);
    if (Visible* visible = findAs<Visible>(id))
        result = visible->addVisModel(modelName);
    else
        ErrorLog::error("SystemGameSystem::sys_addVisModel(%d, %s): Couldn't find Visible with id.\n", id, modelName.c_str());
}

// Works the same way as sys_addVisModel, but the model is added through addModelWithCollision, the
// call loadBasic uses. Its Position argument is likewise popped and not used.
void sys_addModel(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const std::string modelName = ops.popString();
    ops.popPosition();
    SysReturnValue<int32_t> result(ops, 0);
    if (Visible* visible = findAs<Visible>(id))
        result = visible->addModelWithCollision(modelName);
    else
        ErrorLog::error("SystemGameSystem::sys_addModel(%d, %s): Couldn't find Visible with id.\n", id, modelName.c_str());
}

void sys_addVisCone(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const Cone2D cone = ops.popCone2D();
    const CoordFrame local = ops.popPosition();
    // All records are popped before the result holder exists, so a record that raises ends the run
    // with nothing pushed.
    SysReturnValue<int32_t> result(ops, 0);
    if (Visible* visible = entity(id, "SystemGameSystem::sys_addVisCone(%d): Couldn't find Visible with id.\n"))
        result = visible->addVisCone(cone, &local);
}

void sys_addVisLine(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const Line2D line = ops.popLine();
    const CoordFrame local = ops.popPosition();
    SysReturnValue<int32_t> result(ops, 0);
    if (Visible* visible = entity(id, "SystemGameSystem::sys_addVisLine(%d): Couldn't find Visible with id.\n"))
        result = visible->addVisLine(line, &local);
}

void sys_addVisBox(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    ops.popInt();
    ops.popBox2D();
    ops.pushInt(0);
}

// The Box record's two corner points become a CollisionBox2D, placed on the entity by the popped
// local frame.
void sys_addColBox(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const Line2D box = ops.popBox2D();
    const CoordFrame local = ops.popPosition();
    SysReturnValue<int32_t> result(ops, 0);
    if (Visible* visible = entity(id, "SystemGameSystem::sys_addColBox(): Couldn't find Visible with id.\n"))
        result = visible->addColPrimitive(CollisionBox2D(box.p1, box.p2), &local);
}

void sys_addColModel(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const std::string modelName = ops.popString();
    const CoordFrame local = ops.popPosition();
    SysReturnValue<int32_t> result(ops, 0);
    // A missing object returns before the model is looked up, so only one error is logged and 0 is
    // pushed.
    Visible* visible = entity(id, "SystemGameSystem::sys_addColModel(): Couldn't find Visible with id.\n");
    if (visible == nullptr)
        return;
    Line2D box;
    // The model is reduced to the same two-corner box that sys_getBoxFromModel returns, and is
    // added as a collision box rather than as the model's own shape.
    if (!boxFromModel(modelName, box)) {
        ErrorLog::error("SystemGameSystem::sys_addColModel(): Couldn't load model with name %s.\n", modelName.c_str());
        return;
    }
    result = visible->addColPrimitive(CollisionBox2D(box.p1, box.p2), &local);
}

void sys_addColCone(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    ops.popCone2D();
    const CoordFrame local = ops.popPosition();
    SysReturnValue<int32_t> result(ops, 0);
    if (Visible* visible = entity(id, "SystemGameSystem::sys_addColCone(): Couldn't find Visible with id.\n"))
        result = visible->addColCone(&local);
}

void sys_addColLine(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    // The line's two end points become a CollisionLine2D under the local frame.
    const Line2D line = ops.popLine();
    const CoordFrame local = ops.popPosition();
    SysReturnValue<int32_t> result(ops, 0);
    if (Visible* visible = entity(id, "SystemGameSystem::sys_addColLine(): Couldn't find Visible with id.\n"))
        result = visible->addColPrimitive(CollisionLine2D(line.p1, line.p2), &local);
}

void sys_setVisualProperties(VirtualMachine& machine)
{
    changePrimitive(machine, "SystemGameSystem::sys_setVisualProperties(): Object with id not found.\n",
                    [](StackOpsX& ops, Visible* visible, int32_t primitiveID) {
                        const VisualProperties properties = ops.popVisualProperties();
                        // The primitive ID is looked up only in this entity's own primitive list,
                        // so an ID from another entity gives null and false.
                        VisiblePrimitive* primitive = visible ? visible->getPrimitiveList().find(primitiveID) : nullptr;
                        if (primitive == nullptr)
                            return false;
                        // Elapsed time and flags start at zero: setting the properties restarts the fade.
                        PrimitiveColorFade fade;
                        fade.colourA = properties.color1;
                        fade.colourB = properties.color2;
                        fade.mode = properties.fadeMode;
                        fade.duration = properties.fadeTime;
                        primitive->setVisualProperties(fade);
                        return true;
                    });
}

// Moves one primitive within its entity by replacing its local frame; the entity's own frame is
// untouched.
void sys_setPrimitiveLocalPosition(VirtualMachine& machine)
{
    changePrimitive(machine, "SystemGameSystem::sys_setPrimitiveLocalPosition(): Object with id not found.\n",
                    [](StackOpsX& ops, Visible* visible, int32_t primitiveID) {
                        const CoordFrame local = ops.popPosition();
                        VisiblePrimitive* primitive = visible ? visible->getPrimitiveList().find(primitiveID) : nullptr;
                        if (primitive == nullptr)
                            return false;
                        primitive->setLocalFrame(local);
                        return true;
                    });
}

namespace {

// These overloads let the single body of changeShape call the setter that matches Kind. A Kind
// without an overload does not compile.
void setShape(Cone2DPrimitive& primitive, const Cone2D& cone) { primitive.setConeData(cone); }
void setShape(Line2DPrimitive& primitive, const Line2D& line) { primitive.setLineData(line); }

// Pops the shape record with `pop` and hands it to the object's primitive of kind `Kind`;
// `notOfKind` is logged when the primitive is of another kind.
template <class Kind, class Pop>
void changeShape(VirtualMachine& machine, const char* notFound, const char* notOfKind, Pop pop)
{
    // Capturing by reference is sound because changePrimitive calls the lambda before it returns,
    // while `pop` and `notOfKind` are still alive.
    changePrimitive(machine, notFound, [&](StackOpsX& ops, Visible* visible, int32_t primitiveID) {
        // The shape is popped before any check, as in the other changes, so the stack is cleared
        // even when the object is missing.
        const auto shape = pop(ops);
        VisiblePrimitive* primitive = visible ? visible->getPrimitiveList().find(primitiveID) : nullptr;
        if (primitive == nullptr)
            return false;
        // The ID may name a primitive of another kind, for example a line passed to
        // sys_setConeData. That case logs `notOfKind` and answers false.
        auto* typed = dynamic_cast<Kind*>(primitive);
        if (typed == nullptr) {
            ErrorLog::error(notOfKind);
            return false;
        }
        setShape(*typed, shape);
        return true;
    });
}

} // namespace

void sys_setConeData(VirtualMachine& machine)
{
    changeShape<Cone2DPrimitive>(machine, "SystemGameSystem::sys_setConeData: Object with id not found.\n",
                                 "SystemGameSystem::sys_setConeData: Object exists but isn't a cone.\n",
                                 [](StackOpsX& ops) { return ops.popCone2D(); });
}

void sys_setLineData(VirtualMachine& machine)
{
    changeShape<Line2DPrimitive>(machine, "SystemGameSystem::sys_setLineData: Object with id not found.\n",
                                 "SystemGameSystem::sys_setLineData: Object exists but isn't a Line.\n",
                                 [](StackOpsX& ops) { return ops.popLine(); });
}

void sys_setPrimitiveActiveState(VirtualMachine& machine)
{
    changePrimitive(machine, "SystemGameSystem::sys_setPrimitiveActiveState(): Object with id not found.\n",
                    [](StackOpsX& ops, Visible* visible, int32_t primitiveID) {
                        const bool active = ops.popBool();
                        // Answers what Visible::setPrimitiveActiveState reports, so an unknown
                        // primitive ID can give false even when the entity exists.
                        return visible != nullptr && visible->setPrimitiveActiveState(primitiveID, active);
                    });
}

void sys_deletePrimitive(VirtualMachine& machine)
{
    changePrimitive(machine, "SystemGameSystem::sys_deletePrimitive: Object with id not found.\n",
                    [](StackOpsX&, Visible* visible, int32_t primitiveID) {
                        // Answers whether the primitive list removed the ID. A second delete of
                        // the same ID gives whatever remove reports for an absent entry.
                        return visible != nullptr && visible->getPrimitiveList().remove(primitiveID);
                    });
}

void sys_setEntityActiveState(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const bool active = ops.popBool();
    SysReturnValue<bool> result(ops, false);
    if (Visible* visible = entity(id, "SystemGameSystem::sys_seEntityActiveState(): Object with id not found.\n")) {
        visible->setActive(active);
        // True whenever the entity exists; setActive reports nothing back.
        result = true;
    }
}

void sys_setEntitySolidityState(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const bool solid = ops.popBool();
    SysReturnValue<bool> result(ops, false);
    if (Visible* visible = entity(id, "SystemGameSystem::sys_setEntitySolidityState(): Object with id not found.\n")) {
        visible->setSolid(solid);
        result = true;
    }
}

// This handler pushes no result in any case, even when the entity is found.
void sys_setEntityNonCollidable(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const bool nonCollidable = ops.popBool();
    if (Visible* visible = entity(id, "SystemGameSystem::sys_setEntityNonCollidable(): Object with id not found.\n"))
        visible->setNonCollidable(nonCollidable);
}

void sys_setSubModelRotation(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const std::string subModel = ops.popString();
    // The angle lies under the sub-model name, and the axis lies under the angle.
    const float degrees = ops.popFloat();
    const math::Vector axis = ops.popVector();
    SysReturnValue<bool> result(ops, false);
    if (Visible* visible = entity(id, "SystemGameSystem::sys_setSubModelRotation(): Object with id not found.\n"))
        result = visible->setSubModelRotation(subModel, degToRad(degrees), axis);
}

void sys_clearSubModelRotation(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const std::string subModel = ops.popString();
    SysReturnValue<bool> result(ops, false); // false even when a rotation was cleared
    if (Visible* visible = entity(id, "SystemGameSystem::()sys_clearSubModelRotation: Object with id not found.\n"))
        visible->clearSubModelRotation(subModel);
}

void sys_cloneTempVisible(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const float lifetime = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    Visible* visible = entity(id, "SystemGameSystem::sys_cloneTempVisible(): Object with id not found.\n");
    if (visible == nullptr)
        return;
    std::unique_ptr<Visible> clone = visible->clone();
    // The lifetime is set before registration, so the clone is in the pool only once it carries
    // that lifetime.
    clone->setLifetime(lifetime);
    if (ObjectPool::Register(*clone) == 0)
        return; // the pool is full (logged there)
    clone.release(); // the pool owns world objects
    // True only after the pool has taken the clone. When the pool is full, the unique_ptr frees
    // the clone on return and false is pushed.
    result = true;
}

void sys_placeObjectIfNotColliding(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const CoordFrame frame = ops.popPosition();
    SysReturnValue<bool> result(ops, false);
    Moving* moving = findAs<Moving>(id);
    if (moving == nullptr) {
        ErrorLog::error("SystemGameSystem::sys_placeObjectIfNotColliding(%d): Couldn't find moving object.\n", id);
        return;
    }
    // The new frame is applied first, and genBoxes and genMatrices then refresh the object's
    // derived data from it, so the test below sees the object at its new place.
    moving->setCoordFrame(frame);
    moving->genBoxes();
    moving->genMatrices();
    MoverAndVisiblesCollisionTester tester(id, *moving);
    // The tester visits every Visible in the pool and records whether any one collides with the
    // moved object.
    ObjectPool::forEachVisible(tester);
    // True means no Visible was found colliding at the new frame.
    result = !tester.hasFound();
}

void sys_setParentedEntityLocalOffset(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const CoordFrame offset = ops.popPosition();
    SysReturnValue<bool> result(ops, false);
    Visible* visible = findAs<Visible>(id);
    if (visible == nullptr) {
        // Two different lines separate an ID that names no Visible from a Visible that is not a
        // ParentedVisible; both push false.
        ErrorLog::error("SystemGameSystem::sys_setParentedEntityLocalOffset(): ObjectID isn't a visible object.\n");
    } else if (auto* parented = dynamic_cast<ParentedVisible*>(visible)) {
        parented->setLocalFrame(offset);
        result = true;
    } else {
        ErrorLog::error("SystemGameSystem::sys_setParentedEntityLocalOffset(): ObjectID is a Visible, but not a ParentedVisible object.\n");
    }
}

void sys_reparentEntity(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const int32_t parentID = ops.popInt();
    SysReturnValue<bool> result(ops, false);
    Visible* visible = findAs<Visible>(id);
    if (visible == nullptr) {
        ErrorLog::error("SystemGameSystem::sys_reparentEntity(): ObjectID isn't a visible object.\n");
    } else if (auto* parented = dynamic_cast<ParentedVisible*>(visible)) {
        // A parent chain that comes back to the entity would never end: refused.
        Visible* parent = findAs<Visible>(parentID);
        // The new parent is asked whether it already hangs below the entity, because adopting it
        // would close a loop. For example, entity 5 has child 9: reparent(5, 9) is refused, and so
        // is reparent(5, 5).
        if (parentID == id || (parent != nullptr && parent->isChildOf(id))) {
            ErrorLog::error("SystemGameSystem::sys_reparentEntity(): %d is the entity %d itself or one of its "
                            "children; not re-parented.\n",
                            parentID, id);
            // Returning here leaves the result at false, so false is pushed.
            return;
        }
        parented->setParentID(parentID);
        result = true;
    } else {
        ErrorLog::error("SystemGameSystem::sys_reparentEntity(): ObjectID is a Visible, but not a ParentedVisible object.\n");
    }
}

void sys_getTopParent(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    SysReturnValue<int32_t> result(ops, 0);
    // getTopNode's answer is pushed; 0 when the ID names no Visible.
    if (Visible* visible = entity(id, "SystemGameSystem::sys_getTopParent(): ObjectID isn't a visible object.\n"))
        result = visible->getTopNode();
}

void sys_getEntityDescriptor(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // popThisOwner is used instead of popDiscard because the team comparison below needs the owner
    // of the calling object.
    const int32_t caller = popThisOwner(machine, ops);
    const int32_t id = ops.popInt();
    EntityDescription description;
    // The ID and the zero position are filled in even for a missing entity. The other fields keep
    // EntityDescription's defaults in that case.
    description.objectID = id;
    description.position = math::Point(0.0f, 0.0f, 0.0f);
    if (Visible* visible = entity(id, "SystemGameSystem::sys_getEntityDescriptor(): Object with id not found.\n")) {
        description.valid = 1;
        description.position = visible->getPosition().position;
        description.isVehicle = dynamic_cast<Vehicle*>(visible) != nullptr;
        description.isSlowProjectile = dynamic_cast<SlowProjectile*>(visible) != nullptr;
        description.isArena = dynamic_cast<Arena*>(visible) != nullptr;
        // Without an arena, sameTeam keeps its default.
        if (Arena* arena = World::getInstance()->getArena()) {
            const int32_t team = arena->getTeam(id);
            // Team 0 never counts as shared. For example, teams 2 and 2 give true, 2 and 3 give
            // false, and 0 and 0 give false.
            description.sameTeam = team != 0 && team == arena->getTeam(caller);
        }
    }
    // Exactly one value is pushed: the description record, or a null value when the record cannot
    // be made.
    pushRecordOrNull(machine.getStackOps(), [&] { ops.pushEntityDescription(description); });
}

void sys_getBoxFromModel(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string modelName = ops.popString();
    Line2D box;
    if (!boxFromModel(modelName, box)) {
        ErrorLog::error("SystemGameSystem::sys_getBoxFromModel(): Couldn't load model with name %s.\n", modelName.c_str());
        // The record is reset to a default Line2D, so the script still receives a Box record, not
        // a null value.
        box = Line2D();
    }
    pushRecordOrNull(machine.getStackOps(), [&] { ops.pushBox2D(box); });
}

} // namespace SystemGameSystem

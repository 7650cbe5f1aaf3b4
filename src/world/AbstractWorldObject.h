#pragma once
// The world module: the object pool and its IDs, the world-object classes (visible,
// parented, thinking, moving objects, the arena, vehicles and their chassis), script handler
// lists and timers, the tick passes and the scenario run of the World. It uses util, vm,
// system, event and platforms; what it needs of the graphics, collision, effects, sound and
// game screen subsystems goes through WorldLinks (WorldLinks.h), except the scenario's limits
// and chassis rules, read from the two header-only managers in app/ until the screens exist.

// The common virtual base of every world object: the pool stores and deletes objects
// through it, and the tick passes cast it to the class they visit.
class AbstractWorldObject {
public:
    virtual ~AbstractWorldObject() = default;

protected:
    AbstractWorldObject() = default;
    AbstractWorldObject(const AbstractWorldObject&) = default;
    AbstractWorldObject& operator=(const AbstractWorldObject&) = default;
};

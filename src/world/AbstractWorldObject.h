#pragma once
// The world module: the object pool and its IDs, the world-object classes (visible,
// parented, thinking, the least of moving objects and the arena), script handler lists and
// timers, the tick passes and the scenario run of the World. It uses util, vm, system,
// event and platforms; what it needs of the graphics, collision, effects, sound and game
// screen subsystems goes through WorldLinks (WorldLinks.h).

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

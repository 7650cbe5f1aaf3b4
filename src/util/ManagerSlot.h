#pragma once
// The holders of the process-wide managers that are made on first use and dropped by
// their own destroyInstance() or reset(). At the end of the process shutdownManagers()
// frees what they still hold in one fixed order, by stage (first to last below), then the
// Singletons; the game's shutdown and the tests' end both call it. The holders themselves
// are never destroyed, so static destruction, whose order would follow the order of first
// use, can never free a manager whose destructor reaches one that is already gone.

#include <memory>
#include <new>
#include <utility>

// The stages, in the order in which their managers are freed. A manager's destructor may
// use the managers of later stages, never those of earlier ones.
enum class ShutdownStage {
    Hud,            // the debug heads-up display
    Console,        // the console object (its destructor drops the screen managers)
    Screens,        // the screen managers, the go manager, the tutorial
    Workshop,       // the user record, the wiring rules, the console model
    ComponentTree,  // the component tree
    ConsoleInput,   // drag and drop, the mouse cursor, the fonts
    World,          // the world, the camera rails
    SoundQueue,     // the queued sounds (their entries release the sound interface's sounds)
    Sound,          // the sound effects and the sound interface
    Compiler,       // the Qel parser and its symbol table
    Count
};

namespace util {

// Frees every manager still held, stage by stage (within a stage the newest first), then
// every Singleton. A manager made again afterwards is held as before.
void shutdownManagers();

// Registers how to free one holder's manager at its stage; the holders call it once.
void onShutdown(ShutdownStage stage, void (*free)());

// An object made in static storage on first use and never destroyed.
template <class T>
class NeverDestroyed {
public:
    NeverDestroyed() { new (mStorage) T(); }
    T& get() { return *std::launder(reinterpret_cast<T*>(mStorage)); }

private:
    alignas(T) unsigned char mStorage[sizeof(T)];
};

// The holder of T's process-wide instance, freed at `Stage`.
template <class T, ShutdownStage Stage>
std::unique_ptr<T>& managerSlot()
{
    // The holder outlives every static destructor.
    static NeverDestroyed<std::unique_ptr<T>> holder;
    static const bool registered = (onShutdown(Stage, [] { managerSlot<T, Stage>().reset(); }), true);
    (void)registered;
    return holder.get();
}

} // namespace util

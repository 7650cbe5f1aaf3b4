#include "world/World.h"

#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/console/GLUTFileOutputter.h"
#include "util/console/HandlerRegistry.h"
#include "util/console/SlowableClock.h"
#include "vm/VirtualMachine.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/TimerHandlerList.h"

namespace {

std::unique_ptr<World>& worldSlot() { return util::managerSlot<World, ShutdownStage::World>(); }

World::ArenaFactory& arenaFactory()
{
    static World::ArenaFactory factory;
    return factory;
}

// The geometry debug log switched on: the walls of the loaded arena's rooms, when a world
// with such an arena exists (none is made for it).
void writeRoomWalls()
{
    if (World* world = worldSlot().get())
        if (Arena* arena = world->getArena(); arena != nullptr && arena->getNumRooms() > 0)
            arena->outputRoomOutlines();
}

} // namespace

World* World::getInstance()
{
    std::unique_ptr<World>& world = worldSlot();
    if (!world) {
        world = std::make_unique<World>();
        registerWorldCommands();
        GLUTFileOutputter::getInstance()->setWallWriter(writeRoomWalls);
    }
    return world.get();
}

void World::Free()
{
    if (ErrorLog::isEnabled('i'))
        ErrorLog::info("World::Free: \n");
    ObjectPool::cleanup();
    // The timers hold script values: they go before the machines' registry does at exit.
    TimerHandlerList::getInstance().clear();
    worldSlot().reset();
}

// Runs the waiting change from the graphics tick, once the frame is drawn: no script of
// the world and no tick pass is under way then.
class World::SafePoint : public HandlerClass {
public:
    explicit SafePoint(World& world) : mWorld(world) {}
    void handle() override { mWorld.runPendingChange(); }

private:
    World& mWorld;
};

World::World() = default;

World::~World()
{
    if (mPendingChange != RunChange::None)
        GraphicsTick::instance()->removeHandler(mSafePoint.get());
}

bool World::deferWhileInUse(RunChange change)
{
    if (mInUse == 0)
        return false;
    // The normal way for a script's end of the run: informational only.
    static const char* const names[] = {"", "end", "restart", "replay"};
    if (ErrorLog::isEnabled('i'))
        ErrorLog::info("World: the %s of the run waits for the next safe point (the world is in use).\n",
                       names[static_cast<int>(change)]);
    if (!mSafePoint)
        mSafePoint = std::make_unique<SafePoint>(*this);
    if (mPendingChange == RunChange::None)
        GraphicsTick::instance()->addHandler(mSafePoint.get());
    mPendingChange = change;
    return true;
}

bool World::refuseWhileInUse(const char* operation, const std::string& name)
{
    if (mInUse == 0)
        return false;
    ErrorLog::error("World::%s(%s): the world is in use (a script or a tick pass runs); not done.\n", operation,
                    name.c_str());
    return true;
}

void World::runPendingChange()
{
    if (mPendingChange == RunChange::None || mInUse > 0)
        return;
    const RunChange change = mPendingChange;
    mPendingChange = RunChange::None;
    GraphicsTick::instance()->removeHandler(mSafePoint.get());
    switch (change) {
    case RunChange::End: endScenario(); break;
    case RunChange::Restart: restartScenario(); break;
    case RunChange::Replay: replayScenario(); break;
    case RunChange::None: break;
    }
}

World::ArenaFactory World::setArenaFactory(ArenaFactory factory)
{
    ArenaFactory previous = std::move(arenaFactory());
    arenaFactory() = std::move(factory);
    return previous;
}

SlowableClock& World::clock() { return mClock != nullptr ? *mClock : *SlowableClock::getInstance(); }

Arena* World::getArena() { return mArenaID == 0 ? nullptr : dynamic_cast<Arena*>(ObjectPool::find(mArenaID)); }

VirtualMachine* World::getArenaVM()
{
    Arena* arena = getArena();
    return arena != nullptr ? arena->getVM() : nullptr;
}

int32_t World::createArena(const std::string& name)
{
    if (mArenaID != 0) {
        ObjectPool::DeleteObject(mArenaID);
        mArenaID = 0;
    }
    std::unique_ptr<Arena> made = arenaFactory() ? arenaFactory()() : std::make_unique<Arena>();
    if (!made) {
        ErrorLog::error("World::createArena(%s): no arena could be made.\n", name.c_str());
        return 0;
    }
    // A scenario whose class, room or track is missing is no scenario: a run on an empty
    // arena would end with a result that means nothing.
    if (!made->loadScenario(name)) {
        ErrorLog::error("World::createArena(%s): the scenario's class could not be loaded.\n", name.c_str());
        return 0;
    }
    Arena& arena = *made;
    const int32_t id = ObjectPool::Register(static_cast<Visible&>(arena));
    if (id == 0)
        return 0; // the pool is full (logged there)
    made.release(); // the pool owns it now
    ObjectPool::RegisterThinking(id);
    if (VirtualMachine* vm = arena.getVM())
        vm->setOwnerID(id);
    if (!arena.setUpArena()) {
        ErrorLog::error("World::createArena(%s): the scenario's models could not be loaded.\n", name.c_str());
        ObjectPool::DeleteObject(id);
        return 0;
    }
    return id;
}

bool World::getGlobalProperty(const std::string& key, std::string& value) const
{
    const auto found = mGlobalProperties.find(key);
    if (found == mGlobalProperties.end())
        return false;
    value = found->second;
    return true;
}

bool World::setGlobalProperty(const std::string& key, const std::string& value)
{
    mGlobalProperties[key] = value;
    return true;
}

KeyframeHelper* World::newKeyframeHelper(const KeyframeHelper& source)
{
    auto* helper = new KeyframeHelper(source);
    mKeyframeHelpers.emplace_back(helper);
    return helper;
}

void World::resetClock() { clock().resetClocks(); }
void World::pauseClock() { clock().setPaused(true); }
void World::resumeClock() { clock().setPaused(false); }
void World::tickClock() { clock().physicsTick(); }
void World::graphicsTick() { clock().graphicsTick(); }

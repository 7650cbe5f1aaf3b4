#pragma once
// The game's world without a window: its links with the game mode kept here (there is no
// input or screen to switch), and one physics tick of the world's passes in the main loop's
// game-mode order without drawing. Shared by the world tests and the scenario bench.

#include "app/LiveWorld.h"
#include "world/Arena.h"
#include "world/ProjectileManager.h"
#include "world/World.h"
#include "world/WorldLinks.h"

namespace gameworld {

class HeadlessLinks : public app::AppWorldLinks {
public:
    int32_t getGameMode() override { return mMode; }
    void setGameMode(int32_t mode) override { mMode = mode; }

private:
    int32_t mMode = InConsole;
};

inline void runWorldTick(World& world)
{
    // What the game's drawing does between ticks and the world needs: every object filed
    // under the room it stands in, so that it meets that room's walls.
    if (Arena* arena = world.getArena())
        arena->computeVisibility();
    worldLinks().advanceCollisionFrame();
    world.updateVMs();
    world.projectMotion();
    world.genVisibleMatrices();
    world.genVisibleBoxes();
    world.collideObjects();
    ProjectileManager::getInstance().flushDeletions();
    world.expireObjects();
    world.finalizeKinematics();
    world.tickClock();
    world.checkTimeout();
}

} // namespace gameworld

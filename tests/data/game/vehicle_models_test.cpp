// The chassis and component models: their "AP" meshes become the attach-point grids the
// workshop and the arena place parts on, in whole cells of 0.05.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameFolder.h"
#include "LogCapture.h"
#include "graphics/Parser.h"
#include "graphics/PhysicsData.h"
#include "graphics/Structure.h"

namespace {

struct Grid {
    int32_t x, y;
    float z;
};

// The attach-point sets of a shipped model, read as the game reads them, in file order.
std::vector<Grid> gridsOf(const std::string& model)
{
    gamefolder::useAsProgramDirectory();
    LogCapture log;
    graphics::Structure structure;
    PhysicsData physics;
    EXPECT_TRUE(Parser::load(model, structure, &physics)) << model;
    EXPECT_EQ(log.text(), "") << model;
    std::vector<Grid> grids;
    APGridList& list = physics.getAPGridList();
    for (int32_t i = 0; i < list.getNumGrids(); ++i)
        for (const AttachPointSet& set : list.getGrid(i)->getSets())
            grids.push_back({set.getXUnits(), set.getYUnits(), set.getCenter().z});
    return grids;
}

} // namespace

TEST(VehicleModels, ChassisGridsAndComponentFootprintsHaveTheirCells)
{
    struct Case {
        const char* model;
        std::vector<Grid> grids; // the first is a component's footprint
    };
    const Case cases[] = {
        {"models/hoverl.cob", {{16, 8, 0.25f}, {4, 8, 0.15f}}},
        {"models/wheelm.cob", {{12, 8, 0.20f}}},
        {"models/comp_mediumengine.cob", {{4, 4, 0.0f}}},
        {"models/comp_steering.cob", {{2, 2, 0.0f}}},
        {"models/comp_thruster.cob", {{2, 3, 0.0f}}},
        {"models/comp_rocketlauncher.cob", {{2, 6, 0.0f}}},
        {"models/comp_mediumradar.cob", {{3, 3, 0.0f}}},
        {"models/comp_tracksensor.cob", {{2, 2, 0.0f}}},
        {"models/comp_bumpsensor.cob", {{2, 2, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const std::vector<Grid> grids = gridsOf(c.model);
        ASSERT_GE(grids.size(), c.grids.size());
        // A chassis has exactly its decks; a component's first set is its footprint.
        if (std::string(c.model).find("comp_") == std::string::npos) {
            EXPECT_EQ(grids.size(), c.grids.size());
        }
        for (std::size_t i = 0; i < c.grids.size(); ++i) {
            EXPECT_EQ(grids[i].x, c.grids[i].x) << i;
            EXPECT_EQ(grids[i].y, c.grids[i].y) << i;
            EXPECT_NEAR(grids[i].z, c.grids[i].z, 1e-4f) << i;
        }
    }
}

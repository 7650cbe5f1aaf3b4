// Saving and loading designs: the state file, the source written by the code template,
// fresh ids on reload, and failures that keep the last good files.
#include "LogCapture.h"
#include "VehicleFileSupport.h"
#include "WiringTestSupport.h"
#include "util/XMsg.h"

using designtest::DesignTest;
using vehicletest::programDirectory;
using vehicletest::readFile;

namespace {

// The asset tree is built once per process, on first use: its program directory must be
// named before any test (of any suite, in any order) touches it.
class ProgramDirectoryFirst : public ::testing::Environment {
public:
    void SetUp() override { programDirectory(); }
};
const auto* const kProgramDirectoryFirst = ::testing::AddGlobalTestEnvironment(new ProgramDirectoryFirst);

class VehicleFilesTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        programDirectory();
        // Substitution options carry over between runs: the template sets its own.
        vehicletest::installTemplate("%OPTIONS SUBFLAG(\"&\");\nclass &.name extends &.extends\n");
        std::filesystem::remove_all(programDirectory() + "/Vehicles");
        APGridList grids;
        grids.addAttachPointSet(AttachPointSet(0.8f, 0.4f, math::Point(0.0f, 0.0f, 0.1f)));
        state->setGridList(grids);
        state->newVehicle("HoverL", "Ann_HoverL", "A hover");
        PhysicalProxy engine = engineProxy("engine1");
        state->addGridComponent(0.0f, 0.0f, engine);
        mTimerId = state->addLogicalProxy(timerProxy("t")).getId();
        mEngineId = engine.getId();
        LogicalWire& wire = state->newWire(mTimerId, mEngineId, 's');
        wire.setName("w");
        wire.setSourceEvent("tick");
        wire.setDestProp("speed");
        wire.setValue("3");
    }

    std::string base() const { return programDirectory() + "/Vehicles/Ann/Ann_HoverL"; }

    RCPtr<WiringState> state{new WiringState};
    int32_t mTimerId = 0;
    int32_t mEngineId = 0;
};

} // namespace

TEST_F(VehicleFilesTest, PathsFollowUserAndName)
{
    EXPECT_EQ(state->myGamePath(), "Vehicles/Ann/Ann_HoverL");
    EXPECT_EQ(state->myClassGamePath(), "Vehicles/Ann/Ann_HoverL.vmf");
    EXPECT_EQ(state->mySourcePath(), base() + ".qel");
}

TEST_F(VehicleFilesTest, SaveWritesStateAndSourceThenLoadGivesFreshIds)
{
    std::ostringstream errors;
    ASSERT_TRUE(state->save(errors)) << errors.str();
    EXPECT_EQ(state->getDirty(), 1);
    EXPECT_EQ(readFile(base() + ".qel"), "class Ann_HoverL extends HoverL\n");
    const std::string stateText = readFile(base() + ".wst");
    EXPECT_NE(stateText.find("user => \"Ann\""), std::string::npos) << stateText;

    // Not dirty: nothing is written.
    std::filesystem::remove(base() + ".wst");
    EXPECT_TRUE(state->save(errors));
    EXPECT_FALSE(std::filesystem::exists(base() + ".wst"));
    vehicletest::writeFile(base() + ".wst", stateText);

    RCPtr<WiringState> loaded(new WiringState);
    ASSERT_TRUE(loaded->load(base(), errors)) << errors.str();
    EXPECT_EQ(loaded->getDirty(), 2); // the renumbering goes through the modifiable accessors
    EXPECT_EQ(WireOwner::getCurrent(), nullptr); // cleared once the wires are read
    EXPECT_EQ(loaded->getName(), "Ann_HoverL");
    EXPECT_EQ(loaded->getExtends(), "HoverL");
    const WiringState& view = *loaded;
    ASSERT_EQ(view.getNumProxies(), 2);
    ASSERT_EQ(view.getNumWires(), 1);
    const LogicalWire& wire = *view.getWire(0);
    EXPECT_NE(wire.getSourceCompID(), mTimerId);
    EXPECT_EQ(wire.getSourceName(), "t");
    EXPECT_EQ(wire.getDestName(), "engine1");
    EXPECT_EQ(view.getProxy(0)->getId(), wire.getDestCompID());
}

TEST_F(VehicleFilesTest, StateFileWithOnlyPhysicalComponentRecordsHasNoLogicalParts)
{
    std::ostringstream errors;
    state->deleteLogicalProxy(*state->getLogicalProxy(0));
    ASSERT_TRUE(state->save(errors));
    RCPtr<WiringState> loaded(new WiringState);
    ASSERT_TRUE(loaded->load(base(), errors));
    EXPECT_EQ(loaded->getNumLogicalProxies(), 0);
    EXPECT_EQ(loaded->getNumPhysicalProxies(), 1);
}

TEST_F(VehicleFilesTest, UnwritableStateFileKeepsOldFilesAndDirty)
{
    std::ostringstream errors;
    ASSERT_TRUE(state->save(errors));
    const std::string oldSource = readFile(base() + ".qel");
    state->setDescription("changed");
    // A folder in the state file's place cannot be replaced, whatever the process's rights.
    std::filesystem::remove(base() + ".wst");
    std::filesystem::create_directories(base() + ".wst/keep");
    LogCapture log;
    std::ostringstream failed;
    // The message texts only for this test: the others read keys.
    const std::string messages = programDirectory() + "/text/english.txt";
    std::filesystem::copy_file(vehicletest::dataDirectory() / "text" / "english.txt", messages,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(XMsg::loadMessages());
    EXPECT_FALSE(state->save(failed));
    XMsg::unloadMessages();
    std::filesystem::remove(messages);
    EXPECT_NE(failed.str().find("The vehicle could not be saved: " + base() + ".wst"), std::string::npos)
        << failed.str();
    EXPECT_TRUE(log.contains("WiringState::save() can't save to " + base() + ".wst"));
    EXPECT_TRUE(std::filesystem::exists(base() + ".wst/keep"));
    EXPECT_EQ(readFile(base() + ".qel"), oldSource);
    EXPECT_EQ(state->getDirty(), 2);
}

TEST_F(VehicleFilesTest, FailedGenerationKeepsSourceAndStaysDirty)
{
    std::ostringstream errors;
    ASSERT_TRUE(state->save(errors));
    state->setDescription("changed");
    vehicletest::installTemplate("%warning(1, \"careful\");\nbroken\n");
    LogCapture log;
    EXPECT_FALSE(state->save(errors));
    EXPECT_TRUE(log.contains("WiringState::save() got errors generating code to " + base() + ".qel"));
    EXPECT_EQ(readFile(base() + ".qel"), "class Ann_HoverL extends HoverL\n");
    EXPECT_EQ(state->getDirty(), 2);
}

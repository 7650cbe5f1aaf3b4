/*
 * Tests machine IDs at two levels: the IDManager that hands out IDs from VmMachine::MIN_ID to
 * MAX_ID (1 to 2000), and the VmMachine registry built on it. IDs come in rising order and are not
 * reused until the counter wraps past the top. After the wrap the manager searches for free IDs,
 * skipping any that its hold-back function rejects. Running out of IDs is fatal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "LogCapture.h"
#include "TestMachine.h"
#include "vm/IDManager.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"

namespace {

// The machine-ID manager's parameters, over stand-in objects.
class MachineIDs : public testing::Test {
protected:
    using Manager = IDManager<VmID, int>;

    // Each test gets a fresh manager over the machine range, so the first ID handed out is 1.
    MachineIDs() : mIDs("VMID", VmMachine::MIN_ID, VmMachine::MAX_ID) {}

    void fill(int32_t count)
    {
        // On failure the ASSERT stops only this helper; every created ID maps to the same mObject.
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(mIDs.create(&mObject), i + 1);
    }

    Manager mIDs;
    int mObject = 0;
};

TEST_F(MachineIDs, HandedOutInOrderAndNotReusedBeforeTheWrap)
{
    EXPECT_EQ(mIDs.create(&mObject), 1);
    EXPECT_EQ(mIDs.create(&mObject), 2);
    EXPECT_EQ(mIDs.create(&mObject), 3);
    mIDs.remove(2);
    EXPECT_EQ(mIDs.lookup(2), nullptr);
    // ID 2 was freed, yet 4 comes next, since freed IDs wait until the wrap.
    EXPECT_EQ(mIDs.create(&mObject), 4);
    EXPECT_EQ(mIDs.count(), 3);
}

TEST_F(MachineIDs, WrapTakesTheLowestFreeID)
{
    fill(2000);
    // With all 2000 IDs taken and 5 and 9 freed, the next create wraps from 2000 to 1, logs that
    // it enters search mode, and returns 5, the lowest free ID. The create after that resumes past
    // 5 and finds 9.
    mIDs.remove(5);
    mIDs.remove(9);
    LogCapture log;
    EXPECT_EQ(mIDs.create(&mObject), 5);
    EXPECT_TRUE(log.contains(
        "IDManager(VMID)::create: ID has wrapped from 2000 to 1; entering search mode"));
    EXPECT_EQ(mIDs.create(&mObject), 9) << "the search goes on after the last ID given";
}

TEST_F(MachineIDs, HeldBackIDsAreSkipped)
{
    fill(2000);
    // The hold-back function marks 5 as unusable, so after the wrap the search passes over it and
    // returns 7.
    mIDs.setHoldBack([](VmID id) { return id == 5; }); // e.g. values of a dead machine 5 live on
    mIDs.remove(5);
    mIDs.remove(7);
    EXPECT_EQ(mIDs.create(&mObject), 7);
}

TEST_F(MachineIDs, LookupsOutsideTheRangeGiveNothing)
{
    fill(3);
    EXPECT_EQ(mIDs.lookup(-1), nullptr);
    EXPECT_EQ(mIDs.lookup(0), nullptr);
    EXPECT_EQ(mIDs.lookup(3000), nullptr);
    EXPECT_EQ(mIDs.lookup(3), &mObject);
    // Removing an ID outside the range is ignored, and the count stays at 3.
    mIDs.remove(-1);
    mIDs.remove(3000);
    EXPECT_EQ(mIDs.count(), 3);

    // find: the same answers, but an unregistered ID is reported.
    LogCapture log;
    EXPECT_EQ(mIDs.find(3), &mObject);
    EXPECT_FALSE(log.contains("found != mContainer.end()"));
    for (VmID id : {-1, 0, 3000}) {
        LogCapture missing;
        EXPECT_EQ(mIDs.find(id), nullptr) << id;
        // For a missing or out-of-range ID, find returns null and logs a failed-condition line,
        // where lookup stays silent.
        EXPECT_TRUE(missing.contains("Condition: found != mContainer.end()")) << id;
    }
}

TEST_F(MachineIDs, AllInUseIsFatal)
{
    fill(2000);
    // A death test: create runs in a child process, which must log that the whole 1 to 2000 space
    // is used and exit with code 255.
    EXPECT_EXIT(mIDs.create(&mObject), testing::ExitedWithCode(255),
                "IDManager\\(VMID\\)::create: ID space \\(1 to 2000\\) entirely consumed!!");
}

TEST(VmMachineRegistry, AFullIDSpaceRefusesNewMachinesWithALogLine)
{
    // Scripts make machines at will (vehicles, bricks): every free ID held back fills the space.
    for (VmID id = VmMachine::MIN_ID; id <= VmMachine::MAX_ID; ++id)
        VmMachine::noteInertCopy(id);
    // Every ID is held back, so each new machine keeps ID 0, stays unregistered, and the registry
    // logs the refusal.
    LogCapture log;
    auto refused = std::make_unique<TestMachine>();
    EXPECT_FALSE(refused->isRegistered());
    EXPECT_EQ(refused->getID(), 0);
    EXPECT_EQ(adoptVM(std::make_unique<VirtualMachine>()), 0);
    EXPECT_EQ(createVM(), 0);
    {
        TempVm temp;
        EXPECT_EQ(temp.getID(), 0);
        EXPECT_EQ(VmMachine::lookup(temp.getID()), nullptr);
    }
    // A refused temporary machine is not kept among the idle ones, so no ID 0 appears there.
    EXPECT_EQ(std::count(TempVmManager::getInstance()->idle().begin(), TempVmManager::getInstance()->idle().end(), 0),
              0) << "no machine, nothing to reuse";
    EXPECT_TRUE(
        log.contains("VmMachine: every machine ID (1 to 2000) is in use; the new machine is not registered.\n"));
    refused.reset();
    // The registry is process-wide, so every held-back ID must be released, or later tests could
    // not register machines.
    for (VmID id = VmMachine::MIN_ID; id <= VmMachine::MAX_ID; ++id)
        VmMachine::noteInertRelease(id);
    EXPECT_TRUE(std::make_unique<TestMachine>()->isRegistered()) << "a freed ID is given out again";
}

TEST(VmMachineRegistry, MachinesAreFoundByIDUntilDestroyed)
{
    // Counts are taken relative to the machines other tests may have left alive.
    const int32_t before = VmMachine::liveCount();
    auto first = std::make_unique<TestMachine>();
    auto second = std::make_unique<TestMachine>();
    const VmID firstID = first->getID();
    const VmID secondID = second->getID();
    EXPECT_GE(firstID, VmMachine::MIN_ID);
    EXPECT_NE(firstID, secondID);
    EXPECT_EQ(VmMachine::lookup(firstID), first.get());
    EXPECT_EQ(VmMachine::liveCount(), before + 2);
    first.reset();
    EXPECT_EQ(VmMachine::lookup(firstID), nullptr);
    EXPECT_EQ(VmMachine::lookup(secondID), second.get());
    auto third = std::make_unique<TestMachine>();
    // The third machine gets a new ID even though firstID is free, and the live count is back to
    // before + 2.
    EXPECT_NE(third->getID(), firstID) << "IDs are not reused before the wrap";
    EXPECT_EQ(VmMachine::liveCount(), before + 2);
}

} // namespace

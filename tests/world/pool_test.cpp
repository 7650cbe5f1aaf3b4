// The object pool: IDs, class pools, lookups, deletion and passes.

#include <vector>

#include "WorldTestSupport.h"
#include "world/Moving.h"
#include "world/ObjectIDException.h"

using worldtest::WorldTest;

namespace {

class PoolTest : public WorldTest {};

// Records its destruction; may delete another object through the pool when it goes.
class Recorder : public Visible {
public:
    // Holds a reference to the caller's vector, which must outlive every Recorder registered with
    // the pool.
    explicit Recorder(std::vector<int32_t>& log, int32_t alsoDelete = 0) : mLog(log), mAlsoDelete(alsoDelete) {}
    // Records its ID first and only then deletes the other object, so the vector shows the order
    // in which destructors started.
    ~Recorder() override
    {
        mLog.push_back(getObjectID());
        if (mAlsoDelete != 0)
            ObjectPool::DeleteObject(mAlsoDelete);
    }

private:
    std::vector<int32_t>& mLog;
    int32_t mAlsoDelete;
};

// Adapts any callable taking (id, object) to UnaryObjectFunctor so a lambda can be handed to the
// pool's passes.
template <class F>
class CallFunctor : public UnaryObjectFunctor<Visible> {
public:
    explicit CallFunctor(F f) : mF(f) {}
    void apply(int32_t id, Visible& object) override { mF(id, object); }

private:
    F mF;
};

int32_t registerNew() { return ObjectPool::Register(*new Visible); }

} // namespace

TEST_F(PoolTest, IdsCountUpAndStartAgainAfterCleanup)
{
    LogCapture log;
    // A fresh fixture hands out IDs starting at 1.
    EXPECT_EQ(registerNew(), 1);
    EXPECT_EQ(registerNew(), 2);
    EXPECT_TRUE(log.containsLine("ObjectPool::RegisterVisible - ID=2...poolsizes(M MVT) 2, 0, 2, 0"));
    EXPECT_EQ(registerNew(), 3);
    EXPECT_TRUE(ObjectPool::DeleteObject(2));
    // The freed ID 2 is skipped; the counter simply moves on to 4.
    EXPECT_EQ(registerNew(), 4) << "IDs are not reused before the wrap";
    // cleanup empties the pool and resets the counter, so the next ID is 1 again.
    ObjectPool::cleanup();
    EXPECT_EQ(ObjectPool::count(), 0);
    EXPECT_EQ(registerNew(), 1);
}

TEST_F(PoolTest, OneObjectHasOneIdInEveryPool)
{
    auto* moving = new Moving;
    // Registering as Moving returns the new ID without storing it on the object.
    const int32_t id = ObjectPool::Register(static_cast<Moving&>(*moving));
    EXPECT_EQ(moving->getObjectID(), 0) << "the Moving registration doesn't store the ID";
    // The Visible registration of the same object gets the same ID and stores it on the object.
    EXPECT_EQ(ObjectPool::Register(static_cast<Visible&>(*moving)), id);
    EXPECT_EQ(moving->getObjectID(), id);
    // RegisterThinking only adds an already known ID to one more pool.
    EXPECT_TRUE(ObjectPool::RegisterThinking(id)) << "a second pool takes a valid ID";
    // count counts objects, not pool entries: one object in three pools is still 1.
    EXPECT_EQ(ObjectPool::count(), 1);
    EXPECT_EQ(&ObjectPool::getMoving(id), moving);
    EXPECT_EQ(ObjectPool::movingIDs().count(id) + ObjectPool::visibleIDs().count(id), 2u);
}

TEST_F(PoolTest, RegisteringIdsChecksThem)
{
    LogCapture log;
    // ID 0 and an ID that was never handed out are both refused, each with its own log line.
    EXPECT_FALSE(ObjectPool::RegisterThinking(0));
    EXPECT_FALSE(ObjectPool::RegisterMoving(5));
    EXPECT_TRUE(log.containsLine("ObjectPool::RegisterThinking(ObjectID): Null object ID passed."));
    EXPECT_TRUE(log.containsLine("ObjectPool::RegisterMoving(ObjectID = 5): ObjectID is not valid."));
}

TEST_F(PoolTest, WrapSkipsIdsInUse)
{
    ErrorLog::setFilter("e");
    EXPECT_EQ(registerNew(), 1);
    EXPECT_EQ(registerNew(), 2);
    // Each ID from 3 to MAX_ID is made and deleted at once, so only 1 and 2 are still in use when
    // the counter wraps.
    for (int32_t expected = 3; expected <= ObjectPool::MAX_ID; ++expected) {
        const int32_t id = registerNew();
        ASSERT_EQ(id, expected);
        ObjectPool::DeleteObject(id);
    }
    LogCapture log;
    // After the wrap the search skips 1 and 2, which are in use, and hands out 3.
    EXPECT_EQ(registerNew(), 3);
    EXPECT_TRUE(log.containsLine("IDManager(ObjectID)::create: ID has wrapped from 32000 to 1; entering search mode"));
    EXPECT_EQ(registerNew(), 4);
}

TEST_F(PoolTest, AFullPoolRefusesNewObjectsWithALine)
{
    // A script's loop of createEntity reaches this: the object is refused, the game goes on.
    ErrorLog::setFilter("e");
    // Fills every ID from 1 to MAX_ID.
    for (int32_t k = 0; k < ObjectPool::MAX_ID; ++k)
        ASSERT_NE(registerNew(), 0);
    LogCapture log;
    Visible extra;
    // A full pool returns 0 and leaves the object's ID at 0; the stack object is never taken by
    // the pool.
    EXPECT_EQ(ObjectPool::Register(extra), 0);
    EXPECT_EQ(extra.getObjectID(), 0);
    EXPECT_EQ(ObjectPool::count(), ObjectPool::MAX_ID);
    EXPECT_TRUE(log.contains(
        "ObjectPool::RegisterVisible: every object ID (1 to 32000) is in use; the object is not registered.\n"))
        << log.text();
    // A freed ID is given out again.
    ASSERT_TRUE(ObjectPool::DeleteObject(5));
    // Once ID 5 is freed, the search finds it and hands it out again.
    EXPECT_EQ(ObjectPool::Register(*new Visible), 5);
}

TEST_F(PoolTest, GettersThrowForStaleAndWrongClassIds)
{
    const int32_t id = registerNew();
    // This loop makes IDs 2 to 17, so 17 exists but only as a Visible, and getMoving(17) throws.
    for (int32_t k = 1; k < 17; ++k)
        registerNew();
    try {
        ObjectPool::getMoving(17);
        FAIL() << "a Visible is no Moving";
    } catch (const ObjectIDException& e) {
        EXPECT_EQ(e.getText(), "ObjectPool: GetMoving(17) failed.");
    }
    EXPECT_THROW(ObjectPool::getThinking(id), ObjectIDException);
    EXPECT_NO_THROW(ObjectPool::getVisible(id));
    EXPECT_TRUE(ObjectPool::DeleteObject(id));
    EXPECT_THROW(ObjectPool::getVisible(id), ObjectIDException);
    EXPECT_THROW(ObjectPool::getVisible(0), ObjectIDException);
    // 40000 lies above MAX_ID, so it can never be valid.
    EXPECT_THROW(ObjectPool::getVisible(40000), ObjectIDException);
}

TEST_F(PoolTest, DeletionIsLoggedAndMarkingDefersIt)
{
    const int32_t id = registerNew();
    LogCapture log;
    // Marking only sets the dead flag; the object stays reachable until DeleteObject.
    EXPECT_TRUE(ObjectPool::MarkForDeletion(id));
    EXPECT_TRUE(ObjectPool::getVisible(id).isDead());
    EXPECT_FALSE(ObjectPool::MarkForDeletion(99));
    EXPECT_TRUE(ObjectPool::DeleteObject(id));
    // A second delete returns false and logs that the ID wasn't in the master list.
    EXPECT_FALSE(ObjectPool::DeleteObject(id));
    EXPECT_TRUE(log.containsLine("ObjectPool::MarkForDeletion(99): Couldn't find object."));
    EXPECT_TRUE(log.containsLine("ObjectPool::DeleteObject: ObjectID 1"));
    EXPECT_TRUE(log.containsLine("ObjectPool::DeleteObject: ObjectID 1 wasn't in master list and so WASN'T DELETED!"));
}

TEST_F(PoolTest, CleanupDeletesDescendingAndSurvivesDestructorsThatDelete)
{
    std::vector<int32_t> gone;
    // IDs 1 to 4. cleanup goes from the highest ID down: 4, then 3, whose destructor deletes 1,
    // then 2, while cleanup's own turn for 1 only logs, giving {4, 3, 1, 2}.
    ObjectPool::Register(*new Recorder(gone));
    ObjectPool::Register(*new Recorder(gone));
    // Object 3 takes object 1 with it; cleanup's own turn for 1 then only logs.
    ObjectPool::Register(*new Recorder(gone, 1));
    ObjectPool::Register(*new Recorder(gone));
    LogCapture log;
    ObjectPool::cleanup();
    EXPECT_EQ(gone, (std::vector<int32_t>{4, 3, 1, 2}));
    EXPECT_TRUE(log.contains("ObjectID 1 wasn't in master list"));
    EXPECT_TRUE(log.containsLine("ObjectPool::cleanup...poolsizes(M MVT) 0, 0, 0, 0"));
}

TEST_F(PoolTest, DestructorDeletingItselfAgainOnlyLogs)
{
    std::vector<int32_t> gone;
    // This Recorder is ID 1 and deletes ID 1, itself, from its own destructor; that inner delete
    // finds it gone already and only logs.
    const int32_t id = ObjectPool::Register(*new Recorder(gone, 1));
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(ObjectPool::DeleteObject(id));
    EXPECT_EQ(gone, std::vector<int32_t>{1});
    EXPECT_EQ(ObjectPool::count(), 0);
}

TEST_F(PoolTest, PassesGoUpOverACopyAndSkipDeletedObjects)
{
    for (int k = 0; k < 4; ++k)
        registerNew();
    std::vector<int32_t> visited;
    auto pass = CallFunctor([&](int32_t id, Visible& object) {
        visited.push_back(id);
        EXPECT_EQ(object.getObjectID(), id);
        // The pass walks a copy of the IDs, taken before it starts, but checks each one is still
        // there before calling, so 2 is skipped.
        if (id == 1)
            ObjectPool::DeleteObject(2); // deleted before its turn
        if (id == 3)
            registerNew(); // made during the pass: not visited
    });
    ObjectPool::forEachVisible(pass);
    EXPECT_EQ(visited, (std::vector<int32_t>{1, 3, 4}));
    visited.clear();
    // Plain Visibles are not in the Moving pool, so the same functor is never called.
    ObjectPool::forEachMoving(pass);
    EXPECT_TRUE(visited.empty()) << "the Moving pool is empty";
}

/*
 * Tests intrusive reference counting, in which RCObject holds the count and RCPtr adds and
 * releases references on copy, assignment and destruction. The object deletes itself when it is
 * released at a count of zero or below. Tracked and Component each add one to a caller's counter
 * in their destructors, so the tests can check for exactly one deletion. Component puts RCObject
 * second among its bases, to check that the whole object is freed and not just the RCObject part.
 */
#include <gtest/gtest.h>

#include "util/RCObject.h"

namespace {

// Counts deletions so that a double delete or a leak shows up.
class Tracked : public RCObject {
public:
    // Holds a reference to the caller's counter, so the counter must outlive the object.
    explicit Tracked(int& deletions) : mDeletions(deletions) {}
    ~Tracked() override { ++mDeletions; }
    RCOBJECT_DELETE_SELF()

private:
    int& mDeletions;
};

// RCObject as a second base, as the console components have it.
class Listener {
public:
    virtual ~Listener() = default;
    int mPriority = 3;
};

// With Listener first, the RCObject part of a Component need not share the Component's address.
class Component : public Listener, public RCObject {
public:
    explicit Component(int& deletions) : mDeletions(deletions) {}
    ~Component() override { ++mDeletions; }
    RCOBJECT_DELETE_SELF()

private:
    int& mDeletions;
};

TEST(RCObject, LastHolderDeletesExactlyOnce)
{
    int deletions = 0;
    Tracked* object = new Tracked(deletions);
    // A freshly created object has no holders yet; wrapping it in an RCPtr adds the first
    // reference.
    EXPECT_EQ(object->refCount(), 0);
    {
        RCPtr<Tracked> first(object);
        {
            RCPtr<Tracked> second = first;
            EXPECT_EQ(object->refCount(), 2);
        }
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(object->refCount(), 1);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(RCObject, ReleaseDeletesAtZeroOrBelow)
{
    int deletions = 0;
    Tracked* held = new Tracked(deletions);
    held->addRef();
    held->addRef();
    // release returns the count that remains after it.
    EXPECT_EQ(held->release(), 1);
    EXPECT_EQ(deletions, 0);
    held->release();
    EXPECT_EQ(deletions, 1);

    // Never held: a release deletes it as well.
    (new Tracked(deletions))->release();
    EXPECT_EQ(deletions, 2);
}

TEST(RCObject, NullPointersTouchNothing)
{
    RCPtr<Tracked> empty;
    RCPtr<Tracked> copy = empty;
    copy = empty;
    // acquire on an empty pointer must not touch any object.
    copy.acquire();
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(copy);
}

TEST(RCObject, AssignmentMovesOneReference)
{
    int deletionsA = 0, deletionsB = 0;
    RCPtr<Tracked> a(new Tracked(deletionsA));
    RCPtr<Tracked> b(new Tracked(deletionsB));
    Tracked* objectB = b.get();

    RCPtr<Tracked> sameAsA = a;
    // Self-assignment, and assignment from a holder of the same object, leave the count at 2.
    a = a;
    a = sameAsA;
    EXPECT_EQ(a->refCount(), 2);

    sameAsA = b; // A keeps one holder, B gains one
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(objectB->refCount(), 2);

    a = b; // A's last holder lets go
    EXPECT_EQ(deletionsA, 1);
    EXPECT_EQ(objectB->refCount(), 3);

    a = RCPtr<Tracked>();
    sameAsA = RCPtr<Tracked>();
    EXPECT_EQ(objectB->refCount(), 1);
    b = RCPtr<Tracked>();
    EXPECT_EQ(deletionsB, 1);
}

TEST(RCObject, SecondBaseDeletesTheWholeObject)
{
    int deletions = 0;
    {
        RCPtr<Component> component(new Component(deletions));
        RCPtr<Component> other = component;
        // Members of the first base are still reached correctly through the RCPtr.
        EXPECT_EQ(component->mPriority, 3);
        EXPECT_EQ(component->refCount(), 2);
    }
    EXPECT_EQ(deletions, 1); // and ASan sees the complete object freed
}

TEST(RCObject, PointerToBaseSharesTheCount)
{
    int deletions = 0;
    RCPtr<Tracked> derived(new Tracked(deletions));
    {
        // Converting to a pointer to the base adds to the same count instead of starting a new
        // one.
        RCPtr<RCObject> base = derived;
        EXPECT_EQ(derived->refCount(), 2);
    }
    EXPECT_EQ(derived->refCount(), 1);
    derived = RCPtr<Tracked>();
    EXPECT_EQ(deletions, 1);
}

} // namespace

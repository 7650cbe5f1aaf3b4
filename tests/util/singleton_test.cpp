/*
 * Checks the Singleton base: instance() builds a manager on first use and returns that same object
 * afterwards, and SingletonBase::destroyAll deletes the built managers in reverse order of first
 * use. Each destructor appends its name to gDeleted, so the tests read the tear-down order from
 * that vector. The registry is shared by the whole test process, so each test first calls
 * destroyAll and clears gDeleted, keeping out managers left by earlier tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/Singleton.h"

namespace {

std::vector<std::string> gDeleted; // order in which the test managers were deleted

class FirstManager : public Singleton<FirstManager> {
public:
    ~FirstManager() override { gDeleted.push_back("first"); }
};

class SecondManager : public Singleton<SecondManager> {
public:
    ~SecondManager() override { gDeleted.push_back("second"); }
};

class ThirdManager : public Singleton<ThirdManager> {
public:
    ~ThirdManager() override { gDeleted.push_back("third"); }
};

class FailingManager : public Singleton<FailingManager> {
public:
    // With sFailNext set, construction throws before instance() has a manager to hand out or
    // register.
    FailingManager()
    {
        if (sFailNext)
            throw std::runtime_error("cannot start");
    }
    ~FailingManager() override { gDeleted.push_back("failing"); }
    // Static so a test can arm the failure before instance() constructs; it must be reset to
    // false, or every later attempt throws.
    static inline bool sFailNext = false;
};

TEST(Singleton, OneInstancePerManager)
{
    FirstManager* first = FirstManager::instance();
    EXPECT_EQ(FirstManager::instance(), first);
    EXPECT_NE(static_cast<void*>(SecondManager::instance()), static_cast<void*>(first));
    SingletonBase::destroyAll();
}

TEST(Singleton, TornDownInReverseOrderOfFirstUse)
{
    SingletonBase::destroyAll();
    gDeleted.clear();
    SecondManager::instance();
    ThirdManager::instance();
    FirstManager::instance();
    SecondManager::instance(); // a later use does not change the order
    SingletonBase::destroyAll();
    // First uses went Second, Third, First, so tear-down deletes First, then Third, then Second.
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"first", "third", "second"}));

    // The list is empty now; a second tear-down deletes nothing.
    SingletonBase::destroyAll();
    EXPECT_EQ(gDeleted.size(), 3u);
}

TEST(Singleton, GetterAfterTearDownCreatesAFreshManager)
{
    SingletonBase::destroyAll();
    gDeleted.clear();
    FirstManager::instance();
    SingletonBase::destroyAll();
    FirstManager* again = FirstManager::instance();
    ASSERT_NE(again, nullptr);
    SingletonBase::destroyAll();
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"first", "first"}));
}

TEST(Singleton, ThrowingConstructorRegistersNothing)
{
    SingletonBase::destroyAll();
    gDeleted.clear();
    FailingManager::sFailNext = true;
    EXPECT_THROW(FailingManager::instance(), std::runtime_error);
    FailingManager::sFailNext = false;
    // The failed call left nothing registered, so this call builds the manager and destroyAll
    // deletes exactly one "failing".
    FailingManager* created = FailingManager::instance();
    EXPECT_EQ(FailingManager::instance(), created);
    SingletonBase::destroyAll();
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"failing"}));
}

} // namespace

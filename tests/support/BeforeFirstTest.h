#pragma once
// Runs a set-up once before the first test of a process, whichever tests a shard holds and
// in whatever order they run; for process-wide state that some tests make only implicitly.
//
//     const auto* registered = testsupport::beforeFirstTest([] { vmtest::programDirectory(); });

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace testsupport {

class BeforeFirstTest : public ::testing::Environment {
public:
    explicit BeforeFirstTest(std::function<void()> setUp) : mSetUp(std::move(setUp)) {}
    void SetUp() override { mSetUp(); }

private:
    std::function<void()> mSetUp;
};

// GoogleTest owns the environments it is given.
inline const ::testing::Environment* beforeFirstTest(std::function<void()> setUp)
{
    return ::testing::AddGlobalTestEnvironment(new BeforeFirstTest(std::move(setUp)));
}

} // namespace testsupport

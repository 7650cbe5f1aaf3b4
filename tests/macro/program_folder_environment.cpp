// The template tests share one process per shard. Some of them build the process-wide asset
// tree without asking for the program folder first; this environment makes the folder before
// the first test, so the tree is always built over it, whichever tests a shard holds.

#include <gtest/gtest.h>

#include "RunnerTestSupport.h"

namespace {

class MacroProgramFolder : public ::testing::Environment {
public:
    void SetUp() override { macrotest::programDirectory(); }
};

// GoogleTest owns the environments it is given.
const ::testing::Environment* const macroProgramFolder =
    ::testing::AddGlobalTestEnvironment(new MacroProgramFolder);

} // namespace

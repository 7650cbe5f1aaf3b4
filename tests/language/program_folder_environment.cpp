// The language tests share one process per shard. Some of them build the process-wide asset
// tree without asking for the program folder first (a parse looks classes up, a load reads
// files); this environment makes the folder before the first test, so the tree is always
// built over it, whichever tests a shard holds and in whatever order.

#include <gtest/gtest.h>

#include "vm/loading/LoadingTestSupport.h"

namespace {

class LanguageProgramFolder : public ::testing::Environment {
public:
    void SetUp() override { vmtest::programDirectory(); }
};

// GoogleTest owns the environments it is given.
const ::testing::Environment* const languageProgramFolder =
    ::testing::AddGlobalTestEnvironment(new LanguageProgramFolder);

} // namespace

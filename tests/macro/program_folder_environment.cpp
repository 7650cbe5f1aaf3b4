// Some template tests build the process-wide asset tree without asking for the program
// folder first: the folder is made before the first test, so the tree is always built over it.

#include "BeforeFirstTest.h"
#include "RunnerTestSupport.h"

namespace {

const auto* const macroProgramFolder = testsupport::beforeFirstTest([] { macrotest::programDirectory(); });

} // namespace

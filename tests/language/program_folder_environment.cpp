// Some language tests build the process-wide asset tree without asking for the program
// folder first (a parse looks classes up, a load reads files): the folder is made before
// the first test, so the tree is always built over it.

#include "BeforeFirstTest.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

const auto* const languageProgramFolder = testsupport::beforeFirstTest([] { vmtest::programDirectory(); });

} // namespace

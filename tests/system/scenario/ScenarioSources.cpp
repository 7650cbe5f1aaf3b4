// The Qel sources every test of this binary compiles with the headers, once.

#include "ScenarioFixture.h"

namespace scenariotest {

std::vector<std::pair<std::string, std::string>> ScenarioTest::sources()
{
    return {};
}

} // namespace scenariotest

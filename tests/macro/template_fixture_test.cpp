// Every template in fixtures/ runs over its list and must give its expected output:
//   NAME.zmb       the template (game path "fixtures/NAME.zmb")
//   NAME.list      the speclist as list text (optional: the empty list)
//   NAME.expected  the output
//   NAME.messages  the messages of the run (optional: none)
//   NAME.result    the run's answer (optional: 0)

#include <algorithm>
#include <filesystem>
#include <vector>

#include "RunnerTestSupport.h"

namespace {

const std::filesystem::path& fixtureSource()
{
    static const std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path() / "fixtures";
    return dir;
}

std::vector<std::string> fixtureNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fixtureSource())) {
        if (entry.path().extension() == ".zmb" && std::filesystem::exists(std::filesystem::path(entry.path()).replace_extension(".expected"))) {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string optionalFile(const std::filesystem::path& path, const std::string& fallback)
{
    return std::filesystem::exists(path) ? macrotest::readWhole(path.string()) : fallback;
}

class TemplateFixture : public RunnerTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        // The fixtures live below the program directory, so templates name each other by game path.
        const std::filesystem::path target = std::filesystem::path(macrotest::programDirectory()) / "fixtures";
        std::filesystem::create_directories(target);
        std::filesystem::copy(fixtureSource(), target,
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        ::setenv("ZMB_FIXTURE_VAR", "from the environment", 1);
    }
};

TEST_P(TemplateFixture, GivesTheExpectedOutput)
{
    const std::string name = GetParam();
    const std::filesystem::path base = fixtureSource() / name;
    const std::string listText = optionalFile(std::filesystem::path(base).replace_extension(".list"), "");
    const std::string expected = macrotest::readWhole(std::filesystem::path(base).replace_extension(".expected").string());
    const std::string expectedMessages = optionalFile(std::filesystem::path(base).replace_extension(".messages"), "");
    const int32_t expectedResult = std::stoi(optionalFile(std::filesystem::path(base).replace_extension(".result"), "0"));

    const int32_t result = runPath("fixtures/" + name + ".zmb", listOf(listText));
    EXPECT_EQ(output(), expected);
    EXPECT_EQ(runMessages(), expectedMessages);
    EXPECT_EQ(result, expectedResult);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TemplateFixture, ::testing::ValuesIn(fixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace

// Only the platform layer includes SDL, OpenGL, OpenAL, FluidSynth or the run-time linker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// Every .cpp and .h under src outside src/platforms is scanned line by line for includes of SDL,
// GL/, AL/, dlfcn.h or fluidsynth.
TEST(PlatformBoundary, NoOtherModuleIncludesAPlatformHeader)
{
    namespace fs = std::filesystem;
    // The test file sits at tests/platforms/, so three parent steps reach the root that holds src.
    const fs::path src = fs::path(__FILE__).parent_path().parent_path().parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const std::regex platformInclude(R"(^\s*#\s*include\s*[<"](SDL|GL/|AL/|dlfcn\.h|fluidsynth))");
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        // A first path component of "platforms" skips the whole subtree.
        if (fs::relative(path, src).begin()->string() == "platforms")
            continue;
        ++files;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            EXPECT_FALSE(std::regex_search(line, platformInclude)) << path.string() << ":" << number << ": " << line;
    }
    // This check keeps an empty or wrong directory walk from passing with no files checked.
    EXPECT_GT(files, 0);
}

} // namespace

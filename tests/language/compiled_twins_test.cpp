// The Qel twins of the Lua reference programs (bench/qel/) compile and give Lua's numbers for
// small sizes, with sizes that make the 31-bit mask wrap, so the side-by-side benchmark
// compares the same work.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

namespace fs = std::filesystem;

class CompiledTwins : public vmtest::LoadingTest {
protected:
    void TearDown() override
    {
        QelParser::reset();
        std::error_code ignored;
        for (const fs::path& file : mWritten)
            fs::remove(file, ignored);
        vmtest::LoadingTest::TearDown();
    }

    std::vector<fs::path> mWritten;
};

TEST_F(CompiledTwins, PrintTheNumbersOfTheLuaPrograms)
{
    struct Case {
        const char* className;
        int32_t size;
        int32_t lua; // what lua5.4 <program>.lua <size> prints
    };
    const Case cases[] = {
        {"IntLoop", 70000, 302551352}, {"Fib", 15, 610},      {"Calls", 70000, 302551352},
        {"Arrays", 2, 150015000},      {"Strings", 3, 12000},
    };
    const fs::path sources = fs::path(OMBRIX_SOURCE_DIR) / "bench" / "qel";
    const fs::path vehicles = fs::path(vmtest::programDirectory()) / "Vehicles";
    fs::create_directories(vehicles);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const std::string name = c.className;
        const fs::path source = vehicles / (name + ".qel");
        fs::copy_file(sources / (name + ".qel"), source, fs::copy_options::overwrite_existing);
        mWritten.push_back(source);
        mWritten.push_back(vehicles / (name + ".vmf"));

        std::string errors;
        QelCompiler compiler;
        ASSERT_TRUE(compiler.compile(source.string(), errors)) << errors;
        QelParser::reset();
        forget(name);
        VirtualMachine vm;
        ASSERT_TRUE(vm.loadClass(name, ""));
        vm.setMaxTicks(0xffffffffu); // a whole run, as the benchmark does it
        Qelfunc<int32_t> call(&vm, nullptr, -1);
        call.pushInt(c.size);
        ASSERT_TRUE(call.call("run"));
        EXPECT_EQ(call.result(), c.lua);
    }
}

} // namespace

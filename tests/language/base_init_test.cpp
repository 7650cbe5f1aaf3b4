// A base class compiled earlier and read back from its class file: its init is the
// initialiser, as if the base were parsed in the same source. A derived class runs it once,
// and calls of it are checked where they stand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The base counts its init runs.
const char* const kBase = "class InitBase\n"
                          "  public runs as integer\n"
                          "  public sub init()\n"
                          "    runs = runs + 1\n"
                          "  end sub\n"
                          "end class\n";

class BaseFromFile : public vmtest::LoadingTest {
protected:
    void SetUp() override
    {
        vmtest::LoadingTest::SetUp();
        mDir = vmtest::programDirectory() + "/Vehicles";
        fs::create_directories(mDir);
        std::string errors;
        ASSERT_TRUE(compile("InitBase", kBase, errors)) << errors;
        forget("InitBase");
    }
    void TearDown() override
    {
        QelParser::reset();
        for (const char* name : {"InitBase", "InitDerived"})
            for (const char* extension : {".qel", ".vmf"})
                fs::remove(mDir + "/" + name + extension);
        vmtest::LoadingTest::TearDown();
    }

    // Compiles the class in a compilation of its own.
    bool compile(const std::string& name, const std::string& text, std::string& errors)
    {
        const std::string path = mDir + "/" + name + ".qel";
        std::ofstream(path, std::ios::binary) << text;
        QelCompiler compiler;
        return compiler.compile(path, errors);
    }

    std::string mDir;
};

TEST_F(BaseFromFile, ADerivedObjectRunsTheBaseInitOnce)
{
    struct Case {
        const char* members; // of InitDerived, beside its function count
        int32_t runs;
    };
    const Case cases[] = {
        {"  public sub init()\n    call super.init()\n  end sub\n", 1},
        {"  public sub init()\n    runs = runs + 10\n  end sub\n", 11}, // the base call is added
        {"  cells(3) as integer\n", 1},                                  // a generated init calls it
        {"", 1},                                                         // inherited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        const std::string source = std::string("class InitDerived extends InitBase\n") + c.members +
                                   "  public function count() as integer\n    count = runs\n  end function\n"
                                   "end class\n";
        std::string errors;
        ASSERT_TRUE(compile("InitDerived", source, errors)) << errors;
        forget("InitDerived");
        {
            VirtualMachine vm;
            ASSERT_TRUE(vm.loadClass("InitDerived", ""));
            EXPECT_EQ(Qelfunc<int32_t>(&vm, nullptr, "count", -1).result(), c.runs);
        }
        manager().erase("InitDerived");
    }
}

TEST_F(BaseFromFile, ItsInitIsCalledOnlyWhereAnInitMayBe)
{
    struct Case {
        const char* members;
        const char* key;
    };
    const Case cases[] = {
        {"  public sub init()\n    runs = 2\n    call super.init()\n  end sub\n", "[CANT_CALL_SUPER_INIT_HERE]"},
        {"  public sub go()\n    call super.init()\n  end sub\n", "[CANT_CALL_SUPER_INIT_HERE]"},
        {"  public sub go()\n    h as handler\n    h = init\n  end sub\n", "[CANT_CALL_INIT]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        fs::remove(mDir + "/InitDerived.vmf");
        std::string errors;
        EXPECT_FALSE(compile("InitDerived", std::string("class InitDerived extends InitBase\n") + c.members +
                                                "end class\n",
                             errors));
        EXPECT_NE(errors.find(c.key), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(mDir + "/InitDerived.vmf"));
    }
}

} // namespace

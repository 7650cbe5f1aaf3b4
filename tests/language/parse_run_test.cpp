// Qel sources parsed, generated, written as class files and run by the script machine.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "language/CodeStream.h"
#include "language/QelParser.h"
#include "language/SymbolTable.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

class ParseAndRun : public vmtest::LoadingTest {
protected:
    void SetUp() override
    {
        vmtest::LoadingTest::SetUp();
        QelParser::reset();
    }
    void TearDown() override
    {
        mVM.reset();
        QelParser::reset();
        vmtest::removeGameFile("Vehicles/Run.vmf");
        vmtest::LoadingTest::TearDown();
    }

    // Parses the source as class Run, generates and writes it, and loads it.
    bool build(const std::string& source)
    {
        const std::string dir = vmtest::programDirectory() + "/Vehicles";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/Run.qel";
        std::ofstream(path, std::ios::binary) << source;
        QelParser& compilation = QelParser::getInstance();
        EXPECT_EQ(compilation.parseFile(path.c_str()), 0);
        mErrors = compilation.getErrorStream().str();
        if (compilation.getErrorCount() != 0)
            return false;
        ClassSymbol* run = compilation.getClassTable().findClass("Run");
        if (run == nullptr)
            return false;
        run->setPublic(true);
        CodeStream code;
        EXPECT_TRUE(compilation.generate(code));
        if (!code.writeVMFFile(dir + "/Run.vmf", *run, compilation.getClassTable(), compilation.getSearchPath()))
            return false;
        std::filesystem::remove(path);
        forget("Run");
        mVM = std::make_unique<VirtualMachine>();
        return mVM->loadClass("Run", "");
    }
    int32_t callInt(const std::string& name)
    {
        Qelfunc<int32_t> call(mVM.get(), nullptr, -99999);
        EXPECT_TRUE(call.call(name)) << name;
        return call.result();
    }

    std::string mErrors;
    std::unique_ptr<VirtualMachine> mVM;
};

TEST_F(ParseAndRun, StatementsAndExpressions)
{
    ASSERT_TRUE(build("const BASE = 10\n"
                      "class Helper\n"
                      "  public factor as integer\n"
                      "  sub init(f as integer)\n"
                      "    factor = f\n"
                      "  end sub\n"
                      "  function times(x as integer) as integer\n"
                      "    times = x * factor\n"
                      "  end function\n"
                      "end class\n"
                      "class Run\n"
                      "  total as integer\n"
                      "  values(4) as integer\n"
                      "  function sum() as integer\n"
                      "    i as integer\n"
                      "    total = 0\n"
                      "    for i = 1 to 10\n"
                      "      if i mod 2 = 0 then\n"
                      "        total = total + i\n"
                      "      elseif i = 7 then\n"
                      "        exit for\n"
                      "      else\n"
                      "        total = total - 1\n"
                      "      end if\n"
                      "    next\n"
                      "    sum = total\n"
                      "  end function\n"
                      "  function loops() as integer\n"
                      "    n as integer\n"
                      "    n = 0\n"
                      "    do while n < BASE\n"
                      "      n = n + 3\n"
                      "    loop\n"
                      "    do\n"
                      "      n = n - 1\n"
                      "    loop until n <= 5\n"
                      "    loops = n\n"
                      "  end function\n"
                      "  function pick(k as integer) as integer\n"
                      "    select case k\n"
                      "      case 1, 2\n"
                      "        pick = 12\n"
                      "      case 3\n"
                      "        pick = 3\n"
                      "      case else\n"
                      "        pick = -1\n"
                      "    end select\n"
                      "  end function\n"
                      "  function picks() as integer\n"
                      "    picks = pick(2) * 100 + pick(3) * 10 + pick(9)\n"
                      "  end function\n"
                      "  function objects() as integer\n"
                      "    h as Helper\n"
                      "    h = new Helper(3)\n"
                      "    values(2) = h.times(5)\n"
                      "    objects = values(2) + h.factor + hbound(values)\n"
                      "  end function\n"
                      "  function text() as integer\n"
                      "    s as string\n"
                      "    s = \"ab\" & \"cd\" & str(1.5)\n"
                      "    text = len(s)\n"
                      "  end function\n"
                      "end class\n"))
        << mErrors;
    EXPECT_EQ(callInt("sum"), 2 + 4 + 6 - 1 - 1 - 1);
    EXPECT_EQ(callInt("loops"), 5);
    EXPECT_EQ(callInt("picks"), 1200 + 30 - 1);
    EXPECT_EQ(callInt("objects"), 15 + 3 + 4);
    EXPECT_GE(callInt("text"), 7);
}

} // namespace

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

// Each test writes a Qel source holding class Run, compiles it into Run.vmf in the Vehicles folder
// under the program directory, loads it into a new VirtualMachine and checks the Integer results
// of Run's functions; forget and manager come from the base LoadingTest.
class ParseAndRun : public vmtest::LoadingTest {
protected:
    // The base set-up runs first. The parser is then reset, since its class table and error count
    // would otherwise carry over from an earlier test into this test's parses.
    void SetUp() override
    {
        vmtest::LoadingTest::SetUp();
        QelParser::reset();
    }
    // The machine is released first, then the parser is reset and the written Run.vmf removed; the
    // base tear-down runs last, undoing its set-up in reverse order.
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
        // The source goes to Vehicles/Run.qel under the program directory, the same folder the
        // class file is written to, and the directories are created when absent.
        const std::string dir = vmtest::programDirectory() + "/Vehicles";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/Run.qel";
        std::ofstream(path, std::ios::binary) << source;
        QelParser& compilation = QelParser::getInstance();
        // parseFile is expected to return 0 even for a source with errors. Those errors are judged
        // by the count below, after the error text has been kept for the caller's failure message.
        EXPECT_EQ(compilation.parseFile(path.c_str()), 0);
        mErrors = compilation.getErrorStream().str();
        if (compilation.getErrorCount() != 0)
            return false;
        // Run must be among the parsed classes, because it is the class written and loaded; a
        // source without it makes build fail.
        ClassSymbol* run = compilation.getClassTable().findClass("Run");
        if (run == nullptr)
            return false;
        // Run is marked public before code generation and writing.
        run->setPublic(true);
        CodeStream code;
        EXPECT_TRUE(compilation.generate(code));
        // The class file is written from Run together with the whole class table and the search
        // path; a failed write makes build fail.
        if (!code.writeVMFFile(dir + "/Run.vmf", *run, compilation.getClassTable(), compilation.getSearchPath()))
            return false;
        // Once the class is written, the source file is deleted and forget("Run") is called before
        // a new machine is created; build's result is that machine's loadClass answer.
        std::filesystem::remove(path);
        forget("Run");
        mVM = std::make_unique<VirtualMachine>();
        return mVM->loadClass("Run", "");
    }
    int32_t callInt(const std::string& name)
    {
        // Binds a call to the loaded machine with a null second argument and -99999 as the third.
        // A failed call puts the function name into the test failure, and result() is read either
        // way.
        Qelfunc<int32_t> call(mVM.get(), nullptr, -99999);
        EXPECT_TRUE(call.call(name)) << name;
        return call.result();
    }

    // Error text of the last parse, streamed after ASSERT_TRUE(build(...)) so a failing build
    // shows the compiler's messages.
    std::string mErrors;
    // Created anew by each build that gets as far as loading; released in TearDown and before each
    // case's rebuild.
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
    // In sum, each odd i other than 7 subtracts 1 (i = 1, 3, 5) and each even i adds itself (2, 4,
    // 6). At i = 7 the loop is left before 8, 9 and 10, so the total is 12 - 3 = 9.
    EXPECT_EQ(callInt("sum"), 2 + 4 + 6 - 1 - 1 - 1);
    // In loops, the while loop takes n through 3, 6 and 9 to 12, the first value not below BASE =
    // 10. The until loop then counts 11 down to 5, the first value at most 5.
    EXPECT_EQ(callInt("loops"), 5);
    // In picks, pick(2) falls in case 1, 2 and gives 12, pick(3) gives 3, and pick(9) takes case
    // else and gives -1: 1200 + 30 - 1 = 1229.
    EXPECT_EQ(callInt("picks"), 1200 + 30 - 1);
    // In objects, Helper(3).times(5) = 15 is stored in values(2). Adding factor 3 and
    // hbound(values) = 4, the bound declared in values(4), gives 22.
    EXPECT_EQ(callInt("objects"), 15 + 3 + 4);
    // In text, "abcd" has 4 characters and str(1.5) has at least the 3 of "1.5". The exact text
    // str produces is not pinned, so only a lower bound of 7 is checked.
    EXPECT_GE(callInt("text"), 7);
}

// One behaviour each: the source of class Run (with any classes it needs before it) and
// the Integer that its function "check" must give.
TEST_F(ParseAndRun, CompiledClassesGiveTheRightResults)
{
    struct Case {
        const char* what;
        const char* source;
        int32_t expected;
    };
    // Step -3 takes i through 10, 7, 4 and 1. The string cases score 1 for "y", 2 for "z" and 3
    // otherwise, and 1 + 10 for the two comparisons that hold. Derived(5) sets level to 5 and then
    // 6, and b.worth() runs Derived's override through a Base variable, giving 6 * 10.
    const Case cases[] = {
        {"FOR sum with a step",
         "class Run\n"
         "  function check() as integer\n"
         "    i as integer\n"
         "    check = 0\n"
         "    for i = 10 to 1 step -3\n"
         "      check = check + i\n"
         "    next\n"
         "  end function\n"
         "end class\n",
         10 + 7 + 4 + 1},
        {"DO with EXIT DO",
         "class Run\n"
         "  function check() as integer\n"
         "    n as integer\n"
         "    n = 0\n"
         "    do\n"
         "      n = n + 1\n"
         "      if n = 6 then\n"
         "        exit do\n"
         "      end if\n"
         "    loop\n"
         "    check = n\n"
         "  end function\n"
         "end class\n",
         6},
        {"SELECT on strings",
         "class Run\n"
         "  function pick(s as string) as integer\n"
         "    select case s\n"
         "      case \"x\", \"y\"\n"
         "        pick = 1\n"
         "      case \"z\"\n"
         "        pick = 2\n"
         "      case else\n"
         "        pick = 3\n"
         "    end select\n"
         "  end function\n"
         "  function check() as integer\n"
         "    check = pick(\"y\") * 100 + pick(\"z\") * 10 + pick(\"w\")\n"
         "  end function\n"
         "end class\n",
         123},
        {"string building and comparison",
         "class Run\n"
         "  function check() as integer\n"
         "    s as string\n"
         "    i as integer\n"
         "    s = \"\"\n"
         "    for i = 1 to 3\n"
         "      s = s & str(i) & \",\"\n"
         "    next\n"
         "    check = 0\n"
         "    if s = \"1,2,3,\" then\n"
         "      check = check + 1\n"
         "    end if\n"
         "    if \"a\" < \"b\" then\n"
         "      check = check + 10\n"
         "    end if\n"
         "    if \"b\" < \"a\" then\n"
         "      check = check + 100\n"
         "    end if\n"
         "  end function\n"
         "end class\n",
         11},
        {"NEW with init arguments",
         "class Pair\n"
         "  public a as integer\n"
         "  public b as integer\n"
         "  sub init(x as integer, y as integer)\n"
         "    a = x\n"
         "    b = y\n"
         "  end sub\n"
         "end class\n"
         "class Run\n"
         "  function check() as integer\n"
         "    p as Pair\n"
         "    p = new Pair(4, 7)\n"
         "    check = p.a * 10 + p.b\n"
         "  end function\n"
         "end class\n",
         47},
        {"inheritance with super.init",
         "class Base\n"
         "  public level as integer\n"
         "  sub init(n as integer)\n"
         "    level = n\n"
         "  end sub\n"
         "  function worth() as integer\n"
         "    worth = level\n"
         "  end function\n"
         "end class\n"
         "class Derived extends Base\n"
         "  sub init(n as integer)\n"
         "    call super.init(n)\n"
         "    level = level + 1\n"
         "  end sub\n"
         "  function worth() as integer\n"
         "    worth = super.worth() * 10\n"
         "  end function\n"
         "end class\n"
         "class Run\n"
         "  function check() as integer\n"
         "    b as Base\n"
         "    b = new Derived(5)\n"
         "    check = b.worth()\n"
         "  end function\n"
         "end class\n",
         60},
        {"handlers",
         "class Run\n"
         "  hits as integer\n"
         "  sub hit()\n"
         "    hits = hits + 1\n"
         "  end sub\n"
         "  function check() as integer\n"
         "    h as handler\n"
         "    hits = 0\n"
         "    h = hit\n"
         "    exec h\n"
         "    exec h\n"
         "    check = hits\n"
         "  end function\n"
         "end class\n",
         2},
    };
    // Every case builds a class named Run. So before each one, the old machine is released, the
    // parser reset and any Run entry in the manager erased; SCOPED_TRACE labels failures with the
    // case description.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mVM.reset();
        QelParser::reset();
        if (manager().hasEntry("Run"))
            manager().erase("Run");
        // ASSERT ends the whole test at the first case whose source fails to build, showing that
        // case's compiler errors.
        ASSERT_TRUE(build(c.source)) << mErrors;
        EXPECT_EQ(callInt("check"), c.expected);
    }
}

} // namespace

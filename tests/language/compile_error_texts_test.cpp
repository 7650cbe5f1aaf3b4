// Every compile error the compiler can raise, compiled from a source and read in the words
// of the shipped message file: the keys, their arguments and the templates must agree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../data/ShippedData.h"
#include "ProbeSource.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

namespace fs = std::filesystem;

class CompileErrorTexts : public vmtest::LoadingTest {
protected:
    void SetUp() override
    {
        vmtest::LoadingTest::SetUp();
        mDir = vmtest::programDirectory() + "/errortexts";
        fs::create_directories(mDir);
        fs::create_directories(vmtest::programDirectory() + "/text");
        fs::copy_file(shipped::dataDirectory() / "text/english.txt", messageFile(),
                      fs::copy_options::overwrite_existing);
        XMsg::unloadMessages();
    }
    void TearDown() override
    {
        QelParser::reset();
        std::error_code ignored;
        fs::remove(messageFile(), ignored);
        fs::remove_all(mDir, ignored);
        XMsg::unloadMessages(); // the other tests read the keys without texts
        vmtest::LoadingTest::TearDown();
    }
    std::string messageFile() const { return vmtest::programDirectory() + "/text/english.txt"; }

    // Compiles the source as Probe.qel; answers the error text with the source's folder
    // written as "@".
    std::string compile(const std::string& text)
    {
        const std::string path = mDir + "/Probe.qel";
        std::ofstream(path, std::ios::binary) << text;
        std::string errors;
        QelCompiler compiler;
        EXPECT_FALSE(compiler.compile(path, errors)) << "the source must fail";
        size_t at = 0;
        while ((at = errors.find(mDir, at)) != std::string::npos)
            errors.replace(at, mDir.size(), "@");
        return errors;
    }

    std::string mDir;
};

// A statement body inside "sub run()" of class Probe (ProbeSource.h), on line 12.
std::string inRun(const std::string& body)
{
    return inRunOf("Probe", body);
}

TEST_F(CompileErrorTexts, EachKeyInTheWordsOfTheMessageFile)
{
    struct Case {
        std::string source;
        const char* text; // the whole error text
    };
    const Case cases[] = {
        {"class Other\nend class\n",
         "@/Probe.qel holds no class named Probe. A program file must define the class it is named after.\n"},
        {"class Part\n  x as integer\nend class\nclass Probe\n  public part as Part\nend class\n",
         "Probe: the public member part uses the class Part, which only this file can see.\n"},
        {inRun("    n as integer\n    n = f(= 1)\n"),
         "@/Probe.qel line 13: the name before '=' is not declared. Declare the variable first.\n"},
        {inRun("    n as integer\n    n\n"),
         "@/Probe.qel line 13: the line ends where an equals sign was expected. To run a procedure on a line of its own, start the line with call.\n"},
        {inRun("    n as integer\n    n = f(1 2)\n"),
         "@/Probe.qel line 13: found '2' where a closing parenthesis belongs.\n"},
        {"declare 5\n",
         "@/Probe.qel line 1: found '5' where ID belongs.\n"
         "@/Probe.qel holds no class named Probe. A program file must define the class it is named after.\n"},
        {"class Probe\n  x as integer\n  x as float\nend class\n",
         "@/Probe.qel line 3: found 'x' where one of these belongs: EOL, ID, END, SUB, FUNCTION, PUBLIC, PRIVATE\n"},
        {inRun("    call super.init(1)\n"),
         "@/Probe.qel line 12, near 'init': In Probe.run: the init of the base class can be called only as the first statement of an init procedure.\n"},
        {inRun("    h as handler\n    h = init\n"),
         "@/Probe.qel line 13, near 'init': An init procedure runs only when its object is made with new. It cannot be called here.\n"},
        {"class Probe\nend class\nclass probe\nend class\n",
         "@/Probe.qel line 3, near 'probe': Class probe is already defined. A class is written in one piece.\n"},
        {"class Probe extends Probe\nend class\n",
         "@/Probe.qel line 1, near 'Probe': Class Probe cannot extend itself.\n"
         "@/Probe.qel holds no class named Probe. A program file must define the class it is named after.\n"},
        {"class Array\nend class\n",
         "@/Probe.qel line 1, near 'Array': Array is the name of a built-in type. A class needs another name.\n"
         "@/Probe.qel holds no class named Probe. A program file must define the class it is named after.\n"},
        {"class Probe\n  sub go()\n  end sub\n  sub go()\n  end sub\nend class\n",
         "@/Probe.qel line 4, near 'go': The name go is already in use here. Pick another name.\n"},
        {inRun("    a(\"x\") as integer\n"),
         "@/Probe.qel line 12, near 'a': The size of the array a must be a number, not of the type String.\n"},
        {"class Probe\n  w as Nowhere\nend class\n",
         "@/Probe.qel line 2, near 'Nowhere': There is no class named Nowhere.\n"},
        {inRun("    unknown = 1\n"),
         "@/Probe.qel line 12, near 'unknown': There is no variable named unknown.\n"},
        {inRun("    n as integer\n    n = \"text\"\n"),
         "@/Probe.qel line 13, near 'n': A value of the type String cannot be used where the type Integer is needed.\n"},
        {inRun("    call f(1, 2)\n"),
         "@/Probe.qel line 12, near 'f': f takes 1 argument(s), but 2 were given.\n"},
        {inRun("    o as B\n    o = new B(1, 2)\n"),
         "@/Probe.qel line 13, near 'B': INIT takes 1 argument(s), but 2 were given.\n"},
        {inRun("    n as integer\n    exec n\n"),
         "@/Probe.qel line 13, near 'n': exec runs a handler, but this is of the type Integer.\n"},
        {inRun("    k as integer\n    for k = 1 to 3 step 0\n    next\n"),
         "@/Probe.qel line 13, near 'for': The step of a for loop cannot be zero: the loop would never end.\n"},
        {inRun("    exit for\n"),
         "@/Probe.qel line 12, near 'for': exit for is not inside a block that it can leave.\n"},
        {inRun("    if \"s\" then\n    end if\n"),
         "@/Probe.qel line 12, near 's': A condition must be a boolean or an integer, not of the type String.\n"},
        {inRun("    s as string\n    s = \"a\" & 1\n"),
         "@/Probe.qel line 13, near 'a': The operator & cannot combine values of these types.\n"},
        {inRun("    s as string\n    s = -\"a\"\n"),
         "@/Probe.qel line 13, near '-': This constant cannot take a minus sign.\n"},
        {inRun("    n as integer\n    n = 2147483648\n"),
         "@/Probe.qel line 13, near '2147483648': The number 2147483648 is too large: integers run from -2147483648 to 2147483647.\n"},
        {inRun("    a(3) as integer\n    a(\"x\") = 1\n"),
         "@/Probe.qel line 13, near 'a': The index of the array a must be a number, not of the type String.\n"
         "@/Probe.qel line 13, near 'a': A value of the type Integer cannot be used where the type Array is needed.\n"},
        {inRun("    m as integer\n    m(1) = 2\n"),
         "@/Probe.qel line 13, near 'm': m is not an array, so it takes no index.\n"},
        {inRun("    o as B\n    o.p = 1\n"),
         "@/Probe.qel line 13, near 'p': p is private to its class and cannot be used from here.\n"},
        {"class Probe\n  function g() as integer\n    g = super.f(1)\n  end function\nend class\n",
         "@/Probe.qel line 3, near 'super': Class Probe extends no other class, so it has no super.\n"
         "@/Probe.qel line 3: found 'f' where one of these belongs: SubID, FuncID, VarID\n"},
        {inRun("    h as handler\n    h = super.f\n"),
         "@/Probe.qel line 13, near 'f': super.f cannot be a handler: a handler runs the object's own f.\n"},
        {inRun("    o as B\n    o = new B\n"),
         "@/Probe.qel line 13, near 'B': The init of class B needs arguments: give them after new B.\n"},
        {inRun("    call destroy()\n"),
         "@/Probe.qel line 12, near 'destroy': Destroy cannot be called: an object is destroyed when nothing refers to it any more.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        QelParser::reset();
        EXPECT_EQ(compile(c.source), c.text);
    }
}

// Two keys have no source that reaches them: every name the grammar accepts as a variable
// is one, and every object left of a "." is a variable, an array element or a call. Their
// templates are checked with the arguments the compiler would give.
TEST_F(CompileErrorTexts, TheKeysNoSourceReaches)
{
    ASSERT_TRUE(XMsg::loadMessages());
    const std::string name = "speed";
    EXPECT_EQ(XMsg("NONVAR_USED_AS_VAR", xargHelper<std::string>("badsym", name)).str(),
              "speed is not a variable, so it cannot be used as one.");
    EXPECT_EQ(XMsg("INVALID_LEFT_OF_DOT", xargHelper<std::string>("badsym", name)).str(),
              "speed is not an object, so nothing can follow it after a dot.");
}

TEST_F(CompileErrorTexts, AnUnreadableSource)
{
    std::string errors;
    QelCompiler compiler;
    EXPECT_FALSE(compiler.compile(mDir + "/Missing.qel", errors));
    EXPECT_EQ(errors, "Couldn't open file '" + vmtest::programDirectory() + "/include/Missing.qel'\n");
}

// Sources that once passed as compiled while their class file went astray or their code
// could not run: a variable named output (whose line once read as the output directive), a
// local named now, and str() of a Boolean. Each either compiles to a class file beside its
// source or fails with its error text and no class file.
TEST_F(CompileErrorTexts, NameClashesCompileBesideTheSourceOrFailWithTheirText)
{
    struct Case {
        const char* source;
        const char* errors; // the whole error text, "@" for the source's folder; "" compiles
    };
    const Case cases[] = {
        // A line whose first word is "output" is the directive only when its second word can
        // name a folder: a member, a local or an assignment named output is Qel.
        {"class Probe\n  output as integer\nend class\n", ""},
        {"class Probe\noutput as integer\nend class\n", ""},
        {"class Probe\n  Output as integer\n  sub go()\n    output = 3\n  end sub\nend class\n", ""},
        {"class Probe\n  output (2) as integer\nend class\n", ""},
        {"class Probe\n  sub go()\n    output as integer\n    output = 1\n  end sub\nend class\n", ""},
        // Not a directive: another case, no blank after the word, or a folder name.
        {"class Probe\n  Output as integer\n  sub go()\n    Output = 3\n  end sub\nend class\n", ""},
        {"class Probe\n  output(2) as integer\n  sub go()\n    output(1) = 3\n  end sub\nend class\n", ""},
        {"#output <errortexts/>\nclass Probe\n  public n as integer\nend class\n", ""},
        // An indented directive is a directive for the scanner too.
        {"class Probe\n  public n as integer\n  output errortexts/\nend class\n", ""},
        // now is no reserved word: a local, a parameter or a member of that name compiles.
        {"class Probe\n  public n as integer\n  sub go(now as float)\n    n = now\n  end sub\n"
         "  function f() as integer\n    now as integer\n    now = 5\n    f = now\n  end function\nend class\n",
         ""},
        // str takes a Float: an Integer is converted, a Boolean is refused as in an
        // assignment (the machine would meet a Boolean where it reads a Float).
        {"class Probe\n  public s as string\n  sub go()\n    s = str(3)\n  end sub\nend class\n", ""},
        {"class Probe\n  public s as string\n  sub go()\n    b as boolean\n    b = true\n    s = str(b)\n  end sub\n"
         "end class\n",
         "@/Probe.qel line 6, near 'str': A value of the type Boolean cannot be used where the type Float is needed.\n"},
        {"class Probe\n  public s as string\n  sub go()\n    s = str(1 = 1)\n    s = left(s, sin(\"x\"))\n  end sub\n"
         "end class\n",
         "@/Probe.qel line 4, near 'str': A value of the type Boolean cannot be used where the type Float is needed.\n"
         "@/Probe.qel line 5, near 'sin': A value of the type String cannot be used where the type Float is needed.\n"},
    };
    const std::string path = mDir + "/Probe.qel";
    const std::string classFile = mDir + "/Probe.vmf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        fs::remove(classFile);
        std::ofstream(path, std::ios::binary) << c.source;
        std::string errors;
        QelCompiler compiler;
        const bool compiled = compiler.compile(path, errors);
        size_t at = 0;
        while ((at = errors.find(mDir, at)) != std::string::npos)
            errors.replace(at, mDir.size(), "@");
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(compiled, *c.errors == '\0');
        EXPECT_EQ(fs::exists(classFile), compiled);
        EXPECT_FALSE(fs::exists(vmtest::programDirectory() + "/asProbe.vmf"));
        EXPECT_FALSE(fs::exists(vmtest::programDirectory() + "/=Probe.vmf"));
    }
}

} // namespace

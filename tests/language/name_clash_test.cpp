// Sources that once passed as compiled while their class file went astray or their code
// could not run: a variable named output (whose line reads as the output directive), a
// local named now, and str() of a Boolean. Each either compiles to a class file beside its
// source or fails with its error text and no class file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../data/ShippedData.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "util/XMsg.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

namespace fs = std::filesystem;

class NameClash : public vmtest::LoadingTest {
protected:
    void SetUp() override
    {
        vmtest::LoadingTest::SetUp();
        mDir = vmtest::programDirectory() + "/nameclash";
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

    std::string mDir;
};

TEST_F(NameClash, CompilesBesideTheSourceOrFailsWithItsText)
{
    struct Case {
        const char* source;
        const char* errors; // the whole error text, "@" for the source's folder; "" compiles
    };
    const Case cases[] = {
        // A line whose first word is "output" is the directive; as a member or an
        // assignment it cannot be both, so it is refused instead of writing "asProbe.vmf".
        {"class Probe\n  output as integer\nend class\n",
         "@/Probe.qel line 2, near 'output': The name output is already in use here. Pick another name.\n"},
        {"class Probe\noutput as integer\nend class\n",
         "@/Probe.qel line 2, near 'output': The name output is already in use here. Pick another name.\n"},
        {"class Probe\n  Output as integer\n  sub go()\n    output = 3\n  end sub\nend class\n",
         "@/Probe.qel line 4, near 'output': The name output is already in use here. Pick another name.\n"},
        {"class Probe\n  output (2) as integer\nend class\n",
         "@/Probe.qel line 2, near 'output': The name output is already in use here. Pick another name.\n"},
        // Not a directive: another case, no blank after the word, or a folder name.
        {"class Probe\n  Output as integer\n  sub go()\n    Output = 3\n  end sub\nend class\n", ""},
        {"class Probe\n  output(2) as integer\n  sub go()\n    output(1) = 3\n  end sub\nend class\n", ""},
        {"#output <nameclash/>\nclass Probe\n  public n as integer\nend class\n", ""},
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

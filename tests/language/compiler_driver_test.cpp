#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "language/LegalName.h"
#include "language/Preprocessor.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "vm/VirtualMachine.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

namespace fs = std::filesystem;

class CompilerDriverTest : public vmtest::LoadingTest {
protected:
    void SetUp() override
    {
        vmtest::LoadingTest::SetUp();
        mDir = vmtest::programDirectory() + "/drivertest";
        fs::create_directories(mDir);
    }
    void TearDown() override
    {
        QelParser::reset();
        std::error_code ignored;
        fs::remove_all(mDir, ignored);
        fs::remove_all(vmtest::programDirectory() + "/Vehicles/Out.vmf", ignored);
        fs::remove_all(vmtest::programDirectory() + "/include/Hidden.qel", ignored);
        fs::remove_all(vmtest::programDirectory() + "/include/Hidden.vmf", ignored);
        vmtest::LoadingTest::TearDown();
    }

    std::string source(const std::string& name, const std::string& text)
    {
        const std::string path = mDir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string mDir;
};

TEST_F(CompilerDriverTest, TheMainClassIsFoundIgnoringCaseAndWrittenBesideTheSource)
{
    QelCompiler compiler;
    std::string errors;
    ASSERT_TRUE(compiler.compile(source("Speedy.qel", "class speedy\n  public n as integer\nend class\n"), errors))
        << errors;
    EXPECT_TRUE(fs::exists(mDir + "/Speedy.vmf"));
    EXPECT_EQ(errors, "");
}

TEST_F(CompilerDriverTest, FailuresGiveTheErrorTextAndNoClassFile)
{
    QelCompiler compiler;
    std::string errors;
    EXPECT_FALSE(compiler.compile(source("Lone.qel", "class Other\nend class\n"), errors));
    EXPECT_EQ(errors.find("[MISSING_CLASS]"), 0u) << errors;
    EXPECT_NE(errors.find("'classname'=Lone"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(mDir + "/Lone.vmf"));

    errors.clear();
    EXPECT_FALSE(compiler.compile(mDir + "/Nowhere.qel", errors));
    EXPECT_EQ(errors.find("Couldn't open file '"), 0u) << errors;
    EXPECT_NE(errors.find("/include/Nowhere.qel'\n"), std::string::npos) << errors;

    // A public member of a secondary class of the same source: the interface is refused.
    errors.clear();
    EXPECT_FALSE(compiler.compile(source("Main.qel", "class Part\n  x as integer\nend class\n"
                                                     "class Main\n  public part as Part\nend class\n"),
                                  errors));
    EXPECT_NE(errors.find("[INTERFACE_USES_PRIVATE_CLASS] 'class'=Main 'member'=part 'type'=Part"),
              std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(mDir + "/Main.vmf"));

    // Used privately or as the base class, the secondary class is accepted.
    errors.clear();
    EXPECT_TRUE(compiler.compile(source("Main.qel", "class Part\n  x as integer\nend class\n"
                                                    "class Main extends Part\n  private part as Part\nend class\n"),
                                 errors))
        << errors;
}

TEST_F(CompilerDriverTest, OutputDirectivesAndIncludeCopies)
{
    QelCompiler compiler;
    std::string errors;
    ASSERT_TRUE(compiler.compile(source("Out.qel", "#output <Vehicles/>\nclass Out\nend class\n"), errors)) << errors;
    EXPECT_TRUE(fs::exists(vmtest::programDirectory() + "/Vehicles/Out.vmf"));
    EXPECT_FALSE(fs::exists(mDir + "/Out.vmf"));
    EXPECT_EQ(QelParser::getInstance().getOutputDirectory(), "Vehicles/");

    // A folder outside the program directory is refused: the class file stays beside the source.
    ASSERT_TRUE(compiler.compile(source("Esc.qel", "output ../../tmp/\nclass Esc\nend class\n"), errors)) << errors;
    EXPECT_TRUE(fs::exists(mDir + "/Esc.vmf"));

    // A source missing at its path is read from the include folder.
    fs::create_directories(vmtest::programDirectory() + "/include");
    std::ofstream(vmtest::programDirectory() + "/include/Hidden.qel") << "class Hidden\nend class\n";
    EXPECT_TRUE(compiler.compile(mDir + "/Hidden.qel", errors)) << errors;
}

TEST_F(CompilerDriverTest, CompilationsAreIndependent)
{
    QelCompiler compiler;
    std::string errors;
    ASSERT_TRUE(compiler.compile(source("Dir.qel", "output Vehicles/\nclass Dir\nend class\n"), errors));
    ASSERT_TRUE(compiler.compile(source("Plain.qel", "class Plain\nend class\n"), errors));
    EXPECT_EQ(QelParser::getInstance().getOutputDirectory(), "") << "no output folder carried over";
    std::error_code ignored;
    fs::remove(vmtest::programDirectory() + "/Vehicles/Dir.vmf", ignored);
    // First's class file is beside its source, off the search path: the second compilation
    // knows nothing of it.
    ASSERT_TRUE(compiler.compile(source("First.qel", "class First\nend class\n"), errors));
    EXPECT_FALSE(compiler.compile(source("Second.qel", "class Second\n  f as First\nend class\n"), errors));
    EXPECT_NE(errors.find("[UNDEFINED_CLASS] 'classname'=First"), std::string::npos) << errors;
}

TEST_F(CompilerDriverTest, PreprocessorDirectives)
{
    const std::pair<const char*, const char*> cases[] = {
        {"output a/\n", "a/"},                      // nine characters: a directive
        {"output a\n", ""},                         // eight: skipped
        {"output x/\noutput <Last/>\n", "Last/"},  // the last one wins
        {"Output Big/\n", ""},                      // the word is compared exactly
        {"output   \t   \n", ""},                  // no folder word: skipped
    };
    for (const auto& [text, folder] : cases) {
        SCOPED_TRACE(text);
        QelParser::reset();
        const std::string path = source("Pre.qel", text);
        EXPECT_EQ(preprocess(path.c_str()), path);
        EXPECT_EQ(QelParser::getInstance().getOutputDirectory(), folder);
    }
}

TEST(LegalName, Cases)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "Unknown"},      {"   ", "___"},      {"?!", "Unknown"},
        {"My car!", "My_car"}, {"2fast", "My2fast"}, {"_2fast", "_2fast"},
        {"While", "While1"},  {"SCENARIO", "SCENARIO1"}, {"If!", "If1"},
        {"MySystemObjectX", "MySystemObjectX1"}, {"caf\xC3\xA9", "caf"},
    };
    for (const auto& [given, legal] : cases) {
        std::string name = given;
        makeLegalName(name);
        EXPECT_EQ(name, legal) << '"' << given << '"';
    }
}

} // namespace

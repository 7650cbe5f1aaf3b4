/*
 * Runs QelCompiler on small sources written into a scratch folder and checks its results: where
 * the class file lands, the error text it gives, how the output directive and the include folder
 * fallback behave, and that each compilation starts from a clean parser. A golden test pins the
 * exact bytes of one tiny class file. Other tests call preprocess directly for output directive
 * lines and makeLegalName for turning names into class names. The fixture makes the scratch folder
 * in SetUp and deletes it, and the few files tests write outside it, in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "../data/ShippedData.h"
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
        // The scratch folder lies inside the program directory, and the base SetUp runs before
        // anything is made in it.
        mDir = vmtest::programDirectory() + "/drivertest";
        fs::create_directories(mDir);
    }
    void TearDown() override
    {
        // Resets the parser singleton, so no output folder, class or error from one test is
        // carried into the next.
        QelParser::reset();
        std::error_code ignored;
        fs::remove_all(mDir, ignored);
        // These files are written outside mDir, by the output directive and include folder tests,
        // so they are removed one by one; remove_all also deletes single files.
        fs::remove_all(vmtest::programDirectory() + "/Vehicles/Out.vmf", ignored);
        fs::remove_all(vmtest::programDirectory() + "/include/Hidden.qel", ignored);
        fs::remove_all(vmtest::programDirectory() + "/include/Hidden.vmf", ignored);
        vmtest::LoadingTest::TearDown();
    }

    std::string source(const std::string& name, const std::string& text)
    {
        const std::string path = mDir + "/" + name;
        // Writes in binary mode so line ends stay exactly as given, e.g. the "\r\n" case, and
        // returns the full path of the file for compile or preprocess.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string mDir;
};

TEST_F(CompilerDriverTest, TheMainClassIsFoundIgnoringCaseAndWrittenBesideTheSource)
{
    QelCompiler compiler;
    std::string errors;
    // The file is Speedy.qel but the class is "speedy"; the main class is matched to the file name
    // ignoring case, and Speedy.vmf is written beside the source.
    ASSERT_TRUE(compiler.compile(source("Speedy.qel", "class speedy\n  public n as integer\nend class\n"), errors))
        << errors;
    EXPECT_TRUE(fs::exists(mDir + "/Speedy.vmf"));
    EXPECT_EQ(errors, "");
}

TEST_F(CompilerDriverTest, FailuresGiveTheErrorTextAndNoClassFile)
{
    QelCompiler compiler;
    std::string errors;
    // The source Lone.qel declares only Other, so the error text starts with [MISSING_CLASS],
    // names Lone, and no class file is written.
    EXPECT_FALSE(compiler.compile(source("Lone.qel", "class Other\nend class\n"), errors));
    EXPECT_EQ(errors.find("[MISSING_CLASS]"), 0u) << errors;
    EXPECT_NE(errors.find("'classname'=Lone"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(mDir + "/Lone.vmf"));

    errors.clear();
    // Nowhere.qel exists neither at its path nor in the include folder; the error names the
    // include folder path, which is the last place looked.
    EXPECT_FALSE(compiler.compile(mDir + "/Nowhere.qel", errors));
    EXPECT_EQ(errors.find("Couldn't open file '"), 0u) << errors;
    EXPECT_NE(errors.find("/include/Nowhere.qel'\n"), std::string::npos) << errors;

    // A class named like a built-in type, in any letter case, would get that type.
    for (const char* text : {"class Array\n  public n as integer\nend class\n", "declare array\nclass Array\nend class\n"}) {
        errors.clear();
        EXPECT_FALSE(compiler.compile(source("Array.qel", text), errors));
        EXPECT_NE(errors.find("[CLASS_NAME_IS_TYPE]"), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(mDir + "/Array.vmf"));
    }

    // A public member of a secondary class of the same source: the interface is refused.
    errors.clear();
    // Main's public member has the type of Part, a secondary class of the same source, so Main's
    // interface is refused and Main.vmf is not written.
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
    // With "#output <Vehicles/>" the class file goes to the program directory's Vehicles folder
    // instead of beside the source, and the parser keeps the folder as "Vehicles/".
    ASSERT_TRUE(compiler.compile(source("Out.qel", "#output <Vehicles/>\nclass Out\nend class\n"), errors)) << errors;
    EXPECT_TRUE(fs::exists(vmtest::programDirectory() + "/Vehicles/Out.vmf"));
    EXPECT_FALSE(fs::exists(mDir + "/Out.vmf"));
    EXPECT_EQ(QelParser::getInstance().getOutputDirectory(), "Vehicles/");

    // A folder outside the program directory is refused: the class file stays beside the source.
    ASSERT_TRUE(compiler.compile(source("Esc.qel", "output ../../tmp/\nclass Esc\nend class\n"), errors)) << errors;
    EXPECT_TRUE(fs::exists(mDir + "/Esc.vmf"));

    // A source missing at its path is read from the include folder.
    fs::create_directories(vmtest::programDirectory() + "/include");
    // Hidden.qel exists only in the include folder, so compiling the path under mDir reads the
    // copy there; TearDown removes it and its Hidden.vmf.
    std::ofstream(vmtest::programDirectory() + "/include/Hidden.qel") << "class Hidden\nend class\n";
    EXPECT_TRUE(compiler.compile(mDir + "/Hidden.qel", errors)) << errors;
}

TEST_F(CompilerDriverTest, CompilationsAreIndependent)
{
    QelCompiler compiler;
    std::string errors;
    ASSERT_TRUE(compiler.compile(source("Dir.qel", "output Vehicles/\nclass Dir\nend class\n"), errors));
    ASSERT_TRUE(compiler.compile(source("Plain.qel", "class Plain\nend class\n"), errors));
    // Dir.qel set "Vehicles/", but after Plain.qel the stored folder is empty, so each compilation
    // drops the previous one's output folder.
    EXPECT_EQ(QelParser::getInstance().getOutputDirectory(), "") << "no output folder carried over";
    std::error_code ignored;
    // Dir.vmf is removed here because TearDown does not remove it.
    fs::remove(vmtest::programDirectory() + "/Vehicles/Dir.vmf", ignored);
    // First's class file is beside its source, off the search path: the second compilation
    // knows nothing of it.
    ASSERT_TRUE(compiler.compile(source("First.qel", "class First\nend class\n"), errors));
    // Second's member of type First fails with [UNDEFINED_CLASS], since First.vmf sits in the
    // scratch folder off the search path.
    EXPECT_FALSE(compiler.compile(source("Second.qel", "class Second\n  f as First\nend class\n"), errors));
    EXPECT_NE(errors.find("[UNDEFINED_CLASS] 'classname'=First"), std::string::npos) << errors;
}

// A tiny class, byte for byte: header, search path, class record with its member, method
// and frame, code and pool. A change here changes every class file the game ships.
TEST_F(CompilerDriverTest, ATinyClassCompilesToItsGoldenBytes)
{
    QelCompiler compiler;
    std::string errors;
    ASSERT_TRUE(compiler.compile(source("Tiny.qel", "class Tiny\n"
                                                    "  public n as integer\n"
                                                    "  function twice() as integer\n"
                                                    "    twice = n * 2\n"
                                                    "  end function\n"
                                                    "end class\n"),
                                 errors))
        << errors;
    std::ifstream in(mDir + "/Tiny.vmf", std::ios::binary);
    // Reads the whole class file as raw bytes so it can be compared with the golden vector element
    // by element.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<unsigned char> golden = {
        0x43, 0x48, 0x55, 0x46, 0x46, 0x2f, 0x56, 0x4d, 0x46, 0x3a, 0x56, 0x31, 0x2e, 0x32, 0x2c, 0x53,
        0x35, 0x2c, 0x54, 0x32, 0x2c, 0x4c, 0x32, 0x2e, 0x32, 0x2c, 0x4e, 0x34, 0x2e, 0x31, 0x0a, 0x53,
        0x50, 0x48, 0x00, 0x00, 0x46, 0x00, 0x56, 0x65, 0x68, 0x69, 0x63, 0x6c, 0x65, 0x73, 0x2f, 0x3b,
        0x43, 0x6f, 0x6d, 0x70, 0x6f, 0x6e, 0x65, 0x6e, 0x74, 0x73, 0x2f, 0x50, 0x68, 0x79, 0x73, 0x69,
        0x63, 0x61, 0x6c, 0x2f, 0x3b, 0x43, 0x6f, 0x6d, 0x70, 0x6f, 0x6e, 0x65, 0x6e, 0x74, 0x73, 0x2f,
        0x4c, 0x6f, 0x67, 0x69, 0x63, 0x61, 0x6c, 0x2f, 0x3b, 0x49, 0x6e, 0x63, 0x6c, 0x75, 0x64, 0x65,
        0x2f, 0x3b, 0x53, 0x63, 0x65, 0x6e, 0x61, 0x72, 0x69, 0x6f, 0x73, 0x2f, 0x43, 0x4c, 0x12, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x04, 0x54,
        0x69, 0x6e, 0x79, 0x46, 0x4c, 0x09, 0x00, 0x01, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00, 0x01, 0x01,
        0x6e, 0x44, 0x4d, 0x15, 0x00, 0x01, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x05, 0x74, 0x77, 0x69, 0x63, 0x65, 0x00, 0x00, 0x00, 0x00, 0x43, 0x4c, 0x18, 0x00, 0x00,
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x0a, 0x54, 0x69,
        0x6e, 0x79, 0x2e, 0x74, 0x77, 0x69, 0x63, 0x65, 0x46, 0x4c, 0x0c, 0x00, 0x01, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x01, 0x04, 0x54, 0x48, 0x49, 0x53, 0x46, 0x4c, 0x0d, 0x00, 0x01, 0x01, 0x00,
        0xff, 0xff, 0x00, 0x00, 0x01, 0x05, 0x74, 0x77, 0x69, 0x63, 0x65, 0x43, 0x44, 0x1c, 0x00, 0x00,
        0x2f, 0x02, 0x00, 0x80, 0xa1, 0xa2, 0xd3, 0x00, 0x00, 0xa2, 0xd1, 0x00, 0x00, 0xd0, 0x00, 0x00,
        0x2d, 0x02, 0x03, 0xa2, 0xd2, 0x01, 0x00, 0xa2, 0xd0, 0x01, 0x00, 0xaf, 0x50, 0x54, 0x02, 0x00,
        0x00, 0x00, 0x00, 0x50, 0x54, 0x06, 0x00, 0x00, 0x01, 0x00, 0x0e, 0x00, 0x01, 0x00,
    };
    // A single mismatched, missing or extra byte fails this check.
    EXPECT_EQ(bytes, golden);
}

TEST_F(CompilerDriverTest, AFailedPreprocessingFreesEverything)
{
    // A parse that leaves its tree, symbols and errors behind.
    const std::string stale = source("Stale.qel", "class Stale\n  sub run()\n    n as integer\n    n = \"x\"\n  end sub\nend class\n");
    // Calls the parser directly with no compile around it, so its arena keeps the nodes of this
    // parse until something clears it.
    QelParser::getInstance().parseFile(stale.c_str());
    ASSERT_GT(QelParser::getInstance().getArena().nodeCount(), 0u) << QelParser::getInstance().getErrorStream().str();

    QelCompiler compiler;
    std::string errors;
    // Even a compile that fails because its source is absent must leave the parser empty: no
    // nodes, no symbols, no class Stale, no error count or error text.
    EXPECT_FALSE(compiler.compile(mDir + "/Absent.qel", errors));
    QelParser& parser = QelParser::getInstance();
    EXPECT_EQ(parser.getArena().nodeCount(), 0u);
    EXPECT_EQ(parser.getArena().symbolCount(), 0u);
    EXPECT_EQ(parser.getClassTable().findClass("Stale"), nullptr);
    EXPECT_EQ(parser.getErrorCount(), 0);
    EXPECT_EQ(parser.getErrorStream().str(), "");

    errors.clear();
    // A compile right after that failure still succeeds.
    EXPECT_TRUE(compiler.compile(source("Fresh.qel", "class Fresh\nend class\n"), errors)) << errors;
}

TEST_F(CompilerDriverTest, PreprocessorDirectives)
{
    const std::pair<const char*, const char*> cases[] = {
        {"output a/\n", "a/"},                      // nine characters: a directive
        {"output a\n", ""},                         // eight: skipped
        {"output x/\noutput <Last/>\n", "Last/"},  // the last one wins
        {"Output Big/\n", ""},                      // the word is compared exactly
        {"output   \t   \n", ""},                  // no folder word: skipped
        {"  \toutput <In/>\n", "In/"},             // indented
        {"output Cr/\r\n", "Cr/"},                 // a CRLF line end
        {"output as integer\noutput = 3\n", ""},  // Qel lines, not directives
    };
    for (const auto& [text, folder] : cases) {
        SCOPED_TRACE(text);
        // Resets the parser for each case, so the folder a case expects never comes from an
        // earlier one.
        QelParser::reset();
        const std::string path = source("Pre.qel", text);
        // The file exists at its path, so preprocess returns that path unchanged; the case is
        // tested by the output folder it leaves.
        EXPECT_EQ(preprocess(path.c_str()), path);
        EXPECT_EQ(QelParser::getInstance().getOutputDirectory(), folder);
    }
}

TEST(LegalName, Cases)
{
    // The shipped extra words, read on the first call of the process.
    fs::create_directories(vmtest::programDirectory() + "/text");
    // The reserved words are read on the process's first makeLegalName call, so the shipped list
    // is copied into place before any call.
    fs::copy_file(shipped::dataDirectory() / "text/reservedWords.txt",
                  vmtest::programDirectory() + "/text/reservedWords.txt", fs::copy_options::overwrite_existing);
    // Spaces become underscores and other characters are dropped, e.g. "My car!" gives "My_car"; a
    // leading digit gets "My" in front; a reserved word or built-in type gets "1" appended; a name
    // left empty becomes "Unknown".
    const std::pair<const char*, const char*> cases[] = {
        {"", "Unknown"},      {"   ", "___"},      {"?!", "Unknown"},
        {"My car!", "My_car"}, {"2fast", "My2fast"}, {"_2fast", "_2fast"},
        {"While", "While1"},  {"SCENARIO", "SCENARIO1"}, {"If!", "If1"},
        {"MySystemObjectX", "MySystemObjectX1"}, {"caf\xC3\xA9", "caf"},
        {"Color", "Color1"}, {"ConsoleLayout!", "ConsoleLayout1"}, {"Colors", "Colors"},
        {"Array", "Array1"}, {"aRRay", "aRRay1"}, // a built-in type's name is no class name
    };
    for (const auto& [given, legal] : cases) {
        std::string name = given;
        makeLegalName(name);
        // The given text is printed in quotes, so a failure on the empty or all-space names is
        // still visible.
        EXPECT_EQ(name, legal) << '"' << given << '"';
    }
}

} // namespace

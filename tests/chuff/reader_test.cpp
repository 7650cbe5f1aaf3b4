/*
 * Exercises ChuffReader by feeding it header lines and chunk bytes, and recording what registered
 * chunk readers are handed. A Recorder registers for one chunk type. It appends the type, parent,
 * declared length and the bytes it actually read to a shared Call vector, then answers its own
 * ChuffObj so deeper chunks can name it as parent. Most tests open an in-memory stream, drive
 * readAll or readOne, and check the calls, the failed state, and the captured error log or debug
 * trace. Other tests read through a FILE handle from a temporary directory, or read loose and
 * packed game files from a program directory built once per process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "KeptFolders.h"
#include "chuff/ChuffReader.h"
#include "chuff/DebugStream.h"
#include "chuff_test_support.h"
#include "util/GameVariables.h"
#include "util/assets/asset_test_support.h"

using chuff_test::bytes;
using chuff_test::idChunk;
using chuff_test::kClassFileLine;
using chuff_test::levelChunk;

namespace {

// One readData call as seen by a Recorder; tests compare parent by address against a Recorder's
// mObject.
struct Call {
    std::string reader;
    std::string type;
    // Null for top-level chunks and for chunks whose parent ID names no object.
    const ChuffObj* parent;
    // The length from the chunk header, which can differ from the size of data when the recorder
    // reads fewer bytes.
    uint32_t length;
    std::string data;
};

// Records every chunk it gets; answers its own object unless told to answer none.
class Recorder : public ChuffChunkReader {
public:
    // The name defaults to the type, so tests with several readers of one type can tell which one
    // was called.
    Recorder(ChuffReader& owner, const std::string& type, std::vector<Call>& calls, std::string name = "")
        : ChuffChunkReader(owner, type), mCalls(calls), mName(name.empty() ? type : name)
    {
    }

    // Records the call before acting on mFail or mAnswerNone, so a failing or object-less reader
    // still shows up in the calls. With mReadBytes 5 on the two-byte data "xy", read stops at the
    // chunk's end: gcount is 2, the stream fails, mLastReadOk becomes false and the body is "xy".
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parent, uint32_t length, std::istream& data) override
    {
        std::string body;
        if (mReadBytes < 0) {
            std::ostringstream all;
            all << data.rdbuf();
            body = all.str();
        } else {
            // The string is sized first so read has room, then shrunk to gcount to drop the bytes
            // that were never filled.
            body.resize(static_cast<std::size_t>(mReadBytes));
            data.read(body.data(), mReadBytes);
            mLastReadOk = static_cast<bool>(data);
            body.resize(static_cast<std::size_t>(data.gcount()));
        }
        mCalls.push_back({mName, header.type, parent, length, body});
        // fail() comes after the call is logged, so FailingReaderStopsTheWalk sees exactly one
        // call.
        if (mFail)
            fail();
        // Answering nullptr makes the reader skip this chunk's descendants.
        return mAnswerNone ? nullptr : &mObject;
    }

    // Only the address matters: children of this chunk get it as their parent.
    ChuffObj mObject;
    bool mAnswerNone = false;
    bool mFail = false;
    int mReadBytes = -1; // -1: everything
    bool mLastReadOk = true;

private:
    std::vector<Call>& mCalls;
    std::string mName;
};

class ChuffReaderTest : public ::testing::Test {
protected:
    // Reloads the fixture stream and opens it; maxMajor is the highest major version the reader
    // accepts.
    bool open(const std::string& contents, uint32_t maxMajor = 1, const std::string& type = "VMF")
    {
        mStream.str(contents);
        return mReader.openStream(mStream, type, maxMajor, 2);
    }

    // Declared first, so it is built before and destroyed after the reader whose errors it
    // captures.
    chuff_test::LogCapture mLog;
    std::istringstream mStream;
    // Destroyed before mStream, which it reads from; recorders made in a test body are destroyed
    // before either.
    ChuffReader mReader;
    std::vector<Call> mCalls;
};

TEST_F(ChuffReaderTest, HeaderLineOnlyIsANormalEnd)
{
    // A file holding only the header line reads no chunks and still succeeds, with major and minor
    // taken from V1.2. The same holds without a trailing line feed.
    ASSERT_TRUE(open(kClassFileLine));
    EXPECT_EQ(mReader.major(), 1u);
    EXPECT_EQ(mReader.minor(), 2u);
    EXPECT_TRUE(mReader.readAll());
    EXPECT_FALSE(mReader.failed());

    ChuffReader noLineFeed;
    std::istringstream in("CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1");
    ASSERT_TRUE(noLineFeed.openStream(in, "VMF", 1, 2));
    EXPECT_TRUE(noLineFeed.readAll());
}

TEST_F(ChuffReaderTest, HeaderLineChecks)
{
    struct LineCase {
        const char* name;
        std::string line;
        bool accepted;
    };
    // The major must be at most 1 and the minor may be anything, so 1.9 and 0.1 pass while 2.0
    // fails. The type must match exactly, and the line must be complete and end cleanly.
    const LineCase cases[] = {
        {"version 1.2", kClassFileLine, true},
        {"version 1.9", "CHUFF/VMF:V1.9,S5,T2,L2.2,N4.1\n", true},
        {"version 0.1", "CHUFF/VMF:V0.1,S5,T2,L2.2,N4.1\n", true},
        {"major 2", "CHUFF/VMF:V2.0,S5,T2,L2.2,N4.1\n", false},
        {"huge major", "CHUFF/VMF:V99999999999.0,S5,T2,L2.2,N4.1\n", false},
        {"other type", "CHUFF/WST:V1.2,S5,T2,L2.2,N4.1\n", false},
        {"type prefix only", "CHUFF/VMFX:V1.2,S5,T2,L2.2,N4.1\n", false},
        {"no minor", "CHUFF/VMF:V1,S5,T2,L2.2,N4.1\n", false},
        {"no version digits", "CHUFF/VMF:V.2,S5\n", false},
        {"no magic", "chuff/VMF:V1.2,S5,T2,L2.2,N4.1\n", false},
        {"empty line", "\n", false},
        {"empty file", "", false},
        {"refused description", "CHUFF/VMF:V1.2,S3,T2,L2.2\n", false},
        {"mixed formats", "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1,I0.1\n", false},
        {"trailing junk", "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1;\n", false},
        {"no line feed in sight", std::string(10000, 'C'), false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChuffReader reader;
        std::istringstream in(c.line);
        EXPECT_EQ(reader.openStream(in, "VMF", 1, 2), c.accepted);
        EXPECT_EQ(reader.file() != nullptr, c.accepted);
        // A refused header must never let readOne return a chunk.
        EXPECT_FALSE(reader.readOne() && !c.accepted);
    }
    // All cases log into the fixture's capture, so these messages come from the "major 2" and
    // "other type" cases.
    EXPECT_NE(mLog.allErrors().find("newer than 1"), std::string::npos);
    EXPECT_NE(mLog.allErrors().find("is not a VMF file"), std::string::npos);
}

// Headers whose description ends in a bare comma once made the reader loop for ever.
TEST_F(ChuffReaderTest, BareCommaHeadersEnd)
{
    // The third line carries a real chunk after the bare-comma header, yet nothing is read because
    // the header describes no fields.
    const std::string lines[] = {"CHUFF/VMF:V1.2,", "CHUFF/VMF:V1.2,S,", "CHUFF/VMF:V1.2,S,\n" + levelChunk("ab", 0, "x")};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        ChuffReader reader;
        std::istringstream in(line);
        ASSERT_TRUE(reader.openStream(in, "VMF", 1, 2));
        EXPECT_FALSE(reader.readOne()) << "a header of no fields reads no chunk";
    }
    ChuffReader reader;
    // The full class-file description followed by a trailing comma still parses, so the "ab" chunk
    // reaches the recorder with data "xy".
    std::istringstream in(kClassFileLine.substr(0, kClassFileLine.size() - 1) + ",\n" + levelChunk("ab", 0, "xy"));
    Recorder recorder(reader, "ab", mCalls);
    ASSERT_TRUE(reader.openStream(in, "VMF", 1, 2));
    EXPECT_TRUE(reader.readAll());
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].data, "xy");
}

TEST_F(ChuffReaderTest, HeaderLinesCutAfterACommaEndTheirParse)
{
    // None of these lines ends in a line feed; openStream's answer is not checked, only that
    // readOne then finds nothing.
    for (const char* line : {"CHUFF/VMF:V1.2,", "CHUFF/VMF:V1.2,S5,", "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1,"}) {
        SCOPED_TRACE(line);
        ChuffReader reader;
        std::istringstream in(line);
        reader.openStream(in, "VMF", 1, 2);
        EXPECT_FALSE(reader.readOne()) << "no chunk follows";
    }
}

TEST_F(ChuffReaderTest, OpensOnlyOnce)
{
    ASSERT_TRUE(open(kClassFileLine));
    std::istringstream other(kClassFileLine);
    // A reader that already has a file refuses any second open, whether from a stream or a handle,
    // even a null one.
    EXPECT_FALSE(mReader.openStream(other, "VMF", 1, 2));
    EXPECT_FALSE(mReader.openFile(nullptr, "VMF", 1, 2));
}

TEST_F(ChuffReaderTest, CutInsideAChunkHeaderIsANormalEnd)
{
    // "CL\x04" is three of the five header bytes the class layout uses (two type bytes, two length
    // bytes, one level byte). A file cut there ends normally, with no error.
    const std::string file = kClassFileLine + levelChunk("SP", 0, "abc") + std::string("CL\x04", 3);
    Recorder sp(mReader, "SP", mCalls);
    Recorder cl(mReader, "CL", mCalls);
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(mReader.readAll());
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].data, "abc");
    EXPECT_TRUE(mLog.errors().empty());
}

TEST_F(ChuffReaderTest, HeaderOfZeroBytesFailsInsteadOfLooping)
{
    // Each of these describes a header of zero bytes. The reader must fail with "couldn't read
    // chunk header" rather than read empty headers forever, and the catch-all recorder for type ""
    // is never called.
    for (const char* line : {"CHUFF/VMF:V1.2,T0\n", "CHUFF/VMF:V1.2,S0,T0,Fa.0\n", "CHUFF/VMF:V1.2\n"}) {
        SCOPED_TRACE(line);
        chuff_test::LogCapture log;
        ChuffReader reader;
        std::vector<Call> calls;
        Recorder any(reader, "", calls);
        std::istringstream in(std::string(line) + "abc");
        ASSERT_TRUE(reader.openStream(in, "VMF", 1, 2));
        EXPECT_FALSE(reader.readAll());
        EXPECT_TRUE(calls.empty());
        EXPECT_NE(log.allErrors().find("couldn't read chunk header"), std::string::npos);
    }
}

TEST_F(ChuffReaderTest, ChunkLongerThanTheFileFailsBeforeReading)
{
    // substr(0, 8) keeps the five header bytes and "abc", so the check compares the 6 claimed
    // bytes with the 3 left and fails before CL's reader runs.
    const std::string file = kClassFileLine + levelChunk("CL", 0, "abcdef").substr(0, 8);
    Recorder cl(mReader, "CL", mCalls);
    ASSERT_TRUE(open(file));
    EXPECT_FALSE(mReader.readAll());
    EXPECT_TRUE(mReader.failed());
    EXPECT_TRUE(mCalls.empty());
    EXPECT_NE(mLog.allErrors().find("chunk CL claims 6 bytes of data, the file has 3 left"), std::string::npos);
    // After a failure, readOne keeps returning false.
    EXPECT_FALSE(mReader.readOne()) << "a failed reader stays failed";
}

TEST_F(ChuffReaderTest, SkippedChunkLongerThanTheFileFails)
{
    // XX has no reader, yet its claimed 300 bytes are still checked against the 45 left after its
    // header.
    const std::string file = kClassFileLine + levelChunk("XX", 0, std::string(300, 'x')).substr(0, 50);
    ASSERT_TRUE(open(file));
    EXPECT_FALSE(mReader.readAll());
    EXPECT_NE(mLog.allErrors().find("chunk XX claims 300 bytes"), std::string::npos);
}

TEST_F(ChuffReaderTest, ShortDataReadOnAnUnseekableStreamFails)
{
    // A forward-only buffer cannot report how much is left, so the short chunk is caught when its
    // data read comes up short. The message goes to both the debug trace and the error log.
    chuff_test::ForwardOnlyBuffer buffer(kClassFileLine + levelChunk("CL", 0, "abcdef").substr(0, 8));
    std::istream in(&buffer);
    Recorder cl(mReader, "CL", mCalls);
    std::ostringstream trace;
    // Sends debug output into trace until the end of the scope.
    ScopedDebugTarget target(&trace);
    ASSERT_TRUE(mReader.openStream(in, "VMF", 1, 2));
    EXPECT_FALSE(mReader.readAll());
    EXPECT_TRUE(mCalls.empty());
    EXPECT_NE(trace.str().find("ChuffReader::readOne() couldn't read specified data length\n"), std::string::npos);
    EXPECT_NE(mLog.allErrors().find("couldn't read specified data length"), std::string::npos);
}

TEST_F(ChuffReaderTest, UnknownTypesAndTheirChildrenAreSkipped)
{
    // The unknown XX chunk is skipped along with its level-1 DM child; the CL chunk and its DM
    // child that follow are read normally.
    const std::string file = kClassFileLine + levelChunk("XX", 0, "skip") + levelChunk("DM", 1, "child") +
                             levelChunk("CL", 0, "class") + levelChunk("DM", 1, "method");
    Recorder cl(mReader, "CL", mCalls);
    Recorder dm(mReader, "DM", mCalls);
    std::ostringstream trace;
    ScopedDebugTarget target(&trace);
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(mReader.readAll());
    ASSERT_EQ(mCalls.size(), 2u);
    EXPECT_EQ(mCalls[0].data, "class");
    EXPECT_EQ(mCalls[0].parent, nullptr);
    EXPECT_EQ(mCalls[1].data, "method");
    EXPECT_EQ(mCalls[1].parent, &cl.mObject);
    const std::string text = trace.str();
    // The double space is where the file name would go; a stream opened without a name leaves it
    // empty.
    EXPECT_NE(text.find("------------------ new CHUFF  ------------------\n"), std::string::npos);
    EXPECT_NE(text.find("----- new chunk -----\n"), std::string::npos);
    EXPECT_NE(text.find("skipping, no registered reader for type XX\n"), std::string::npos);
    EXPECT_NE(text.find("skipping because we skipped parent chunk\n"), std::string::npos);
    EXPECT_NE(text.find("Chunk header: <type>(CL), <length>(5), <level>(0)\n"), std::string::npos);
    EXPECT_NE(text.find("Reached normal EOF\n"), std::string::npos);
}

TEST_F(ChuffReaderTest, LevelsGiveParents)
{
    // A chunk's parent is the object most recently answered at one level up. FL at level 2 gets
    // the second DM's object, which is the same mObject as the first, and the second CL starts a
    // fresh top-level run.
    const std::string file = kClassFileLine + levelChunk("CL", 0, "1") + levelChunk("DM", 1, "2") +
                             levelChunk("DM", 1, "3") + levelChunk("FL", 2, "4") + levelChunk("CL", 0, "5") +
                             levelChunk("DM", 1, "6");
    Recorder cl(mReader, "CL", mCalls);
    Recorder dm(mReader, "DM", mCalls);
    Recorder fl(mReader, "FL", mCalls);
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(mReader.readAll());
    ASSERT_EQ(mCalls.size(), 6u);
    EXPECT_EQ(mCalls[0].parent, nullptr);
    EXPECT_EQ(mCalls[1].parent, &cl.mObject);
    EXPECT_EQ(mCalls[2].parent, &cl.mObject);
    EXPECT_EQ(mCalls[3].parent, &dm.mObject);
    EXPECT_EQ(mCalls[4].parent, nullptr);
    EXPECT_EQ(mCalls[5].parent, &cl.mObject);
}

TEST_F(ChuffReaderTest, ChunkWithoutObjectSkipsItsDescendants)
{
    const std::string file = kClassFileLine + levelChunk("CL", 0, "a") + levelChunk("DM", 1, "b") +
                             levelChunk("FL", 2, "c") + levelChunk("DM", 1, "d") + levelChunk("SP", 0, "e") +
                             levelChunk("DM", 1, "f");
    Recorder cl(mReader, "CL", mCalls);
    Recorder dm(mReader, "DM", mCalls);
    Recorder fl(mReader, "FL", mCalls);
    Recorder sp(mReader, "SP", mCalls);
    // CL answers no object, so b, c and d beneath it are skipped. SP then reads normally and its
    // DM child gets SP's object, giving "aef".
    cl.mAnswerNone = true;
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(mReader.readAll());
    std::string seen;
    for (const Call& call : mCalls)
        seen += call.data;
    EXPECT_EQ(seen, "aef");
    EXPECT_EQ(mCalls.back().parent, &sp.mObject);
}

TEST_F(ChuffReaderTest, TypesMatchByteForByte)
{
    // The two-byte type "C\0" matches neither the reader for "C" nor the one for "CL", so only the
    // "y" chunk is seen.
    const std::string file = kClassFileLine + levelChunk(std::string("C\0", 2), 0, "x") + levelChunk("CL", 0, "y");
    Recorder c(mReader, "C", mCalls);
    Recorder cl(mReader, "CL", mCalls);
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(mReader.readAll());
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].reader, "CL");
}

TEST_F(ChuffReaderTest, FirstRegisteredReaderWins)
{
    // When several readers register the same type, the earliest still alive handles it. Destroying
    // second must remove only its own entry, leaving first ahead of third.
    Recorder first(mReader, "CL", mCalls, "first");
    {
        Recorder second(mReader, "CL", mCalls, "second");
    } // its removal must not take the first one's entry
    Recorder third(mReader, "CL", mCalls, "third");
    ASSERT_TRUE(open(kClassFileLine + levelChunk("CL", 0, "x")));
    EXPECT_TRUE(mReader.readAll());
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].reader, "first");
}

TEST_F(ChuffReaderTest, ReadersSeeExactlyTheirData)
{
    const std::string file = kClassFileLine + levelChunk("CL", 0, "abcdef") + levelChunk("SP", 0, "xy");
    Recorder cl(mReader, "CL", mCalls);
    Recorder sp(mReader, "SP", mCalls);
    // CL reads 2 of its 6 bytes and SP asks for 5 of its 2; each reader's data stream ends at its
    // chunk's end.
    cl.mReadBytes = 2;
    sp.mReadBytes = 5;
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(mReader.readAll());
    ASSERT_EQ(mCalls.size(), 2u);
    EXPECT_EQ(mCalls[0].data, "ab");
    EXPECT_EQ(mCalls[0].length, 6u);
    EXPECT_EQ(mCalls[1].data, "xy") << "the next chunk starts after the whole data";
    EXPECT_FALSE(sp.mLastReadOk) << "reading past the data fails at its end";
}

TEST_F(ChuffReaderTest, FailingReaderStopsTheWalk)
{
    const std::string file = kClassFileLine + levelChunk("CL", 0, "a") + levelChunk("SP", 0, "b");
    Recorder cl(mReader, "CL", mCalls);
    Recorder sp(mReader, "SP", mCalls);
    cl.mFail = true;
    ASSERT_TRUE(open(file));
    EXPECT_FALSE(mReader.readAll());
    EXPECT_TRUE(mReader.failed());
    EXPECT_EQ(mCalls.size(), 1u);
    // Failing also drops the file's io source.
    EXPECT_EQ(mReader.file()->io(), nullptr) << "failing closes the source";
}

TEST_F(ChuffReaderTest, WrongHeaderDescriptionLengthsStillWalk)
{
    // The length item is refused (width 3): every chunk has no data.
    const std::string file = "CHUFF/VMF:V1.2,S5,T2,L2.3,N4.1\n" + std::string("CL\x09\x09\x00", 5) +
                             std::string("SP\x00\x00\x00", 5);
    Recorder cl(mReader, "CL", mCalls);
    Recorder sp(mReader, "SP", mCalls);
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(mReader.readAll());
    ASSERT_EQ(mCalls.size(), 2u);
    // With the length field refused, the bytes 09 09 at the length's offset are not used; CL gets
    // length 0, and SP starts right after CL's five header bytes.
    EXPECT_EQ(mCalls[0].length, 0u);
}

TEST_F(ChuffReaderTest, IDFormatParentsAndRefusedIDs)
{
    // A "Caligari" first line selects the ID-based format, where the type and version arguments
    // are not checked. Unit names a parent ID no chunk carries, so it gets no parent.
    const std::string good = "Caligari V00.01ALH\n" + idChunk("Grou", 1, 0, "g") + idChunk("PolH", 2, 1, "p") +
                             idChunk("Mat1", 3, 2, "m") + idChunk("Unit", 4, 9, "u");
    Recorder group(mReader, "Grou", mCalls);
    Recorder poly(mReader, "PolH", mCalls);
    Recorder mat(mReader, "Mat1", mCalls);
    Recorder unit(mReader, "Unit", mCalls);
    mStream.str(good);
    ASSERT_TRUE(mReader.openStream(mStream, "ignored", 0, 0));
    EXPECT_TRUE(mReader.readAll());
    ASSERT_EQ(mCalls.size(), 4u);
    EXPECT_EQ(mCalls[0].parent, nullptr);
    EXPECT_EQ(mCalls[1].parent, &group.mObject);
    EXPECT_EQ(mCalls[2].parent, &poly.mObject);
    EXPECT_EQ(mCalls[3].parent, nullptr) << "an unknown parent ID gives no parent";

    // An ID of 0, or the same ID used twice, makes the header be refused and the read fail.
    for (const std::string& broken : {idChunk("Grou", 0, 0, "g"), idChunk("Grou", 5, 0, "") + idChunk("Grou", 5, 0, "")}) {
        chuff_test::LogCapture log;
        ChuffReader reader;
        std::vector<Call> calls;
        Recorder recorder(reader, "Grou", calls);
        // The bare "Caligari" line is enough to open; the refusal comes from the chunk headers.
        std::istringstream in("Caligari\n" + broken);
        ASSERT_TRUE(reader.openStream(in, "x", 0, 0));
        EXPECT_FALSE(reader.readAll());
        EXPECT_NE(log.allErrors().find("chunk header refused"), std::string::npos);
    }
}

// Writes Test.vmf with SP, XX and CL chunks into a temporary directory for each test, and removes
// the directory afterwards.
class ChuffReaderFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process ID in the name keeps test processes running at the same time from sharing
        // the directory.
        mDir = std::filesystem::temp_directory_path() / ("chuff_reader_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
        mPath = (mDir / "Test.vmf").string();
        std::ofstream out(mPath, std::ios::binary);
        out << kClassFileLine << levelChunk("SP", 0, "abc") << levelChunk("XX", 0, "zz") << levelChunk("CL", 0, "d");
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    std::filesystem::path mDir;
    std::string mPath;
    std::vector<Call> mCalls;
};

TEST_F(ChuffReaderFileTest, ReadsThroughAFileHandle)
{
    FILE* handle = std::fopen(mPath.c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    {
        ChuffReader reader;
        Recorder sp(reader, "SP", mCalls);
        Recorder cl(reader, "CL", mCalls);
        ASSERT_TRUE(reader.openFile(handle, "VMF", 1, 2));
        EXPECT_TRUE(reader.readAll());
    }
    ASSERT_EQ(mCalls.size(), 2u);
    EXPECT_EQ(mCalls[0].data, "abc");
    EXPECT_EQ(mCalls[1].data, "d");
    // The reader leaves a handle it was given open; fclose succeeding after the reader is gone
    // shows this.
    EXPECT_EQ(std::fclose(handle), 0) << "the handle stays open";
}

TEST_F(ChuffReaderFileTest, TruncatedFileThroughAHandleFails)
{
    {
        std::ofstream out(mPath, std::ios::binary | std::ios::trunc);
        // SP's 5000 bytes and the skipped XX read in full, but CL is cut to 100 bytes: 5 of header
        // and 95 of its 300 claimed bytes of data.
        out << kClassFileLine << levelChunk("SP", 0, std::string(5000, 's')) << levelChunk("XX", 0, "zz")
            << levelChunk("CL", 0, std::string(300, 'c')).substr(0, 100);
    }
    chuff_test::LogCapture log;
    FILE* handle = std::fopen(mPath.c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    {
        ChuffReader reader;
        Recorder sp(reader, "SP", mCalls);
        Recorder cl(reader, "CL", mCalls);
        ASSERT_TRUE(reader.openFile(handle, "VMF", 1, 2));
        EXPECT_FALSE(reader.readAll());
    }
    std::fclose(handle);
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].data, std::string(5000, 's'));
    EXPECT_NE(log.allErrors().find("chunk CL claims 300 bytes of data, the file has 95 left"), std::string::npos);
}

// The process-wide asset tree of these tests, over a program directory made before the
// tree is first built.
const std::string& programDirectory()
{
    // Static temporary directories last for the whole process, and made ensures the settings
    // variable, files and home directory are set up only on the first call.
    static assettest::TempDir settings;
    static assettest::TempDir program;
    static bool made = false;
    if (!made) {
        made = true;
        ::setenv("OMBRIX_SETTINGS_DIR", settings.path().c_str(), 1);
        const std::string file = kClassFileLine + levelChunk("SP", 0, "abc") + levelChunk("XX", 0, "zz") +
                                 levelChunk("CL", 0, "d");
        assettest::writeFile(program / "Vehicles/Loose.vmf", file, 100);
        // The pack holds the same bytes under Vehicles/Packed.vmf.
        assettest::writeFile(program / "modules/data.pak", assettest::buildPack({{"Vehicles/Packed.vmf", file}}), 100);
        GameVariables::setString("homeDirectory", program.path());
        testsupport::keepFolder(program.path()); // each test starts from what was written
        testsupport::keepFolder(settings.path());
    }
    return program.path();
}

TEST(ChuffReaderGameFile, ReadsLooseAndPackedGameFiles)
{
    programDirectory();
    // The packed path differs from its stored name in case and slash direction, yet must open, so
    // openPacked matches names without regard to either.
    for (const std::string path : {"Vehicles/Loose.vmf", "vehicles\\packed.VMF"}) {
        SCOPED_TRACE(path);
        std::vector<Call> calls;
        ChuffReader reader;
        Recorder sp(reader, "SP", calls);
        Recorder cl(reader, "CL", calls);
        std::ostringstream trace;
        ScopedDebugTarget target(&trace);
        ASSERT_TRUE(reader.openPacked(path, "VMF", 1, 2));
        EXPECT_TRUE(reader.readAll());
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].data, "abc");
        EXPECT_EQ(calls[1].data, "d");
        // For files opened by name, the trace header carries the path that was asked for.
        EXPECT_NE(trace.str().find("------------------ new CHUFF " + path + " ------------------\n"),
                  std::string::npos);
    }

    ChuffReader missing;
    // A name found neither loose nor in a pack fails to open.
    EXPECT_FALSE(missing.openPacked("Vehicles/Missing.vmf", "VMF", 1, 2));
}

} // namespace

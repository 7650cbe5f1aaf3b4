/*
 * Tests call-trace frames and the exception message format. Each CallTrace is the newest live
 * frame while in scope and drops out when destroyed, so printTraceBack writes the live frames
 * newest first, one line each. TrelmoorException builds its message from file, line and text, and
 * subclasses declared by the macro keep that form.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "util/TraceBack.h"
#include "util/TrelmoorException.h"

namespace {

// Captures the printTraceBack output so tests can compare the whole trace at once.
std::string liveFrames()
{
    std::ostringstream out;
    printTraceBack(out);
    return out.str();
}

TEST(TraceBack, NoLiveFramePrintsNothing)
{
    // Relies on no frame being alive between tests; a frame leaked by another test would show up
    // here.
    EXPECT_EQ(TraceBack::head(), nullptr);
    EXPECT_EQ(liveFrames(), "");
}

TEST(TraceBack, NestedFramesPrintNewestFirst)
{
    CallTrace a("A", "a.cpp", 1);
    {
        CallTrace b("B", "b.cpp", 2);
        {
            CallTrace c("C", "c.cpp", 3);
            EXPECT_EQ(liveFrames(), "in C in file c.cpp at line 3\n"
                                    "in B in file b.cpp at line 2\n"
                                    "in A in file a.cpp at line 1\n");
        }
        EXPECT_EQ(liveFrames(), "in B in file b.cpp at line 2\nin A in file a.cpp at line 1\n");
    }
    EXPECT_EQ(liveFrames(), "in A in file a.cpp at line 1\n");
}

TEST(TraceBack, FrameLeftByAnExceptionIsRemoved)
{
    CallTrace outer("outer", "o.cpp", 1);
    try {
        // The frame made by this macro is destroyed during unwinding, so only the outer frame
        // remains after the catch.
        CALL_TRACE("throwing");
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(liveFrames(), "in outer in file o.cpp at line 1\n");
}

TEST(TraceBack, CallTracePrintsOneLine)
{
    const std::string path = "src/vm/VmCodeManager.cpp";
    CallTrace frame("getClass1", path.c_str(), 132);
    std::ostringstream out;
    frame.print(out);
    EXPECT_EQ(out.str(), "in getClass1 in file " + path + " at line 132\n");
}

// TestSubError derives from TestError, which derives from TrelmoorException, so a sub-error can be
// caught as the base.
DECLARE_TRELMOOR_EXCEPTION(TestError, TrelmoorException);
DECLARE_TRELMOOR_EXCEPTION(TestSubError, TestError);

TEST(TrelmoorException, MessageForm)
{
    const TrelmoorException e("src/vm/StackOps.cpp", 60, "data.isa(VMINT)");
    EXPECT_STREQ(e.getMessage(), "File: src/vm/StackOps.cpp Line: 60 'data.isa(VMINT)'");

    const TrelmoorException empty("f.cpp", 1, "");
    const std::string message = empty.getMessage();
    // An empty text still gets its quotes, so the message ends with a space and two quote marks.
    EXPECT_EQ(message.substr(message.size() - 3), " ''");
}

TEST(TrelmoorException, SubclassesCarryTheSameMessageAndCatchAsBase)
{
    try {
        THROW_TRELMOOR(TestSubError, "deep");
    } catch (const TrelmoorException& e) {
        EXPECT_NE(dynamic_cast<const TestError*>(&e), nullptr);
        const std::string message = e.getMessage();
        EXPECT_EQ(message.rfind("File: ", 0), 0u);
        EXPECT_NE(message.find(" 'deep'"), std::string::npos);
        return;
    }
    FAIL() << "not caught as TrelmoorException";
}

} // namespace

// The template runner: results, what a run leaves behind, and the compiled-template cache.

#include "RunnerTestSupport.h"
#include "macro/Interpreter.h"
#include "macro/Output.h"

using namespace Zumbrelo;

// Drives the template runner through the fixture's runText and runPath helpers, which answer a
// run's result code and leave its text and messages readable through output() and runMessages().
// The tests check that each run starts fresh: warning levels, failed runs, output areas, function
// frames and the template stack do not carry into the next run. Other state does persist. Compiled
// templates and their static code last as long as a TemplateRunner lives, and global variables
// last past it. Further cases cover list files, function arguments, carriage returns, tracing,
// breakline, calls to non-functions and the freeing of self-referencing variables when a runner
// discards its code.
TEST_F(RunnerTest, WarningLevelBelongsToOneRun)
{
    // A run that only warns answers the warning's level, 4 here, and reports it among the run's
    // messages.
    EXPECT_EQ(runText("%warning(4, \"w\");\n"), 4);
    EXPECT_EQ(runMessages(), "Level 4 warning: w\n");
    // A later clean run is not failed by the earlier warning.
    EXPECT_EQ(runText("clean\n"), 0);
    EXPECT_EQ(output(), "clean\n");
    // Levels 1 then 0 give 1, so the answer is the highest level raised in this run, not the last
    // one.
    EXPECT_EQ(runText("%warning(1, \"a\");\n%warning(0, \"b\");\n"), 1);
}

TEST_F(RunnerTest, FailedRunLeavesNothingForTheNext)
{
    // Area 1 holds text and a function frame is active when the run fails.
    const std::string failing = "%FUNCTION f(x) IS BEGIN\n%  output(1);\nin area one\n%  RETURN 1 / x;\n%END;\n"
                                "%f(0);\n";
    // Dividing by the argument 0 fails the run with -1 while f's frame is on the machine and area
    // 1 holds text.
    EXPECT_EQ(runText(failing, "(a => 1)"), -1);
    // The text already in area 1 never reaches the output of a failed run.
    EXPECT_EQ(output(), "");
    // The speclist given to the run is emptied even though the run failed.
    EXPECT_EQ(Engine::instance().speclist()->first, nullptr);
    EXPECT_TRUE(Machine::instance().frames().empty());
    EXPECT_TRUE(Engine::instance().templateStack().empty());
    EXPECT_EQ(selectArea(-1), -1); // every area was dropped

    // The next run gets its own speclist, so &.a reads 2, not the failed run's 1.
    EXPECT_EQ(runText("ok &.a\n", "(a => 2)"), 0);
    EXPECT_EQ(output(), "ok 2\n");
    // A successful run empties the speclist too.
    EXPECT_EQ(Engine::instance().speclist()->first, nullptr);
}

TEST_F(RunnerTest, MissingTemplateFails)
{
    // A missing file fails the run with -1. The messages chain an open warning, a compile error, a
    // refusal to ENTER, and the abort.
    EXPECT_EQ(runPath("zmbtest/none.zmb", List()), -1);
    EXPECT_EQ(runMessages(),
              "Zumbrelo warning:  unable to open file \"zmbtest/none.zmb\".\n"
              "Zumbrelo compile error at end of template file:\n"
              "    Can't open file \"zmbtest/none.zmb\".\n"
              "Zumbrelo execute error: compilation errors in template zmbtest/none.zmb; cannot ENTER it\n"
              "Zumbrelo error:  Code generation aborted.\n");
}

TEST_F(RunnerTest, TemplatesStayCompiledUntilTheRunnerGoes)
{
    const std::string path = writeGame("zmbtest/cached.zmb", "%gen(=> \"first\");\n");
    {
        TemplateRunner runner;
        std::ostringstream out;
        std::ostringstream messages;
        // The first run compiles the file and keeps the compiled template in this runner.
        EXPECT_EQ(runner.run(path, List(), out, messages), 0);
        writeGame("zmbtest/cached.zmb", "%gen(=> \"second\");\n");
        // The file now says "second", but the same runner reuses its compiled code, so the output
        // is "first" twice.
        EXPECT_EQ(runner.run(path, List(), out, messages), 0);
        EXPECT_EQ(out.str(), "firstfirst");
    }
    std::ostringstream out;
    std::ostringstream messages;
    TemplateRunner runner;
    // A new runner has no compiled copy, so it reads the rewritten file.
    EXPECT_EQ(runner.run(path, List(), out, messages), 0);
    EXPECT_EQ(out.str(), "second");
}

TEST_F(RunnerTest, StaticCodeRunsAtTheFirstEntryOnly)
{
    // The fixture's runner is reused by runPath, so the initialiser runs once and n keeps its
    // value between runs.
    const std::string path = writeGame("zmbtest/static.zmb", "%LOCAL n := 10;\n%n := n + 1;\n&n\n");
    EXPECT_EQ(runPath(path, List()), 0);
    EXPECT_EQ(output(), "11\n");
    // The second run shows 12: n went from 11 to 12 without being reset to 10.
    EXPECT_EQ(runPath(path, List()), 0);
    EXPECT_EQ(output(), "12\n");
}

TEST_F(RunnerTest, ListFilesWrittenAndReadByTemplates)
{
    const std::string file = mDir + "/written.wst";
    // The nested list is written, then read back into l, and l.b.c gives the string with its space
    // intact.
    EXPECT_EQ(runText("%writelist(\"" + file + "\", (a => 1, b => (c => \"x y\")));\n"
                      "%LOCAL l;\n%l := readlist(\"" + file + "\");\n&(l.b.c)\n"),
              0)
        << runMessages();
    EXPECT_EQ(output(), "x y\n");
    // The file holds the pretty form with four-space indents, an inner list of scalars kept on one
    // line, and no final newline.
    EXPECT_EQ(macrotest::readWhole(file), "(\n    a => 1,\n    b => (c => \"x y\")\n)");

    // An unwritable path fails the run with -1; only the first message line is compared.
    EXPECT_EQ(runText("%writelist(\"" + mDir + "/no/such/dir.wst\", 1);\n"), -1);
    EXPECT_EQ(runMessages().substr(0, runMessages().find('\n')),
              "Zumbrelo execute error: Can't write to file \"" + mDir + "/no/such/dir.wst\"");

    // Reading a missing file yields nil, so isnil gives 1, and only a warning is raised; the run
    // still answers 0.
    EXPECT_EQ(runText("%gen(=> isnil(readlist(\"" + mDir + "/missing.wst\")));\n"), 0);
    EXPECT_EQ(output(), "1");
    EXPECT_NE(runMessages().find("Zumbrelo warning:  Can't read file " + mDir + "/missing.wst.\n"), std::string::npos);
}

TEST_F(RunnerTest, StatementsLeaveTheOperandStackAsItWas)
{
    bool ok = false;
    // compileText builds the FileDict without running it, so the stack can be measured around
    // execution alone.
    FileDict* dict = compileText("%writelist(\"" + mDir + "/s.wst\", 1);\n%LOCAL x;\n%x := 2 + 3;\n%output(0);\n", &ok);
    ASSERT_TRUE(ok) << messages();
    Machine& machine = Machine::instance();
    const size_t before = machine.stackDepth();
    std::ostringstream out;
    bindOutputStream(&out);
    {
        // The handler catches any error raised by either chain while it is in scope.
        HandlerScope handler;
        // The static chain runs before the main chain.
        execute(dict->staticChain);
        execute(dict->mainChain);
    }
    // The areas are flushed into out and dropped, and the stream is unbound, so no later run
    // writes to this local stream.
    flushAreas();
    discardAreas();
    bindOutputStream(nullptr);
    // Each statement, including the write, the assignment and output(0), pops everything it
    // pushed.
    EXPECT_EQ(machine.stackDepth(), before);
}

TEST_F(RunnerTest, TemplateFunctionArguments)
{
    // Positional and tagged arguments, defaults only where the tag is absent, and
    // assignment through a parameter reaching the caller's variable.
    EXPECT_EQ(runText("%FUNCTION f(a; b := 2; c := 3) IS BEGIN\n"
                      "%  gen(=> (a, \"-\", b, \"-\", c, \"|\"));\n"
                      "%END;\n"
                      "%FUNCTION set(dest) IS BEGIN\n%  dest := 9;\n%END;\n"
                      "%LOCAL v := 1;\n"
                      "%f(1);\n%f(1, 5);\n%f(c => 7, a => 0);\n%f(1, 2, 3, 4);\n%f();\n"
                      "%set(v);\n%gen(=> v);\n"),
              0)
        << runMessages();
    // f(1) gives 1-2-3 and f(1, 5) gives 1-5-3. The tagged call gives 0-2-7. The fourth argument
    // of f(1, 2, 3, 4) is ignored, giving 1-2-3. f() leaves a nil and prints -2-3, and set(v)
    // makes v 9.
    EXPECT_EQ(output(), "1-2-3|1-5-3|0-2-7|1-2-3|-2-3|9");
}

TEST_F(RunnerTest, CarriageReturnsOfTextLinesAreDropped)
{
    // Carriage returns go from text lines and statement lines alike, and the &(1 + 1) expression
    // still yields 2.
    EXPECT_EQ(runText("first\r\nsecond &(1 + 1)\r\n%gen(=> \"x\");\r\nlast\r\n"), 0) << runMessages();
    EXPECT_EQ(output(), "first\nsecond 2\nx\nlast\n");
}

TEST_F(RunnerTest, TraceLettersAndTraceLevel)
{
    // Letter "e" turns on the template Enter and Exit lines written to mTrace.
    mRunner.setTraceLetters("e");
    // trace(2) inside the template raises the machine's trace level for the statements that follow
    // it.
    EXPECT_EQ(runPath(writeGame("zmbtest/traced.zmb", "%trace(2);\n%gen(=> 1);\n%trace(0);\n"), List()), 0);
    const std::string trace = mTrace.str();
    EXPECT_NE(trace.find(" Enter template zmbtest/traced.zmb\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" Exit  template zmbtest/traced.zmb\n"), std::string::npos) << trace;
    // At level 2 each instruction is dumped after the top of the stack.
    EXPECT_NE(trace.find("===> nil\nzmbtest/trac     1"), std::string::npos) << trace;
    EXPECT_NE(trace.find("CALL_BUILTIN      gen\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("===> 1\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("===> (0)\n"), std::string::npos) << trace;
    // The template's trace(0) is what leaves the machine at level 0 after the run.
    EXPECT_EQ(Machine::instance().traceLevel(), 0);
}

TEST_F(RunnerTest, TextThatBreaklineGeneratesIsNotPassedToItAgain)
{
    EXPECT_EQ(runText("%FUNCTION breakline(line) IS BEGIN\n%  gen(\"<\" & line);\n%END;\none\ntwo\n"), 0)
        << runMessages();
    // Each text line goes through breakline once; had its own output been passed back in, the
    // lines would start with "<<".
    EXPECT_EQ(output(), "<one\n<two\n");
}

TEST_F(RunnerTest, CallingANonFunctionIsAnExecutionError)
{
    ObjectRef five(makeInteger(5));
    // Both nil and the integer 5 are refused as callees.
    for (Object* callee : {static_cast<Object*>(nullptr), five.get()}) {
        try {
            HandlerScope handler;
            callFunction(callee);
            ADD_FAILURE() << "no error raised";
        } catch (const RaisedError& error) {
            // Each refusal is an execution error caught by the handler opened just before the
            // call.
            EXPECT_EQ(error.code, CODE_EXECUTE);
        }
    }
    EXPECT_EQ(messages(), "Zumbrelo execute error: attempt to call non-function object nil\n"
                          "Zumbrelo execute error: attempt to call non-function object 5\n");
    // No frame is left on the machine after a refused call.
    EXPECT_TRUE(Machine::instance().frames().empty());
}

// A variable whose value holds the variable itself is a cycle the counts never free; the
// cycle is broken when the runner discards the template's code.
TEST_F(RunnerTest, VariablesHoldingThemselvesAreFreedWithTheTemplate)
{
    // Each case makes a cycle a different way. The cycle sits in a local, in an undeclared
    // variable, or in a loop variable. It may also sit in a function's STATIC, in a local of a
    // STATIC FUNCTION, or in an outer local assigned inside a function.
    const char* cases[] = {
        "%LOCAL c;\n%c := (a => c);\n",
        "%LOCAL c := (a => 1);\n%c := (a => c, b => (d => c));\n",
        "%c := (a => c);\n",
        "%FOR c IN (1, 2) LOOP\n%  c := (a => c);\n%END LOOP;\n",
        "%FUNCTION f() IS BEGIN\n%  STATIC s;\n%  s := (a => s);\n%END;\n%f();\n%f();\n",
        "%STATIC FUNCTION g() IS BEGIN\n%  LOCAL l;\n%  l := (a => l);\n%END;\n%g();\n",
        "%LOCAL w;\n%FUNCTION h() IS BEGIN\n%  w := (a => w);\n%END;\n%h();\n",
    };
    CellPool& pool = CellPool::instance();
    for (const char* text : cases) {
        // The live cell count before the runner is the baseline the cycle must return to.
        const size_t before = pool.liveCells();
        {
            // Scoping the runner makes its destruction, and with it the discarding of the
            // template's code, happen before the count is checked.
            TemplateRunner runner;
            std::ostringstream out;
            std::ostringstream messages;
            const std::string path = writeGame("zmbtest/" + uniqueName() + ".zmb", text);
            EXPECT_EQ(runner.run(path, List(), out, messages), 0) << text << messages.str();
        }
        EXPECT_EQ(pool.liveCells(), before) << text;
    }
}

TEST_F(RunnerTest, GlobalsKeepTheirValuesWhenTheTemplateIsDiscarded)
{
    {
        TemplateRunner runner;
        std::ostringstream out;
        std::ostringstream messages;
        const std::string path = writeGame("zmbtest/" + uniqueName() + ".zmb", "%GLOBAL kept;\n%kept := 7;\n");
        EXPECT_EQ(runner.run(path, List(), out, messages), 0) << messages.str();
    }
    // The GLOBAL outlives the runner that set it.
    EXPECT_EQ(integerOf(globalVariable("kept")->first), 7);
    // Setting the global back to nil keeps its value from showing in later tests.
    setVariable(globalVariable("kept"), nullptr);
}

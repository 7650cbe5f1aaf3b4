#pragma once
// Trace frames of code generation: while a construct is generated, a frame naming it is
// live, so that an internal-error report lists the path to the failing construct
// (procedure, statement, clause, call, argument). A second, purely diagnostic trace
// writes "Entering"/"Leaving" lines to codegenTrace, which discards them unless a
// developer points it elsewhere.

#include <cstdint>
#include <string>

#include "chuff/DebugStream.h"
#include "language/Dumpable.h"
#include "util/TraceBack.h"

class Symbol;

// The code generator's trace stream.
extern DebugStream codegenTrace;

// "compiling " + the procedure's frame symbol's name.
class ProcTraceBack : public TraceBack {
public:
    explicit ProcTraceBack(const Symbol* frameSymbol) : mSymbol(frameSymbol) {}
    void print(std::ostream& out) const override;

private:
    const Symbol* mSymbol;
};

// "the 3rd statement".
class BodyTraceBack : public TraceBack {
public:
    explicit BodyTraceBack(uint32_t number) : mNumber(number) {}
    void print(std::ostream& out) const override;

private:
    uint32_t mNumber;
};

// "In IF statement's 2nd condition".
class ClauseStmtTraceBack : public TraceBack {
public:
    ClauseStmtTraceBack(std::string keyword, uint32_t number, std::string part)
        : mKeyword(std::move(keyword)), mNumber(number), mPart(std::move(part))
    {
    }
    void print(std::ostream& out) const override;

private:
    std::string mKeyword;
    uint32_t mNumber;
    std::string mPart;
};

class IfStmtTraceBack : public ClauseStmtTraceBack {
public:
    IfStmtTraceBack(uint32_t number, std::string part) : ClauseStmtTraceBack("IF", number, std::move(part)) {}
};

class SelectStmtTraceBack : public ClauseStmtTraceBack {
public:
    SelectStmtTraceBack(uint32_t number, std::string part)
        : ClauseStmtTraceBack("SELECT", number, std::move(part))
    {
    }
};

// "in FOR statement".
class StmtTraceBack : public TraceBack {
public:
    explicit StmtTraceBack(std::string keyword) : mKeyword(std::move(keyword)) {}
    void print(std::ostream& out) const override;

private:
    std::string mKeyword;
};

// "in call to " + the procedure's name.
class FuncTraceBack : public TraceBack {
public:
    explicit FuncTraceBack(const Symbol* proc) : mProc(proc) {}
    void print(std::ostream& out) const override;

private:
    const Symbol* mProc;
};

// "in 2nd argument expression".
class ArgTraceBack : public TraceBack {
public:
    explicit ArgTraceBack(uint32_t number) : mNumber(number) {}
    void print(std::ostream& out) const override;

private:
    uint32_t mNumber;
};

// Writes "Entering " + text now and "Leaving  " + text at the end of the scope, one
// indentation level deeper in between.
class CodeGenTraceScope {
public:
    explicit CodeGenTraceScope(std::string text);
    ~CodeGenTraceScope();
    CodeGenTraceScope(const CodeGenTraceScope&) = delete;
    CodeGenTraceScope& operator=(const CodeGenTraceScope&) = delete;

private:
    std::string mText;
    DumpLevel mLevel;
};

// One line for a variable access, written with the current indentation.
void traceVariableAccess(const char* what, const std::string& name);

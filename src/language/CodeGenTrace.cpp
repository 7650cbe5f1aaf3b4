/*
 * Prints the trace frames of code generation, each as one line naming its construct, with ordinals
 * for statement, clause and argument numbers. CodeGenTraceScope and traceVariableAccess write to
 * codegenTrace only when it is not the null stream.
 */
#include "language/CodeGenTrace.h"

#include "language/Symbol.h"
#include "util/assets/AssetTree.h"

// Shared by every trace in the code generator.
DebugStream codegenTrace;

namespace {

std::string nameOf(const Symbol* symbol)
{
    return symbol != nullptr ? symbol->getName() : std::string();
}

} // namespace

void ProcTraceBack::print(std::ostream& out) const
{
    out << "compiling " << nameOf(mSymbol) << "\n";
}

void BodyTraceBack::print(std::ostream& out) const
{
    out << "the ";
    // writeOrdinal returns the stream, so the line continues after the number, as in "the 3rd
    // statement".
    writeOrdinal(out, mNumber) << " statement\n";
}

void ClauseStmtTraceBack::print(std::ostream& out) const
{
    out << "In " << mKeyword << " statement's ";
    writeOrdinal(out, mNumber) << " " << mPart << "\n";
}

void StmtTraceBack::print(std::ostream& out) const
{
    out << "in " << mKeyword << " statement\n";
}

void FuncTraceBack::print(std::ostream& out) const
{
    out << "in call to " << nameOf(mProc) << "\n";
}

void ArgTraceBack::print(std::ostream& out) const
{
    out << "in ";
    writeOrdinal(out, mNumber) << " argument expression\n";
}

CodeGenTraceScope::CodeGenTraceScope(std::string text) : mText(std::move(text))
{
    // The text is built by the caller in every case; only the writing is skipped when the stream
    // is null.
    if (!codegenTrace.isNull())
        codegenTrace << mLevel.outer() << "Entering " << mText << std::endl;
}

CodeGenTraceScope::~CodeGenTraceScope()
{
    if (!codegenTrace.isNull())
        codegenTrace << mLevel.outer() << "Leaving  " << mText << std::endl;
}

void traceVariableAccess(const char* what, const std::string& name)
{
    if (!codegenTrace.isNull())
        codegenTrace << dumpIndent() << what << " for " << name << std::endl;
}

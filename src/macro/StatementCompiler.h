#pragma once
// The statement compiler: statement lines and text lines into code chains.

#include <initializer_list>
#include <string>

#include "macro/CompileContext.h"
#include "macro/Emitter.h"

namespace Zumbrelo {

class Lexer;
struct ForParts;

class StatementCompiler {
public:
    StatementCompiler();

    // The statement (or text line) at the current token.
    void statement(const CompileContext& ctx);
    // Statements until one of the stop words or the end of the file.
    void block(const CompileContext& ctx, std::initializer_list<const char*> stops);

private:
    SourcePos here() const;
    void textLines(const CompileContext& ctx);
    void substitutedLine(const CompileContext& ctx);
    void label(const CompileContext& ctx);
    void ifStatement(const CompileContext& ctx);
    void loopStatement(const CompileContext& ctx);
    void whileStatement(const CompileContext& ctx);
    void forStatement(const CompileContext& ctx);
    void exitStatement(const CompileContext& ctx);
    void caseStatement(const CompileContext& ctx);
    void gotoStatement(const CompileContext& ctx);
    void functionStatement(const CompileContext& ctx, bool isStatic);
    void returnStatement(const CompileContext& ctx);
    void declarations(const CompileContext& ctx, bool isStatic);
    void globalStatement(const CompileContext& ctx);
    void optionsStatement();
    void includeStatement();
    void enterStatement(const CompileContext& ctx);
    void expressionStatement(const CompileContext& ctx);

    // FOR, by what is known of the value at compile time.
    void forRange(const CompileContext& ctx, Object* var, ForParts& parts);
    void forList(const CompileContext& ctx, Object* var, ForParts& parts, bool staticList);
    void forRunTime(const CompileContext& ctx, Object* var, ForParts& parts);
    void listTurn(CodeChain& chain, Object* var, Object* value, Object* exitLabel, const SourcePos& pos);
    // The body up to END LOOP; answers where the END stood.
    SourcePos loopBody(const CompileContext& ctx, Object* exitLabel);

    ObjectRef privateVariable(const char* name, const CompileContext& ctx);
    Object* controlVariable(const std::string& name, const CompileContext& ctx, const char* message);
    void parseParameters(const CompileContext& ctx, FunctionRecord& record);

    Lexer& mLex;
};

// Reports labels still unresolved; then the compile error.
void resolveLabels(SymTab& labels);
// Binds the waiting calls to template functions or built-ins.
void resolveCalls(CompileUnit& unit);

// Compiles a template file into its dictionary entry (chains, function table, breakline),
// or raises a compile error after emptying them.
void compileTemplate(const std::string& path, FileDict& dict);

} // namespace Zumbrelo

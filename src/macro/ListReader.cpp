/*
 * Reads a data file by parsing it as a single expression with the engine's lexer, in symbol
 * tables, a compile unit and a code chain that are dropped afterwards. The lexer's include depth,
 * floor and mode and the template stack size are saved first, and the restore lambda puts them
 * back on every way out, also removing the file's dictionary entry unless the file was already
 * known. A RaisedError becomes a warning and a nil result; any other exception passes on after the
 * restore.
 */
#include "macro/ListReader.h"

#include "macro/CompileContext.h"
#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Expression.h"

namespace Zumbrelo {

ObjectRef readDataFile(const std::string& path)
{
    Engine& engine = Engine::instance();
    Lexer& lexer = engine.lexer();
    FileDictionary& dictionary = engine.dictionary();
    // A file already known (a template of the same name) is read but not removed.
    const bool known = dictionary.find(path) != nullptr;
    auto& stack = engine.templateStack();
    const size_t level = stack.size();
    const size_t depth = lexer.includeDepth();
    // With the floor at the current depth, reading stops at the end of the data file with
    // EndOfFile instead of going on into the outer reading's entries.
    const size_t floor = lexer.setFloor(depth);
    const int32_t mode = lexer.macroMode();
    FileDict* dict = nullptr;
    ObjectRef value;
    // Puts the lexer, the template stack and the dictionary back as they were.
    auto restore = [&] {
        lexer.unwindTo(depth);
        lexer.setFloor(floor);
        lexer.setMacroMode(mode);
        stack.resize(level);
        if (dict != nullptr && !known) {
            dictionary.remove(dict);
        }
    };
    try {
        HandlerScope handler;
        // Drops any lookahead token left by the outer reading.
        lexer.unwindTo(depth);
        dict = dictionary.open(path);
        stack.push_back(TemplateStackEntry{dict, ObjectRef(), false});
        SymTab localTable(SYMTAB_BUCKETS);
        SymTab functionTable(SYMTAB_BUCKETS);
        SymTab callTable(SYMTAB_BUCKETS);
        SymTab labelTable(SYMTAB_BUCKETS);
        CompileUnit unit{dict, &localTable, &functionTable, &callTable, &labelTable};
        CompileContext ctx;
        ctx.unit = &unit;
        ctx.declTable = &localTable;
        ctx.labelTable = &labelTable;
        // Whatever code the parse might emit lands here and is thrown away.
        CodeChain unused;
        ctx.chain = &unused;
        // When the include is refused as recursive, no first token is read.
        if (lexer.pushInclude(path, MODE_STATEMENT)) {
            lexer.next();
        }
        ExpTree tree = parseExpression(ctx);
        // The whole file must be one expression: "(1 2) 3" stops at 3 with "Extraneous
        // information".
        if (lexer.current().type != TokenType::EndOfFile) {
            compileError("Extraneous information");
        }
        if (!tree->isConstant()) {
            compileError("Non-constant expression");
        }
        value = tree->value;
    } catch (const RaisedError&) {
        value.release();
        restore();
        warning("Can't read file %s.", {path});
        return value;
    } catch (...) {
        // The outer reading gets its state back before the exception goes on.
        restore();
        throw;
    }
    restore();
    return value;
}

} // namespace Zumbrelo

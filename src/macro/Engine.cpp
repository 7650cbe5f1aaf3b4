/*
 * Holds the single engine instance and its defaults. Both output streams start on one shared null
 * stream, the speclist symbol is created once, and eol, ceol and true are built as constant values
 * that namedConstant hands out by name.
 */
#include "macro/Engine.h"

#include <ostream>

#include "macro/NullStream.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

// A function-local static, built on the first call and then shared by every stream setter that is
// passed null.
std::ostream& Engine::nullStream()
{
    static _STL::basic_onopstream<char> stream;
    return stream;
}

Engine& Engine::instance()
{
    static Engine engine;
    return engine;
}

Engine::Engine() : mMessages(nullptr), mTrace(nullptr)
{
    // Calling it before any member is built completes the pool's static first, so the language
    // destroys the pool after the engine's static.
    CellPool::instance(); // outlives the engine
    mMessages = &nullStream();
    mTrace = &nullStream();
    mGlobals = std::make_unique<SymTab>(SYMTAB_BUCKETS);
    mSpeclist = makeSymbol("speclist", SymType::Variable);
    addRef(mSpeclist); // never dropped
    mEol.assign(makeString("\n"));
    mCeol.assign(makeString("\r"));
    mTrue.assign(makeInteger(1));
}

Engine::~Engine()
{
    mLexer.unwindTo(0);
    mTemplateStack.clear();
    mDictionary.clear();
    mGlobals.reset();
}

void Engine::setMessageStream(std::ostream* stream) { mMessages = stream != nullptr ? stream : &nullStream(); }
void Engine::setTraceStream(std::ostream* stream) { mTrace = stream != nullptr ? stream : &nullStream(); }

// Names match without regard to case. nil and false give a null pointer with found set, so callers
// must test found, not the result.
Object* Engine::namedConstant(const std::string& name, bool& found)
{
    found = true;
    if (compareNoCase(name, "nil") == 0 || compareNoCase(name, "false") == 0) {
        return nullptr;
    }
    if (compareNoCase(name, "eol") == 0) {
        return mEol.get();
    }
    if (compareNoCase(name, "ceol") == 0) {
        return mCeol.get();
    }
    if (compareNoCase(name, "true") == 0) {
        return mTrue.get();
    }
    found = false;
    return nullptr;
}

} // namespace Zumbrelo

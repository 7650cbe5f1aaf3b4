#include "macro/Engine.h"

#include <ostream>
#include <streambuf>

#include "util/StringUtil.h"

namespace Zumbrelo {

namespace {

class NullBuf : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

} // namespace

std::ostream& Engine::nullStream()
{
    static NullBuf buf;
    static std::ostream stream(&buf);
    return stream;
}

Engine& Engine::instance()
{
    static Engine engine;
    return engine;
}

Engine::Engine() : mMessages(nullptr), mTrace(nullptr)
{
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

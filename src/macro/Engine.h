#pragma once
// The engine's process-wide state: streams, trace letters, file dictionary, include stack,
// template stack, the global table and the speclist variable. One run at a time.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "macro/FileDict.h"
#include "macro/Lexer.h"
#include "macro/SymTab.h"
#include "macro/Value.h"

namespace Zumbrelo {

struct TemplateStackEntry {
    FileDict* dict = nullptr;
    ObjectRef breakline;
    bool breaklineInherited = false;
};

class Engine {
public:
    static Engine& instance();
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    std::ostream& messages() { return *mMessages; }
    std::ostream& trace() { return *mTrace; }
    // Null restores the null stream.
    void setMessageStream(std::ostream* stream);
    void setTraceStream(std::ostream* stream);
    static std::ostream& nullStream();

    bool traceOn(char letter) const { return mTraceLetters.find(letter) != std::string::npos; }
    void setTraceLetters(const std::string& letters) { mTraceLetters = letters; }

    SymTab& globals() { return *mGlobals; }
    Object* speclist() { return mSpeclist; }
    // nil, false, eol, ceol, true; found says whether the name is one of them.
    Object* namedConstant(const std::string& name, bool& found);
    Object* ceol() { return mCeol.get(); }
    Object* trueValue() { return mTrue.get(); }

    uint32_t nextId() { return ++mIdCounter; }
    void resetIds() { mIdCounter = 0; }

    FileDictionary& dictionary() { return mDictionary; }
    Lexer& lexer() { return mLexer; }
    // The templates entered (or being compiled), innermost last.
    std::vector<TemplateStackEntry>& templateStack() { return mTemplateStack; }

    // Handler points now active; an error raised with none is fatal.
    int32_t handlerDepth() const { return mHandlerDepth; }
    void enterHandler() { ++mHandlerDepth; }
    void leaveHandler() { --mHandlerDepth; }

    // Variables print with their values except while code is dumped.
    bool showVariableValues() const { return mShowVariableValues; }
    void setShowVariableValues(bool show) { mShowVariableValues = show; }

private:
    FileDictionary mDictionary;
    Lexer mLexer;
    std::vector<TemplateStackEntry> mTemplateStack;
    int32_t mHandlerDepth = 0;
    bool mShowVariableValues = true;
    std::ostream* mMessages;
    std::ostream* mTrace;
    std::string mTraceLetters;
    std::unique_ptr<SymTab> mGlobals;
    Object* mSpeclist = nullptr;
    ObjectRef mEol;
    ObjectRef mCeol;
    ObjectRef mTrue;
    uint32_t mIdCounter = 0;
};

} // namespace Zumbrelo

#pragma once
// The debugging dump shared by symbols, symbol tables and syntax-tree nodes. Dumps go to
// the compiler's debug stream (discarded unless a developer points it elsewhere). One
// process-wide indentation string is shared by every dump and by the code-generation
// trace; each nested level adds two blanks and restores the text on exit.

#include <string>

#include "chuff/DebugStream.h"

// The indentation every dump line starts with.
std::string& dumpIndent();

// One nesting level: saves the indentation and appends two blanks; the destructor
// restores the saved text.
class DumpLevel {
public:
    DumpLevel() : mSaved(dumpIndent()) { dumpIndent() += "  "; }
    ~DumpLevel() { dumpIndent() = mSaved; }
    DumpLevel(const DumpLevel&) = delete;
    DumpLevel& operator=(const DumpLevel&) = delete;

    // The indentation as it was when the level was entered.
    const std::string& outer() const { return mSaved; }

private:
    std::string mSaved;
};

class Dumpable {
public:
    Dumpable() = default;
    Dumpable(const Dumpable&) = default;
    Dumpable& operator=(const Dumpable&) = default;
    virtual ~Dumpable() = default;

    // Writes the indentation, the object's class name and a line end.
    virtual void dumpClassName() const;
    virtual void dump() const { dumpClassName(); }
    virtual void dump(int level) const
    {
        (void)level;
        dump();
    }
};

// The readable class name of a polymorphic object.
std::string dumpTypeName(const Dumpable& object);

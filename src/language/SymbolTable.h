#pragma once
// Symbol tables in nested scopes (class members, procedure locals, the constants) and the
// class table of a compilation, with the member-ID numbering: per category, continuing
// the base class's numbering, overrides keeping the base member's ID, and a class's own
// public members numbered before its private ones.
//
// Ownership: the first table a symbol is added to owns it (except a class's init
// procedure, which its class owns) and the child scopes made from it. Tables and symbols live until
// the class table of the compilation is destroyed, after the class file is written.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "language/Dumpable.h"
#include "language/Symbol.h"

class GeneralSymbolTable;
class ClassSymbolTable;

// The first and next member ID of each category of one class.
class MemberIDPool {
public:
    static constexpr int32_t Categories = 3;

    void setStart(int32_t category, int32_t value);
    int32_t getFirst(int32_t category) const;
    int32_t getNext(int32_t category) const;
    void setNext(int32_t category, int32_t value);
    // Answers the next ID and counts it.
    int32_t allocate(int32_t category);

private:
    static bool check(int32_t category);

    std::array<int32_t, Categories> mFirst{};
    std::array<int32_t, Categories> mNext{};
};

class SymbolTable : public Dumpable {
public:
    SymbolTable();
    ~SymbolTable() override;
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    using Dumpable::dump;
    void dump(int level) const override = 0;

    // A new empty table whose parent is this one; this table owns it.
    virtual GeneralSymbolTable* makeChildScope();
    // The enclosing table; a table without one reports "mParent" and answers null.
    virtual SymbolTable* getParent() const;
    // True when the table took the symbol.
    virtual bool add(Symbol* symbol) = 0;
    virtual Symbol* lookup(std::string_view name, bool searchParents) const = 0;
    virtual void generate(CodeStream& code) = 0;
    virtual size_t size() const = 0;
    virtual void setOwner(Symbol* owner) { mOwner = owner; }
    virtual Symbol* getOwner() const { return mOwner; }

    // Adds a symbol made by the caller and answers it.
    template <class T>
    T* adopt(std::unique_ptr<T> symbol)
    {
        T* raw = symbol.release();
        if (!add(raw)) {
            delete raw;
            return nullptr;
        }
        return raw;
    }

    SymbolTable* parentTable() const { return mParent; }
    void setParentTable(SymbolTable* parent) { mParent = parent; }

private:
    Symbol* mOwner = nullptr;
    SymbolTable* mParent = nullptr;
    std::vector<std::unique_ptr<GeneralSymbolTable>> mChildScopes;
};

class GeneralSymbolTable : public SymbolTable {
public:
    GeneralSymbolTable();
    ~GeneralSymbolTable() override;

    using Dumpable::dump;
    void dump(int level) const override;
    // Gives the symbol the member ID of a same-category symbol of that name found here or
    // in a parent, or else the next ID of its category, and appends it.
    bool add(Symbol* symbol) override;
    // The first symbol whose name equals name ignoring case, here and, when asked, in the
    // parents.
    Symbol* lookup(std::string_view name, bool searchParents) const override;
    void generate(CodeStream& code) override;
    size_t size() const override { return mSymbols.size(); }

    void addAll(const GeneralSymbolTable& other);
    void addAllExceptThis(const GeneralSymbolTable& other);
    // Writes every member (writeAll) or only the referenced ones; the others get a
    // "Skipping unreferenced member" line on the debug stream.
    bool writeMembers(MemberWriter& writer, bool writeAll) const;
    // Forgets the parent and the symbols; the symbols stay alive until the table dies.
    void clear();

    MemberIDPool& getPool() { return mPool; }
    const MemberIDPool& getPool() const { return mPool; }
    void setClosed(bool closed) { mClosed = closed; }
    bool isClosed() const { return mClosed; }

    const std::vector<Symbol*>& symbols() const { return mSymbols; }

    // The class-body numbering. At the start of a derived class: fields and methods
    // continue after the base class's.
    void continueNumberingFrom(const GeneralSymbolTable& baseMembers);
    // At the end of the class body: the class's own IDs are handed out again, public
    // members first, then private ones; overrides of base members keep their IDs.
    void renumberMembers();

private:
    std::vector<Symbol*> mSymbols;
    std::vector<std::unique_ptr<Symbol>> mOwned;
    MemberIDPool mPool;
    bool mClosed = false;
};

// Finds the interface of a class that the source names but does not define (the
// compilation's interface cache).
class InterfaceLoader {
public:
    virtual ~InterfaceLoader() = default;
    // Builds the class symbol with its base classes and members, adds it to classes and
    // answers it; null when no such class can be read.
    virtual ClassSymbol* loadInterface(const std::string& name, ClassSymbolTable& classes) = 0;
};

class ClassSymbolTable : public SymbolTable {
public:
    explicit ClassSymbolTable(InterfaceLoader* cache = nullptr);
    ~ClassSymbolTable() override;

    using Dumpable::dump;
    void dump(int level) const override;
    // Takes class symbols only; anything else reports "pClSym" and is not added.
    bool add(Symbol* symbol) override;
    Symbol* lookup(std::string_view name, bool searchParents) const override;
    void generate(CodeStream& code) override;
    size_t size() const override { return mClasses.size(); }
    virtual ClassSymbol* loadInterface(const std::string& name);

    ClassSymbol* findClass(std::string_view name) const;
    const std::vector<std::unique_ptr<ClassSymbol>>& classes() const { return mClasses; }
    InterfaceLoader* getInterfaceCache() const { return mCache; }

private:
    std::vector<std::unique_ptr<ClassSymbol>> mClasses;
    InterfaceLoader* mCache;
};

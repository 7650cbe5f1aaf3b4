/*
 * Implements the member-ID pools, the nested symbol tables and the compilation's class table. A
 * GeneralSymbolTable gives each added symbol an ID from its pool, reusing the ID of a
 * same-category symbol of that name visible here or in a parent scope, so a derived class's
 * override shares its base member's ID. A class body is numbered in order: continueNumberingFrom
 * at the start, add for each member, renumberMembers at the end. ClassSymbolTable keeps class
 * symbols in one flat list and asks the interface loader for classes it lacks.
 */
#include "language/SymbolTable.h"

#include "language/InternalError.h"

// Member-ID pool ----------------------------------------------------------------------

bool MemberIDPool::check(int32_t category)
{
    // A category outside 0..2 is reported here; callers then fall back: setStart and setNext
    // change nothing, the getters and allocate answer 0.
    return QEL_CHECK(0 <= category && category < Categories, "0 <= cat && cat < hbound(IDs)");
}

void MemberIDPool::setStart(int32_t category, int32_t value)
{
    // Both first and next are reset, so the count restarts at value: after
    // setStart(VariableCategory, 5), allocate answers 5, then 6.
    if (check(category))
        mFirst[category] = mNext[category] = value;
}

int32_t MemberIDPool::getFirst(int32_t category) const
{
    return check(category) ? mFirst[category] : 0;
}

int32_t MemberIDPool::getNext(int32_t category) const
{
    return check(category) ? mNext[category] : 0;
}

void MemberIDPool::setNext(int32_t category, int32_t value)
{
    if (check(category))
        mNext[category] = value;
}

int32_t MemberIDPool::allocate(int32_t category)
{
    // Post-increment: with next at 3 this answers 3 and leaves next at 4.
    return check(category) ? mNext[category]++ : 0;
}

// Symbol table base -----------------------------------------------------------------

SymbolTable::SymbolTable() = default;

SymbolTable::~SymbolTable() = default;

GeneralSymbolTable* SymbolTable::makeChildScope()
{
    auto child = std::make_unique<GeneralSymbolTable>();
    // The parent link lets lookup with searchParents reach this table's symbols from the child.
    child->setParentTable(this);
    // The child lives as long as this table; moving the unique_ptr does not move the table, so the
    // returned pointer stays valid.
    mChildScopes.push_back(std::move(child));
    return mChildScopes.back().get();
}

SymbolTable* SymbolTable::getParent() const
{
    // With no parent the check reports and the answer is null.
    QEL_CHECK(mParent != nullptr, "mParent");
    return mParent;
}

// General tables ----------------------------------------------------------------------

GeneralSymbolTable::GeneralSymbolTable() = default;

GeneralSymbolTable::~GeneralSymbolTable() = default;

void GeneralSymbolTable::dump(int level) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "General Symbol Table: " << std::endl;
    for (Symbol* symbol : mSymbols)
        symbol->dump(level + 1);
}

bool GeneralSymbolTable::add(Symbol* symbol)
{
    if (symbol == nullptr)
        return false;
    // The search includes parents, so a member named like a base member (ignoring case) is an
    // override; e.g. base procedure "Draw" has ID 2, a derived "draw" procedure also gets 2 and
    // the pool does not advance. A same-named symbol of another category gets a fresh ID.
    Symbol* existing = lookup(symbol->getName(), true);
    const int32_t category = symbol->getCategory();
    const int32_t id = existing != nullptr && existing->getCategory() == category
                           ? existing->getMemberID()
                           : mPool.allocate(category);
    symbol->setMemberID(id);
    mSymbols.push_back(symbol);
    // Only the first table that takes a symbol deletes it; later tables just refer to it.
    if (symbol->claimForTable())
        mOwned.emplace_back(symbol);
    return true;
}

Symbol* GeneralSymbolTable::lookup(std::string_view name, bool searchParents) const
{
    // Linear search in insertion order, this table before its parents, so an inner name hides an
    // outer one.
    for (Symbol* symbol : mSymbols)
        if (symbol->nameEquals(name))
            return symbol;
    // parentTable, not getParent, so a table without a parent answers null without a report.
    SymbolTable* parent = parentTable();
    if (searchParents && parent != nullptr)
        return parent->lookup(name, true);
    return nullptr;
}

void GeneralSymbolTable::generate(CodeStream& code)
{
    for (Symbol* symbol : mSymbols)
        symbol->generate(code);
}

void GeneralSymbolTable::addAll(const GeneralSymbolTable& other)
{
    // Each copy goes through add, so it is numbered against this table's pool and parents.
    for (Symbol* symbol : other.mSymbols)
        add(symbol);
}

void GeneralSymbolTable::addAllExceptThis(const GeneralSymbolTable& other)
{
    // nameEquals ignores case, so "THIS" and "This" are skipped too.
    for (Symbol* symbol : other.mSymbols)
        if (!symbol->nameEquals("this"))
            add(symbol);
}

bool GeneralSymbolTable::writeMembers(MemberWriter& writer, bool writeAll) const
{
    for (Symbol* symbol : mSymbols) {
        if (writeAll || symbol->isReferenced()) {
            // writeAll doubles as isDefinition: a full write emits definitions, a referenced-only
            // write emits references. The first failing write stops the loop and answers false.
            if (!symbol->write(writer, writeAll))
                return false;
        } else {
            debugstream << "Skipping unreferenced member " << symbol->getName() << std::endl;
        }
    }
    return true;
}

void GeneralSymbolTable::clear()
{
    // The owned symbols, the pool and the child scopes are kept.
    setParentTable(nullptr);
    mSymbols.clear();
}

void GeneralSymbolTable::continueNumberingFrom(const GeneralSymbolTable& baseMembers)
{
    // Only variables and procedures continue: a base whose next variable ID is 4 makes 4 the
    // derived class's first variable ID. OtherCategory is not carried over.
    mPool.setStart(VariableCategory, baseMembers.mPool.getNext(VariableCategory));
    mPool.setStart(ProcedureCategory, baseMembers.mPool.getNext(ProcedureCategory));
}

void GeneralSymbolTable::renumberMembers()
{
    // Own members are those with IDs at or above first; inherited overrides hold lower IDs and are
    // left alone. Example with first procedure ID 3: private A (3), public B (4), override C (1)
    // become B 3, A 4, C 1. OtherCategory is not reset, so its symbols draw further IDs from the
    // current count.
    mPool.setStart(VariableCategory, mPool.getFirst(VariableCategory));
    mPool.setStart(ProcedureCategory, mPool.getFirst(ProcedureCategory));
    for (const bool publicPass : {true, false}) {
        for (Symbol* symbol : mSymbols) {
            const int32_t category = symbol->getCategory();
            if (symbol->isPublic() != publicPass)
                continue;
            if (symbol->getMemberID() >= mPool.getFirst(category))
                symbol->setMemberID(mPool.allocate(category));
        }
    }
}

// The class table ---------------------------------------------------------------------

ClassSymbolTable::ClassSymbolTable(InterfaceLoader* cache) : mCache(cache) {}

ClassSymbolTable::~ClassSymbolTable() = default;

void ClassSymbolTable::dump(int level) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "Class Symbol Table: " << std::endl;
    for (const auto& cls : mClasses)
        cls->dump(level + 1);
}

bool ClassSymbolTable::add(Symbol* symbol)
{
    // A non-class symbol is reported and refused; adopt then deletes it. On success mClasses owns
    // the class.
    auto* cls = dynamic_cast<ClassSymbol*>(symbol);
    if (!QEL_CHECK(cls != nullptr, "pClSym"))
        return false;
    mClasses.emplace_back(cls);
    return true;
}

Symbol* ClassSymbolTable::lookup(std::string_view name, bool) const
{
    // searchParents is ignored: the class table has no parent scopes.
    return findClass(name);
}

ClassSymbol* ClassSymbolTable::findClass(std::string_view name) const
{
    for (const auto& cls : mClasses)
        if (cls->nameEquals(name))
            return cls.get();
    return nullptr;
}

void ClassSymbolTable::generate(CodeStream& code)
{
    for (const auto& cls : mClasses)
        cls->generate(code);
}

ClassSymbol* ClassSymbolTable::loadInterface(const std::string& name)
{
    // Without a loader nothing is found; the loader adds the class to this table itself.
    return mCache != nullptr ? mCache->loadInterface(name, *this) : nullptr;
}

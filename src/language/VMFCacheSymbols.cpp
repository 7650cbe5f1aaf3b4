// Turning a class file's interface into the compiler's symbols and types.

#include "language/InternalError.h"
#include "language/Symbol.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/VMFCache.h"
#include "util/StringUtil.h"
#include "util/TraceBack.h"

namespace {

// A sub named init (any letter case) is the class's initialiser; a second one in a broken
// file stays a plain procedure.
bool isInitialiser(const std::string& name, const TypeInfo* resultType, const GeneralSymbolTable& members)
{
    return resultType == nullptr && compareNoCase(name, "init") == 0 && members.lookup("init", false) == nullptr;
}

} // namespace

// Maps a class file's type code to a compiler type. 0 means no type, as for a sub's result. -3
// marks an array, so the element code is read instead. Built-in codes resolve through the type
// list. A positive code names a class of this cache, whose symbol is built on demand. Example:
// type -3 with element 0 yields null.
TypeInfo* VMFClasses::getType(int16_t type, int16_t elementType, ClassSymbolTable& classTable) const
{
    CallTrace trace("getType", __FILE__, __LINE__);
    if (type == 0)
        return nullptr;
    // An array is read as its element type.
    const int16_t code = type == -3 ? elementType : type;
    if (code == 0)
        return nullptr;
    TypeList& types = TypeList::instance();
    if (TypeInfo* builtIn = types.findBuiltIn(code))
        return builtIn;
    // A negative code that the type list does not know has no class to fall back on.
    if (code < 0)
        return nullptr;
    RCPtr<VMFClass> cls = getClass(code);
    return cls ? cls->makeSymbol(types, classTable) : nullptr;
}

// Builds the class symbol and user type for this entry, then its fields and methods. A name
// already in the type list returns the existing type instead, so a second request for the same
// class reuses it.
UserType* VMFClass::makeSymbol(TypeList& types, ClassSymbolTable& classTable)
{
    if (TypeInfo* known = types.findByName(mName)) {
        auto* user = dynamic_cast<UserType*>(known);
        if (!QEL_CHECK(user != nullptr, "utype"))
            return nullptr;
        return user;
    }
    // The parent is built first, so the new member table can chain to the parent's members and the
    // type can record its parent type.
    UserType* parentType = mParent ? mParent->makeSymbol(types, classTable) : nullptr;
    ClassSymbol* parentClass = parentType != nullptr ? parentType->getClassSymbol() : nullptr;

    auto owned = std::make_unique<ClassSymbol>(mName, parentClass != nullptr ? parentClass->getMembers() : nullptr);
    ClassSymbol* cls = owned.get();
    cls->setDefined(false);
    cls->setMembersClosed(true);
    cls->setPublic(mNamed);
    // The type is registered before any member is read. A field or parameter whose type is this
    // class then finds it through findByName instead of rebuilding it.
    auto* type = dynamic_cast<UserType*>(types.getUserType(mName, parentType, cls));
    if (!QEL_CHECK(type != nullptr, "utype"))
        return nullptr;
    cls->setType(type);
    // If the class table does not take the class, no members are built and null is returned.
    if (classTable.adopt(std::move(owned)) == nullptr)
        return nullptr;

    GeneralSymbolTable* members = cls->getMembers();
    // Member IDs are entry indexes, so a member keeps its slot number even when empty-named
    // entries before it are skipped.
    for (int32_t id = 0; id < mFields.Count(); ++id) {
        const auto& [name, field] = mFields.entry(id);
        if (name.empty())
            continue;
        TypeInfo* fieldType = mOwner->getType(field.type, field.elementType, classTable);
        std::unique_ptr<VarSymbol> symbol;
        // -3 is the array code, as in getType, so fieldType here is the element type.
        if (field.type == -3)
            symbol = std::make_unique<ArraySymbol>(field.name, fieldType, SymbolToken::VarID);
        else
            symbol = std::make_unique<VarSymbol>(field.name, fieldType, SymbolToken::VarID);
        symbol->setOwner(cls);
        VarSymbol* added = members->adopt(std::move(symbol));
        // adopt can return null; only a symbol that was added gets its ID.
        if (added != nullptr)
            added->setMemberID(id);
    }
    for (int32_t id = 0; id < mMethods.Count(); ++id) {
        const auto& [name, method] = mMethods.entry(id);
        if (name.empty())
            continue;
        TypeInfo* resultType = mOwner->getType(method.resultType, method.resultElementType, classTable);
        // Each method gets its own parameter scope, made as a child of the member table.
        GeneralSymbolTable* scope = members->makeChildScope();
        for (const VMFField& parameter : method.parameters)
            scope->adopt(std::make_unique<VarSymbol>(
                parameter.name, mOwner->getType(parameter.type, parameter.elementType, classTable),
                SymbolToken::ParmID));
        UserProcSymbol* added = nullptr;
        // Only a sub with no result, and only while no init member exists, becomes the class's
        // init procedure.
        if (isInitialiser(method.name, resultType, *members)) {
            // The class's own initialiser, as for a class parsed in this compilation: calls
            // of it are recognised as init calls and no second base call is added.
            added = cls->getInitProc();
            added->setParameters(scope);
            if (!members->add(added))
                added = nullptr;
        } else {
            added = members->adopt(std::make_unique<UserProcSymbol>(
                method.name, resultType, resultType != nullptr ? SymbolToken::FuncID : SymbolToken::SubID, scope));
        }
        // A refused procedure gets no owner, ID or scope link.
        if (added != nullptr) {
            added->setOwner(cls);
            added->setMemberID(id);
            scope->setOwner(added);
        }
    }
    // Pools 0 and 1 continue the field and method numbering after the file's own IDs, so later
    // members do not reuse them.
    members->getPool().setNext(0, mNextFieldID);
    members->getPool().setNext(1, mNextMethodID);
    return type;
}

// Returns null when no class entry has this name or building its symbols fails.
ClassSymbol* VMFCache::loadInterface(const std::string& name, ClassSymbolTable& classes)
{
    RCPtr<VMFClass> cls = lookupClass(name, classes);
    if (!cls)
        return nullptr;
    UserType* type = cls->makeSymbol(TypeList::instance(), classes);
    return type != nullptr ? type->getClassSymbol() : nullptr;
}

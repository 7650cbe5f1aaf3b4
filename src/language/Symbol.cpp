/*
 * Implements the symbol kinds of the compiler: variables, arrays, constants, procedures and
 * classes on a common Symbol base. The base versions generate nothing, walk and write successfully
 * and keep the name, type, owner and member ID. A procedure symbol creates its root node from its
 * result type and name, and code generation goes through that node. A class walks its base and
 * then its members with a ClassWalker, keeping in the walker the class and member being visited so
 * a failure can be reported. Variables and procedures are written through a MemberWriter with
 * their type codes.
 */
#include "language/Symbol.h"

#include <cctype>
#include <cstdio>

#include "language/InternalError.h"
#include "language/ProcNodes.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/ExprNode.h"

namespace {

// Formats the bit pattern as lowercase hex, so 255 gives "ff" and -1 gives "ffffffff", well within
// the buffer.
std::string hexText(int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(value));
    return buffer;
}

} // namespace

// By default leaving a class never stops the walk.
int ClassWalker::leave(ClassSymbol&, int, bool)
{
    return Go;
}

// Symbol ----------------------------------------------------------------------------

Symbol::Symbol(std::string name, TypeInfo* type, int32_t token)
    : mName(std::move(name)), mType(type), mToken(token)
{
}

Symbol::~Symbol() = default;

// Names compare without regard to case, so "This" equals "this"; lengths are compared first.
bool Symbol::nameEquals(std::string_view text) const
{
    if (text.size() != mName.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto left = static_cast<unsigned char>(mName[i]);
        const auto right = static_cast<unsigned char>(text[i]);
        if (std::toupper(left) != std::toupper(right))
            return false;
    }
    return true;
}

std::string Symbol::text() const
{
    // A symbol with member ID 26 named speed reads "speed (0x1a)".
    return mName + " (0x" + hexText(getMemberID()) + ")";
}

void Symbol::setOwner(ClassSymbol* owner)
{
    mOwner = owner;
}

ClassSymbol* Symbol::getOwner() const
{
    return mOwner;
}

void Symbol::generate(CodeStream&) {}

void Symbol::setMemberID(int32_t id)
{
    mMemberID = id;
}

int32_t Symbol::getMemberID() const
{
    return mMemberID;
}

// A symbol with nothing to reach always passes the walk.
bool Symbol::walk(ClassWalker&, int, bool)
{
    return true;
}

bool Symbol::write(MemberWriter&, bool) const
{
    return true;
}

int32_t Symbol::getCategory() const
{
    return mCategory;
}

void Symbol::dump(int) const
{
    DumpLevel level;
    // A symbol whose type is not yet resolved prints "not set yet".
    debugstream << level.outer() << dumpTypeName(*this) << ", nam=" << mName << ", typ="
                << (mType != nullptr ? mType->getName() : std::string("not set yet")) << std::endl;
}

// Variables and constants -----------------------------------------------------------

VarSymbol::VarSymbol(std::string name, TypeInfo* type, int32_t token) : Symbol(std::move(name), type, token)
{
    // The category is set after the base constructor, which leaves it at its default.
    mCategory = VariableCategory;
}

bool VarSymbol::walk(ClassWalker& walker, int kind, bool isPublic)
{
    // An untyped variable passes; otherwise its type decides.
    return getType() == nullptr || getType()->walk(walker, kind, isPublic);
}

bool VarSymbol::write(MemberWriter& writer, bool isDefinition) const
{
    // A variable without a type is written with type code 0.
    const int32_t code = getType() != nullptr ? getType()->getTypeCode() : 0;
    return writer.writeField(*this, code, 0, isDefinition);
}

// The array's own type is the shared array type; the element type is kept separately.
ArraySymbol::ArraySymbol(std::string name, TypeInfo* elementType, int32_t token)
    : VarSymbol(std::move(name), TypeList::arrayType(), token), mElementType(elementType)
{
}

bool ArraySymbol::walk(ClassWalker& walker, int kind, bool isPublic)
{
    // The element type is walked, since that is what the array exposes.
    return mElementType == nullptr || mElementType->walk(walker, kind, isPublic);
}

bool ArraySymbol::write(MemberWriter& writer, bool isDefinition) const
{
    const int32_t code = getType() != nullptr ? getType()->getTypeCode() : 0;
    // The element type code goes next to the array type code, 0 when unknown.
    const int32_t elementCode = mElementType != nullptr ? mElementType->getTypeCode() : 0;
    return writer.writeField(*this, code, elementCode, isDefinition);
}

// A constant takes its type from its value expression, and has none when the value is null.
ConstSymbol::ConstSymbol(std::string name, ExprNode* value, int32_t token)
    : Symbol(std::move(name), value != nullptr ? value->getType() : nullptr, token), mValue(value)
{
}

// Procedures ------------------------------------------------------------------------

ProcSymbol::ProcSymbol(std::string name, TypeInfo* resultType, int32_t token)
    : Symbol(std::move(name), resultType, token)
{
    mCategory = ProcedureCategory;
    // A result type makes a FunctionNode even for a procedure named init; only the exact,
    // case-sensitive name "init" otherwise makes an InitProcNode.
    if (resultType != nullptr)
        mNode = std::make_unique<FunctionNode>(this);
    else if (getName() == "init")
        mNode = std::make_unique<InitProcNode>(this);
    else
        mNode = std::make_unique<ProcNode>(this);
}

ProcSymbol::~ProcSymbol() = default;

void ProcSymbol::generate(CodeStream& code)
{
    // A procedure generates its code through its root node.
    mNode->xgen(code);
}

bool ProcSymbol::walk(ClassWalker& walker, int, bool)
{
    // The procedure's own public flag decides, not what led here.
    if (getType() != nullptr && !getType()->walk(walker, ClassWalker::ProcResult, isPublic()))
        return false;
    // Parameters are checked with the procedure's own public flag, and the first failure ends the
    // walk.
    for (VarSymbol* parameter : mParameters)
        if (!parameter->walk(walker, ClassWalker::Parameter, isPublic()))
            return false;
    return true;
}

bool ProcSymbol::write(MemberWriter& writer, bool isDefinition) const
{
    return writer.writeMethod(*this, isDefinition);
}

void ProcSymbol::dump(int level) const
{
    {
        DumpLevel frame;
        if (getType() != nullptr)
            debugstream << frame.outer() << "function " << getName() << "() as " << getType()->getName()
                        << std::endl;
        else
            debugstream << frame.outer() << "sub " << getName() << "()" << std::endl;
    }
    mNode->dump(level);
}

UserProcSymbol::UserProcSymbol(std::string name, TypeInfo* resultType, int32_t token,
                               GeneralSymbolTable* localScope)
    : ProcSymbol(std::move(name), resultType, token)
{
    // A local scope given here fills the parameters at once.
    if (localScope != nullptr)
        setParameters(localScope);
}

void UserProcSymbol::setParameters(GeneralSymbolTable* table)
{
    mLocalScope = table;
    if (table == nullptr)
        return;
    const auto& symbols = table->symbols();
    for (size_t i = 0; i < symbols.size(); ++i) {
        // A leading "this" is skipped; later variables count as parameters in table order, and
        // symbols that are not variables are left out.
        if (i == 0 && symbols[i]->nameEquals("this"))
            continue;
        if (symbols[i]->getCategory() == VariableCategory)
            addParameter(static_cast<VarSymbol*>(symbols[i]));
    }
}

void UserProcSymbol::dump(int level) const
{
    DumpLevel frame;
    const char* kind = getType() != nullptr ? "function" : "sub";
    debugstream << frame.outer() << kind << " " << getName() << "()";
    if (getType() != nullptr)
        debugstream << " as " << getType()->getName();
    debugstream << std::endl;
    if (mLocalScope != nullptr)
        mLocalScope->dump(level + 1);
    getNode()->dump(level + 1);
    debugstream << frame.outer() << "end " << kind << std::endl;
}

// The name "init" and no result type make the base constructor create an InitProcNode.
InitProcSymbol::InitProcSymbol() : UserProcSymbol("init", nullptr, SymbolToken::SubID, nullptr) {}

InitProcNode* InitProcSymbol::getInitNode() const
{
    // Answers null when the node is of another kind.
    return dynamic_cast<InitProcNode*>(getNode());
}

// Classes ---------------------------------------------------------------------------

ClassSymbol::ClassSymbol(std::string name, GeneralSymbolTable* parentMembers)
    : Symbol(std::move(name), nullptr, SymbolToken::None)
{
    // With a parent scope the members live in a child scope the class does not own; otherwise the
    // class owns a fresh table.
    if (parentMembers != nullptr) {
        mMembers = parentMembers->makeChildScope();
    } else {
        mOwnedMembers = std::make_unique<GeneralSymbolTable>();
        mMembers = mOwnedMembers.get();
    }
    init();
}

ClassSymbol::ClassSymbol(std::string name, GivenMembers members)
    : Symbol(std::move(name), nullptr, SymbolToken::None), mMembers(members.table)
{
    // Given members must not be null.
    QEL_CHECK(mMembers != nullptr, "members");
    init();
}

void ClassSymbol::init()
{
    // Each class gets its own init procedure and starts private.
    mInitProc = std::make_unique<InitProcSymbol>();
    setPublic(false);
    // The member table keeps its first owner, so a shared table is not claimed twice.
    if (mMembers != nullptr && mMembers->getOwner() == nullptr)
        mMembers->setOwner(this);
}

ClassSymbol::~ClassSymbol() = default;

void ClassSymbol::setMembersClosed(bool closed)
{
    if (mMembers != nullptr)
        mMembers->setClosed(closed);
}

uint8_t ClassSymbol::classFlags() const
{
    // Bit 1 marks use as a base, 2 a definition and 4 a visit; a defined, visited class gives 6.
    return static_cast<uint8_t>((mUsedAsBase ? 1 : 0) | (mDefined ? 2 : 0) | (mVisited ? 4 : 0));
}

std::string ClassSymbol::text() const
{
    TypeInfo* type = getType();
    int32_t number = 0;
    // The number stays 0 unless the class has a user type.
    if (QEL_CHECK(type != nullptr && type->isUserType(), "type"))
        number = type->getTypeCode();
    return getName() + " (0x" + hexText(number) + ")";
}

// The owner cannot be set: it is derived from the class type's parent.
void ClassSymbol::setOwner(ClassSymbol*) {}

ClassSymbol* ClassSymbol::getOwner() const
{
    TypeInfo* type = getType();
    TypeInfo* parent = type != nullptr ? type->getParent() : nullptr;
    // Only a user-type parent yields a base class; any other parent yields none.
    if (parent == nullptr || !parent->isUserType())
        return nullptr;
    return static_cast<UserType*>(parent)->getClassSymbol();
}

void ClassSymbol::generate(CodeStream& code)
{
    // A class that is only referenced generates no code.
    if (mDefined && mMembers != nullptr)
        mMembers->generate(code);
}

bool ClassSymbol::walk(ClassWalker& walker, int kind, bool isPublic)
{
    // A walk from the start clears the report fields of any earlier walk.
    if (kind == ClassWalker::Start) {
        walker.mPath.clear();
        walker.mMember.clear();
    }
    const int entered = walker.enter(*this, kind, isPublic);
    if (entered == ClassWalker::Skip)
        return true;
    if (entered == ClassWalker::Fail) {
        // On failure mPath and mMember are not restored, so they still name the class and member
        // that led to the failed class.
        walker.mFailedClass = getName();
        return false;
    }
    const std::string savedPath = walker.mPath;
    const std::string savedMember = walker.mMember;
    walker.mPath = getName();
    // The base class is walked first, as Base and public, under the member name "<base>".
    if (ClassSymbol* base = getOwner()) {
        walker.mMember = "<base>";
        if (!base->walk(walker, ClassWalker::Base, true))
            return false;
    }
    if (mMembers != nullptr) {
        for (Symbol* member : mMembers->symbols()) {
            walker.mMember = member->getName();
            // Every member is walked with its own public flag; ProcSymbol::walk ignores the kind
            // passed here.
            if (!member->walk(walker, ClassWalker::MemberVariable, member->isPublic()))
                return false;
        }
    }
    // Restoring after a successful visit lets the caller's report fields stay correct for later
    // members.
    walker.mPath = savedPath;
    walker.mMember = savedMember;
    return walker.leave(*this, kind, isPublic) != ClassWalker::Fail;
}

void ClassSymbol::dump(int level) const
{
    DumpLevel frame;
    // A defined class shows "(def", a referenced one "(ref", with " base)" when used as a base.
    debugstream << frame.outer() << "Class Name: " << getName() << (mDefined ? " (def" : " (ref")
                << (mUsedAsBase ? " base)" : ")") << std::endl;
    if (mDefined && mMembers != nullptr)
        mMembers->dump(level + 1);
}

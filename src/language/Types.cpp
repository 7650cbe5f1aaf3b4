/*
 * Decides how types combine, and owns every type. arithmeticResult gives the type an arithmetic
 * operator yields, or null to refuse. assignableFrom falls back to it, and comparableWith falls
 * back to assignableFrom, so a type that overrides only arithmeticResult gets all three answers
 * from it. TypeList::instance builds the seven built-in types on first use, and getUserType adds
 * one numbered UserType per class name.
 */
#include "language/Types.h"

#include "language/Symbol.h"
#include "util/StringUtil.h"

TypeInfo::TypeInfo(std::string name, TypeInfo* parent) : mName(std::move(name)), mParent(parent) {}

TypeInfo::~TypeInfo() = default;

bool TypeInfo::hasName(const std::string& name) const
{
    return mName == name;
}

const std::string& TypeInfo::getName() const
{
    return mName;
}

TypeInfo* TypeInfo::getParent() const
{
    return mParent;
}

void TypeInfo::setParent(TypeInfo* parent)
{
    mParent = parent;
}

TypeInfo* TypeInfo::assignableFrom(TypeInfo* other)
{
    // A type without its own assignableFrom accepts any value its arithmetic accepts, and
    // comparableWith in turn accepts whatever assignment does.
    return arithmeticResult(other);
}

TypeInfo* TypeInfo::logicalResult(TypeInfo*)
{
    return nullptr;
}

TypeInfo* TypeInfo::comparableWith(TypeInfo* other)
{
    return assignableFrom(other);
}

bool TypeInfo::walk(ClassWalker&, int, bool)
{
    return true;
}

// Integer ---------------------------------------------------------------------------

TypeInfo* IntegerType::arithmeticResult(TypeInfo* other)
{
    // Returns the other operand's type, so Integer + Integer is Integer and Integer + Float is
    // Float.
    return other != nullptr && other->isNumeric() ? other : nullptr;
}

TypeInfo* IntegerType::assignableFrom(TypeInfo* other)
{
    // An Integer variable takes a Boolean or any numeric value; a Float value is narrowed by F2I
    // when generated.
    return other != nullptr && (other->isBoolean() || other->isNumeric()) ? this : nullptr;
}

TypeInfo* IntegerType::logicalResult(TypeInfo* other)
{
    return other != nullptr && other->isInteger() ? this : nullptr;
}

// Float, Boolean, String, Null, Array, Handler ---------------------------------------

TypeInfo* FloatType::arithmeticResult(TypeInfo* other)
{
    // Float wins with either numeric operand: Float + Integer is Float.
    return other != nullptr && other->isNumeric() ? this : nullptr;
}

TypeInfo* BooleanType::arithmeticResult(TypeInfo*)
{
    return nullptr;
}

TypeInfo* BooleanType::assignableFrom(TypeInfo* other)
{
    // Boolean and Integer accept each other, an Integer becoming a Boolean through ISNE when
    // generated; a Float is refused.
    return other != nullptr && (other->isBoolean() || other->isInteger()) ? this : nullptr;
}

TypeInfo* BooleanType::logicalResult(TypeInfo* other)
{
    return other != nullptr && other->isBoolean() ? this : nullptr;
}

TypeInfo* StringType::arithmeticResult(TypeInfo* other)
{
    // Only String with String, and the result is the right operand's type.
    return other != nullptr && other->isString() ? other : nullptr;
}

TypeInfo* NullType::arithmeticResult(TypeInfo*)
{
    return nullptr;
}

TypeInfo* ArrayType::arithmeticResult(TypeInfo*)
{
    return nullptr;
}

TypeInfo* HandlerType::arithmeticResult(TypeInfo* other)
{
    return other != nullptr && other->isHandler() ? this : nullptr;
}

// Classes ---------------------------------------------------------------------------

UserType::UserType(std::string name, TypeInfo* parent, ClassSymbol* classSymbol, int32_t classNumber)
    : ObjectValueType(std::move(name), parent), mClassSymbol(classSymbol), mClassNumber(classNumber)
{
}

UserType::~UserType()
{
    mClassSymbol = nullptr;
}

std::string UserType::getTag() const
{
    return mClassSymbol != nullptr ? mClassSymbol->getName() : getName();
}

TypeInfo* UserType::arithmeticResult(TypeInfo*)
{
    return nullptr;
}

TypeInfo* UserType::assignableFrom(TypeInfo* other)
{
    // Null is accepted, and so is another class that is this class, derived from it or a base of
    // it. A base class value is therefore assignable and is narrowed by DOWNCAST when generated;
    // unrelated classes and built-in types are refused.
    if (other == nullptr)
        return nullptr;
    if (!other->isUserType())
        return other->isNull() ? this : nullptr;
    const auto* otherClass = static_cast<const UserType*>(other);
    if (otherClass->isSameOrDerivedFrom(this) || isSameOrDerivedFrom(other))
        return this;
    return nullptr;
}

bool UserType::walk(ClassWalker& walker, int kind, bool isPublic)
{
    return mClassSymbol == nullptr || mClassSymbol->walk(walker, kind, isPublic);
}

bool UserType::isSameOrDerivedFrom(const TypeInfo* target) const
{
    // Follows parent links starting at the type itself, so a class counts as derived from itself.
    for (const TypeInfo* type = this; type != nullptr; type = type->getParent())
        if (type == target)
            return true;
    return false;
}

// The type list ---------------------------------------------------------------------

TypeInfo* TypeList::sInteger = nullptr;
TypeInfo* TypeList::sBoolean = nullptr;
TypeInfo* TypeList::sFloat = nullptr;
TypeInfo* TypeList::sString = nullptr;
TypeInfo* TypeList::sNull = nullptr;
TypeInfo* TypeList::sHandler = nullptr;
TypeInfo* TypeList::sArray = nullptr;

TypeList::TypeList() = default;

TypeList& TypeList::instance()
{
    // The static flag's initializer runs reset once, on the first call, after the list is
    // constructed.
    static TypeList list;
    static const bool ready = (list.reset(), true);
    (void)ready;
    return list;
}

void TypeList::reset()
{
    // Clears every type, classes included, and restarts class numbering, so later getUserType
    // calls number from 1 again.
    mTypes.clear();
    sInteger = add(std::make_unique<IntegerType>());
    sBoolean = add(std::make_unique<BooleanType>());
    sFloat = add(std::make_unique<FloatType>());
    sString = add(std::make_unique<StringType>());
    sNull = add(std::make_unique<NullType>());
    sHandler = add(std::make_unique<HandlerType>());
    sArray = add(std::make_unique<ArrayType>());
    mClassCount = 0;
}

#define TYPELIST_GETTER(getter, pointer) \
    TypeInfo* TypeList::getter()         \
    {                                    \
        if (pointer == nullptr)          \
            instance();                  \
        return pointer;                  \
    }
TYPELIST_GETTER(integerType, sInteger)
TYPELIST_GETTER(booleanType, sBoolean)
TYPELIST_GETTER(floatType, sFloat)
TYPELIST_GETTER(stringType, sString)
TYPELIST_GETTER(nullType, sNull)
TYPELIST_GETTER(handlerType, sHandler)
TYPELIST_GETTER(arrayType, sArray)
#undef TYPELIST_GETTER

TypeInfo* TypeList::add(std::unique_ptr<TypeInfo> type)
{
    mTypes.push_back(std::move(type));
    return mTypes.back().get();
}

TypeInfo* TypeList::findByName(const std::string& name) const
{
    for (const auto& type : mTypes)
        if (type->hasName(name))
            return type.get();
    return nullptr;
}

TypeInfo* TypeList::getUserType(const std::string& name, TypeInfo* parent, ClassSymbol* classSymbol)
{
    // A name already in the list returns that type, built-in or class, whatever the parent or
    // class symbol passed; a new class takes the next number, 1 for the first.
    if (TypeInfo* found = findByName(name))
        return found;
    return add(std::make_unique<UserType>(name, parent, classSymbol, ++mClassCount));
}

TypeInfo* TypeList::findBuiltIn(int32_t code) const
{
    // Code 0 never matches, and classes are skipped, so only a built-in type can be found.
    if (code == 0)
        return nullptr;
    for (const auto& type : mTypes)
        if (!type->isUserType() && type->getTypeCode() == code)
            return type.get();
    return nullptr;
}

bool TypeList::isBuiltInName(const std::string& name) const
{
    // Unlike findByName, this compares without regard to case and ignores classes.
    for (const auto& type : mTypes)
        if (!type->isUserType() && compareNoCase(type->getName(), name) == 0)
            return true;
    return false;
}

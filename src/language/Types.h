#pragma once
// Compile-time types of Qel: the seven built-in types and one UserType per class known
// to a compilation, all owned by the process-wide TypeList. Types answer what they are
// (name, type code, tag, predicates), how they combine with other types (arithmetic,
// assignment, logical operators, comparison) and which classes a member leads to for
// the class walk. Type codes are the virtual machine's value types; a class type's code
// is its class number, the class ID in the written class file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ClassSymbol;
class ClassWalker;
class CodeStream;
class ExprNode;
class OpLabel;
class Symbol;

class TypeInfo {
public:
    explicit TypeInfo(std::string name, TypeInfo* parent = nullptr);
    virtual ~TypeInfo();
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // Byte-for-byte comparison: case matters.
    virtual bool hasName(const std::string& name) const;
    virtual const std::string& getName() const;
    virtual int32_t getTypeCode() const = 0;
    virtual std::string getTag() const = 0;
    virtual TypeInfo* getParent() const;
    virtual void setParent(TypeInfo* parent);

    virtual bool isUserType() const { return false; }
    virtual bool isNumeric() const { return false; }
    virtual bool isIntegerOrBoolean() const { return false; }
    virtual bool isInteger() const { return false; }
    virtual bool isBoolean() const { return false; }
    virtual bool isFloat() const { return false; }
    virtual bool isString() const { return false; }
    virtual bool isHandler() const { return false; }
    virtual bool isArray() const { return false; }
    virtual bool isNull() const { return false; }

    // The type rules; this type is the left operand's or the assignment target's.
    // Each answers the result type, or null when the combination is refused.
    virtual TypeInfo* arithmeticResult(TypeInfo* other) = 0;
    virtual TypeInfo* assignableFrom(TypeInfo* other);
    virtual TypeInfo* logicalResult(TypeInfo* other);
    virtual TypeInfo* comparableWith(TypeInfo* other);

    // Built-in types lead nowhere; a class type walks its class.
    virtual bool walk(ClassWalker& walker, int kind, bool isPublic);

    // Code emission: each appends the instructions that implement the operation on a
    // value of this type. An operation a type lacks is an internal error (logged, the
    // compilation fails) and appends nothing.
    virtual void emitCoerceFrom(CodeStream& code, TypeInfo* source);
    virtual void emitCompare(CodeStream& code);
    virtual void emitStoreRef(CodeStream& code) = 0;
    virtual void emitLoadRef(CodeStream& code) = 0;
    virtual void emitStoreField(CodeStream& code, Symbol* member) = 0;
    virtual void emitLoadField(CodeStream& code, Symbol* member) = 0;
    virtual void emitAdd(CodeStream& code);
    virtual void emitSubtract(CodeStream& code);
    virtual void emitMultiply(CodeStream& code);
    virtual void emitDivide(CodeStream& code);
    virtual void emitExponentiate(CodeStream& code);
    virtual void emitNegate(CodeStream& code);
    virtual void emitPushOne(CodeStream& code);
    virtual void emitNot(CodeStream& code);
    virtual void emitNewArray(CodeStream& code);
    virtual void emitBranchOnExpr(CodeStream& code, ExprNode* expr, bool jumpIfTrue, OpLabel* trueLabel,
                                  OpLabel* falseLabel);
    virtual void emitBranchOnValue(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel);

private:
    std::string mName;
    TypeInfo* mParent;
};

// Integer and Boolean values share the integer loads, stores, compare and arrays, and
// both can decide a branch.
class IntegerValueType : public TypeInfo {
public:
    using TypeInfo::TypeInfo;
    bool isIntegerOrBoolean() const override { return true; }
    void emitCompare(CodeStream& code) override;
    void emitStoreRef(CodeStream& code) override;
    void emitLoadRef(CodeStream& code) override;
    void emitStoreField(CodeStream& code, Symbol* member) override;
    void emitLoadField(CodeStream& code, Symbol* member) override;
    void emitNewArray(CodeStream& code) override;
    void emitBranchOnValue(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
};

class IntegerType : public IntegerValueType {
public:
    IntegerType() : IntegerValueType("Integer") {}
    int32_t getTypeCode() const override { return -1; }
    std::string getTag() const override { return "@i"; }
    bool isNumeric() const override { return true; }
    bool isInteger() const override { return true; }
    TypeInfo* arithmeticResult(TypeInfo* other) override;
    TypeInfo* assignableFrom(TypeInfo* other) override;
    TypeInfo* logicalResult(TypeInfo* other) override;
    void emitCoerceFrom(CodeStream& code, TypeInfo* source) override;
    void emitAdd(CodeStream& code) override;
    void emitSubtract(CodeStream& code) override;
    void emitMultiply(CodeStream& code) override;
    void emitDivide(CodeStream& code) override;
    void emitExponentiate(CodeStream& code) override;
    void emitNegate(CodeStream& code) override;
    void emitPushOne(CodeStream& code) override;
    void emitNot(CodeStream& code) override;
    // The value, then one jump on it.
    void emitBranchOnExpr(CodeStream& code, ExprNode* expr, bool jumpIfTrue, OpLabel* trueLabel,
                          OpLabel* falseLabel) override;
};

class BooleanType : public IntegerValueType {
public:
    BooleanType() : IntegerValueType("Boolean") {}
    int32_t getTypeCode() const override { return -8; }
    std::string getTag() const override { return "@b"; }
    bool isBoolean() const override { return true; }
    TypeInfo* arithmeticResult(TypeInfo* other) override;
    TypeInfo* assignableFrom(TypeInfo* other) override;
    TypeInfo* logicalResult(TypeInfo* other) override;
    void emitCoerceFrom(CodeStream& code, TypeInfo* source) override;
    void emitNot(CodeStream& code) override;
    // The condition's own branch code.
    void emitBranchOnExpr(CodeStream& code, ExprNode* expr, bool jumpIfTrue, OpLabel* trueLabel,
                          OpLabel* falseLabel) override;
};

class FloatType : public TypeInfo {
public:
    FloatType() : TypeInfo("Float") {}
    int32_t getTypeCode() const override { return -2; }
    std::string getTag() const override { return "@f"; }
    bool isNumeric() const override { return true; }
    bool isFloat() const override { return true; }
    TypeInfo* arithmeticResult(TypeInfo* other) override;
    void emitCoerceFrom(CodeStream& code, TypeInfo* source) override;
    void emitCompare(CodeStream& code) override;
    void emitStoreRef(CodeStream& code) override;
    void emitLoadRef(CodeStream& code) override;
    void emitStoreField(CodeStream& code, Symbol* member) override;
    void emitLoadField(CodeStream& code, Symbol* member) override;
    void emitAdd(CodeStream& code) override;
    void emitSubtract(CodeStream& code) override;
    void emitMultiply(CodeStream& code) override;
    void emitDivide(CodeStream& code) override;
    void emitExponentiate(CodeStream& code) override;
    void emitNegate(CodeStream& code) override;
    void emitPushOne(CodeStream& code) override;
    void emitNewArray(CodeStream& code) override;
};

class StringType : public TypeInfo {
public:
    StringType() : TypeInfo("String") {}
    int32_t getTypeCode() const override { return -4; }
    std::string getTag() const override { return "@s"; }
    bool isString() const override { return true; }
    TypeInfo* arithmeticResult(TypeInfo* other) override;
    void emitCompare(CodeStream& code) override;
    void emitStoreRef(CodeStream& code) override;
    void emitLoadRef(CodeStream& code) override;
    void emitStoreField(CodeStream& code, Symbol* member) override;
    void emitLoadField(CodeStream& code, Symbol* member) override;
    void emitNewArray(CodeStream& code) override;
};

// Null, arrays, handlers and classes are held as object references.
class ObjectValueType : public TypeInfo {
public:
    using TypeInfo::TypeInfo;
    void emitStoreRef(CodeStream& code) override;
    void emitLoadRef(CodeStream& code) override;
    void emitStoreField(CodeStream& code, Symbol* member) override;
    void emitLoadField(CodeStream& code, Symbol* member) override;
};

// The type of the null literal; it shares the code 0 with "no value".
class NullType : public ObjectValueType {
public:
    NullType() : ObjectValueType("Null") {}
    int32_t getTypeCode() const override { return 0; }
    std::string getTag() const override { return "@n"; }
    bool isNull() const override { return true; }
    TypeInfo* arithmeticResult(TypeInfo* other) override;
    void emitCompare(CodeStream& code) override;
};

// Arrays carry no element type: an array variable's symbol keeps it.
class ArrayType : public ObjectValueType {
public:
    ArrayType() : ObjectValueType("Array") {}
    int32_t getTypeCode() const override { return -3; }
    std::string getTag() const override { return "@a"; }
    bool isArray() const override { return true; }
    TypeInfo* arithmeticResult(TypeInfo* other) override;
};

class HandlerType : public ObjectValueType {
public:
    HandlerType() : ObjectValueType("Handler") {}
    int32_t getTypeCode() const override { return -5; }
    std::string getTag() const override { return "@h"; }
    bool isHandler() const override { return true; }
    TypeInfo* arithmeticResult(TypeInfo* other) override;
    void emitCompare(CodeStream& code) override;
    void emitNewArray(CodeStream& code) override;
};

// The type of one script class.
class UserType : public ObjectValueType {
public:
    UserType(std::string name, TypeInfo* parent, ClassSymbol* classSymbol, int32_t classNumber);
    ~UserType() override;

    int32_t getTypeCode() const override { return mClassNumber; }
    // The class symbol's name.
    std::string getTag() const override;
    bool isUserType() const override { return true; }
    TypeInfo* arithmeticResult(TypeInfo* other) override;
    TypeInfo* assignableFrom(TypeInfo* other) override;
    bool walk(ClassWalker& walker, int kind, bool isPublic) override;
    // Null converts freely, a derived class widens freely, a base class value is checked
    // with DOWNCAST at run time.
    void emitCoerceFrom(CodeStream& code, TypeInfo* source) override;
    void emitCompare(CodeStream& code) override;
    void emitNewArray(CodeStream& code) override;

    // True when target is this type or one of its ancestors.
    bool isSameOrDerivedFrom(const TypeInfo* target) const;

    ClassSymbol* getClassSymbol() const { return mClassSymbol; }
    int32_t getClassNumber() const { return mClassNumber; }

private:
    ClassSymbol* mClassSymbol;
    int32_t mClassNumber;
};

// Every type of the current compilation, in order of creation: after a reset the seven
// built-in types (Integer, Boolean, Float, String, Null, Handler, Array), then the class
// types. Class numbers restart at 1 after every reset.
class TypeList {
public:
    // Created and reset on first use.
    static TypeList& instance();

    // Frees every type of the previous compilation and starts a fresh set of built-in
    // types; the next class type gets the number 1.
    void reset();

    static TypeInfo* integerType();
    static TypeInfo* booleanType();
    static TypeInfo* floatType();
    static TypeInfo* stringType();
    static TypeInfo* nullType();
    static TypeInfo* handlerType();
    static TypeInfo* arrayType();

    TypeInfo* add(std::unique_ptr<TypeInfo> type);
    // The first type whose name equals name byte for byte, or null.
    TypeInfo* findByName(const std::string& name) const;
    // The type of that name, whatever its kind, or else a new class type with the next
    // class number.
    TypeInfo* getUserType(const std::string& name, TypeInfo* parent, ClassSymbol* classSymbol);
    // The built-in type with that type code; null for 0 (Null shares it with "no value").
    TypeInfo* findBuiltIn(int32_t code) const;
    // True when a built-in type has the name, in any letter case: a class may not take it,
    // since a class's type is found by its name.
    bool isBuiltInName(const std::string& name) const;

    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return mTypes; }

private:
    TypeList();

    std::vector<std::unique_ptr<TypeInfo>> mTypes;
    int32_t mClassCount = 0;

    static TypeInfo* sInteger;
    static TypeInfo* sBoolean;
    static TypeInfo* sFloat;
    static TypeInfo* sString;
    static TypeInfo* sNull;
    static TypeInfo* sHandler;
    static TypeInfo* sArray;
};

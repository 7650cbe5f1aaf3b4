#pragma once
// Symbols of a Qel compilation: classes, member variables, arrays, constants,
// procedures (subs, functions, init), parameters and locals, and built-in procedures.
// Symbol tables own them (SymbolTable.h); the lexer reads their token numbers, the code
// stream prints them as operands, code generation starts from them and the class-file
// writer writes them through a MemberWriter.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "language/Dumpable.h"
#include "language/Operand.h"

class ArraySymbol;
class ClassSymbol;
class CodeStream;
class ExprNode;
class GeneralSymbolTable;
class InitProcNode;
class ProcNode;
class ProcSymbol;
class TypeInfo;
class VarSymbol;

// Member-ID categories: each has its own numbering in a class.
enum SymbolCategory : int32_t {
    VariableCategory = 0,
    ProcedureCategory = 1,
    OtherCategory = 2,
};

// The token numbers the lexer reports for an identifier that names a symbol (0: keep
// the scanned token).
namespace SymbolToken {
constexpr int32_t None = 0;
constexpr int32_t SubID = 4;
constexpr int32_t FuncID = 5;
constexpr int32_t ParmID = 6;
constexpr int32_t LocalID = 7;
constexpr int32_t VarID = 8;
constexpr int32_t ConstID = 9;
constexpr int32_t ID = 10;
} // namespace SymbolToken

// The class-file writer's side of writing members: receives one record per member.
class MemberWriter {
public:
    virtual ~MemberWriter() = default;
    // A field or parameter record: the type code, the element type code of an array
    // (else 0).
    virtual bool writeField(const VarSymbol& field, int32_t typeCode, int32_t elementTypeCode,
                            bool isDefinition) = 0;
    // A defined method (isDefinition) or a referenced one.
    virtual bool writeMethod(const ProcSymbol& method, bool isDefinition) = 0;
};

// Walks a class, its base classes and the classes its members lead to.
class ClassWalker {
public:
    // Answers of enter and leave.
    enum Result { Go = 0, Skip = 1, Fail = 2 };
    // How the walk reached a class.
    enum Kind { Start = 0, Base = 1, MemberVariable = 2, ProcResult = 3, Parameter = 4 };

    virtual ~ClassWalker() = default;
    virtual int enter(ClassSymbol& cls, int kind, bool isPublic) = 0;
    virtual int leave(ClassSymbol& cls, int kind, bool isPublic);

    std::string mPath;        // the class being walked
    std::string mMember;      // the member, or "<base>", that led on from it
    std::string mFailedClass; // the class whose enter failed
};

class Symbol : public Operand, public Dumpable {
public:
    Symbol(std::string name, TypeInfo* type, int32_t token);
    ~Symbol() override;
    Symbol(const Symbol&) = delete;
    Symbol& operator=(const Symbol&) = delete;

    const std::string& getName() const { return mName; }
    // Equal length and equal characters after conversion to upper case.
    bool nameEquals(std::string_view text) const;
    TypeInfo* getType() const { return mType; }
    void setType(TypeInfo* type) { mType = type; }
    int32_t getToken() const { return mToken; }
    void setToken(int32_t token) { mToken = token; }
    bool isPublic() const { return mPublic; }
    void setPublic(bool isPublic) { mPublic = isPublic; }
    bool isReferenced() const { return mReferenced; }
    void setReferenced(bool referenced) { mReferenced = referenced; }

    // The listing text: name " (0x" member ID in hexadecimal ")".
    std::string text() const override;
    virtual void setOwner(ClassSymbol* owner);
    virtual ClassSymbol* getOwner() const;
    virtual void generate(CodeStream& code);
    virtual void setMemberID(int32_t id);
    virtual int32_t getMemberID() const;
    virtual bool walk(ClassWalker& walker, int kind, bool isPublic);
    virtual bool write(MemberWriter& writer, bool isDefinition) const;
    virtual int32_t getCategory() const;

    using Dumpable::dump;
    void dump(int level) const override;

    // False for a symbol that its class owns even when it is in a table (the class's
    // init procedure).
    virtual bool ownedByTable() const { return true; }
    // The first table a symbol is added to owns it; a symbol can be in several tables
    // (a base init's parameters copied into a generated init's scope). True when the
    // caller becomes the owner.
    bool claimForTable()
    {
        if (!ownedByTable() || mClaimed)
            return false;
        mClaimed = true;
        return true;
    }

protected:
    int32_t mCategory = OtherCategory;

private:
    std::string mName;
    TypeInfo* mType;
    int32_t mToken;
    int32_t mMemberID = 0;
    bool mPublic = true;
    bool mReferenced = false;
    ClassSymbol* mOwner = nullptr;
    bool mClaimed = false;
};

// A member variable, local, parameter, "THIS", a function's result variable, or a
// built-in procedure's parameter.
class VarSymbol : public Symbol {
public:
    VarSymbol(std::string name, TypeInfo* type, int32_t token);
    bool walk(ClassWalker& walker, int kind, bool isPublic) override;
    bool write(MemberWriter& writer, bool isDefinition) const override;
};

// An array variable: its own type is always the Array type; it keeps the element type.
class ArraySymbol : public VarSymbol {
public:
    ArraySymbol(std::string name, TypeInfo* elementType, int32_t token);
    TypeInfo* getElementType() const { return mElementType; }
    bool walk(ClassWalker& walker, int kind, bool isPublic) override;
    bool write(MemberWriter& writer, bool isDefinition) const override;

private:
    TypeInfo* mElementType;
};

// A named constant; its type is its value expression's type.
class ConstSymbol : public Symbol {
public:
    ConstSymbol(std::string name, ExprNode* value, int32_t token);
    ExprNode* getValue() const { return mValue; }

private:
    ExprNode* mValue;
};

class ProcSymbol : public Symbol {
public:
    // Creates the procedure's node: a FunctionNode when there is a result type, an
    // InitProcNode for the name "init" (exactly), a ProcNode otherwise.
    ProcSymbol(std::string name, TypeInfo* resultType, int32_t token);
    ~ProcSymbol() override;

    ProcNode* getNode() const { return mNode.get(); }
    // The parameters in declaration order; the symbols belong to the local scope.
    const std::vector<VarSymbol*>& getParameters() const { return mParameters; }
    void addParameter(VarSymbol* parameter) { mParameters.push_back(parameter); }

    // The method's offset in the class's code, set when offsets are assigned.
    int32_t getCodeOffset() const { return mCodeOffset; }
    void setCodeOffset(int32_t offset) { mCodeOffset = offset; }

    void generate(CodeStream& code) override;
    bool walk(ClassWalker& walker, int kind, bool isPublic) override;
    bool write(MemberWriter& writer, bool isDefinition) const override;
    virtual bool isUserDefined() const = 0;
    virtual bool isInitProc() const { return false; }

    using Dumpable::dump;
    void dump(int level) const override;

private:
    std::unique_ptr<ProcNode> mNode;
    std::vector<VarSymbol*> mParameters;
    int32_t mCodeOffset = 0;
};

class UserProcSymbol : public ProcSymbol {
public:
    UserProcSymbol(std::string name, TypeInfo* resultType, int32_t token,
                   GeneralSymbolTable* localScope);

    GeneralSymbolTable* getLocalScope() const { return mLocalScope; }
    // Takes the table as the local scope and appends its variables, passing over a first
    // symbol named "this", to the parameters (the list is not cleared first).
    void setParameters(GeneralSymbolTable* table);

    bool isUserDefined() const override { return true; }

    using Dumpable::dump;
    void dump(int level) const override;

private:
    GeneralSymbolTable* mLocalScope = nullptr;
};

// A class's init procedure: always named "init"; the class owns it.
class InitProcSymbol : public UserProcSymbol {
public:
    InitProcSymbol();
    bool isInitProc() const override { return true; }
    bool ownedByTable() const override { return false; }
    InitProcNode* getInitNode() const;
};

class ClassSymbol : public Symbol {
public:
    // Members in a child scope of the base class's members table when one is given,
    // otherwise in a new table of its own.
    ClassSymbol(std::string name, GeneralSymbolTable* parentMembers);
    // Members in the given table, which the class does not own (a procedure's frame
    // class over its local scope).
    struct GivenMembers {
        GeneralSymbolTable* table;
    };
    ClassSymbol(std::string name, GivenMembers members);
    ~ClassSymbol() override;

    GeneralSymbolTable* getMembers() const { return mMembers; }
    InitProcSymbol* getInitProc() const { return mInitProc.get(); }

    bool isDefined() const { return mDefined; }
    void setDefined(bool defined) { mDefined = defined; }
    bool isUsedAsBase() const { return mUsedAsBase; }
    void setUsedAsBase(bool usedAsBase) { mUsedAsBase = usedAsBase; }
    bool isVisited() const { return mVisited; }
    void setVisited(bool visited) { mVisited = visited; }
    bool isWritten() const { return mWritten; }
    void setWritten(bool written) { mWritten = written; }
    void setMembersClosed(bool closed);
    // The class record's flag byte: 1 used as base, 2 defined, 4 visited.
    uint8_t classFlags() const;

    // The class's own class number instead of a member ID.
    std::string text() const override;
    void setOwner(ClassSymbol* owner) override;
    // The base class.
    ClassSymbol* getOwner() const override;
    void generate(CodeStream& code) override;
    bool walk(ClassWalker& walker, int kind, bool isPublic) override;

    using Dumpable::dump;
    void dump(int level) const override;

private:
    void init();

    std::unique_ptr<GeneralSymbolTable> mOwnedMembers;
    GeneralSymbolTable* mMembers = nullptr;
    std::unique_ptr<InitProcSymbol> mInitProc;
    bool mDefined = true;
    bool mUsedAsBase = false;
    bool mVisited = false;
    bool mWritten = false;
};

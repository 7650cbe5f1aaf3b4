/*
 * Builds the procedure symbols behind Qel's built-in keywords. A keyword use is matched by keyword
 * and source argument count against a fixed signature table, and makeBuiltInCall then creates a
 * new BuiltInProc, its argument list and the call node in the tree arena, so each use has its own
 * symbol. Type letters in the table are turned into types of the current type list by
 * typeOfLetter. The three exponent routines are instead single static objects that are handed out
 * by reference.
 */
#include "language/BuiltIns.h"

#include "language/ExprCall.h"
#include "language/ExprConst.h"
#include "language/InternalError.h"
#include "language/TreeArena.h"
#include "language/Types.h"

namespace {

// Any other letter gives null, which the BuiltInProc constructor reports and skips.
TypeInfo* typeOfLetter(char letter)
{
    switch (letter) {
    case 'f':
        return TypeList::floatType();
    case 'h':
        return TypeList::handlerType();
    case 'i':
        return TypeList::integerType();
    case 's':
        return TypeList::stringType();
    default:
        return nullptr;
    }
}

// The exponent routines outlive compilations; their result type is refreshed from the
// current type list whenever they are handed out.
BuiltInProc& exponentRoutine(BuiltInProc& routine)
{
    routine.setType(TypeList::floatType());
    return routine;
}

} // namespace

BuiltInProc::BuiltInProc(std::string name, TypeInfo* resultType, std::string_view argLetters, int32_t number)
    : ProcSymbol(std::move(name), resultType, SymbolToken::None)
{
    // The built-in number becomes the symbol's member ID.
    setMemberID(number);
    // A bad letter is skipped but still uses up its position, so later parameters keep the
    // position letters they would have had.
    for (size_t k = 0; k < argLetters.size(); ++k) {
        TypeInfo* type = typeOfLetter(argLetters[k]);
        if (!QEL_CHECK(type != nullptr, "0 == \"invalid arg char passed in to BuiltInProc\""))
            continue;
        // The letter followed by the position letter: "si" gives parameters "sA" and "iB".
        std::string parameterName{argLetters[k], static_cast<char>('A' + k)};
        // The parameters are owned here and handed to addParameter as raw pointers, so they live
        // exactly as long as the procedure.
        mOwnedParameters.push_back(std::make_unique<VarSymbol>(parameterName, type, SymbolToken::None));
        addParameter(mOwnedParameters.back().get());
    }
}

BuiltInProc::~BuiltInProc() = default;

const std::vector<BuiltInSignature>& builtInSignatures()
{
    // A keyword taking several argument counts has one row per count: the two MID forms are
    // separate built-ins (3 and 4), while both INSTR forms are built-in 6 with three parameters.
    static const std::vector<BuiltInSignature> table = {
        {"LEFT", 2, "bi_left", 1, "si", 's'},      {"RIGHT", 2, "bi_right", 2, "si", 's'},
        {"MID", 2, "bi_mid2", 3, "si", 's'},       {"MID", 3, "bi_mid3", 4, "sii", 's'},
        {"LEN", 1, "bi_len", 5, "s", 'i'},         {"INSTR", 2, "bi_instr", 6, "ssi", 'i'},
        {"INSTR", 3, "bi_instr", 6, "ssi", 'i'},   {"CHR", 1, "bi_chr", 7, "i", 's'},
        {"ASC", 1, "bi_asc", 8, "s", 'i'},         {"VAL", 1, "bi_val", 9, "s", 'f'},
        {"STR", 1, "bi_str", 10, "f", 's'},        {"INT", 1, "bi_int", 11, "f", 'i'},
        {"FRAC", 1, "bi_frac", 12, "f", 'f'},      {"SIN", 1, "bi_sin", 13, "f", 'f'},
        {"COS", 1, "bi_cos", 14, "f", 'f'},        {"TAN", 1, "bi_tan", 15, "f", 'f'},
        {"ATN", 1, "bi_atn", 16, "f", 'f'},        {"ANGLE", 2, "bi_angle", 17, "ff", 'f'},
        {"ABS", 1, "bi_abs", 21, "f", 'f'},        {"SQRT", 1, "bi_sqrt", 22, "f", 'f'},
        {"RAND", 1, "bi_rand", 23, "i", 'i'},      {"CLAMP", 3, "bi_clamp", 24, "fff", 'f'},
        {"WRAP", 3, "bi_wrap", 25, "fff", 'f'},
    };
    return table;
}

// Returns the first row whose keyword and argument count both match; a known keyword with a wrong
// count gives null.
const BuiltInSignature* findBuiltInSignature(std::string_view keyword, int sourceArguments)
{
    for (const BuiltInSignature& signature : builtInSignatures())
        if (keyword == signature.keyword && sourceArguments == signature.sourceArguments)
            return &signature;
    return nullptr;
}

FuncExpr* makeBuiltInCall(TreeArena& arena, const BuiltInSignature& signature,
                          const std::vector<ExprNode*>& arguments)
{
    auto* proc = arena.make<BuiltInProc>(signature.name, typeOfLetter(signature.result), signature.letters,
                                         signature.number);
    auto* args = arena.make<ExprList>();
    // addFirst prepends, so source arguments a, b, c are stored as c, b, a; null arguments are
    // left out.
    for (ExprNode* argument : arguments)
        if (argument != nullptr)
            args->addFirst(argument);
    // Prepended last, the 0 ends up first in the stored list and so becomes the third parameter:
    // INSTR(s, t) is stored as 0, t, s.
    if (signature.number == 6 && signature.sourceArguments == 2)
        args->addFirst(arena.make<IntConst>(0));
    return arena.make<FuncExpr>(proc, nullptr, args);
}

BuiltInProc& floatExpPosInt()
{
    // Built once, on the first call, with no parameters.
    static BuiltInProc routine("_floatExpPosInt", TypeList::floatType(), "", 18);
    return exponentRoutine(routine);
}

BuiltInProc& floatExpInt()
{
    static BuiltInProc routine("_floatExpInt", TypeList::floatType(), "", 19);
    return exponentRoutine(routine);
}

BuiltInProc& floatExpFloat()
{
    static BuiltInProc routine("_floatExpFloat", TypeList::floatType(), "", 20);
    return exponentRoutine(routine);
}

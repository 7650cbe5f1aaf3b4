%{
// The Qel grammar. Token numbers are those of Tokens.h; each rule with an action calls
// its reduction action in Qelred.cpp, named in the rule's comment.
#include "language/parser/QelYaccClass.h"
#include "language/parser/Qelred.h"
#include "language/parser/Tokens.h"
#include "language/Types.h"
%}

%require "3.8"
%define api.pure full
%define api.prefix {qelyy}
%define parse.error custom
%define parse.lac full
%define api.value.type {QelYaccStackElement*}
%parse-param {QelYaccClass& parser}
%lex-param {QelYaccClass& parser}

%code provides {
int qelyylex(QELYYSTYPE* value, QelYaccClass& parser);
int qelyyparse(QelYaccClass& parser);
void qelyyerror(QelYaccClass& parser, const char* message);
}

%token T_EOL 2 "EOL"
%token T_ClassID 3 "ClassID"
%token T_SubID 4 "SubID"
%token T_FuncID 5 "FuncID"
%token T_ParmID 6 "ParmID"
%token T_LocalID 7 "LocalID"
%token T_VarID 8 "VarID"
%token T_ConstID 9 "ConstID"
%token T_ID 10 "ID"
%token T_DEC 11 "DEC"
%token T_HEX 12 "HEX"
%token T_FLOAT0 13 "FLOAT0"
%token T_FLOAT1 14 "FLOAT1"
%token T_FLOAT2 15 "FLOAT2"
%token T_Quote 20 "Quote"
%token T_LParen 21 "("
%token T_RParen 22 ")"
%token T_Comma 23 ","
%token T_Dot 24 "."
%token T_Colon 25 ":"
%token T_Plus 26 "+"
%token T_Minus 27 "-"
%token T_Slash 28 "/"
%token T_Star 29 "*"
%token T_Caret 30 "^"
%token T_IntegerDiv 31 "IntegerDiv"
%token T_Mod 32 "Mod"
%token T_Or 33 "Or"
%token T_And 34 "And"
%token T_Not 35 "Not"
%token T_Xor 36 "Xor"
%token T_Equal 37 "="
%token T_NE 38 "NE"
%token T_LT 39 "LT"
%token T_GT 40 "GT"
%token T_LE 41 "LE"
%token T_GE 42 "GE"
%token T_Ampersand 43 "&"
%token T_Badchars 44 "Badchars"
%token T_IF 45 "IF"
%token T_THEN 46 "THEN"
%token T_ELSE 47 "ELSE"
%token T_ELSEIF 48 "ELSEIF"
%token T_END 49 "END"
%token T_FOR 50 "FOR"
%token T_TO 51 "TO"
%token T_STEP 52 "STEP"
%token T_NEXT 53 "NEXT"
%token T_DO 54 "DO"
%token T_LOOP 55 "LOOP"
%token T_WHILE 56 "WHILE"
%token T_UNTIL 57 "UNTIL"
%token T_EXIT 58 "EXIT"
%token T_SELECT 59 "SELECT"
%token T_CASE 60 "CASE"
%token T_SUB 61 "SUB"
%token T_FUNCTION 62 "FUNCTION"
%token T_CALL 63 "CALL"
%token T_EXEC 64 "EXEC"
%token T_CLASS 65 "CLASS"
%token T_DECLARE 66 "DECLARE"
%token T_EXTENDS 67 "EXTENDS"
%token T_NEW 68 "NEW"
%token T_AS 69 "AS"
%token T_INTEGER 70 "INTEGER"
%token T_BOOLEAN 71 "BOOLEAN"
%token T_FLOAT 72 "FLOAT"
%token T_STRING 73 "STRING"
%token T_HANDLER 74 "HANDLER"
%token T_CONST 75 "CONST"
%token T_PUBLIC 76 "PUBLIC"
%token T_PRIVATE 77 "PRIVATE"
%token T_THIS 78 "THIS"
%token T_SUPER 79 "SUPER"
%token T_HBOUND 80 "HBOUND"
%token T_NULL 81 "NULL"
%token T_TRUE 82 "TRUE"
%token T_FALSE 83 "FALSE"
%token T_LEFT 84 "LEFT"
%token T_RIGHT 85 "RIGHT"
%token T_MID 86 "MID"
%token T_LEN 87 "LEN"
%token T_INSTR 88 "INSTR"
%token T_CHR 89 "CHR"
%token T_ASC 90 "ASC"
%token T_VAL 91 "VAL"
%token T_STR 92 "STR"
%token T_INT 93 "INT"
%token T_FRAC 94 "FRAC"
%token T_SIN 95 "SIN"
%token T_COS 96 "COS"
%token T_TAN 97 "TAN"
%token T_ATN 98 "ATN"
%token T_ANGLE 99 "ANGLE"
%token T_ABS 100 "ABS"
%token T_SQRT 101 "SQRT"
%token T_RAND 102 "RAND"
%token T_CLAMP 103 "CLAMP"
%token T_WRAP 104 "WRAP"
%token T_Contents 108 "Contents"

/* One conflict: a statement "ID (" may start a local array declaration or use an
   undefined array; the shift takes the declaration, and the undefined name is then a
   syntax error instead of UNDEFINED_VAR. */
%expect 1

/* Blank lines may stand between items, between members and between statements. A
   syntax error skips to the end of its line; the recovery rules of items, members and
   statements restore the scope and control stacks to what that level holds. */

%start source_file

%%

source_file
    : item_list
    ;

item_list
    : item_list item
    | item
    ;

item
    : class_decl
    | const_decl
    | class_declare T_EOL
    | T_EOL
    | error T_EOL { qelred::recoverAtTopLevel(parser); }
    ;

const_decl
    : const_def T_EOL
    ;

const_def
    /* 9: const_def -> CONST ID '=' const_value */
    : T_CONST T_ID T_Equal const_value { $$ = qelred::constDef(parser, $2, $4, false); }
    /* 10: const_def -> CONST ID '=' '-' const_value */
    | T_CONST T_ID T_Equal T_Minus number { $$ = qelred::constDef(parser, $2, $5, true); }
    ;

class_decl
    /* 11: class_decl -> class_head EOL class_body END CLASS EOL */
    : class_head T_EOL class_body T_END T_CLASS T_EOL { $$ = qelred::classEnd(parser, $1); }
    /* 12: class_decl -> class_head EOL END CLASS EOL */
    | class_head T_EOL T_END T_CLASS T_EOL { $$ = qelred::classEndEmpty(parser, $1); }
    ;

class_declare
    /* 13: class_declare -> DECLARE ID */
    : T_DECLARE T_ID { $$ = qelred::classDeclare(parser, $2); }
    ;

class_head
    /* 14: class_head -> CLASS ID */
    : T_CLASS T_ID { $$ = qelred::classHead(parser, $2); }
    /* 15: class_head -> CLASS ID EXTENDS class_type; the base class is looked up (as
       production 54 does) after the checks for reopening and self-extension. */
    | T_CLASS T_ID T_EXTENDS T_ID { $$ = qelred::classHeadExtends(parser, $2, $4); }
    ;

class_body
    : class_body member
    | member
    ;

member
    /* 18: member -> PRIVATE member_def EOL */
    : T_PRIVATE member_def T_EOL { $$ = qelred::memberPrivate(parser, $2); }
    | T_PUBLIC member_def T_EOL { $$ = $2; }
    | member_def T_EOL
    | T_EOL
    | error T_EOL { qelred::recoverInClass(parser); }
    ;

member_def
    /* 23: member_def -> ID AS type */
    : T_ID T_AS type { $$ = qelred::memberVariable(parser, $1, $3); }
    /* 24: member_def -> ID '(' expr ')' AS type */
    | T_ID T_LParen expr T_RParen T_AS type { $$ = qelred::memberArray(parser, $1, $3, $6); }
    | proc_decl
    ;

proc_decl
    /* 25: proc_decl -> proc_head EOL stmt_list proc_end */
    : proc_head T_EOL stmt_list proc_end { $$ = qelred::procedureEnd(parser, $1); }
    /* 26: proc_decl -> proc_head EOL proc_end */
    | proc_head T_EOL proc_end { $$ = qelred::procedureEnd(parser, $1); }
    ;

proc_end
    /* 27: proc_end -> END FUNCTION */
    : T_END T_FUNCTION { $$ = qelred::procedureClose(parser, $1); }
    /* 28: proc_end -> END SUB */
    | T_END T_SUB { $$ = qelred::procedureClose(parser, $1); }
    ;

proc_head
    : func_head
    | sub_head
    ;

func_head
    /* 33, 35: func_head -> FUNCTION ID|FuncID param_list AS type */
    : T_FUNCTION func_head_name param_list T_AS type { $$ = qelred::procedureHead(parser, $1, $2, $5, true); }
    /* 34, 36: func_head -> FUNCTION ID|FuncID '(' ')' AS type */
    | T_FUNCTION func_head_name T_LParen T_RParen T_AS type { $$ = qelred::procedureHead(parser, $1, $2, $6, false); }
    ;

sub_head
    /* 37, 39: sub_head -> SUB ID|SubID param_list */
    : T_SUB sub_head_name param_list { $$ = qelred::procedureHead(parser, $1, $2, nullptr, true); }
    /* 38, 40: sub_head -> SUB ID|SubID '(' ')' */
    | T_SUB sub_head_name T_LParen T_RParen { $$ = qelred::procedureHead(parser, $1, $2, nullptr, false); }
    ;

func_head_name
    : T_ID
    | T_FuncID
    ;

sub_head_name
    : T_ID
    | T_SubID
    ;

param_list
    : param_open params T_RParen
    ;

param_open
    /* 42: param_open -> '(' */
    : T_LParen { $$ = qelred::parameterListOpen(parser, $1); }
    ;

params
    : params T_Comma param
    | param
    ;

param
    /* 45: param -> ID AS type */
    : T_ID T_AS type { $$ = qelred::parameter(parser, $1, $3); }
    ;

stmt_list
    /* 69: stmt_list -> stmt_list stmt */
    : stmt_list stmt { qelred::addStatement(parser, $2); $$ = $1; }
    /* 70: stmt_list -> stmt */
    | stmt { qelred::addStatement(parser, $1); $$ = $1; }
    ;

stmt
    /* 73: stmt -> EOL */
    : T_EOL { $$ = qelred::emptyStatement(parser, $1); }
    | simple_stmt T_EOL
    | compound_stmt T_EOL
    | error T_EOL { qelred::recoverInProcedure(parser); $$ = qelred::emptyStatement(parser, $2); }
    ;

/* The statements of a structure; an empty body is allowed. */
body
    : stmt_list
    | %empty { $$ = nullptr; }
    ;

simple_stmt
    : assignment
    | call_stmt
    | exec_stmt
    | exit_stmt
    | local_decl
    ;

compound_stmt
    : if_stmt
    | for_stmt
    | do_stmt
    | select_stmt
    ;

local_decl
    /* 75: local_decl -> ID AS type */
    : T_ID T_AS type { $$ = qelred::localDeclaration(parser, $1, nullptr, $3); }
    /* 76: local_decl -> ID '(' expr ')' AS type */
    | T_ID T_LParen expr T_RParen T_AS type { $$ = qelred::localDeclaration(parser, $1, $3, $6); }
    ;

assignment
    /* 77: assignment -> lvalue '=' expr */
    : lvalue T_Equal expr { $$ = qelred::assignment(parser, $1, $3); }
    /* An element of an undeclared array: at the line's start "x(1)" reads as the head of an
       array declaration, so the name is reported here as an undefined variable. */
    | T_ID T_LParen expr T_RParen T_Equal expr { $$ = qelred::undefinedVariable(parser, $1); }
    ;

call_stmt
    /* 78: call_stmt -> CALL proc_ref args */
    : T_CALL proc_ref args { $$ = qelred::callStatement(parser, $2, $3); }
    ;

exec_stmt
    /* 79: exec_stmt -> EXEC lvalue */
    : T_EXEC lvalue { $$ = qelred::execStatement(parser, $2); }
    ;

exit_stmt
    /* 113: exit_stmt -> EXIT exit_target */
    : T_EXIT exit_target { $$ = qelred::exitStatement(parser, $2); }
    ;

exit_target
    : T_FOR | T_DO | T_FUNCTION | T_SUB
    ;

if_stmt
    /* 80: if_stmt -> if_part elseif_parts else_part end_if */
    : if_part elseif_parts else_part end_if { $$ = qelred::ifStatement(parser, $1, $2, $3); }
    /* 81: if_stmt -> if_part elseif_parts end_if */
    | if_part elseif_parts end_if { $$ = qelred::ifStatement(parser, $1, $2, nullptr); }
    /* 82: if_stmt -> if_part else_part end_if */
    | if_part else_part end_if { $$ = qelred::ifStatement(parser, $1, nullptr, $2); }
    /* 83: if_stmt -> if_part end_if */
    | if_part end_if { $$ = qelred::ifStatement(parser, $1, nullptr, nullptr); }
    ;

if_part
    /* 84: if_part -> if_head EOL stmt_list */
    : if_head T_EOL body { $$ = qelred::openArm(parser, $1); }
    ;

elseif_parts
    /* 85: elseif_parts -> elseif_parts elseif_part */
    : elseif_parts elseif_part { $$ = qelred::elseIfArms(parser, $1, $2); }
    /* 86: elseif_parts -> elseif_part */
    | elseif_part { $$ = qelred::elseIfArms(parser, nullptr, $1); }
    ;

elseif_part
    /* 87: elseif_part -> elseif_head EOL stmt_list */
    : elseif_head T_EOL body { $$ = parser.result($1); }
    ;

else_part
    /* 88: else_part -> else_head EOL stmt_list */
    : else_head T_EOL body { $$ = qelred::openArm(parser, $1); }
    ;

end_if
    /* 89: end_if -> END IF */
    : T_END T_IF { $$ = qelred::closeStructure(parser, $1); }
    ;

if_head
    /* 118: if_head -> IF cond THEN */
    : T_IF cond T_THEN { $$ = qelred::ifArm(parser, $2, $1, false); }
    ;

elseif_head
    /* 119: elseif_head -> ELSEIF cond THEN */
    : T_ELSEIF cond T_THEN { $$ = qelred::ifArm(parser, $2, $1, true); }
    ;

else_head
    /* 120: else_head -> ELSE */
    : T_ELSE { $$ = qelred::ifArm(parser, nullptr, $1, true); }
    ;

for_stmt
    : for_head T_EOL body end_for
    ;

for_head
    /* 91: for_head -> for_start lvalue '=' expr TO expr */
    : for_start lvalue T_Equal expr T_TO expr { $$ = qelred::forHead(parser, $1, $2, $4, $6, nullptr); }
    /* 92: for_head -> for_start lvalue '=' expr TO expr STEP expr */
    | for_start lvalue T_Equal expr T_TO expr T_STEP expr { $$ = qelred::forHead(parser, $1, $2, $4, $6, $8); }
    ;

for_start
    /* 121: for_start -> FOR */
    : T_FOR { $$ = qelred::loopStart(parser, $1, true); }
    ;

end_for
    /* 93: end_for -> NEXT */
    : T_NEXT { $$ = qelred::closeStructure(parser, $1); }
    ;

do_stmt
    /* 94: do_stmt -> do_start WHILE cond EOL stmt_list end_loop */
    : do_start T_WHILE cond T_EOL body end_loop { $$ = qelred::doStatement(parser, $1, $3, nullptr, false); }
    /* 95: do_stmt -> do_start UNTIL cond EOL stmt_list end_loop */
    | do_start T_UNTIL cond T_EOL body end_loop { $$ = qelred::doStatement(parser, $1, $3, nullptr, true); }
    /* 96: do_stmt -> do_start EOL stmt_list end_loop WHILE cond */
    | do_start T_EOL body end_loop T_WHILE cond { $$ = qelred::doStatement(parser, $1, nullptr, $6, false); }
    /* 97: do_stmt -> do_start EOL stmt_list end_loop UNTIL cond */
    | do_start T_EOL body end_loop T_UNTIL cond { $$ = qelred::doStatement(parser, $1, nullptr, $6, true); }
    /* 98: do_stmt -> do_start EOL stmt_list end_loop */
    | do_start T_EOL body end_loop { $$ = qelred::doStatement(parser, $1, nullptr, nullptr, false); }
    ;

do_start
    /* 122: do_start -> DO */
    : T_DO { $$ = qelred::loopStart(parser, $1, false); }
    ;

end_loop
    /* 90: end_loop -> LOOP */
    : T_LOOP { $$ = qelred::closeStructure(parser, $1); }
    ;

select_stmt
    /* 99: select_stmt -> select_head case_list END SELECT */
    : select_head case_list T_END T_SELECT { $$ = qelred::selectStatement(parser, $1, $2); }
    /* 100: select_stmt -> select_head EOL case_list END SELECT */
    | select_head T_EOL case_list T_END T_SELECT { $$ = qelred::selectStatement(parser, $1, $3); }
    ;

case_list
    /* 102, 103: case_list -> case_list case_clause | case_list case_else_clause */
    : case_list case_clause { $$ = qelred::caseList(parser, $1, $2); }
    | case_list case_else_clause { $$ = qelred::caseList(parser, $1, $2); }
    /* 104: case_list -> case_clause */
    | case_clause { $$ = qelred::caseList(parser, nullptr, $1); }
    ;

select_head
    /* 105: select_head -> SELECT CASE expr */
    : T_SELECT T_CASE expr { $$ = parser.result($3); }
    ;

case_clause
    /* 106: case_clause -> case_head EOL stmt_list */
    : case_head T_EOL body { $$ = qelred::caseClause(parser, $1); }
    ;

case_else_clause
    /* 107: case_else_clause -> case_else_head EOL stmt_list */
    : case_else_head T_EOL body { $$ = qelred::caseClause(parser, $1); }
    ;

case_head
    /* 109: case_head -> CASE case_values */
    : T_CASE case_values { $$ = qelred::caseHead(parser, $2, $2); }
    ;

case_else_head
    /* 110: case_else_head -> CASE ELSE */
    : T_CASE T_ELSE { $$ = qelred::caseHead(parser, $1, nullptr); }
    ;

case_values
    /* 111: case_values -> case_values ',' expr */
    : case_values T_Comma expr { $$ = qelred::caseValue(parser, $1, $3); }
    /* 112: case_values -> expr */
    | expr { $$ = qelred::caseValue(parser, nullptr, $1); }
    ;

cond
    /* 123: cond -> expr */
    : expr { $$ = qelred::condition(parser, $1); }
    ;

/* References, calls and objects. */

lvalue
    : local_ref
    /* 183: lvalue -> lvalue '(' expr ')' */
    | local_ref T_LParen expr T_RParen { $$ = qelred::subscript(parser, $1, $3); }
    /* 180: lvalue -> this_member */
    | this_member { $$ = qelred::thisMember(parser, $1); }
    /* 184: lvalue -> dot_prefix '.' dot_field */
    | dot_prefix T_Dot dot_field { $$ = qelred::dotMember(parser, $1, $3); }
    ;

local_ref
    /* 64, 65: local_ref -> ParmID | LocalID */
    : T_ParmID { $$ = qelred::variable(parser, $1); }
    | T_LocalID { $$ = qelred::variable(parser, $1); }
    /* 68: local_ref -> ID */
    | T_ID { $$ = qelred::undefinedVariable(parser, $1); }
    ;

field_ref
    /* 66, 199: field_ref -> VarID */
    : T_VarID { $$ = qelred::variable(parser, $1); }
    ;

this_member
    : field_ref
    /* 200: this_member -> field_ref '(' expr ')' */
    | field_ref T_LParen expr T_RParen { $$ = qelred::memberSubscript(parser, $1, $3); }
    ;

dot_field
    : field_ref
    | field_ref T_LParen expr T_RParen { $$ = qelred::memberSubscript(parser, $1, $3); }
    ;

object
    : lvalue
    | this_ref
    | super_ref
    | call_expr
    ;

dot_prefix
    /* 194: dot_prefix -> object */
    : object { $$ = qelred::dotPrefix(parser, $1); }
    ;

proc_ref
    /* 193: proc_ref -> proc_name */
    : proc_name { $$ = qelred::ownProcedure(parser, $1); }
    /* 192: proc_ref -> dot_prefix '.' proc_name */
    | dot_prefix T_Dot proc_name { $$ = qelred::dotProcedure(parser, $1, $3); }
    ;

proc_name
    /* 201: func_name -> FuncID */
    : T_FuncID { $$ = qelred::procedureName(parser, $1, true); }
    /* 202: sub_name -> SubID */
    | T_SubID { $$ = qelred::procedureName(parser, $1, false); }
    ;

call_expr
    /* 185: call_expr -> proc_ref args */
    : proc_ref args { $$ = qelred::callExpression(parser, $1, $2); }
    ;

args
    /* 197: args -> '(' arg_list ')' */
    : T_LParen arg_list T_RParen { $$ = parser.result($2); }
    /* 198: args -> '(' ')' */
    | T_LParen T_RParen { $$ = parser.result($1); $1->node = nullptr; }
    ;

arg_list
    /* 216: arg_list -> arg_list ',' expr */
    : arg_list T_Comma expr { $$ = qelred::argument(parser, $1, $3); }
    /* 217: arg_list -> expr */
    | expr { $$ = qelred::argument(parser, nullptr, $1); }
    ;

this_ref
    /* 186: this_ref -> THIS */
    : T_THIS { $$ = qelred::thisReference(parser, $1); }
    ;

super_ref
    /* 187: super_ref -> SUPER */
    : T_SUPER { $$ = qelred::superReference(parser, $1); }
    ;

new_expr
    /* 188: new_expr -> NEW ID */
    : T_NEW T_ID { $$ = qelred::newObject(parser, $2, nullptr, false); }
    /* 189: new_expr -> NEW ID args */
    | T_NEW T_ID args { $$ = qelred::newObject(parser, $2, $3, true); }
    ;

const_ref
    /* 203: const_ref -> ConstID */
    : T_ConstID { $$ = qelred::constantReference(parser, $1); }
    ;

type
    /* 49 to 53: the built-in types */
    : T_INTEGER { $$ = qelred::builtInType(parser, $1, TypeList::integerType()); }
    | T_BOOLEAN { $$ = qelred::builtInType(parser, $1, TypeList::booleanType()); }
    | T_FLOAT { $$ = qelred::builtInType(parser, $1, TypeList::floatType()); }
    | T_STRING { $$ = qelred::builtInType(parser, $1, TypeList::stringType()); }
    | T_HANDLER { $$ = qelred::builtInType(parser, $1, TypeList::handlerType()); }
    | class_type
    ;

class_type
    /* 54: class_type -> ID */
    : T_ID { $$ = qelred::classType(parser, $1); }
    ;

const_value
    : literal
    ;

/* Expressions, in a BASIC-like order, loosest first: XOR, OR, AND, NOT, comparisons, &, + -, * / \ Mod, unary
   minus, ^. OR, AND, XOR and & gather a run of the same operator into one chain. */
expr
    : xor_chain
    | or_level
    ;

xor_chain
    /* 150: xor_chain -> operand Xor operand */
    : or_level T_Xor or_level { $$ = qelred::chain(parser, $1, $2, $3, qeltok::Xor, false); }
    /* 149: xor_chain -> xor_chain Xor operand */
    | xor_chain T_Xor or_level { $$ = qelred::chain(parser, $1, $2, $3, qeltok::Xor, true); }
    ;

or_level
    : or_chain
    | and_level
    ;

or_chain
    /* 144: or_chain -> operand Or operand */
    : and_level T_Or and_level { $$ = qelred::chain(parser, $1, $2, $3, qeltok::Or, false); }
    /* 143: or_chain -> or_chain Or operand */
    | or_chain T_Or and_level { $$ = qelred::chain(parser, $1, $2, $3, qeltok::Or, true); }
    ;

and_level
    : and_chain
    | not_level
    ;

and_chain
    /* 147: and_chain -> operand And operand */
    : not_level T_And not_level { $$ = qelred::chain(parser, $1, $2, $3, qeltok::And, false); }
    /* 146: and_chain -> and_chain And operand */
    | and_chain T_And not_level { $$ = qelred::chain(parser, $1, $2, $3, qeltok::And, true); }
    ;

not_level
    /* 138: expr -> Not expr */
    : T_Not not_level { $$ = qelred::logicalNot(parser, $1, $2); }
    | compare_level
    ;

compare_level
    /* 124 to 129: expr -> expr ('=' | NE | LT | GT | LE | GE) expr */
    : compare_level T_Equal concat_level { $$ = qelred::comparison(parser, $1, $2, $3, qeltok::Equal); }
    | compare_level T_NE concat_level { $$ = qelred::comparison(parser, $1, $2, $3, qeltok::NE); }
    | compare_level T_LT concat_level { $$ = qelred::comparison(parser, $1, $2, $3, qeltok::LT); }
    | compare_level T_GT concat_level { $$ = qelred::comparison(parser, $1, $2, $3, qeltok::GT); }
    | compare_level T_LE concat_level { $$ = qelred::comparison(parser, $1, $2, $3, qeltok::LE); }
    | compare_level T_GE concat_level { $$ = qelred::comparison(parser, $1, $2, $3, qeltok::GE); }
    | concat_level
    ;

concat_level
    : concat_chain
    | add_level
    ;

concat_chain
    /* 141: concat_chain -> operand '&' operand */
    : add_level T_Ampersand add_level { $$ = qelred::chain(parser, $1, $2, $3, qeltok::Ampersand, false); }
    /* 140: concat_chain -> concat_chain '&' operand */
    | concat_chain T_Ampersand add_level { $$ = qelred::chain(parser, $1, $2, $3, qeltok::Ampersand, true); }
    ;

add_level
    /* 130, 131: expr -> expr ('+' | '-') expr */
    : add_level T_Plus mul_level { $$ = qelred::arithmetic(parser, $1, $2, $3, qeltok::Plus); }
    | add_level T_Minus mul_level { $$ = qelred::arithmetic(parser, $1, $2, $3, qeltok::Minus); }
    | mul_level
    ;

mul_level
    /* 132: expr -> expr '*' expr */
    : mul_level T_Star unary_level { $$ = qelred::arithmetic(parser, $1, $2, $3, qeltok::Star); }
    /* 133 to 135: expr -> expr ('/' | IntegerDiv | Mod) expr */
    | mul_level T_Slash unary_level { $$ = qelred::arithmetic(parser, $1, $2, $3, qeltok::Slash); }
    | mul_level T_IntegerDiv unary_level { $$ = qelred::arithmetic(parser, $1, $2, $3, qeltok::IntegerDiv); }
    | mul_level T_Mod unary_level { $$ = qelred::arithmetic(parser, $1, $2, $3, qeltok::Mod); }
    | unary_level
    ;

unary_level
    /* 137: expr -> '-' expr */
    : T_Minus unary_level { $$ = qelred::negation(parser, $1, $2); }
    | power_level
    ;

power_level
    /* 136: expr -> expr '^' expr */
    : power_level T_Caret primary { $$ = qelred::arithmetic(parser, $1, $2, $3, qeltok::Caret); }
    | primary
    ;

primary
    : literal
    | lvalue
    | const_ref
    | call_expr
    /* 190: handler_expr -> proc_ref */
    | proc_ref { $$ = qelred::handlerValue(parser, $1); }
    | this_ref
    | super_ref
    | new_expr
    /* 151: expr -> '(' expr ')' */
    | T_LParen expr T_RParen { $$ = parser.result($2); }
    /* 179: expr -> HBOUND '(' expr ')' */
    | T_HBOUND T_LParen expr T_RParen { $$ = qelred::highBound(parser, $1, $3); }
    | builtin_call
    ;

builtin_call
    /* 154 to 176: the built-in functions, with one, two or three arguments */
    : builtin_name T_LParen expr T_RParen { $$ = qelred::builtInCall(parser, $1, {$3}); }
    | builtin_name T_LParen expr T_Comma expr T_RParen { $$ = qelred::builtInCall(parser, $1, {$3, $5}); }
    | builtin_name T_LParen expr T_Comma expr T_Comma expr T_RParen
      { $$ = qelred::builtInCall(parser, $1, {$3, $5, $7}); }
    ;

builtin_name
    : T_LEFT | T_RIGHT | T_MID | T_LEN | T_INSTR | T_CHR | T_ASC | T_VAL | T_STR | T_INT | T_FRAC
    | T_SIN | T_COS | T_TAN | T_ATN | T_ANGLE | T_ABS | T_SQRT | T_RAND | T_CLAMP | T_WRAP
    ;

literal
    : number
    | string_literal
    /* 207: literal -> NULL */
    | T_NULL { $$ = qelred::nullLiteral(parser, $1); }
    /* 208: literal -> TRUE */
    | T_TRUE { $$ = qelred::booleanLiteral(parser, $1, true); }
    /* 209: literal -> FALSE */
    | T_FALSE { $$ = qelred::booleanLiteral(parser, $1, false); }
    ;

string_literal
    /* 204: string_literal -> Quote Contents Quote */
    : T_Quote T_Contents T_Quote { $$ = qelred::stringLiteral(parser, $2); }
    /* 205: string_literal -> Quote Quote */
    | T_Quote T_Quote { $$ = qelred::emptyStringLiteral(parser, $1); }
    ;

number
    /* 211: number -> DEC */
    : T_DEC { $$ = qelred::decimalLiteral(parser, $1, $0); }
    /* 212 to 214: number -> FLOAT0 | FLOAT1 | FLOAT2 */
    | T_FLOAT0 { $$ = qelred::floatLiteral(parser, $1); }
    | T_FLOAT1 { $$ = qelred::floatLiteral(parser, $1); }
    | T_FLOAT2 { $$ = qelred::floatLiteral(parser, $1); }
    ;

%%

int qelyylex(QELYYSTYPE* value, QelYaccClass& parser)
{
    return parser.lex(*value);
}

// The token numbers of the tokens valid at the error, for the diagnosis.
static int yyreport_syntax_error(const yypcontext_t* context, QelYaccClass& parser)
{
    yysymbol_kind_t kinds[YYNTOKENS];
    const int count = yypcontext_expected_tokens(context, kinds, YYNTOKENS);
    std::vector<int32_t> expected;
    for (int i = 0; i < count; ++i) {
        if (kinds[i] == YYSYMBOL_YYEOF) {
            expected.push_back(qeltok::EndOfInput);
            continue;
        }
        for (int32_t token = 2; token <= qeltok::Contents; ++token) {
            if (YYTRANSLATE(token) == kinds[i]) {
                expected.push_back(token);
                break;
            }
        }
    }
    parser.error(expected);
    return 0;
}

// Syntax errors are reported by yyreport_syntax_error; what reaches here is a failure of
// the parser itself (its stack exhausted by too deep a nesting).
void qelyyerror(QelYaccClass& parser, const char* message)
{
    parser.failParse(message);
}

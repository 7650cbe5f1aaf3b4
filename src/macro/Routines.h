#pragma once
// The routines that CALL_BUILTIN runs: the handlers of the opcode table and the 42
// built-in functions. Each works on the operand stack.

namespace Zumbrelo {

namespace handler {
void enter();
void discard();
void duplicate();
void swap();
void getArglist();
void subscript();
void catList();
void logicalNot();
void range();
void catString();
void add();
void subtract();
void negate();
void multiply();
void divide();
void dereferenceTop();
void assign();
void popAssign();
void increment();
void decrement();
void lookInc();
void lookDec();
void reverse();
void testEq();
void testNe();
void testLt();
void testLe();
void testGt();
void testGe();
void gen();
void modulo();
} // namespace handler

namespace builtin {
void abortRun();
void bin();
void cons();
void dot();
void el();
void find();
void first();
void gen();
void getenv();
void high();
void isnil();
void left();
void length();
void listcat();
void low();
void lower();
void output();
void pack();
void readlist();
void rest();
void right();
void sort();
void spaces();
void substr();
void sysndx();
void tag();
void taglist();
void tcons();
void trace();
void trim();
void type();
void unbin();
void unpack();
void unquote();
void unzone();
void upper();
void vcons();
void warning();
void write();
void writelist();
void zeroes();
void zone();
} // namespace builtin

} // namespace Zumbrelo

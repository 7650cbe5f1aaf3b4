#pragma once
// The entry of code generation: every procedure of every class the compilation defines,
// in declaration order, into one code stream.

class ClassSymbolTable;
class CodeStream;

// False when an internal error was reported while generating: the compilation has then
// failed and no class file may be written.
bool generateCode(ClassSymbolTable& classes, CodeStream& code);

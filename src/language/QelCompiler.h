#pragma once
// The one entry into the Qel compiler: one source file in, one class file (".vmf") or an
// error text out. The caller makes a compiler per compilation.

#include <string>

#include "language/Symbol.h"

class QelCompiler {
public:
    QelCompiler() = default;
    virtual ~QelCompiler() = default;
    QelCompiler(const QelCompiler&) = delete;
    QelCompiler& operator=(const QelCompiler&) = delete;

    // Compiles the source; true when its main class (named like the file) was compiled
    // and its class file written next to the source or into the folder the source names.
    // False with one message per line in errorText otherwise; no class file is written
    // then, and an earlier one stays as it was.
    bool compile(const std::string& sourcePath, std::string& errorText);
};

// The interface check: the classes that the main class's public interface reaches must be
// public (own a class file named after them); base classes may be private.
class InterfaceWalker : public ClassWalker {
public:
    int enter(ClassSymbol& cls, int kind, bool isPublic) override;
};

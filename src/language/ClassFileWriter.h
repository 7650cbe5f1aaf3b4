#pragma once
// The class-file writer: the chunks of the compiled class and of every class it refers
// to ("SP", "CL" with its "FL"/"DM"/"RM" members), written through the chunk library's
// writer with nesting levels. The code stream drives it (CodeStream::writeVMF).

#include <cstdint>
#include <string>

#include "chuff/Chuff.h"
#include "language/Symbol.h"

class ClassSymbol;
class ProcSymbol;
class VarSymbol;

// "SP": the search path as a long text.
class PathWriter : public ChuffChunkWriter {
public:
    PathWriter(Chuff& file, std::string path) : ChuffChunkWriter(file, "SP"), mPath(std::move(path)) {}

protected:
    bool writeBody(CountedOutput& out) override;

private:
    std::string mPath;
};

// "CL": one class.
class ClassDef : public ChuffChunkWriter {
public:
    ClassDef(Chuff& file, const ClassSymbol& cls) : ChuffChunkWriter(file, "CL"), mClass(cls) {}

protected:
    bool writeBody(CountedOutput& out) override;

private:
    const ClassSymbol& mClass;
};

// "FL": a field of a class (level 1) or a parameter of a method (level 2).
class FieldWriter : public ChuffChunkWriter {
public:
    FieldWriter(Chuff& file, ChuffChunkWriter& parent, const VarSymbol& symbol, int32_t typeCode,
                int32_t elementTypeCode, bool isDefinitionOrParameter)
        : ChuffChunkWriter(file, "FL", &parent), mSymbol(symbol), mTypeCode(typeCode),
          mElementTypeCode(elementTypeCode), mDefinition(isDefinitionOrParameter)
    {
    }

protected:
    bool writeBody(CountedOutput& out) override;

private:
    const VarSymbol& mSymbol;
    int32_t mTypeCode;
    int32_t mElementTypeCode;
    bool mDefinition;
};

// "DM" (a method of a class this compilation defines, followed by its parameters) or
// "RM" (a method of another class that the code uses).
class MethodWriter : public ChuffChunkWriter {
public:
    MethodWriter(Chuff& file, ChuffChunkWriter& parent, const std::string& type, const ProcSymbol& method)
        : ChuffChunkWriter(file, type, &parent), mMethod(method)
    {
    }
    // The chunk and, for a defined method, its parameter chunks.
    virtual bool writeAll() { return write(); }

protected:
    const ProcSymbol& mMethod;
};

class DefinedMethodWriter : public MethodWriter {
public:
    DefinedMethodWriter(Chuff& file, ChuffChunkWriter& parent, const ProcSymbol& method)
        : MethodWriter(file, parent, "DM", method)
    {
    }
    bool writeAll() override;

protected:
    bool writeBody(CountedOutput& out) override;
};

class ReferencedMethodWriter : public MethodWriter {
public:
    ReferencedMethodWriter(Chuff& file, ChuffChunkWriter& parent, const ProcSymbol& method)
        : MethodWriter(file, parent, "RM", method)
    {
    }

protected:
    bool writeBody(CountedOutput& out) override;
};

// Writes each class once, after its base class and the classes its members use.
class WriterWalker : public ClassWalker {
public:
    explicit WriterWalker(Chuff& file) : mFile(file) {}
    int enter(ClassSymbol& cls, int kind, bool isPublic) override;
    int leave(ClassSymbol& cls, int kind, bool isPublic) override;

private:
    Chuff& mFile;
};

// One "CL" chunk and the class's member chunks; true on success.
bool writeClass(const ClassSymbol& cls, Chuff& file);
// The class walk with a WriterWalker; true when the walk was not aborted.
bool writeWithWalker(ClassSymbol& cls, Chuff& file);

#pragma once
// The chunk readers of a class-file load: each derives from the format reader of its chunk
// and adds the loading work. They live for one call of VmCode::Load.

#include <cstdint>
#include <string>
#include <vector>

#include "chuff/ClassFileChunkReaders.h"
#include "vm/PatchTable.h"
#include "vm/VmType.h"

class VmClass;
class VmCode;
class VmFieldParent;

// What a class chunk or a method chunk hands to the chunks nested under it.
class CurrentClassInfo : public ChuffObj {
public:
    VmCode* mVmCode = nullptr;
    // The class of a class chunk, or the method of a method chunk (its parameters).
    VmFieldParent* mCurrentFieldParent = nullptr;
    // How many methods and fields the base class gained since compilation.
    int32_t mMethodIDBump = 0;
    int32_t mFieldIDBump = 0;
};

// Maps a file type code to the run-time one: a file-local class ID becomes a class ID.
class TypeConverter {
public:
    struct TypeNotFound {
        int16_t code;
    };

    explicit TypeConverter(VmCode& code) : mCode(code) {}
    int16_t convert(int16_t code) const;
    // Element type first, then type.
    VmTypeDescriptor convert(int16_t type, int16_t elementType) const;

private:
    VmCode& mCode;
};

// A stable object that makes a chunk count as read.
ChuffObj* loaderDummyObject();

// The class of a nesting parent, when the parent is a class chunk's info; logs otherwise.
VmClass* nestingClass(ChuffObj* parentObject, const char* reader, const std::string& codeName);

class SearchPathReader : public VMFSearchPathReader {
public:
    SearchPathReader(ChuffReader& owner, const std::string& codeName)
        : VMFSearchPathReader(owner), mCodeName(codeName)
    {
    }
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

private:
    std::string mCodeName;
};

class ClassReader : public VMFClassReader {
public:
    ClassReader(ChuffReader& owner, VmCode& code, FixIDsMap* maps)
        : VMFClassReader(owner), mCode(code), mMaps(maps)
    {
    }
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

private:
    bool defineClass(CurrentClassInfo& info);
    bool useExternalClass(CurrentClassInfo& info);
    bool refuse(const std::string& why);

    VmCode& mCode;
    FixIDsMap* mMaps; // method map, field map
    CurrentClassInfo mInfo;
};

class DefinedMethodReader : public VMFDefinedMethodReader {
public:
    DefinedMethodReader(ChuffReader& owner, VmCode& code) : VMFDefinedMethodReader(owner), mCode(code) {}
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

private:
    VmCode& mCode;
    CurrentClassInfo mInfo;
};

class ReferencedMethodReader : public VMFReferencedMethodReader {
public:
    ReferencedMethodReader(ChuffReader& owner, VmCode& code, FixIDsMap& methodMap)
        : VMFReferencedMethodReader(owner), mCode(code), mMap(methodMap)
    {
    }
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

private:
    ChuffObj* check(VmClass& cls);

    VmCode& mCode;
    FixIDsMap& mMap;
};

class FieldReader : public VMFFieldReader {
public:
    FieldReader(ChuffReader& owner, VmCode& code, FixIDsMap& fieldMap)
        : VMFFieldReader(owner), mCode(code), mMap(fieldMap)
    {
    }
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

private:
    ChuffObj* define(CurrentClassInfo& info);
    ChuffObj* check(VmClass& cls);

    VmCode& mCode;
    FixIDsMap& mMap;
};

class CodeReader : public VMFCodeReader {
public:
    using VMFCodeReader::VMFCodeReader;
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;
};

// "ST": u16 string ID, then the rest of the chunk as the text (any bytes).
class LongStringReader : public ChuffChunkReader {
public:
    LongStringReader(ChuffReader& owner, std::vector<std::string>& strings)
        : ChuffChunkReader(owner, "ST"), mStrings(strings)
    {
    }
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override;

private:
    std::vector<std::string>& mStrings;
};

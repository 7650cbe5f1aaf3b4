/*
 * Chunk readers for a VMF file. Each calls its base reader to parse the chunk, then acts on the
 * code being loaded. ClassReader either defines a class of this file or loads an external one, and
 * returns a CurrentClassInfo that nested field and method chunks receive as parentObject.
 * DefinedMethodReader returns its own CurrentClassInfo, so parameter chunks attach to the method.
 * TypeConverter maps the file's local class IDs to global ones. loaderDummyObject stands for
 * success without a real object.
 */
#include "vm/VmfReaders.h"

#include <memory>
#include <vector>

#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "util/assets/PackedFile.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

// One object is shared by every reader and call; callers get only its address.
ChuffObj* loaderDummyObject()
{
    static ChuffObj dummy;
    return &dummy;
}

int16_t TypeConverter::convert(int16_t code) const
{
    // Codes below 1 are built-in types and pass through unchanged. For example, VMINT (-1) stays
    // -1, while local class 2 becomes the global ID of the file's class number 2.
    if (code < 1)
        return code;
    const VmClass* cls = mCode.getClass(static_cast<int32_t>(code));
    if (cls == nullptr) {
        if (ErrorLog::isEnabled('e')) {
            const std::string saved = ErrorLog::setLinePrefix(std::string());
            ErrorLog::writeLine("TypeConverter(" + mCode.getName() + "): cannot find local field type " +
                                std::to_string(code));
            ErrorLog::setLinePrefix(saved);
        }
        throw TypeNotFound{code};
    }
    return cls->getID();
}

VmTypeDescriptor TypeConverter::convert(int16_t type, int16_t elementType) const
{
    VmTypeDescriptor result;
    // The element type is converted first; a throw from either conversion escapes to the caller,
    // so no partial result is returned.
    result.elementType = convert(elementType);
    result.type = convert(type);
    return result;
}

// Logs when the parent is not a class or the info has no code. It still returns any class it
// found, so callers treat only null as failure.
VmClass* nestingClass(ChuffObj* parentObject, const char* reader, const std::string& codeName)
{
    auto* info = dynamic_cast<CurrentClassInfo*>(parentObject);
    VmClass* cls = info != nullptr ? dynamic_cast<VmClass*>(info->mCurrentFieldParent) : nullptr;
    if (cls == nullptr || info->mVmCode == nullptr)
        ErrorLog::error("%s::readData(%s): chunk is not nested under a class chunk\n", reader, codeName.c_str());
    return cls;
}

ChuffObj* SearchPathReader::readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                                     std::istream& data)
{
    VMFSearchPathReader::readData(header, parentObject, length, data);
    if (failed()) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("SearchPathReader::readData(" + mCodeName + "): couldn't read chunk");
        return nullptr;
    }
    std::vector<std::string> parts;
    // Every entry must pass isSafeGamePath before the path is set, so one bad entry rejects the
    // whole path.
    splitSearchPath(path(), parts);
    for (const std::string& part : parts) {
        if (!VmCodeManager::isSafeGamePath(part)) {
            ErrorLog::error("SearchPathReader::readData(%s): search path entry \"%s\" is not a game folder\n",
                            mCodeName.c_str(), part.c_str());
            fail();
            return nullptr;
        }
    }
    VmCodeManager::getInstance()->setSearchPath(path());
    // Returns null even on success, because no object is made.
    return nullptr;
}

// Always returns false, so callers can write "return refuse(...)".
bool ClassReader::refuse(const std::string& why)
{
    ErrorLog::error("ClassReader::readData(%s): class %s: %s\n", mCode.getName().c_str(), name().c_str(),
                    why.c_str());
    fail();
    return false;
}

ChuffObj* ClassReader::readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                                std::istream& data)
{
    VMFClassReader::readData(header, parentObject, length, data);
    if (failed()) {
        ErrorLog::error("ClassReader::readData(%s) couldn't read data from chunk type CL\n", mCode.getName().c_str());
        return nullptr;
    }
    // Reset for each class chunk. Nested chunks get the address of this same member, so its
    // contents hold only until the next class chunk.
    mInfo = CurrentClassInfo();
    mInfo.mVmCode = &mCode;

    // Each local ID and each name is given once; 0 is the "_null_" entry.
    const NameTable<VmClassID>& table = mCode.getClassTable();
    if (name().empty() || !VmCodeManager::isSafeGamePath(name())) {
        refuse("the class name is not a game path");
        return nullptr;
    }
    // Rejects local ID 0, an ID whose table entry already has a global ID (anything other than
    // -1), a name already in the table, or an ID that either patch map will not open.
    if (id() == 0 || table.entry(id()).second != -1 || table.find(name()) >= 0 || !mMaps[0].openClass(id()) ||
        !mMaps[1].openClass(id())) {
        refuse("duplicate class chunk for local ID " + std::to_string(id()));
        return nullptr;
    }

    const bool ok = (flags() & kDefinedHere) ? defineClass(mInfo) : useExternalClass(mInfo);
    return ok ? &mInfo : nullptr;
}

bool ClassReader::defineClass(CurrentClassInfo& info)
{
    // A range whose low end is above its high end is refused before any class is made.
    if (methodIDsLow() > methodIDsHigh() || fieldIDsLow() > fieldIDsHigh())
        return refuse("member ID range is reversed");
    // The parent must be an earlier class of the table: a class that names itself or a gap
    // would leave the class without a base, or make it its own ancestor.
    VmClassID parentID = -1;
    if (parent() != 0) {
        CALL_TRACE("globalParentID");
        // The parent must lie inside the table and already map to a global class.
        if (parent() == id() || parent() >= mCode.getClassTable().Count() ||
            mCode.getClassTable().entry(parent()).second == -1)
            return refuse("parent local ID " + std::to_string(parent()) + " names no earlier class");
        parentID = mCode.getClassTable().entry(parent()).second;
    }

    // The class is adopted before the table entry is added, so cls.getID() is already its global
    // ID.
    VmClass& cls = mCode.adoptClass(std::make_unique<VmClass>(&mCode));
    mCode.getClassTable().add(id(), name(), cls.getID());
    cls.setName(name());
    cls.setFieldIDRange(fieldIDsLow(), fieldIDsHigh());
    cls.setMethodIDRange(methodIDsLow(), methodIDsHigh());
    info.mCurrentFieldParent = &cls;
    if (parentID == -1)
        return true;

    VmClass* base = VmCodeManager::getInstance()->checkClass(parentID);
    if (base == nullptr)
        return refuse("its base class is gone");
    cls.setParent(parentID);
    // For example, if the base's field range now ends at 12 and this file expected its own fields
    // from 10, 2 fields were added. The range shifts by 2, and FieldReader::define bumps each
    // field ID by 2.
    const int32_t addedFields = base->getFieldIDRange().second - fieldIDsLow();
    if (addedFields > 0) {
        info.mFieldIDBump = addedFields;
        if (ErrorLog::isEnabled('I'))
            ErrorLog::writeLine("ClassReader::readData(" + mCode.getName() + "): subclass " + name() +
                                "'s base class " + base->getName() + " has added " + std::to_string(addedFields) +
                                " fields");
        cls.setFieldIDRange(fieldIDsLow() + addedFields, fieldIDsHigh() + addedFields);
    }
    // The method bump is recorded in info, but the method range set above is not shifted here.
    const int32_t addedMethods = base->getMethodIDRange().second - methodIDsLow();
    if (addedMethods > 0) {
        info.mMethodIDBump = addedMethods;
        if (ErrorLog::isEnabled('I'))
            ErrorLog::writeLine("ClassReader::readData(" + mCode.getName() + "): subclass " + name() +
                                "'s base class " + base->getName() + " has added " + std::to_string(addedMethods) +
                                " methods");
    }
    {
        CALL_TRACE("add to field list");
        // Base fields and methods are added at their own indexes, so inherited members keep their
        // IDs in the subclass.
        const NameTable<VmField>& fields = base->getFields();
        for (int32_t i = 0; i < fields.Count(); ++i)
            cls.getFields().add(i, fields.entry(i).first, fields.entry(i).second);
    }
    {
        CALL_TRACE("copy external base class methods to method list");
        const NameTable<VmMethod>& methods = base->getMethods();
        for (int32_t i = 0; i < methods.Count(); ++i)
            cls.getMethods().add(i, methods.entry(i).first, methods.entry(i).second);
    }
    // The base's pending methods are added with the override flag set.
    for (auto it = base->pendingBegin(); it != base->pendingEnd(); ++it) {
        CALL_TRACE("copy internal base class methods to method list");
        cls.addPendingMethod(it->id, true, it->method);
    }
    return true;
}

bool ClassReader::useExternalClass(CurrentClassInfo& info)
{
    VmClassID classID = -1;
    // loadClass fills classID; any result other than LOAD_OK fails the chunk.
    if (VmCodeManager::getInstance()->loadClass(name(), classID) != VmCodeManager::LOAD_OK) {
        fail();
        ErrorLog::error("ClassReader::readData(%s) couldn't load external class %s\n", mCode.getName().c_str(),
                        name().c_str());
        return false;
    }
    if (ErrorLog::isEnabled('v'))
        ErrorLog::writeLine("Resuming " + name());
    VmClass* cls = VmCodeManager::getInstance()->checkClass(classID);
    if (cls == nullptr)
        return refuse("the loaded class is gone");
    mCode.getClassTable().add(id(), name(), classID);
    // Records that this code uses the code that defines the external class.
    mCode.addReference(cls->getCode());
    info.mCurrentFieldParent = cls;
    return true;
}

ChuffObj* DefinedMethodReader::readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                                        std::istream& data)
{
    VmClass* cls = nestingClass(parentObject, "DefinedMethodReader", mCode.getName());
    // Methods can be defined only in classes that this file defines.
    if (cls == nullptr || cls->getCode() != &mCode) {
        if (cls != nullptr)
            ErrorLog::error("DefinedMethodReader::readData(%s): class %s is not defined in this file\n",
                            mCode.getName().c_str(), cls->getName().c_str());
        fail();
        return nullptr;
    }
    VMFDefinedMethodReader::readData(header, parentObject, length, data);
    if (failed()) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("DefinedMethodReader::readData(" + mCode.getName() +
                                "): error reading chunk from VMF file");
        return nullptr;
    }
    const auto range = cls->getMethodIDRange();
    // IDs at or past the range's end are rejected. IDs below its start are overrides of inherited
    // methods.
    if (static_cast<int32_t>(id()) >= range.second) {
        ErrorLog::error("DefinedMethodReader::readData(%s, %s.%s): method ID %u lies beyond the class's range %d..%d\n",
                        mCode.getName().c_str(), cls->getName().c_str(), name().c_str(), id(), range.first,
                        range.second);
        fail();
        return nullptr;
    }
    const bool overrides = static_cast<int32_t>(id()) < range.first;
    VmMethod& method = cls->addPendingMethod(
        id(), overrides, VmMethod(CodeAddress{RCPtr<VmCode>(&mCode), static_cast<int32_t>(codeOffset())}));
    method.setName(name());
    method.setPublic(isPublic());
    try {
        const VmTypeDescriptor returnType = TypeConverter(mCode).convert(type(), elementType());
        method.setReturnType(returnType.type, returnType.elementType);
    } catch (const TypeConverter::TypeNotFound&) {
        fail();
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("DefinedMethodReader::readData(" + mCode.getName() + ", " + cls->getName() + "." +
                                name() + "): bad VMF file (forward ID reference)");
        return nullptr;
    }
    // Parameter field chunks nested under this one get the method as their field parent, and
    // FieldReader::define adds them to it.
    mInfo = CurrentClassInfo();
    mInfo.mVmCode = &mCode;
    mInfo.mCurrentFieldParent = &method;
    return &mInfo;
}

ChuffObj* CodeReader::readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                               std::istream& data)
{
    VMFCodeReader::readData(header, parentObject, length, data);
    return failed() ? nullptr : loaderDummyObject();
}

ChuffObj* LongStringReader::readData(ChuffChunkHeader&, ChuffObj*, uint32_t length, std::istream& data)
{
    // The chunk is a 16-bit string ID followed by length - 2 bytes of text; a shorter or truncated
    // chunk returns null.
    ChuffU16 id;
    if (length < 2 || !id.read(data))
        return nullptr;
    std::string text(length - 2, '\0');
    data.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (static_cast<std::size_t>(data.gcount()) != text.size())
        return nullptr;
    // The table grows to reach the ID and leaves any gap empty; a repeated ID overwrites the
    // earlier text.
    if (mStrings.size() < static_cast<std::size_t>(id.value()) + 1)
        mStrings.resize(static_cast<std::size_t>(id.value()) + 1);
    mStrings[id.value()] = text;
    return loaderDummyObject();
}

// The field ("FL") and referenced-method ("RM") readers: fields that a class defines and the
// parameters of a method, and the check of the members that the file uses in other classes.

#include <sstream>

#include "util/ErrorLog.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmfReaders.h"

namespace {

// Short failure texts continue the sentence that the line prefix begins.
void logShort(const std::string& text)
{
    // Written only when class 'e' is on, after the prefix the reader has set. For example,
    // "FieldReader::readData(x): " followed by the text.
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine(text);
}

// A message with the line prefix left out.
void logFull(char messageClass, const std::string& text)
{
    if (!ErrorLog::isEnabled(messageClass))
        return;
    // setLinePrefix returns the previous prefix, which is put back so the reader's later lines
    // keep it.
    const std::string saved = ErrorLog::setLinePrefix(std::string());
    ErrorLog::writeLine(text);
    ErrorLog::setLinePrefix(saved);
}

std::string printed(const VmTypeDescriptor& type)
{
    std::ostringstream out;
    printVmType(out, type);
    return out.str();
}

std::string returnForm(const VmTypeDescriptor& type)
{
    return type.type == VMUNKNOWN ? std::string("SUB") : "function returning " + printed(type);
}

// The prefix of a reader, extended for the check of one referenced member.
class ReferencePrefix {
public:
    // Reads the current prefix by setting an empty one, then sets that prefix with text appended.
    // The destructor restores it, so every return from check ends the extension. Short texts such
    // as " no longer exists" then finish the sentence.
    explicit ReferencePrefix(const std::string& text) : mActive(ErrorLog::isEnabled('e'))
    {
        if (mActive) {
            mSaved = ErrorLog::setLinePrefix(std::string());
            ErrorLog::setLinePrefix(mSaved + text);
        }
    }
    ~ReferencePrefix()
    {
        if (mActive)
            ErrorLog::setLinePrefix(mSaved);
    }
    ReferencePrefix(const ReferencePrefix&) = delete;
    ReferencePrefix& operator=(const ReferencePrefix&) = delete;

private:
    bool mActive;
    std::string mSaved;
};

} // namespace

ChuffObj* FieldReader::readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                                std::istream& data)
{
    ScopedLogPrefix prefix('e', "FieldReader::readData(" + mCode.getName() + "): ");
    // parentObject is what the enclosing class or method chunk reader returned. Anything without a
    // field parent fails the load before the chunk is parsed.
    auto* info = dynamic_cast<CurrentClassInfo*>(parentObject);
    if (info == nullptr || info->mCurrentFieldParent == nullptr) {
        logShort("field chunk is not nested under a class or method chunk");
        fail();
        return nullptr;
    }
    VMFFieldReader::readData(header, parentObject, length, data);
    if (failed()) {
        logShort("error reading chunk from VMF file");
        return nullptr;
    }
    // Fields without kExternal are defined by this file. Fields with kExternal refer to a field of
    // an existing class, and are only checked against it.
    if (!(flags() & kExternal))
        return define(*info);
    auto* cls = dynamic_cast<VmClass*>(info->mCurrentFieldParent);
    if (cls == nullptr) {
        logShort("referenced field " + name() + " is not nested under a class chunk");
        fail();
        return nullptr;
    }
    return check(*cls);
}

ChuffObj* FieldReader::define(CurrentClassInfo& info)
{
    auto* cls = dynamic_cast<VmClass*>(info.mCurrentFieldParent);
    int32_t fieldID = id();
    // The bump is set when the base class has grown past the IDs this file was compiled against.
    // For example, ID 5 with a bump of 3 becomes 8, and a patch maps 5 to 8 for later lookups.
    if (info.mFieldIDBump != 0) {
        const int32_t bumped = (fieldID + info.mFieldIDBump) % 65536;
        if (ErrorLog::isEnabled('I'))
            ErrorLog::writeLine("subclass field " + name() + " has been bumped from " + std::to_string(fieldID) +
                                " to " + std::to_string(bumped));
        mMap.addPatch(fieldID, bumped);
        fieldID = bumped;
    }
    // cls is null when the parent is a method; then the field is a parameter and has no range to
    // check.
    if (cls != nullptr) {
        // Only the file's own classes get fields, and only inside their range.
        if (cls->getCode() != &mCode || fieldID >= cls->getFieldIDRange().second) {
            logShort("field " + name() + " (ID " + std::to_string(fieldID) + ") lies outside the fields of class " +
                     cls->getName());
            fail();
            return nullptr;
        }
    }
    VmTypeDescriptor type;
    try {
        // Local class IDs in the file become global IDs. A class the file has not declared yet
        // throws, which fails the load.
        type = TypeConverter(mCode).convert(this->type(), elementType());
    } catch (const TypeConverter::TypeNotFound&) {
        fail();
        logFull('e', "FieldReader::readData(" + mCode.getName() + ", " + name() +
                         "): bad VMF file (forward ID reference");
        return nullptr;
    }
    VmField field(type);
    field.setPublic((flags() & kPublic) != 0);
    info.mCurrentFieldParent->addField(fieldID, name(), field);
    // Not the stored field: a later field may move the table it lives in.
    return loaderDummyObject();
}

ChuffObj* FieldReader::check(VmClass& cls)
{
    ReferencePrefix prefix("file is INCOMPATIBLE and must be recompiled; referenced field " + cls.getName() + "." +
                           name());
    // Looked up by name, because the ID in the file may be out of date.
    const int32_t index = cls.findField(name());
    if (index < 0) {
        fail();
        logShort(" no longer exists");
        return nullptr;
    }
    // findField returned an index of 0 or more, so the field exists.
    const VmField& field = cls.getField(index);
    if (!field.isPublic()) {
        fail();
        logShort(" has been changed to private");
        return nullptr;
    }
    try {
        const VmTypeDescriptor read = TypeConverter(mCode).convert(type(), elementType());
        // This compares element types only when the type is an array.
        if (!(read == field.getDescriptor())) {
            fail();
            logShort(" has changed from " + printed(read) + " to " + printed(field.getDescriptor()));
            return nullptr;
        }
    } catch (const TypeConverter::TypeNotFound&) {
        logFull('e', "FieldReader::readData(" + mCode.getName() + ", " + cls.getName() + "." + name() +
                         "): forward ID reference, can't validate type");
    }
    // A different index means the field has moved. The patch maps the file's ID to the current
    // index, and addPatch refuses a second, different mapping for the same ID.
    if (index != id()) {
        logFull('I', "VMF " + mCode.getName() + ": referenced field " + cls.getName() + "." + name() +
                         " has changed ID from " + std::to_string(id()) + " to " + std::to_string(index));
        if (!mMap.addPatch(id(), index)) {
            fail();
            logShort(" is listed twice with different IDs");
            return nullptr;
        }
    }
    return loaderDummyObject();
}

ChuffObj* ReferencedMethodReader::readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                                           std::istream& data)
{
    ScopedLogPrefix prefix('e', "ReferencedMethodReader::readData(" + mCode.getName() + "): ");
    // nestingClass logs its own message; here the reader only marks itself failed.
    VmClass* cls = nestingClass(parentObject, "ReferencedMethodReader", mCode.getName());
    if (cls == nullptr) {
        fail();
        return nullptr;
    }
    VMFReferencedMethodReader::readData(header, parentObject, length, data);
    if (failed()) {
        logShort("error reading chunk from VMF file");
        return nullptr;
    }
    return check(*cls);
}

ChuffObj* ReferencedMethodReader::check(VmClass& cls)
{
    ReferencePrefix prefix("file is INCOMPATIBLE and must be recompiled; referenced method " + cls.getName() + "." +
                           name());
    const int32_t index = cls.findMethod(name());
    if (index < 0) {
        fail();
        logShort(" no longer exists");
        return nullptr;
    }
    // findMethod returned an index of 0 or more, so the method exists.
    const VmMethod& method = cls.getMethod(index);
    if (!method.isPublic()) {
        fail();
        logShort(" has been changed to private");
        return nullptr;
    }
    const TypeConverter converter(mCode);
    try {
        const VmTypeDescriptor read = converter.convert(returnType(), returnElementType());
        if (!(read == method.getReturnType())) {
            fail();
            logShort(" has changed from " + returnForm(read) + " to " + returnForm(method.getReturnType()));
            return nullptr;
        }
    } catch (const TypeConverter::TypeNotFound&) {
        logFull('e', "ReferencedMethodReader::readData(" + mCode.getName() + ", " + cls.getName() + "." + name() +
                         "): forward ID reference, can't validate return type");
    }
    // The counts are compared first, so the loop below normally sees equal lengths. Bounding by
    // both sizes keeps the index inside each vector even if parameterTypes disagrees with
    // parameterCount.
    const int32_t count = method.param_count();
    if (parameterCount() != count) {
        fail();
        logShort(" has changed from " + std::to_string(parameterCount()) + " to " + std::to_string(count) +
                 " parameters");
        return nullptr;
    }
    const std::vector<VmTypeDescriptor>& params = method.getParams();
    for (std::size_t k = 0; k < parameterTypes().size() && k < params.size(); ++k) {
        try {
            const VmTypeDescriptor read = converter.convert(parameterTypes()[k].first, parameterTypes()[k].second);
            if (!(read == params[k])) {
                fail();
                // k + 1 numbers parameters from 1 in the message.
                logShort("'s parameter " + std::to_string(k + 1) + " has changed from " + printed(read) + " to " +
                         printed(params[k]));
                return nullptr;
            }
        } catch (const TypeConverter::TypeNotFound&) {
            logFull('e', "ReferencedMethodReader::readData(" + mCode.getName() + ", " + cls.getName() + "." +
                             name() + ", param " + std::to_string(k + 1) +
                             "): forward ID reference, can't validate type");
        }
    }
    // As with fields, a moved method gets a patch from the file's ID to its current index.
    if (index != id()) {
        logFull('I', "VMF " + mCode.getName() + ": referenced method " + cls.getName() + "." + name() +
                         " has changed ID from " + std::to_string(id()) + " to " + std::to_string(index));
        if (!mMap.addPatch(id(), index)) {
            fail();
            logShort(" is listed twice with different IDs");
            return nullptr;
        }
    }
    return loaderDummyObject();
}

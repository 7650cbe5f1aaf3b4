/*
 * Reads class interface files into per-file entries of the cache. read() creates the entry for a
 * name before the file is read and lets a guard erase it unless the read succeeds. readStream()
 * then runs four chunk readers over the stream. The search-path chunk switches the cache's
 * prefixes to the file's own. Class chunks create or look up VMFClass records under the file's
 * class IDs, and method and field chunks add public members to the record they nest in. A class
 * the file only refers to is read from its own file through the cache, and once all chunks are
 * read, every class code a member uses must name a class of the file.
 */
#include "language/VMFCache.h"

#include <iomanip>
#include <sstream>

#include "chuff/ChuffReader.h"
#include "chuff/ClassFileChunkReaders.h"
#include "language/InternalError.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"
#include "util/TraceBack.h"
#include "util/assets/PackedFile.h"
#include "vm/VmCodeManager.h"

namespace {

// The readers of one file: the class loader's format readers with their read work
// replaced. Each logs what it read when class "v" is on (the format readers do that).

class cSearchPathReader : public VMFSearchPathReader {
public:
    cSearchPathReader(ChuffReader& owner, VMFCache& cache, const std::string& path)
        : VMFSearchPathReader(owner), mCache(cache), mPath(path)
    {
    }

    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override
    {
        // Only a failure raised by this chunk's own read stops it; when the reader had already
        // failed, the path is still applied.
        const bool failedBefore = failed();
        VMFSearchPathReader::readData(header, parentObject, length, data);
        if (failed() && !failedBefore) {
            if (ErrorLog::isEnabled('e'))
                ErrorLog::error("VMFCache's SearchPathReader::readData(%s): error reading chunk\n", mPath.c_str());
            return nullptr;
        }
        // Classes this file refers to are looked for where they were when it was written.
        mCache.setSearchPath(path());
        return nullptr;
    }

private:
    VMFCache& mCache;
    std::string mPath;
};

// Turns each interface class record into a VMFClass stored at the record's ID: a class defined in
// this file gets a new record linked to its base, while any other class is read from its own file
// through the cache.
class cClassReader : public VMFClassReader {
public:
    cClassReader(ChuffReader& owner, const std::string& requested, VMFCache& cache, ClassSymbolTable& classTable,
                 VMFClasses& classes)
        : VMFClassReader(owner), mRequested(requested), mCache(cache), mClassTable(classTable), mClasses(classes)
    {
    }

    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override
    {
        const bool failedBefore = failed();
        VMFClassReader::readData(header, parentObject, length, data);
        if (failed() && !failedBefore) {
            ErrorLog::error("VMFCache's ClassReader::readData(): error reading class chunk!\n");
            return nullptr;
        }
        if ((flags() & kInterface) == 0)
            return nullptr;
        RCPtr<VMFClass> cls;
        if ((flags() & kDefinedHere) != 0) {
            cls = RCPtr<VMFClass>(new VMFClass(name(), mClasses));
            // A base ID of 0 means no base class; hasClass never accepts 0.
            if (parent() != 0) {
                // A base class's record comes before the classes that extend it.
                if (!mClasses.hasClass(parent())) {
                    ErrorLog::error("VMFCache: class %s of %s names the undefined base class ID %u\n",
                                    name().c_str(), mClasses.path().c_str(), static_cast<unsigned>(parent()));
                    fail();
                    return nullptr;
                }
                cls->setParent(mClasses.getClass(parent()));
            }
            // The stated next IDs bound the member IDs the record accepts, e.g. a next field ID of
            // 4 admits field IDs 0 to 3.
            cls->setRanges(fieldIDsHigh(), methodIDsHigh());
            // Marks the record of the class the file was opened for.
            cls->setNamed(name() == mRequested);
        } else {
            // A nested read of another file, done with the prefixes in effect at this point, which
            // are this file's own once its search-path chunk has been read.
            cls = mCache.lookupClass(name(), mClassTable);
            if (!cls) {
                ErrorLog::error("Can't load external class %s!\n", name().c_str());
                fail();
                return nullptr;
            }
        }
        // External classes are stored too, so base IDs and findUnknownClassID resolve every ID
        // through this file's table; the returned class becomes the parent object of the nested
        // member chunks.
        mClasses.setClass(id(), cls);
        return cls.get();
    }

private:
    std::string mRequested;
    VMFCache& mCache;
    ClassSymbolTable& mClassTable;
    VMFClasses& mClasses;
};

class cDefinedMethodReader : public VMFDefinedMethodReader {
public:
    explicit cDefinedMethodReader(ChuffReader& owner) : VMFDefinedMethodReader(owner) {}

    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override
    {
        auto* parentClass = dynamic_cast<VMFClass*>(parentObject);
        if (parentClass == nullptr) {
            QEL_INTERNAL_ERROR("!! parentClass");
            return nullptr;
        }
        const bool failedBefore = failed();
        VMFDefinedMethodReader::readData(header, parentObject, length, data);
        if ((failed() && !failedBefore) || !isPublic())
            return nullptr;
        // addMethod refuses an ID outside the class's range; the failure then rejects the whole
        // file.
        VMFMethod* method = parentClass->addMethod(id(), VMFMethod(name(), type(), elementType()));
        if (method == nullptr) {
            fail();
            return nullptr;
        }
        // The method's parameter chunks append to this vector in file order through
        // VMFMethod::addField.
        method->parameters.reserve(parameterCount());
        return method;
    }
};

class cFieldReader : public VMFFieldReader {
public:
    explicit cFieldReader(ChuffReader& owner) : VMFFieldReader(owner) {}

    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parentObject, uint32_t length,
                       std::istream& data) override
    {
        // The parent is a class (for a field) or a method (for a parameter); both take the entry
        // through addField.
        auto* fieldParent = dynamic_cast<VMFFieldParent*>(parentObject);
        if (fieldParent == nullptr) {
            QEL_INTERNAL_ERROR("fparent");
            return nullptr;
        }
        const bool failedBefore = failed();
        VMFFieldReader::readData(header, parentObject, length, data);
        // Fields without the public flag and fields flagged external are not stored.
        if ((failed() && !failedBefore) || (flags() & kPublic) == 0 || (flags() & kExternal) != 0)
            return nullptr;
        // addField reports no result, so a refused ID is seen afterwards through refusedMember; a
        // method's addField never refuses.
        fieldParent->addField(id(), VMFField{name(), type(), elementType()});
        auto* cls = dynamic_cast<VMFClass*>(fieldParent);
        if (cls != nullptr && cls->refusedMember()) {
            fail();
            return nullptr;
        }
        // Every stored field returns this same empty object, since nothing is kept in it.
        static ChuffObj placeholder;
        return &placeholder;
    }
};

// Restores the cache's search path when a file's read ends, by any path.
class SearchPathRestorer {
public:
    // The prefixes are saved, joined with ';', at construction and set back by the destructor.
    explicit SearchPathRestorer(VMFCache& cache) : mCache(cache), mSaved(cache.getSearchPath()) {}
    ~SearchPathRestorer() { mCache.setSearchPath(mSaved); }
    SearchPathRestorer(const SearchPathRestorer&) = delete;
    SearchPathRestorer& operator=(const SearchPathRestorer&) = delete;

private:
    VMFCache& mCache;
    std::string mSaved;
};

} // namespace

void VMFClass::setRanges(uint16_t nextFieldID, uint16_t nextMethodID)
{
    mNextFieldID = nextFieldID;
    mNextMethodID = nextMethodID;
}

void VMFClass::addField(uint16_t id, const VMFField& field)
{
    // With a next field ID of 4, IDs 0 to 3 are stored and 4 is refused.
    if (id >= mNextFieldID) {
        ErrorLog::error("VMFCache: field %s of class %s has the ID %u outside the class's range 0 .. %u\n",
                        field.name.c_str(), mName.c_str(), static_cast<unsigned>(id),
                        static_cast<unsigned>(mNextFieldID));
        // The refusal is only recorded here; cFieldReader checks refusedMember and fails the read.
        mRefusedMember = true;
        return;
    }
    mFields.add(id, field.name, field);
}

VMFMethod* VMFClass::addMethod(uint16_t id, const VMFMethod& method)
{
    if (id >= mNextMethodID) {
        ErrorLog::error("VMFCache: method %s of class %s has the ID %u outside the class's range 0 .. %u\n",
                        method.name.c_str(), mName.c_str(), static_cast<unsigned>(id),
                        static_cast<unsigned>(mNextMethodID));
        mRefusedMember = true;
        return nullptr;
    }
    mMethods.add(id, method.name, method);
    // Returns the stored copy, so the reader's reserve and the later parameters go to the table's
    // record, not to the argument.
    return &mMethods[id];
}

VMFMethod& VMFClass::GetValue(int32_t methodID)
{
    CallTrace trace("GetValue1", __FILE__, __LINE__);
    return mMethods[methodID];
}

RCPtr<VMFClass> VMFClasses::getClass(const std::string& name) const
{
    CallTrace trace("getClass1", __FILE__, __LINE__);
    // get is reached through a const_cast because this method is const.
    return const_cast<NameTable<RCPtr<VMFClass>>&>(mClasses).get(name);
}

RCPtr<VMFClass> VMFClasses::getClass(int32_t id) const
{
    CallTrace trace("getClass2", __FILE__, __LINE__);
    return mClasses[id];
}

bool VMFClasses::hasClass(int32_t id) const
{
    // Slot 0 is never a class, and a slot inside the table may hold an empty pointer, so the
    // pointer itself is tested.
    return id > 0 && id < mClasses.Count() && mClasses.entry(id).second;
}

void VMFClasses::setClass(uint16_t id, const RCPtr<VMFClass>& cls)
{
    // The class is entered under both its ID and its name, so getClass(name) finds it too.
    mClasses.add(id, cls->getName(), cls);
}

int32_t VMFClasses::findUnknownClassID() const
{
    // An array (code -3) is judged by its element code; only positive codes name classes. E.g.
    // type -3 with element 5 and no class 5 counts as unknown, and 5 is returned.
    const auto unknown = [this](int16_t type, int16_t elementType) {
        const int16_t code = type == -3 ? elementType : type;
        return code > 0 && !hasClass(code);
    };
    for (int32_t id = 0; id < mClasses.Count(); ++id) {
        const RCPtr<VMFClass>& cls = mClasses.entry(id).second;
        // Classes defined elsewhere were checked when their own file was read.
        if (!cls || &cls->owner() != this)
            continue;
        for (int32_t f = 0; f < cls->fields().Count(); ++f) {
            const auto& [name, field] = cls->fields().entry(f);
            // Entries with an empty name are unused slots of the table.
            if (!name.empty() && unknown(field.type, field.elementType))
                return field.type == -3 ? field.elementType : field.type;
        }
        for (int32_t m = 0; m < cls->methods().Count(); ++m) {
            const auto& [name, method] = cls->methods().entry(m);
            if (name.empty())
                continue;
            if (unknown(method.resultType, method.resultElementType))
                return method.resultType == -3 ? method.resultElementType : method.resultType;
            for (const VMFField& parameter : method.parameters) {
                if (unknown(parameter.type, parameter.elementType))
                    return parameter.type == -3 ? parameter.elementType : parameter.type;
            }
        }
    }
    return 0;
}

// mSearchPathText holds the default path plus, after a ';', the registry setting when it exists;
// each file read starts again from this text.
VMFCache::VMFCache() : mSearchPathText(VmCodeManager::defaultSearchPath())
{
    util::RegEntry& setting = util::RegistryMap::instance()->get("user/daruzeviv/world/searchpath");
    if (setting.exists()) {
        mSearchPathText += ';';
        mSearchPathText += setting.getString();
    }
    setSearchPath(mSearchPathText);
}

VMFCache::~VMFCache() = default;

std::string VMFCache::getSearchPath() const
{
    return joinStrings(mPrefixes, ';');
}

void VMFCache::setSearchPath(const std::string& text)
{
    splitSearchPath(text, mPrefixes);
}

RCPtr<VMFClass> VMFCache::lookupClass(const std::string& name, ClassSymbolTable& classTable)
{
    return read(name, nullptr, std::string(), classTable);
}

RCPtr<VMFClass> VMFCache::lookupClass(const std::string& name, std::istream& stream, const std::string& path,
                                      ClassSymbolTable& classTable)
{
    return read(name, &stream, path, classTable);
}

RCPtr<VMFClass> VMFCache::read(const std::string& name, std::istream* stream, const std::string& path,
                               ClassSymbolTable& classTable)
{
    // A hit returns the entry as it stands, which may be a file still being read higher up the
    // call chain.
    auto found = mClasses.find(name);
    if (found != mClasses.end())
        return found->second->getClass(name);

    // While the file is read, a request for the same name finds this entry as read so far.
    VMFClasses& entry = *mClasses.emplace(name, std::make_unique<VMFClasses>()).first->second;
    bool keep = false;
    // On every return the entry is erased unless keep was set, so a missing or broken file is
    // tried again on a later request.
    struct EntryGuard {
        std::map<std::string, std::unique_ptr<VMFClasses>>& map;
        const std::string& name;
        bool& keep;
        ~EntryGuard()
        {
            if (!keep)
                map.erase(name);
        }
    } guard{mClasses, name, keep};

    PackedFile file;
    if (stream == nullptr) {
        // The file is looked for as the class name plus ".vmf" under each prefix of the current
        // search path.
        if (!file.openOnSearchPath(name + ".vmf", mPrefixes))
            return RCPtr<VMFClass>();
        entry.setPath(file.getPath());
        stream = file.getStream();
    } else {
        entry.setPath(path);
    }
    if (stream == nullptr || !readStream(name, *stream, entry, classTable))
        return RCPtr<VMFClass>();
    // Only a fully read and checked file stays cached.
    keep = true;
    return entry.getClass(name);
}

bool VMFCache::readStream(const std::string& name, std::istream& stream, VMFClasses& entry,
                          ClassSymbolTable& classTable)
{
    ChuffReader reader;
    if (!reader.openStream(stream, "VMF", 1, 2))
        return false;

    // The restorer is created before the path is reset, so the caller's prefixes (an outer file's,
    // during a nested read) return when this read ends, also on failure.
    SearchPathRestorer restorer(*this);
    setSearchPath(mSearchPathText);
    // The readers live until readAll returns, since the reader calls them for the chunks they
    // handle.
    cSearchPathReader pathReader(reader, *this, entry.path());
    cClassReader classReader(reader, name, *this, classTable, entry);
    cDefinedMethodReader methodReader(reader);
    cFieldReader fieldReader(reader);
    if (!reader.readAll())
        return false;
    // Checked only after all chunks are read, since a member may name a class whose record comes
    // later in the file.
    const int32_t unknown = entry.findUnknownClassID();
    if (unknown != 0) {
        ErrorLog::error("VMFCache: %s names the undefined class ID %d\n", entry.path().c_str(), unknown);
        return false;
    }
    return true;
}

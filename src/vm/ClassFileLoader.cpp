// VmCode::Load: fills a code object from a compiled class file, loading the classes it uses
// first, then renumbers and patches member IDs and binds native methods.

#include <memory>
#include <vector>

#include "chuff/ClassFileArrayReaders.h"
#include "util/ErrorLog.h"
#include "util/TrelmoorException.h"
#include "vm/PatchTable.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"
#include "vm/VmfReaders.h"

namespace {

// Stores the values of a constant chunk at the indexes of its ID chunk (in order when
// there are no IDs). False when the two chunks disagree in length.
template <class T>
bool buildConstants(const std::string& codeName, const char* what, const std::vector<uint16_t>& ids,
                    const std::vector<T>& values, std::vector<T>& table)
{
    // For example, IDs {3, 0} with values {7, 9} give the table {9, T(), T(), 7}.
    table.reserve(values.size());
    if (ids.empty()) {
        table.insert(table.end(), values.begin(), values.end());
        return true;
    }
    if (ids.size() != values.size()) {
        ErrorLog::error("VmCode::Load(%s): %zu %s constant IDs but %zu values\n", codeName.c_str(), ids.size(), what,
                        values.size());
        return false;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Grows the table to the highest ID seen, so IDs missing from the chunk hold default
        // values.
        if (table.size() <= ids[i])
            table.resize(static_cast<std::size_t>(ids[i]) + 1, T());
        table[ids[i]] = values[i];
    }
    return true;
}

// Everything a load keeps for its own duration.
struct LoadState {
    // Index 0 holds the method IDs and index 1 the field IDs, in both arrays; patchCode pairs each
    // patch table with the map of the same index.
    FixIDsMap maps[2];               // method IDs, field IDs
    LoaderPatchTable patchTables[2]; // method-ID operands, field-ID operands
    std::vector<uint16_t> intIDs;
    std::vector<int32_t> intValues;
    std::vector<uint16_t> floatIDs;
    std::vector<float> floatValues;
};

// The readers are locals, so all of them exist while readAll runs; each one fills the code object
// or the load state.
bool readChunks(VmCode& code, ChuffReader& reader, LoadState& state)
{
    SearchPathReader searchPath(reader, code.getName());
    ClassReader classes(reader, code, state.maps);
    DefinedMethodReader methods(reader, code);
    ReferencedMethodReader referencedMethods(reader, code, state.maps[0]);
    FieldReader fields(reader, code, state.maps[1]);
    CodeReader bytes(reader, code.getBytes());
    VMFU16VectorReader intIDs(reader, "II", VectorAppend<ChuffU16, uint16_t>(state.intIDs));
    VMFI32VectorReader intValues(reader, "IC", VectorAppend<ChuffI32, int32_t>(state.intValues));
    VMFU16VectorReader floatIDs(reader, "FI", VectorAppend<ChuffU16, uint16_t>(state.floatIDs));
    VMFFloatVectorReader floatValues(reader, "FC", VectorAppend<float4, float>(state.floatValues));
    StringReader shortStrings(reader, "SS", StoreIDStringInto(code.getStringConstants()));
    LongStringReader longStrings(reader, code.getStringConstants());
    PatchTableReader patches(reader, state.patchTables);
    return reader.readAll();
}

void dumpStrings(const std::vector<std::string>& strings)
{
    ErrorLog::writeLine("Dump of mStringConsts (" + std::to_string(strings.size()) + " items):");
    for (std::size_t i = 0; i < strings.size(); ++i)
        ErrorLog::writeLine("  " + std::to_string(i) + ": \"" + strings[i] + "\"");
}

bool loadBody(VmCode& code, ChuffReader& reader)
{
    const std::string& name = code.getName();
    LoadState state;
    if (!readChunks(code, reader, state))
        return false;
    // Dumps the string constants when the 'v' log flag is on.
    if (ErrorLog::isEnabled('v'))
        dumpStrings(code.getStringConstants());
    // The steps run in this order: renumbering methods and building the constants precede the
    // version check, and patching precedes binding the classes; the first failing step ends the
    // load.
    if (!renumberMethods(code, state.maps[0]))
        return false;
    if (!buildConstants(name, "integer", state.intIDs, state.intValues, code.getIntConstants()) ||
        !buildConstants(name, "float", state.floatIDs, state.floatValues, code.getFloatConstants()))
        return false;

    // Files before 1.2 have no patch table: moved IDs cannot be fixed there.
    const int32_t methodChanges = state.maps[0].changeCount();
    const int32_t fieldChanges = state.maps[1].changeCount();
    // Only version 1.0 and 1.1 files fail here, and only when an ID has moved.
    if (methodChanges + fieldChanges != 0 && reader.major() == 1 && reader.minor() < 2) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("VmCode::Load(" + name + "): file is INCOMPATIBLE and must be recompiled; " +
                                std::to_string(methodChanges) + " methods and " + std::to_string(fieldChanges) +
                                " fields have changed IDs.");
        return false;
    }
    // Method-ID operands are patched first and field-ID operands second, each against its own map.
    if (!patchCode(code.getBytes(), state.patchTables[0], state.maps[0], name) ||
        !patchCode(code.getBytes(), state.patchTables[1], state.maps[1], name))
        return false;
    code.bindAllClasses();
    return true;
}

} // namespace

bool VmCode::Load(std::istream& stream)
{
    // Index 0 of the class table is always the null class "_null_", added before anything is read
    // from the stream.
    clearForLoad();
    {
        auto nullClass = std::make_unique<VmClass>(this);
        const VmClassID id = nullClass->getID();
        adoptClass(std::move(nullClass));
        mClassTable.add(0, "_null_", id);
    }
    ChuffReader reader;
    const SearchPathSaver savedPath;
    bool loaded = false;
    // Whatever the header check or a reader throws on a broken file fails this load only.
    try {
        // A failed header check returns at once and skips noteSelfReferenceBound below.
        if (!reader.openStream(stream, "VMF", 1, 2))
            return false;
        VmCodeManager::getInstance()->setSearchPath(VmCodeManager::defaultSearchPath());
        loaded = loadBody(*this, reader);
    } catch (const ChuffHeaderError&) {
        ErrorLog::error("VmCode::Load(%s): bad chunk header description\n", mName.c_str());
    } catch (const TrelmoorException& e) {
        ErrorLog::error("VmCode::Load(%s): %s\n", mName.c_str(), e.getMessage());
    } catch (const std::exception& e) {
        ErrorLog::error("VmCode::Load(%s): %s\n", mName.c_str(), e.what());
    } catch (...) {
        ErrorLog::error("VmCode::Load(%s): unexpected exception\n", mName.c_str());
    }
    // Runs on every path that reaches the end of the try, including every caught exception, so a
    // failed load still calls it.
    noteSelfReferenceBound();
    return loaded;
}

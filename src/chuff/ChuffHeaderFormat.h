#pragma once
// The layout of one chunk header: its fields in byte order and which of them carry the
// chunk's type and data length. Built from a header line's description (reading) or in
// code (writing), and printed back as that description.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "chuff/ChuffChunkHeader.h"
#include "chuff/ChuffErrors.h"
#include "chuff/ChuffField.h"
#include "chuff/ChuffObj.h"
#include "chuff/DescriptionScanner.h"

class Chuff;
class ChuffIO;

// The working table of one description parse.
struct ChuffHeaderFormatMap {
    struct Item {
        std::string name; // non-empty only for "F" items
        std::unique_ptr<ChuffField> field;
        uint32_t offset = 0;
        std::function<void(uint16_t)> choose; // for the special fields
    };

    uint32_t headerSize = 0;
    std::map<uint32_t, Item> items;
    // A size beyond any sane header was met: the whole description is refused.
    bool outOfReason = false;
};

class ChuffHeaderFormat : public Traceable<99> {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    // Largest chunk header a description may ask for.
    static constexpr uint32_t kMaxHeaderSize = 4096;

    struct Entry {
        std::string name;
        bool named = false;
        std::unique_ptr<ChuffField> field;
        uint32_t offset = 0;
    };

    ChuffHeaderFormat() = default;
    ChuffHeaderFormat(const ChuffHeaderFormat&) = delete;
    ChuffHeaderFormat& operator=(const ChuffHeaderFormat&) = delete;
    virtual ~ChuffHeaderFormat() = default;

    virtual void setHeaderValues(const ChuffChunkHeader& header, uint32_t length);
    virtual void writeFields(CountedOutput& out) const;
    virtual void writeDescription(std::ostream& out);
    virtual bool readFields(std::istream& in);
    virtual std::unique_ptr<ChuffChunkHeader> makeChunkHeader(const ChuffChunkHeader* prototype,
                                                              const ChuffChunkHeader* parent,
                                                              uint32_t id) const;
    // None when the format refuses the header it read.
    virtual std::unique_ptr<ChuffChunkHeader> readChunkHeader();
    virtual bool getParent(ChuffObj*& parentObject, bool& skip) const;
    virtual void setCurrentObject(ChuffObj* object);
    virtual bool parseDescription(DescriptionScanner& scanner);
    virtual bool parseItem(DescriptionScanner& scanner, ChuffHeaderFormatMap& map);
    // The file object for this format (passed in as self) and the source.
    virtual std::unique_ptr<Chuff> makeChuff(std::unique_ptr<ChuffHeaderFormat> self,
                                             std::unique_ptr<ChuffIO> io) const;

    uint16_t addField(const std::string& name, std::unique_ptr<ChuffField> field);
    void setTypeField(uint16_t index);
    void setLengthField(uint16_t index);
    void setAlignment(int32_t alignment);
    uint32_t getLength() const;
    void printHeader(std::ostream& out) const;

    uint32_t totalSize() const { return mTotalSize; }
    bool isFinalized() const { return mFinalized; }
    std::size_t fieldCount() const { return mFields.size(); }
    const Entry& entry(std::size_t index) const { return mFields.at(index); }
    int32_t alignment() const { return mAlignment; }

protected:
    enum class FieldKind { String, Integer };
    void chooseSpecial(uint16_t index, uint16_t& slot, const char* name, FieldKind kind);
    // The "T2" / "L2.2" form of an item.
    void writeItem(std::ostream& out, const std::string& letter, uint16_t index) const;
    // Reads an integer item of width 1, 2 or 4 into the map.
    bool parseIntegerItem(DescriptionScanner& scanner, ChuffHeaderFormatMap& map,
                          std::function<void(uint16_t)> choose);
    bool insertItem(ChuffHeaderFormatMap& map, uint32_t offset, uint32_t width, std::string name,
                    std::unique_ptr<ChuffField> field, std::function<void(uint16_t)> choose);
    xbin* integerField(uint16_t index) const;
    std::string stringValue(uint16_t index) const;

    std::vector<Entry> mFields;
    uint32_t mTotalSize = 0;
    bool mFinalized = false;
    uint16_t mTypeIndex = kNone;
    uint16_t mLengthIndex = kNone;
    int32_t mAlignment = 1;

private:
    void addPadding(uint32_t width);
};

// An unsigned integer field of width 1, 2 or 4; none for other widths.
std::unique_ptr<xbin> makeUnsignedField(uint32_t width);

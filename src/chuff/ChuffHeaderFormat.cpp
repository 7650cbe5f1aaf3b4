/*
 * Builds and uses a chunk-header layout: an ordered list of fixed-size fields, each at the running
 * byte offset, with two of them chosen as the type and length fields. A layout is assembled either
 * by addField and the set*Field calls or from a comma-separated description. For a description,
 * parseItem collects items keyed by offset into a map, and parseDescription then adds them in
 * offset order with padding in the gaps. Once finalized, by writeDescription or a successful
 * parse, no field can be added or chosen. Writing fills type and length through setHeaderValues
 * and then writes every field; reading runs readFields and then readChunkHeader on the values just
 * read.
 */
#include "chuff/ChuffHeaderFormat.h"

#include <cctype>

#include "chuff/Chuff.h"
#include "util/ErrorLog.h"

// Widths are byte counts; e.g. width 3 gives null, which parseIntegerItem treats as a refused item
// and addPadding replaces with an fstring.
std::unique_ptr<xbin> makeUnsignedField(uint32_t width)
{
    switch (width) {
    case 1:
        return std::make_unique<ChuffU8>();
    case 2:
        return std::make_unique<ChuffU16>();
    case 4:
        return std::make_unique<ChuffU32>();
    default:
        return nullptr;
    }
}

// Each field's offset is the summed size of the fields before it, so adding a 2-byte field and
// then a 4-byte one gives offsets 0 and 2 and a total of 6. The call is refused after finalizing,
// for a null field, or once the count would reach kNone, so every returned index stays below that
// sentinel.
uint16_t ChuffHeaderFormat::addField(const std::string& name, std::unique_ptr<ChuffField> field)
{
    if (mFinalized || !field || mFields.size() >= kNone)
        throw ChuffHeaderError();
    Entry entry;
    entry.name = name;
    // chooseSpecial later replaces the name with a placeholder but leaves this flag, so
    // writeDescription emits F items only for fields given a name here.
    entry.named = !name.empty();
    entry.offset = mTotalSize;
    mTotalSize += field->size();
    entry.field = std::move(field);
    mFields.push_back(std::move(entry));
    return static_cast<uint16_t>(mFields.size() - 1);
}

// Stores the index in slot, which must still be kNone, so each special role is chosen once. The
// kind is checked with dynamic_cast: String needs a ChuffStringField and Integer needs an xbin.
// The placeholder name is what printHeader shows for the field.
void ChuffHeaderFormat::chooseSpecial(uint16_t index, uint16_t& slot, const char* name, FieldKind kind)
{
    if (mFinalized || index == kNone || index >= mFields.size() || slot != kNone)
        throw ChuffHeaderError();
    ChuffField* field = mFields[index].field.get();
    const bool rightKind = kind == FieldKind::String ? dynamic_cast<ChuffStringField*>(field) != nullptr
                                                     : dynamic_cast<xbin*>(field) != nullptr;
    if (!rightKind)
        throw ChuffHeaderError();
    slot = index;
    mFields[index].name = name;
}

void ChuffHeaderFormat::setTypeField(uint16_t index)
{
    chooseSpecial(index, mTypeIndex, "<type>", FieldKind::String);
}

void ChuffHeaderFormat::setLengthField(uint16_t index)
{
    chooseSpecial(index, mLengthIndex, "<length>", FieldKind::Integer);
}

void ChuffHeaderFormat::setAlignment(int32_t alignment)
{
    if (mFinalized)
        throw ChuffHeaderError();
    mAlignment = alignment;
}

// Null for kNone, an index past the end, or a field that is not an xbin, so callers test the
// pointer instead of the index.
xbin* ChuffHeaderFormat::integerField(uint16_t index) const
{
    if (index == kNone || index >= mFields.size())
        return nullptr;
    return dynamic_cast<xbin*>(mFields[index].field.get());
}

// Empty when the index is unset or out of range, or when the field is not a string field.
std::string ChuffHeaderFormat::stringValue(uint16_t index) const
{
    if (index == kNone || index >= mFields.size())
        return std::string();
    const auto* field = dynamic_cast<const ChuffStringField*>(mFields[index].field.get());
    return field != nullptr ? field->getString() : std::string();
}

// 0 when no length field was chosen.
uint32_t ChuffHeaderFormat::getLength() const
{
    const xbin* length = integerField(mLengthIndex);
    return length != nullptr ? length->unsignedValue() : 0;
}

// Both special fields must be set. The cast relies on chooseSpecial's kind check, and the values
// set here are what the next writeFields writes for this chunk.
void ChuffHeaderFormat::setHeaderValues(const ChuffChunkHeader& header, uint32_t length)
{
    if (mTypeIndex == kNone || mLengthIndex == kNone)
        throw ChuffHeaderError();
    static_cast<ChuffStringField&>(*mFields[mTypeIndex].field).setString(header.type);
    integerField(mLengthIndex)->setHolder(length);
}

// Vector order is offset order, since offsets were assigned by appending.
void ChuffHeaderFormat::writeFields(CountedOutput& out) const
{
    for (const Entry& entry : mFields)
        entry.field->write(out);
}

// Emits a comma and the letter, then the offset and a dot only when the offset is nonzero, then
// the width; e.g. a 4-byte field at offset 2 under T gives ,T2.4, and a 2-byte field at offset 0
// gives ,T2.
void ChuffHeaderFormat::writeItem(std::ostream& out, const std::string& letter, uint16_t index) const
{
    const Entry& entry = mFields[index];
    out << ',' << letter;
    if (entry.offset != 0)
        out << entry.offset << '.';
    out << entry.field->size();
}

// Produces the text parseDescription reads back: total size, type, length, the alignment only when
// above 1, then the named fields. The format becomes finalized here, even when the call then
// throws for a missing type or length field.
void ChuffHeaderFormat::writeDescription(std::ostream& out)
{
    mFinalized = true;
    if (mTypeIndex == kNone || mLengthIndex == kNone)
        throw ChuffHeaderError();
    out << ",S" << mTotalSize;
    writeItem(out, "T", mTypeIndex);
    writeItem(out, "L", mLengthIndex);
    if (mAlignment > 1)
        out << ",A" << mAlignment;
    // Padding was added unnamed and is left out; e.g. a field named id at offset 4 with width 2
    // prints as ,Fid.4.2.
    for (std::size_t i = 0; i < mFields.size(); ++i)
        if (mFields[i].named)
            writeItem(out, "F" + mFields[i].name + ".", static_cast<uint16_t>(i));
}

bool ChuffHeaderFormat::readFields(std::istream& in)
{
    // Fields of zero bytes read nothing: the chunk walk would never advance.
    if (mFields.empty() || mTotalSize == 0) {
        in.setstate(std::ios::failbit);
        return false;
    }
    // Reads the fields in order and stops at the first that fails. A failure on the first field
    // returns without changing the stream state here. A later failure marks the stream failed, and
    // also bad when it has no buffer.
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        if (mFields[i].field->read(in))
            continue;
        if (i > 0)
            in.setstate(in.rdbuf() != nullptr ? std::ios::failbit : std::ios::failbit | std::ios::badbit);
        return false;
    }
    return true;
}

// The base layout carries only a type, so parent and id are ignored and only the prototype's type
// is copied; the type is empty without a prototype.
std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormat::makeChunkHeader(const ChuffChunkHeader* prototype,
                                                                     const ChuffChunkHeader*, uint32_t) const
{
    return std::make_unique<ChuffChunkHeader>(prototype != nullptr ? prototype->type : std::string());
}

// Takes the type field's current contents, so readFields must have run first.
std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormat::readChunkHeader()
{
    return std::make_unique<ChuffChunkHeader>(stringValue(mTypeIndex));
}

// The base layout has no hierarchy: every chunk is top level and none is skipped.
bool ChuffHeaderFormat::getParent(ChuffObj*& parentObject, bool& skip) const
{
    parentObject = nullptr;
    skip = false;
    return true;
}

void ChuffHeaderFormat::setCurrentObject(ChuffObj*) {}

// Ownership of both the format and the source moves into the returned ChuffWith object.
std::unique_ptr<Chuff> ChuffHeaderFormat::makeChuff(std::unique_ptr<ChuffHeaderFormat> self,
                                                    std::unique_ptr<ChuffIO> io) const
{
    return std::make_unique<ChuffWith<ChuffHeaderFormat>>(std::move(self), std::move(io));
}

// Prints each field as name(value); padding shows an empty name and special fields their
// placeholder, such as <type>.
void ChuffHeaderFormat::printHeader(std::ostream& out) const
{
    out << "Chunk header: ";
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        if (i > 0)
            out << ", ";
        out << mFields[i].name << '(';
        mFields[i].field->print(out) << ')';
    }
    out << '\n';
    out.flush();
}

// Items are keyed by offset. An item reaching past kMaxHeaderSize flags the map but is still
// inserted, so parsing goes on and parseDescription refuses it at the end. The 64-bit sum keeps a
// huge offset plus width from wrapping round. A second item at an offset already taken returns
// false.
bool ChuffHeaderFormat::insertItem(ChuffHeaderFormatMap& map, uint32_t offset, uint32_t width, std::string name,
                                   std::unique_ptr<ChuffField> field, std::function<void(uint16_t)> choose)
{
    if (static_cast<uint64_t>(offset) + width > kMaxHeaderSize)
        map.outOfReason = true;
    if (map.items.count(offset) != 0)
        return false;
    ChuffHeaderFormatMap::Item item;
    item.name = std::move(name);
    item.field = std::move(field);
    item.offset = offset;
    item.choose = std::move(choose);
    map.items.emplace(offset, std::move(item));
    return true;
}

bool ChuffHeaderFormat::parseIntegerItem(DescriptionScanner& scanner, ChuffHeaderFormatMap& map,
                                         std::function<void(uint16_t)> choose)
{
    uint32_t offset = 0;
    uint32_t width = 0;
    if (!scanner.readFieldSpec(offset, width))
        return false;
    std::unique_ptr<xbin> field = makeUnsignedField(width);
    if (!field)
        return false;
    return insertItem(map, offset, width, std::string(), std::move(field), std::move(choose));
}

// Parses one item after its comma; on false, parseDescription skips ahead to the next comma.
bool ChuffHeaderFormat::parseItem(DescriptionScanner& scanner, ChuffHeaderFormatMap& map)
{
    const std::size_t start = scanner.position();
    const char letter = scanner.next();
    uint32_t offset = 0;
    uint32_t width = 0;
    switch (letter) {
    // A later S overwrites an earlier one.
    case 'S': {
        uint32_t size = 0;
        if (!scanner.readNumber(size))
            return false;
        if (size > kMaxHeaderSize)
            map.outOfReason = true;
        map.headerSize = size;
        return true;
    }
    // Alignment is only stored here; writeDescription writes it back only when it is above 1.
    case 'A': {
        uint32_t alignment = 0;
        if (!scanner.readNumber(alignment))
            return false;
        setAlignment(static_cast<int32_t>(alignment));
        return true;
    }
    // Once the map is flagged, the string field is built with width 0 instead of the oversized
    // width, since the description is refused anyway.
    case 'T':
        if (!scanner.readFieldSpec(offset, width))
            return false;
        if (width > kMaxHeaderSize)
            map.outOfReason = true;
        return insertItem(map, offset, width, std::string(),
                          std::make_unique<fstring>(map.outOfReason ? 0 : width),
                          [this](uint16_t index) { setTypeField(index); });
    case 'L':
        return parseIntegerItem(scanner, map, [this](uint16_t index) { setLengthField(index); });
    // The name runs up to the first dot; meeting a comma, a NUL or the end first refuses the item.
    // E.g. ,Fid.4.2 names the field id with offset 4 and width 2, while ,Fid is refused.
    case 'F': {
        std::string name;
        for (;;) {
            const char c = scanner.peek();
            if (scanner.atEnd() || c == ',' || c == '\0')
                return false;
            scanner.next();
            if (c == '.')
                break;
            name.push_back(c);
        }
        if (!scanner.readFieldSpec(offset, width))
            return false;
        if (width > kMaxHeaderSize)
            map.outOfReason = true;
        return insertItem(map, offset, width, name, std::make_unique<fstring>(map.outOfReason ? 0 : width),
                          nullptr);
    }
    default:
        // Back to where the item began (a comma there starts the next item); at the end of
        // the text nothing was read, so stepping back would meet the last comma again.
        scanner.setPosition(start);
        return false;
    }
}

// Widths 1, 2 and 4 become unsigned fields and any other width a string field of that width. They
// are added unnamed, so writeDescription leaves them out.
void ChuffHeaderFormat::addPadding(uint32_t width)
{
    std::unique_ptr<ChuffField> field = makeUnsignedField(width);
    if (!field)
        field = std::make_unique<fstring>(width);
    addField(std::string(), std::move(field));
}

bool ChuffHeaderFormat::parseDescription(DescriptionScanner& scanner)
{
    ChuffHeaderFormatMap map;
    // Each item starts with a comma; a refused item is skipped up to the next comma, so one bad
    // item does not stop the ones after it.
    while (scanner.peek() == ',' && !scanner.atEnd()) {
        scanner.next();
        if (parseItem(scanner, map))
            continue;
        while (!scanner.atEnd() && scanner.peek() != ',')
            scanner.next();
    }
    // After the items only whitespace, control characters or bytes of 128 and above may remain;
    // anything else refuses the description.
    while (!scanner.atEnd()) {
        const unsigned char c = static_cast<unsigned char>(scanner.peek());
        if (!(std::isspace(c) || c < 32 || c >= 128))
            return false;
        scanner.next();
    }
    if (map.outOfReason) {
        ErrorLog::error("ChuffHeaderFormat::parseDescription(): header size or field width out of range in \"%s\"\n",
                        scanner.text().c_str());
        return false;
    }
    // Walks the items in offset order, refusing any overlap with the previous item. E.g. T at 0
    // with width 4 and L at 2 overlap, since 2 is below the end of 4.
    uint64_t end = 0;
    for (const auto& [offset, item] : map.items) {
        if (offset < end)
            return false;
        end = static_cast<uint64_t>(offset) + item.field->size();
    }
    // An S below the last item's end refuses the description, as does a missing S (size 0) when
    // there are any items.
    if (map.headerSize < end)
        return false;
    // Padding fills each gap so that every item lands at its own offset, and choose then marks a
    // special field by its new index. E.g. ,S8,T2.2 gives a 2-byte pad at 0, the type at 2, and a
    // 4-byte pad from 4 up to 8.
    for (auto& [offset, item] : map.items) {
        if (mTotalSize < offset)
            addPadding(offset - mTotalSize);
        const uint16_t index = addField(item.name, std::move(item.field));
        if (item.choose)
            item.choose(index);
    }
    if (mTotalSize < map.headerSize)
        addPadding(map.headerSize - mTotalSize);
    mFinalized = true;
    return true;
}

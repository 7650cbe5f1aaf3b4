/*
 * Extends the base layout with a required level field giving each chunk's nesting depth, 0 for top
 * level. On reading, mParents holds one object per level along the current path. readChunkHeader
 * trims or extends it to the new level, setCurrentObject stores the new chunk's object in the last
 * slot, and getParent returns the slot before it.
 */
#include "chuff/ChuffHeaderFormatWithLevels.h"

#include "chuff/Chuff.h"

void ChuffHeaderFormatWithLevels::setLevelField(uint16_t index)
{
    chooseSpecial(index, mLevelIndex, "<level>", FieldKind::Integer);
}

// A fixed 5-byte layout: a 2-byte type at offset 0, a 2-byte length at 2 and a 1-byte level at 4.
void ChuffHeaderFormatWithLevels::setUpClassFileLayout()
{
    setTypeField(addField(std::string(), std::make_unique<fstring>(2)));
    setLengthField(addField(std::string(), std::make_unique<ChuffU16>()));
    setLevelField(addField(std::string(), std::make_unique<ChuffU8>()));
}

void ChuffHeaderFormatWithLevels::setHeaderValues(const ChuffChunkHeader& header, uint32_t length)
{
    if (mLevelIndex == kNone)
        throw ChuffHeaderError();
    ChuffHeaderFormat::setHeaderValues(header, length);
    if (const auto* levels = dynamic_cast<const ChuffChunkHeaderWithLevels*>(&header))
        integerField(mLevelIndex)->setHolder(static_cast<uint32_t>(levels->level));
}

void ChuffHeaderFormatWithLevels::writeDescription(std::ostream& out)
{
    ChuffHeaderFormat::writeDescription(out);
    if (mLevelIndex == kNone)
        throw ChuffHeaderError();
    writeItem(out, "N", mLevelIndex);
}

// The level comes from a prototype that has one; otherwise it is one more than the parent's level,
// or 1 when the parent has none. With neither, the header keeps its own default.
std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormatWithLevels::makeChunkHeader(const ChuffChunkHeader* prototype,
                                                                               const ChuffChunkHeader* parent,
                                                                               uint32_t) const
{
    auto header = std::make_unique<ChuffChunkHeaderWithLevels>();
    if (prototype != nullptr)
        header->type = prototype->type;
    if (const auto* levels = dynamic_cast<const ChuffChunkHeaderWithLevels*>(prototype))
        header->level = levels->level;
    else if (parent != nullptr) {
        const auto* parentLevels = dynamic_cast<const ChuffChunkHeaderWithLevels*>(parent);
        header->level = parentLevels != nullptr ? parentLevels->level + 1 : 1;
    }
    return header;
}

std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormatWithLevels::readChunkHeader()
{
    auto header = std::make_unique<ChuffChunkHeaderWithLevels>();
    header->type = stringValue(mTypeIndex);
    const xbin* levelField = integerField(mLevelIndex);
    const uint32_t level = levelField != nullptr ? levelField->unsignedValue() : 0;
    header->level = static_cast<int32_t>(level);
    // E.g. with a path depth of 3, a level 1 chunk shrinks mParents to 2 and clears slot 1, while
    // a level 3 chunk pushes a fourth slot.
    const std::size_t depth = mParents.size();
    if (level == depth)
        mParents.push_back(nullptr);
    else if (level < depth) {
        mParents.resize(level + 1);
        mParents[level] = nullptr;
    }
    return header;
}

// The chunk just read sits in the last slot, so its parent is the slot before; with fewer than two
// slots the chunk is top level. A null object in the parent slot asks the caller to skip this
// chunk.
bool ChuffHeaderFormatWithLevels::getParent(ChuffObj*& parentObject, bool& skip) const
{
    if (mParents.size() >= 2) {
        parentObject = mParents[mParents.size() - 2];
        skip = parentObject == nullptr;
    } else {
        parentObject = nullptr;
        skip = false;
    }
    return true;
}

void ChuffHeaderFormatWithLevels::setCurrentObject(ChuffObj* object)
{
    if (!mParents.empty())
        mParents.back() = object;
}

// Handles only N here; the base parser reads every other letter itself.
bool ChuffHeaderFormatWithLevels::parseItem(DescriptionScanner& scanner, ChuffHeaderFormatMap& map)
{
    if (scanner.peek() != 'N')
        return ChuffHeaderFormat::parseItem(scanner, map);
    scanner.next();
    return parseIntegerItem(scanner, map, [this](uint16_t index) { setLevelField(index); });
}

std::unique_ptr<Chuff> ChuffHeaderFormatWithLevels::makeChuff(std::unique_ptr<ChuffHeaderFormat> self,
                                                              std::unique_ptr<ChuffIO> io) const
{
    std::unique_ptr<ChuffHeaderFormatWithLevels> format(static_cast<ChuffHeaderFormatWithLevels*>(self.release()));
    return std::make_unique<ChuffWith<ChuffHeaderFormatWithLevels>>(std::move(format), std::move(io));
}

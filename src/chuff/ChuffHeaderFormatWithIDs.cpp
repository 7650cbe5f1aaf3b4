/*
 * Extends the base layout with a required ID field and an optional parent-ID field, so chunks form
 * a tree through IDs. On reading, readChunkHeader enters each new ID into mObjects with no object
 * yet and points mCurrent at it. setCurrentObject then stores the object made for it, and
 * getParent finds a chunk's parent by looking up its parent ID there. On writing, makeChunkHeader
 * picks the IDs and setHeaderValues stores them in the fields.
 */
#include "chuff/ChuffHeaderFormatWithIDs.h"

#include "chuff/Chuff.h"

void ChuffHeaderFormatWithIDs::setIDField(uint16_t index)
{
    chooseSpecial(index, mIDIndex, "<ID>", FieldKind::Integer);
}

void ChuffHeaderFormatWithIDs::setParentField(uint16_t index)
{
    chooseSpecial(index, mParentIndex, "<parent>", FieldKind::Integer);
}

void ChuffHeaderFormatWithIDs::setHeaderValues(const ChuffChunkHeader& header, uint32_t length)
{
    // The ID field is required and the parent field is optional; IDs are stored only when the
    // header carries them.
    if (mIDIndex == kNone)
        throw ChuffHeaderError();
    ChuffHeaderFormat::setHeaderValues(header, length);
    if (const auto* ids = dynamic_cast<const ChuffChunkHeaderWithIDs*>(&header)) {
        integerField(mIDIndex)->setHolder(ids->id);
        if (mParentIndex != kNone)
            integerField(mParentIndex)->setHolder(ids->parentID);
    }
}

void ChuffHeaderFormatWithIDs::writeDescription(std::ostream& out)
{
    ChuffHeaderFormat::writeDescription(out);
    if (mIDIndex == kNone)
        throw ChuffHeaderError();
    writeItem(out, "I", mIDIndex);
    if (mParentIndex != kNone)
        writeItem(out, "P", mParentIndex);
}

// A prototype with IDs is copied whole; otherwise the parent's ID becomes the parent ID, and a
// parent without IDs throws. The id argument is used only when no nonzero ID came from the
// prototype. E.g. a prototype without IDs, a parent with ID 7 and id 12 give ID 12 and parent 7.
std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormatWithIDs::makeChunkHeader(const ChuffChunkHeader* prototype,
                                                                            const ChuffChunkHeader* parent,
                                                                            uint32_t id) const
{
    auto header = std::make_unique<ChuffChunkHeaderWithIDs>();
    if (prototype != nullptr)
        header->type = prototype->type;
    if (const auto* ids = dynamic_cast<const ChuffChunkHeaderWithIDs*>(prototype)) {
        header->id = ids->id;
        header->parentID = ids->parentID;
    } else if (parent != nullptr) {
        const auto* parentIDs = dynamic_cast<const ChuffChunkHeaderWithIDs*>(parent);
        if (parentIDs == nullptr)
            throw ChuffHeaderError();
        header->parentID = parentIDs->id;
    }
    if (header->id == 0)
        header->id = id;
    return header;
}

std::unique_ptr<ChuffChunkHeader> ChuffHeaderFormatWithIDs::readChunkHeader()
{
    // Reset first, so that after a refused header setCurrentObject has no entry to fill.
    mCurrent = mObjects.end();
    const xbin* idField = integerField(mIDIndex);
    const uint32_t id = idField != nullptr ? idField->unsignedValue() : 0;
    // ID 0 and any ID already entered refuse the header.
    if (id == 0 || mObjects.count(id) != 0)
        return nullptr;
    // The object stays null until setCurrentObject stores it.
    mCurrent = mObjects.emplace(id, nullptr).first;
    auto header = std::make_unique<ChuffChunkHeaderWithIDs>();
    header->type = stringValue(mTypeIndex);
    header->id = id;
    const xbin* parentField = integerField(mParentIndex);
    header->parentID = parentField != nullptr ? parentField->unsignedValue() : 0;
    return header;
}

// Returns false without a parent field or when the parent ID was never entered; parent ID 0 means
// top level. A known parent whose object is null asks the caller to skip this chunk.
bool ChuffHeaderFormatWithIDs::getParent(ChuffObj*& parentObject, bool& skip) const
{
    parentObject = nullptr;
    skip = false;
    const xbin* parentField = integerField(mParentIndex);
    if (parentField == nullptr)
        return false;
    const uint32_t parentID = parentField->unsignedValue();
    if (parentID == 0)
        return true;
    const auto found = mObjects.find(parentID);
    if (found == mObjects.end())
        return false;
    parentObject = found->second;
    skip = parentObject == nullptr;
    return true;
}

void ChuffHeaderFormatWithIDs::setCurrentObject(ChuffObj* object)
{
    if (mCurrent != mObjects.end())
        mCurrent->second = object;
}

bool ChuffHeaderFormatWithIDs::parseItem(DescriptionScanner& scanner, ChuffHeaderFormatMap& map)
{
    const char letter = scanner.peek();
    if (letter == 'I') {
        scanner.next();
        return parseIntegerItem(scanner, map, [this](uint16_t index) { setIDField(index); });
    }
    if (letter == 'P') {
        scanner.next();
        return parseIntegerItem(scanner, map, [this](uint16_t index) { setParentField(index); });
    }
    return ChuffHeaderFormat::parseItem(scanner, map);
}

std::unique_ptr<Chuff> ChuffHeaderFormatWithIDs::makeChuff(std::unique_ptr<ChuffHeaderFormat> self,
                                                           std::unique_ptr<ChuffIO> io) const
{
    // The cast relies on self being this format object, as parseHeaderFormatDescription passes it.
    std::unique_ptr<ChuffHeaderFormatWithIDs> format(static_cast<ChuffHeaderFormatWithIDs*>(self.release()));
    return std::make_unique<ChuffWith<ChuffHeaderFormatWithIDs>>(std::move(format), std::move(io));
}

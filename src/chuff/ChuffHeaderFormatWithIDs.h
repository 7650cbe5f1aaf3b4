/*
 * Declares the ID-carrying header format. Its state is the indexes of the two ID fields and a
 * table from each ID read to the object later made for it, with mCurrent marking the entry of the
 * header read last.
 */
#pragma once
// Chunk headers that carry a chunk ID and a parent ID (0: top level).

#include <map>

#include "chuff/ChuffHeaderFormat.h"

class ChuffHeaderFormatWithIDs : public ChuffHeaderFormat {
public:
    void setHeaderValues(const ChuffChunkHeader& header, uint32_t length) override;
    void writeDescription(std::ostream& out) override;
    std::unique_ptr<ChuffChunkHeader> makeChunkHeader(const ChuffChunkHeader* prototype,
                                                      const ChuffChunkHeader* parent,
                                                      uint32_t id) const override;
    // None for ID 0 or an ID already seen.
    std::unique_ptr<ChuffChunkHeader> readChunkHeader() override;
    bool getParent(ChuffObj*& parentObject, bool& skip) const override;
    void setCurrentObject(ChuffObj* object) override;
    bool parseItem(DescriptionScanner& scanner, ChuffHeaderFormatMap& map) override;
    std::unique_ptr<Chuff> makeChuff(std::unique_ptr<ChuffHeaderFormat> self,
                                     std::unique_ptr<ChuffIO> io) const override;

    void setIDField(uint16_t index);
    void setParentField(uint16_t index);

private:
    uint16_t mIDIndex = kNone;
    uint16_t mParentIndex = kNone;
    std::map<uint32_t, ChuffObj*> mObjects; // objects not owned
    // end() means no current entry, and setCurrentObject then does nothing.
    std::map<uint32_t, ChuffObj*>::iterator mCurrent = mObjects.end();
};

#pragma once
// Chunk headers that carry a nesting level: a chunk at level n+1 belongs to the nearest
// preceding chunk at level n.

#include "chuff/ChuffHeaderFormat.h"

class ChuffHeaderFormatWithLevels : public ChuffHeaderFormat {
public:
    void setHeaderValues(const ChuffChunkHeader& header, uint32_t length) override;
    void writeDescription(std::ostream& out) override;
    std::unique_ptr<ChuffChunkHeader> makeChunkHeader(const ChuffChunkHeader* prototype,
                                                      const ChuffChunkHeader* parent,
                                                      uint32_t id) const override;
    std::unique_ptr<ChuffChunkHeader> readChunkHeader() override;
    bool getParent(ChuffObj*& parentObject, bool& skip) const override;
    void setCurrentObject(ChuffObj* object) override;
    bool parseItem(DescriptionScanner& scanner, ChuffHeaderFormatMap& map) override;
    std::unique_ptr<Chuff> makeChuff(std::unique_ptr<ChuffHeaderFormat> self,
                                     std::unique_ptr<ChuffIO> io) const override;

    void setLevelField(uint16_t index);
    // The class-file layout: 2-byte type, 2-byte length, 1-byte level.
    void setUpClassFileLayout();

    std::size_t parentDepth() const { return mParents.size(); }

private:
    uint16_t mLevelIndex = kNone;
    std::vector<ChuffObj*> mParents; // one entry per open level; objects not owned
};

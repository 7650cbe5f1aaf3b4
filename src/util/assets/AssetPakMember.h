#pragma once
// One member of a pack archive: reads its bytes out of the pack through a handle of its
// own on the pack's shared stream, never past the member's end.

#include <memory>

#include "util/assets/AssetEntry.h"
#include "util/assets/PakCached.h"
#include "util/assets/PakStream.h"

class AssetPakMember : public AssetFileEntry {
public:
    AssetPakMember(const RCPtr<PakCached>& pack, int32_t position, int32_t length);
    ~AssetPakMember() override;

    RCOBJECT_DELETE_SELF()

    bool open() override;
    void close() override;
    std::size_t read(void* buffer, std::size_t elementSize, std::size_t count) override;
    int32_t seek(int32_t offset, int32_t whence) override;
    int32_t eof() override;
    int32_t getc() override;
    int32_t gets(char* buffer, int32_t size) override;
    int32_t length() override { return mLength; }
    int32_t tell() override { return mCurrent; }
    std::istream* getStream() override;

private:
    void moveHandle();
    int32_t bytesLeft() const { return mLength - mCurrent; }

    RCPtr<PakCached> mPack;
    int32_t mPosition;
    int32_t mLength;
    int32_t mCurrent = 0;
    int32_t mHandle = 0;
    bool mAtEnd = false;
    std::unique_ptr<ipakstream> mStream;
};

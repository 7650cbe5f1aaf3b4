#pragma once
// One pack archive. It keeps a handle of the shared file-handle layer open for as long as
// it lives, so that its members share that stream instead of opening the file again.

#include <cstdint>
#include <string>

#include "util/RCObject.h"

class PakCached : public RCObject {
public:
    // path: "modules/" + the pack's name, as game code names it; filePath: the file as
    // found on the disk.
    PakCached(std::string path, std::string filePath);
    ~PakCached() override;
    PakCached(const PakCached&) = delete;
    PakCached& operator=(const PakCached&) = delete;

    RCOBJECT_DELETE_SELF()

    bool open();
    void close();

    const std::string& getPath() const { return mPath; }
    const std::string& getFilePath() const { return mFilePath; }
    int32_t getTimeStamp() const { return mTimeStamp; }
    int32_t getHandle() const { return mHandle; }

private:
    std::string mPath;
    std::string mFilePath;
    int32_t mTimeStamp = 0;
    int32_t mHandle = 0;
};

#pragma once
// Nodes of the asset tree: every node has a name and a full path; files add a time stamp
// (seconds since 1970 UTC) by which the tree picks the newer of two copies of a game path.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

#include "util/RCObject.h"

class AssetEntry : public RCObject {
public:
    virtual const std::string& getName() const { return mName; }
    virtual std::string getPath() const { return mPath; }
    virtual void setName(const std::string& text) { mName = text; }
    virtual void setPath(const std::string& text) { mPath = text; }

protected:
    std::string mPath;
    std::string mName;
};

// A file of the tree. Whence codes of seek: 0 from the start, 1 from the current
// position, 2 from the end.
class AssetFileEntry : public AssetEntry {
public:
    explicit AssetFileEntry(int32_t timeStamp = 0) : mTimeStamp(timeStamp) {}

    virtual bool open() = 0;
    virtual void close() = 0;
    // Number of whole elements read.
    virtual std::size_t read(void* buffer, std::size_t elementSize, std::size_t count) = 0;
    virtual std::size_t fread(void* buffer, std::size_t elementSize, std::size_t count)
    {
        return read(buffer, elementSize, count);
    }
    // 0 when done, 1 when refused.
    virtual int32_t seek(int32_t offset, int32_t whence) = 0;
    virtual int32_t eof() = 0;
    // The next byte (0 to 255), or -1 at the end.
    virtual int32_t getc() = 0;
    // 1 when a line (or part of one) was stored, -1 when nothing was.
    virtual int32_t gets(char* buffer, int32_t size) = 0;
    virtual int32_t length() = 0;
    virtual int32_t tell() = 0;
    virtual std::istream* getStream() = 0;

    virtual bool isMoreRecentThan(const AssetFileEntry& other) const { return mTimeStamp > other.mTimeStamp; }
    // The time stamp as local time, "Wed Jan 02 02:03:55 1980".
    virtual std::string getTimeString() const;

    int32_t getTimeStamp() const { return mTimeStamp; }

protected:
    int32_t mTimeStamp;
};

#pragma once
// Test helpers: a temporary program directory, files with chosen modification times,
// PACK archives built byte by byte, and the capture of logged errors.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utime.h>
#include <vector>

#include "LogCapture.h"
#include "util/ErrorLog.h"

namespace assettest {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombrix-assets-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& relative) const { return mPath + "/" + relative; }

private:
    std::string mPath;
};

// Writes a file (making its folders) and, when mtime is not 0, sets its modification time.
inline void writeFile(const std::string& path, const std::string& contents, int32_t mtime = 0)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
    if (mtime != 0) {
        utimbuf times{mtime, mtime};
        ::utime(path.c_str(), &times);
    }
}

inline void appendLittleEndian32(std::string& out, int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((u >> shift) & 0xff);
}

// One 64-byte directory entry: the name NUL-padded to 56 bytes (cut at 56), position, length.
inline std::string packEntry(const std::string& name, int32_t position, int32_t length)
{
    std::string entry = name.substr(0, 56);
    entry.resize(56, '\0');
    appendLittleEndian32(entry, position);
    appendLittleEndian32(entry, length);
    return entry;
}

inline std::string packHeader(int32_t directoryOffset, int32_t directoryLength)
{
    std::string header = "PACK";
    appendLittleEndian32(header, directoryOffset);
    appendLittleEndian32(header, directoryLength);
    return header;
}

struct PackMember {
    std::string name;
    std::string data;
};

// A well-formed PACK archive: header, the members' bytes, then the directory.
inline std::string buildPack(const std::vector<PackMember>& members)
{
    std::string body;
    std::string directory;
    for (const PackMember& member : members) {
        directory += packEntry(member.name, static_cast<int32_t>(12 + body.size()),
                               static_cast<int32_t>(member.data.size()));
        body += member.data;
    }
    return packHeader(static_cast<int32_t>(12 + body.size()), static_cast<int32_t>(directory.size())) + body +
           directory;
}

using LogText = LogCapture;

// Collects the lines logged as errors while it lives.
class ErrorCapture {
public:
    ErrorCapture()
    {
        lines().clear();
        ErrorLog::setErrorHook(&record);
    }
    ~ErrorCapture() { ErrorLog::setErrorHook(nullptr); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    const std::vector<std::string>& all() const { return lines(); }
    bool contains(const std::string& text) const
    {
        for (const std::string& line : lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> captured;
        return captured;
    }
    static void record(const char* text) { lines().emplace_back(text); }
};

} // namespace assettest

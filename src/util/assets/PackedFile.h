#pragma once
// The handle through which game code reads game files. A caller names a file by its game
// path ("text/english.txt": a folder part, no drive, not starting with a separator); the
// handle finds it in the asset tree, in a pack or loose, opens it and forwards reads to
// it. A caller that allows it may name a file-system path ("./x.txt", "/abs/x.txt")
// instead. Handles on one game path of a tracked folder share one entry: one open state
// and one read position.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "util/RCObject.h"
#include "util/assets/AssetEntry.h"

class PackedFile {
public:
    PackedFile() = default;
    // Opens a game path; test the result with eof() or by reading.
    explicit PackedFile(const std::string& name);
    ~PackedFile();
    PackedFile(const PackedFile&) = delete;
    PackedFile& operator=(const PackedFile&) = delete;

    // Replaces a held entry without closing it: close a handle before opening it again.
    bool open(const std::string& name, bool allowFilesystem = false);
    void close();
    bool isOpen() const { return static_cast<bool>(mFile); }

    // Whole elements read; 0 on an empty handle.
    std::size_t read(void* buffer, std::size_t elementSize, std::size_t count);
    std::size_t fread(void* buffer, std::size_t elementSize, std::size_t count);
    // 1 when a line (or part of one) was stored; -1 when nothing was or the handle is empty.
    int32_t gets(char* buffer, int32_t size);
    int32_t getc();
    // Nonzero at the end, also on an empty handle.
    int32_t eof();
    int32_t length();
    // Whence 0 from the start, 1 from the current position, 2 from the end; 0 when done,
    // 1 when refused (also on an empty handle).
    int32_t seek(int32_t offset, int32_t whence);
    // The read position; -1 on an empty handle or when the file cannot tell it.
    int32_t tell();
    std::string getPath() const;
    // The entry's standard input stream; the handle must hold a file.
    std::istream* getStream();

    // Opens prefix + name for each prefix in order; true at the first success.
    bool openOnSearchPath(const std::string& name, const std::vector<std::string>& prefixes,
                          bool allowFilesystem = false);

    // File-system paths relative to the current directory, not game paths.
    static bool makeDirectory(const std::string& path);
    static bool deleteFile(const std::string& path);
    static bool exists(const std::string& path);

private:
    RCPtr<AssetFileEntry> mFile;
};

// A handle that can be owned through a base pointer; destroying it closes the file.
class AutoPackedFile {
public:
    AutoPackedFile() = default;
    virtual ~AutoPackedFile() = default;

    PackedFile& file() { return mFile; }

private:
    PackedFile mFile;
};

// Splits "a;b/c;;d\" at ";" (empty parts dropped) and ends every part with a separator.
void splitSearchPath(const std::string& text, std::vector<std::string>& out);

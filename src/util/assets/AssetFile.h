#pragma once
// Loose files: an AssetFile lies in the program directory or below it and is opened
// relative to the program directory of the tree that found it; a FilesystemFile is named
// by a plain file-system path.

#include <fstream>

#include "util/assets/AssetEntry.h"

class AssetFile : public AssetFileEntry {
public:
    // A file found in a folder listing or by a status query of the tree whose program
    // directory is given; the tree sets the path and name.
    AssetFile(int32_t timeStamp, int32_t size, std::string baseDirectory);
    // A file named by a file-system path; valid when its status could be read.
    explicit AssetFile(const std::string& path);
    ~AssetFile() override;

    RCOBJECT_DELETE_SELF()

    bool isValid() const { return mValid; }

    bool open() override;
    void close() override;
    std::size_t read(void* buffer, std::size_t elementSize, std::size_t count) override;
    int32_t seek(int32_t offset, int32_t whence) override;
    int32_t eof() override;
    int32_t getc() override;
    int32_t gets(char* buffer, int32_t size) override;
    int32_t length() override { return mSize; }
    int32_t tell() override;
    std::istream* getStream() override { return &mStream; }

protected:
    bool openFile(const std::string& fileName, const char* who);

    std::ifstream mStream;
    int32_t mSize = 0;
    bool mValid = false;

private:
    std::string mBaseDirectory;
};

class FilesystemFile : public AssetFile {
public:
    explicit FilesystemFile(const std::string& path) : AssetFile(path) {}

    bool open() override;
};

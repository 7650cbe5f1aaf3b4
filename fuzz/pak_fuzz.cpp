// Pack archives of arbitrary bytes: the input is "modules/x.pak" of a fresh asset tree, and
// every member the tree takes from it is read through read, getc, gets, seek and its stream.
// A member must never give more bytes than its length.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "util/assets/AssetTree.h"

namespace {

void fail(const AssetFileEntry& file, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", file.getPath().c_str(), what);
    std::abort();
}

void readEveryWay(AssetFileEntry& file, fuzz::ByteReader& moves)
{
    if (!file.open())
        return;
    const int32_t length = file.length();
    char buffer[97];
    int32_t total = 0;
    while (const size_t got = file.read(buffer, 1, sizeof buffer)) {
        total += static_cast<int32_t>(got);
        if (total > length)
            fail(file, "read past the member's end");
    }
    if (!file.eof())
        fail(file, "not at its end after reading it all");
    file.seek(0, 0);
    int32_t bytes = 0;
    while (file.getc() >= 0)
        if (++bytes > length)
            fail(file, "getc past the member's end");
    file.seek(0, 0);
    while (file.gets(buffer, 1 + moves.byte() % static_cast<int>(sizeof buffer)) == 1) {
    }
    for (int i = 0; i < 8; ++i) {
        const int32_t offset = static_cast<int32_t>(moves.u32() % 4096) - 2048;
        file.seek(offset, moves.byte() % 3);
        file.tell();
        file.getc();
    }
    if (std::istream* stream = file.getStream()) {
        stream->clear();
        stream->seekg(moves.byte(), std::ios::beg);
        while (stream->read(buffer, 1 + moves.byte() % 40)) {
        }
        stream->clear();
        stream->seekg(-static_cast<int>(moves.byte() % 64), std::ios::end);
        stream->get();
        stream->unget();
    }
    file.close();
}

class ReadFiles : public AssetDir::Functor<AssetFileEntry> {
public:
    explicit ReadFiles(fuzz::ByteReader& moves) : mMoves(moves) {}
    void operator()(std::string, AssetFileEntry* file) override { readEveryWay(*file, mMoves); }

private:
    fuzz::ByteReader& mMoves;
};

class ReadFolders : public AssetDir::Functor<AssetDir> {
public:
    explicit ReadFolders(ReadFiles& files) : mFiles(files) {}
    void operator()(std::string path, AssetDir* folder) override { folder->forEachFile(mFiles, path); }

private:
    ReadFiles& mFiles;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    const std::string folder = fuzz::workDirectory() + "/pak";
    fuzz::writeFile(folder + "/modules/x.pak", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        AssetTree tree(folder);
        RCPtr<AssetDir> root = tree.findDirectory("");
        // The input's last bytes steer the seeks, so that one input always reads the same way.
        fuzz::ByteReader moves(data + size / 2, size - size / 2);
        ReadFiles files(moves);
        ReadFolders folders(files);
        if (root) {
            root->forEachFile(files, "");
            root->visitTree(folders, "");
        }
    }
    fuzz::clearDirectory(fuzz::workDirectory());
    return 0;
}

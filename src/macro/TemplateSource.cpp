#include "macro/TemplateSource.h"

#include <cstdint>
#include <cstdio>

#include "util/assets/PackedFile.h"

namespace Zumbrelo {

namespace {

// Appends characters through a line feed, at most maxChars - 1 of them. A NUL byte is kept
// as a byte, so that both kinds of file read alike and no line loses its end.
template <typename GetChar>
bool readPieceFrom(std::string& out, size_t maxChars, GetChar getChar)
{
    size_t taken = 0;
    while (taken + 1 < maxChars) {
        const int c = getChar();
        if (c < 0) {
            break;
        }
        out.push_back(static_cast<char>(c));
        ++taken;
        if (c == '\n') {
            break;
        }
    }
    return taken > 0;
}

class PlainFile : public TemplateSource {
public:
    explicit PlainFile(std::FILE* file) : mFile(file) {}
    ~PlainFile() override { std::fclose(mFile); }

    bool readPiece(std::string& out, size_t maxChars) override
    {
        return readPieceFrom(out, maxChars, [this] { return std::getc(mFile); });
    }

    bool seek(int64_t offset) override
    {
        std::clearerr(mFile);
        return std::fseek(mFile, static_cast<long>(offset), SEEK_SET) == 0;
    }

    int64_t tell() override { return std::ftell(mFile); }

private:
    std::FILE* mFile;
};

// A game file found through the asset tree (packs and loose files).
class GameFile : public TemplateSource {
public:
    bool open(const std::string& path) { return mFile.open(path, false); }

    bool readPiece(std::string& out, size_t maxChars) override
    {
        return readPieceFrom(out, maxChars, [this] { return static_cast<int>(mFile.getc()); });
    }

    bool seek(int64_t offset) override
    {
        return offset >= 0 && offset <= INT32_MAX && mFile.seek(static_cast<int32_t>(offset), 0) == 0;
    }

    int64_t tell() override { return mFile.tell(); }

private:
    PackedFile mFile;
};

} // namespace

std::unique_ptr<TemplateSource> openFilesystemPath(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    return std::make_unique<PlainFile>(file);
}

std::unique_ptr<TemplateSource> openGamePath(const std::string& path)
{
    auto file = std::make_unique<GameFile>();
    if (!file->open(path)) {
        return nullptr;
    }
    return file;
}

} // namespace Zumbrelo

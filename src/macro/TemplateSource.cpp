#include "macro/TemplateSource.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "util/assets/PackedFile.h"

namespace Zumbrelo {

namespace {

class PlainFile : public TemplateSource {
public:
    explicit PlainFile(std::FILE* file) : mFile(file) {}
    ~PlainFile() override { std::fclose(mFile); }

    bool readPiece(std::string& out, size_t maxChars) override
    {
        size_t taken = 0;
        while (taken + 1 < maxChars) {
            const int c = std::getc(mFile);
            if (c == EOF) {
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
        mBuffer.resize(maxChars < 2 ? 2 : maxChars);
        if (mFile.gets(mBuffer.data(), static_cast<int32_t>(mBuffer.size())) != 1) {
            return false;
        }
        out.append(mBuffer.data()); // a NUL byte ends the piece early
        return true;
    }

    bool seek(int64_t offset) override
    {
        return offset >= 0 && offset <= INT32_MAX && mFile.seek(static_cast<int32_t>(offset), 0) == 0;
    }

    int64_t tell() override { return mFile.tell(); }

private:
    PackedFile mFile;
    std::vector<char> mBuffer;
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

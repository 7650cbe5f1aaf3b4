#include "macro/TemplateSource.h"

#include <cstdio>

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
    // Until the asset tree is in, game paths are read relative to the working directory.
    return openFilesystemPath(path);
}

} // namespace Zumbrelo

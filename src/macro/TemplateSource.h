#pragma once
// Access to template and data files: game paths through the asset tree, file-system paths
// directly.

#include <cstdint>
#include <memory>
#include <string>

namespace Zumbrelo {

class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // Appends up to maxChars - 1 characters, through a line feed; false at the end of the file.
    virtual bool readPiece(std::string& out, size_t maxChars) = 0;
    // Offset from the start; true on success.
    virtual bool seek(int64_t offset) = 0;
    virtual int64_t tell() = 0;
};

// Null when the file is missing or does not open.
std::unique_ptr<TemplateSource> openGamePath(const std::string& path);
std::unique_ptr<TemplateSource> openFilesystemPath(const std::string& path);

} // namespace Zumbrelo

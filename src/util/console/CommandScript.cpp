/*
 * Reads a game file's whole text through a replaceable reader function and splits that text into
 * script lines for exec.
 */
#include "util/console/CommandScript.h"

#include <algorithm>

#include "util/assets/PackedFile.h"

namespace {

// Game files only (packs and loose files); file-system paths are refused.
bool readAssetFile(const std::string& gamePath, std::string& contents)
{
    PackedFile file;
    if (!file.open(gamePath))
        return false;
    char buffer[4096];
    std::size_t n = 0;
    // Reads in 4096-byte chunks until read() returns 0; contents is appended to, not cleared.
    while ((n = file.read(buffer, 1, sizeof buffer)) > 0)
        contents.append(buffer, n);
    return true;
}

GameFileReader& currentReader()
{
    // Initialised on the first call from either function below.
    static GameFileReader reader = readAssetFile;
    return reader;
}

} // namespace

GameFileReader setGameFileReader(GameFileReader reader)
{
    GameFileReader previous = std::move(currentReader());
    // An empty function restores the asset reader instead of being stored.
    currentReader() = reader ? std::move(reader) : GameFileReader(readAssetFile);
    return previous;
}

bool readGameFile(const std::string& gamePath, std::string& contents)
{
    contents.clear();
    return currentReader()(gamePath, contents);
}

std::vector<std::string> splitScriptLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Example: "ab\r\ncd" yields "ab" and "cd"; 300 characters without a line feed yield
        // pieces of 255 and 45; a final line feed adds no empty line.
        std::size_t length = std::min(MAX_SCRIPT_LINE, text.size() - pos);
        const std::size_t newline = text.find('\n', pos);
        if (newline != std::string::npos && newline < pos + length)
            length = newline - pos + 1;
        std::string piece = text.substr(pos, length);
        pos += length;
        const std::size_t cr = piece.find('\r');
        if (cr != std::string::npos)
            piece.erase(cr);
        const std::size_t lf = piece.find('\n');
        if (lf != std::string::npos)
            piece.erase(lf);
        lines.push_back(std::move(piece));
    }
    return lines;
}

// Reading ".anim" files: one animation a line,
//     name startFrame = S endFrame = E [target = part]
// with blanks around the equals signs optional. Names and targets are at most 99
// characters and frames are not negative; any other line is logged and skipped.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "graphics/KeyframeHelper.h"
#include "util/ErrorLog.h"
#include "util/assets/PackedFile.h"

namespace {

constexpr std::size_t kMaxToken = 99;

class LineScanner {
public:
    explicit LineScanner(const char* line) : mP(line) {}

    void skipBlanks()
    {
        while (*mP != '\0' && std::isspace(static_cast<unsigned char>(*mP)))
            ++mP;
    }
    // A run of non-blank characters; false when there is none or it is too long.
    bool token(std::string& out, bool& tooLong)
    {
        skipBlanks();
        const char* start = mP;
        while (*mP != '\0' && !std::isspace(static_cast<unsigned char>(*mP)))
            ++mP;
        if (mP == start)
            return false;
        if (static_cast<std::size_t>(mP - start) > kMaxToken) {
            tooLong = true;
            return false;
        }
        out.assign(start, mP);
        return true;
    }
    bool literal(const char* word)
    {
        skipBlanks();
        const std::size_t n = std::strlen(word);
        if (std::strncmp(mP, word, n) != 0)
            return false;
        mP += n;
        return true;
    }
    bool integer(int& out)
    {
        skipBlanks();
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(mP, &end, 10);
        if (end == mP || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            return false;
        mP = end;
        out = static_cast<int>(value);
        return true;
    }

private:
    const char* mP;
};

// The animation of one line, or false for a line that does not hold one.
bool parseLine(const char* line, KeyframeAnimation& out)
{
    LineScanner scan(line);
    bool tooLong = false;
    std::string name;
    int start = 0;
    int end = 0;
    if (!scan.token(name, tooLong) || !scan.literal("startFrame") || !scan.literal("=") || !scan.integer(start) ||
        !scan.literal("endFrame") || !scan.literal("=") || !scan.integer(end))
        return false;
    if (start < 0 || end < 0)
        return false;
    std::string target;
    if (scan.literal("target") && scan.literal("=") && !scan.token(target, tooLong) && tooLong)
        return false;
    out = KeyframeAnimation(name, target, start, end);
    return true;
}

void importLine(std::vector<KeyframeAnimation>& animations, const std::string& fileName, const char* line)
{
    KeyframeAnimation animation("", "", 0, 0);
    if (parseLine(line, animation)) {
        animations.push_back(animation);
        return;
    }
    std::string shown(line);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.pop_back();
    ErrorLog::info("KeyframeHelper::importAnims(%s): Couldn't parse line: %s, skipping.\n", fileName.c_str(),
                   shown.c_str());
}

} // namespace

bool KeyframeHelper::importAnims(const std::string& fileName)
{
    PackedFile file;
    file.open(fileName);
    if (!file.isOpen()) {
        ErrorLog::error("KeyframeHelper::importAnims(%s): Couldn't open file for input!\n", fileName.c_str());
        return false;
    }
    char line[200];
    while (file.gets(line, sizeof line) == 1)
        importLine(mAnimations, fileName, line);
    return true;
}

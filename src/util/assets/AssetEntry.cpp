/*
 * Converts the stamp with localtime_r and formats it with strftime. The text is empty when the
 * conversion fails, and the newline at the end of the format is trimmed off.
 */
#include "util/assets/AssetEntry.h"

#include <ctime>

#include "util/StringUtil.h"

std::string AssetFileEntry::getTimeString() const
{
    const std::time_t time = mTimeStamp;
    std::tm local{};
    char buffer[64] = {};
    if (::localtime_r(&time, &local) != nullptr)
        std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y\n", &local);
    std::string text = buffer;
    trimTrailingWhitespace(text);
    return text;
}

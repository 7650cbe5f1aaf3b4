/*
 * Builds the message once, as File: f Line: n 'text', reading null pointers as empty.
 */
#include "util/TrelmoorException.h"

TrelmoorException::TrelmoorException(const char* file, int line, const char* text)
    : mMessage(std::string("File: ") + (file ? file : "") + " Line: " + std::to_string(line) +
               " '" + (text ? text : "") + "'")
{
}

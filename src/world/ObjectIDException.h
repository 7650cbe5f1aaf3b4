#pragma once
// Thrown by the object pool's getters for an ID that names no object of the asked class.

#include <string>

#include "util/TrelmoorException.h"

class ObjectIDException : public TrelmoorException {
public:
    ObjectIDException(const char* file, int line, const std::string& text)
        : TrelmoorException(file, line, text.c_str()), mText(text)
    {
    }
    // The message alone, without the source position.
    const std::string& getText() const { return mText; }

private:
    std::string mText;
};

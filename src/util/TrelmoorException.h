#pragma once
// Base of the program's exceptions: carries the source file and line that raised it.

#include <string>

class TrelmoorException {
public:
    TrelmoorException(const char* file, int line, const char* text);
    virtual ~TrelmoorException() = default;

    virtual const char* getMessage() const { return mMessage.c_str(); }

private:
    std::string mMessage;
};

// Declares an exception class derived from Base with the same constructor.
#define DECLARE_TRELMOOR_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                                  \
    public:                                                                     \
        Name(const char* file, int line, const char* text) : Base(file, line, text) {} \
    }

#define THROW_TRELMOOR(Type, text) throw Type(__FILE__, __LINE__, (text))

#pragma once
// A trace frame holding a value, printed with a newline when the live frames are dumped:
// natives that build widgets name the widget in an assertion report raised meanwhile.

#include <ostream>
#include <string>
#include <utility>

#include "util/TraceBack.h"

template <class T>
class GenericTrace : public TraceBack {
public:
    explicit GenericTrace(T value) : mValue(std::move(value)) {}
    void print(std::ostream& out) const override { out << mValue << '\n'; }
    const T& value() const { return mValue; }

private:
    T mValue;
};

using GenericStringTrace = GenericTrace<std::string>;

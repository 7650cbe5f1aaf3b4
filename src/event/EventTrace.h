#pragma once
// A live trace frame naming the event being dispatched, so that an assertion report made
// during dispatch says "during Event <name>".

#include <cstdint>

#include "util/TraceBack.h"

namespace event {

class EventTrace : public TraceBack {
public:
    explicit EventTrace(int32_t type) : mType(type) {}
    void print(std::ostream& out) const override;

private:
    int32_t mType;
};

} // namespace event

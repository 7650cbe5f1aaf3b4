#pragma once
// Base of every object a chunk reader returns.

class ChuffObj {
public:
    ChuffObj() = default;
    ChuffObj(const ChuffObj&) = default;
    ChuffObj& operator=(const ChuffObj&) = default;
    virtual ~ChuffObj() = default;
};

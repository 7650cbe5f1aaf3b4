#pragma once
// One loaded class file: the bytes that methods' code addresses point into. Held by
// counted references from code addresses and machines.

#include <cstdint>
#include <string>
#include <vector>

#include "util/RCObject.h"

class VmCode : public RCObject {
public:
    explicit VmCode(std::string name) : mName(std::move(name)) {}
    RCOBJECT_DELETE_SELF()

    // The class file's path.
    const std::string& getName() const { return mName; }
    std::vector<uint8_t>& getBytes() { return mBytes; }
    const std::vector<uint8_t>& getBytes() const { return mBytes; }

private:
    std::string mName;
    std::vector<uint8_t> mBytes;
};

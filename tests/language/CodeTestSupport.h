#pragma once
// Helpers of the compiler's code-writer tests: byte strings, chunk bodies and a class-file
// writer over a string stream.

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>

#include "chuff/Chuff.h"
#include "chuff/ChuffField.h"
#include "language/OpCodes.h"

namespace code_test {

inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// The bytes one instruction writes.
inline std::string written(const OpCode& op)
{
    std::ostringstream out;
    CountedOutput counted(out);
    EXPECT_TRUE(op.VMF(counted));
    return out.str();
}

// A chunk: its five header bytes (type, length, level) and the body.
inline std::string chunk(const std::string& type, const std::string& body, int level = 0)
{
    const auto length = static_cast<uint32_t>(body.size());
    return type + bytes({static_cast<int>(length & 0xFF), static_cast<int>(length >> 8), level}) + body;
}

// The class-file header line.
inline const std::string kHeaderLine = "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1\n";

// A class-file writer over a string, with the header line written.
class ClassFileOutput {
public:
    ClassFileOutput()
    {
        mFile.open(mOut);
        mFile.setUpClassFileLayout();
        mFile.writeHeaderLine("VMF", 1, 2);
    }
    OutVMF& file() { return mFile; }
    // What follows the header line.
    std::string chunks() const { return mOut.str().substr(kHeaderLine.size()); }
    std::string all() const { return mOut.str(); }

private:
    std::ostringstream mOut;
    OutVMF mFile;
};

} // namespace code_test

#pragma once
// What every fuzz harness shares: a process-wide scratch folder (program directory of the
// asset tree, settings folder, working folder), a quiet log inside it, assertion reports
// that abort (so that the fuzzer counts them as crashes), and writes kept to the scratch
// folder where the kernel allows it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process, before the harness touches anything else; later calls do nothing.
// The scratch folder ($TMPDIR or /tmp) is removed when the process ends normally.
void initialise();

const std::string& scratchDirectory();
// The asset tree's program directory (scratch/program); game paths resolve below it.
const std::string& programDirectory();
// A folder for files an input may write (scratch/work).
const std::string& workDirectory();

// Call once per input: keeps the log file from growing over millions of inputs.
void nextInput();

void writeFile(const std::string& path, std::string_view bytes);
// Removes everything inside the folder, keeping the folder itself.
void clearDirectory(const std::string& path);

// Limits file writes of this process to the scratch folder and the folders named in
// $OMBRIX_FUZZ_WRITABLE (colon-separated: where the fuzzer keeps its corpus and finds).
// False when the kernel offers no such confinement.
bool confineWrites();

bool containsNoCase(std::string_view haystack, std::string_view needle);

// Takes values from the front of the input; past its end every value is 0 or empty.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    uint8_t byte() { return mPosition < mSize ? mData[mPosition++] : 0; }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(byte()) << (8 * i);
        return v;
    }
    // Up to n bytes.
    std::string_view take(size_t n)
    {
        const size_t count = n < remaining() ? n : remaining();
        std::string_view out(reinterpret_cast<const char*>(mData) + mPosition, count);
        mPosition += count;
        return out;
    }
    std::string_view rest() { return take(remaining()); }
    size_t remaining() const { return mSize - mPosition; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPosition = 0;
};

} // namespace fuzz

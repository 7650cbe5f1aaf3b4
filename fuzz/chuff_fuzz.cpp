// Chunk files of arbitrary bytes, read through a stream or through a FILE handle, with
// readers registered for the class-file chunk types and one of the test layouts. A header
// description that names a special field twice leaves the open operation as a
// ChuffHeaderError, which every caller catches (the class-file loader does).

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "chuff/ChuffReader.h"

namespace {

// Reads its chunks' data in the way the input asks and answers an object (so that children
// have a parent) unless told not to.
class Sink : public ChuffChunkReader {
public:
    Sink(ChuffReader& owner, const std::string& type, uint8_t mode) : ChuffChunkReader(owner, type), mMode(mode) {}

    ChuffObj* readData(ChuffChunkHeader&, ChuffObj*, uint32_t length, std::istream& data) override
    {
        char buffer[64];
        switch (mMode % 4) {
        case 0: {
            std::ostringstream all;
            all << data.rdbuf();
            break;
        }
        case 1:
            data.read(buffer, length < sizeof buffer ? length : sizeof buffer);
            break;
        case 2:
            while (data.get(buffer[0])) {
            }
            break;
        default:
            break; // leaves the data for the library to skip
        }
        if (mMode & 8)
            fail();
        return (mMode & 4) ? nullptr : &mObject;
    }

private:
    uint8_t mMode;
    ChuffObj mObject;
};

void readFile(ChuffReader& reader, const std::string& type, bool throughHandle, std::string_view bytes)
{
    std::string copy(bytes);
    if (throughHandle) {
        const std::unique_ptr<FILE, int (*)(FILE*)> handle(
            ::fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "rb"), std::fclose);
        if (!handle)
            return;
        if (reader.openFile(handle.get(), type, 1, 2))
            reader.readAll();
        reader.setFailed(true); // the reader lets go of its source before the handle closes
        return;
    }
    std::istringstream stream(copy);
    if (reader.openStream(stream, type, 1, 2))
        reader.readAll();
    reader.setFailed(true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    fuzz::ByteReader in(data, size);
    const uint8_t how = in.byte();
    const uint8_t modes = in.byte();
    const std::string_view file = in.rest();

    ChuffReader reader;
    std::vector<std::unique_ptr<Sink>> sinks;
    const char* const types[] = {"CL", "DM", "FL", "RM", "CD", "SS", "LS", "PT", "ab", "abcd"};
    int k = 0;
    for (const char* type : types)
        sinks.push_back(std::make_unique<Sink>(reader, type, static_cast<uint8_t>(modes >> (k++ % 5))));

    const std::string type = (how & 2) ? "WST" : "VMF";
    try {
        readFile(reader, type, how & 1, file);
    } catch (const ChuffHeaderError&) {
    }
    sinks.clear();
    return 0;
}

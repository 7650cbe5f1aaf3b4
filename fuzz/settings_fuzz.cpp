// Settings files of arbitrary bytes: loaded, looked up (through the file and through the
// settings store), changed, saved and loaded again; a value set must read back as set.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "util/RegistryMap.h"
#include "util/RegistryMapFile.h"

namespace {

// Text a value can hold on its line: no line end, no zero byte.
std::string lineSafe(std::string_view bytes)
{
    std::string out;
    for (char c : bytes)
        if (c != '\n' && c != '\r' && c != '\0')
            out += c;
    return out;
}

void expectValue(const util::RegistryMapFile& file, const std::string& key, const std::string& value)
{
    const std::string* found = file.find(key);
    if (found == nullptr || *found != value) {
        std::fprintf(stderr, "setting %s reads back as %s, not %s\n", key.c_str(),
                     found != nullptr ? found->c_str() : "(none)", value.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    const std::string folder = fuzz::scratchDirectory() + "/settings";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(folder + "/user", text);
    fuzz::writeFile(folder + "/machine", text.substr(text.size() / 2));

    util::RegistryMapFile file(0);
    file.load();
    // The keys the input itself names, looked up both ways.
    size_t start = 0;
    for (int n = 0; n < 8 && start < text.size(); ++n) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::string key(line.substr(0, line.find('=')));
        file.find(util::RegistryMapFile::normalizeKey(key));
        util::RegEntry entry("user/" + key);
        if (entry.exists()) {
            entry.getString();
            entry.getInt();
            entry.getFloat();
        }
        util::RegEntry("machine/" + key).getString();
    }
    const std::string value = lineSafe(text.substr(0, 64));
    const std::string key = "fuzz/value";
    file.set(key, value);
    file.set("daruzeviv/world/errorLevel", "ew");
    if (file.save()) {
        util::RegistryMapFile again(0);
        again.load();
        expectValue(again, key, value);
        expectValue(again, "daruzeviv/world/errorLevel", "ew");
    }
    util::RegEntry("user/fuzz/number").setFloat(static_cast<float>(size) / 7.0f);
    fuzz::clearDirectory(folder);
    return 0;
}

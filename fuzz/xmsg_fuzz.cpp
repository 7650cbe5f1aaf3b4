// Message texts of arbitrary bytes: the input is "text/english.txt"; after loading, the text
// of every key it names is built, with arguments named after the pieces between its "%".

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(fuzz::programDirectory() + "/text/english.txt", text);
    XMsg::unloadMessages();
    XMsg::loadMessages();

    const int number = 42;
    const std::string word = "word%with%percents";
    const char* const quoted = "\"q\"";
    std::vector<std::string> lines;
    tokenize(text, "\n", lines);
    for (std::string& line : lines) {
        trimTrailingWhitespace(line);
        std::string key;
        std::string value;
        if (!splitKeyValue(line, key, value))
            continue;
        std::vector<std::string> pieces;
        tokenize(value, "%", pieces);
        pieces.resize(3);
        XMsg plain(key.c_str());
        XMsg filled(key.c_str(), xargHelper(pieces[0].c_str(), number), xargHelper(pieces[1].c_str(), word),
                    xargHelper(pieces[2].c_str(), quoted));
        filled.str();
    }
    XMsg missing("NO SUCH KEY", xargHelper("n", number));
    XMsg::unloadMessages();
    return 0;
}

#pragma once
// Helpers shared by the chunk-library tests.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "chuff/ChuffField.h"
#include "TestLog.h"
#include "util/ErrorLog.h"

namespace chuff_test {

// Bytes from a list of values, for expected file contents.
inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// What one field writes.
inline std::string written(const ChuffField& field)
{
    std::ostringstream out;
    CountedOutput counted(out);
    field.write(counted);
    return out.str();
}

// Logs into a file of this process's own (test processes may run in parallel) and
// collects the error lines.
class LogCapture {
public:
    explicit LogCapture(const std::string& filter = "e")
    {
        const std::string name = formatString("chuff_test_%d.log", static_cast<int>(::getpid()));
        ErrorLog::setLogName(name.c_str());
        mPath = ErrorLog::logPath();
        ErrorLog::setFilter(filter);
        sErrors().clear();
        ErrorLog::setErrorHook(&LogCapture::hook);
    }
    ~LogCapture()
    {
        ErrorLog::setErrorHook(nullptr);
        ErrorLog::setFilter("e");
        ErrorLog::setLogName(testLogName().c_str());
        std::remove(mPath.c_str());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const
    {
        ErrorLog::flush();
        std::ifstream in(mPath, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    const std::vector<std::string>& errors() const { return sErrors(); }
    std::string allErrors() const
    {
        std::string all;
        for (const auto& line : sErrors())
            all += line;
        return all;
    }

private:
    static std::vector<std::string>& sErrors()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void hook(const char* line) { sErrors().push_back(line); }

    std::string mPath;
};

} // namespace chuff_test

namespace chuff_test {

inline const std::string kClassFileLine = "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1\n";

// A class-file chunk: 2-byte type, 16-bit length, 8-bit level, then the data.
inline std::string levelChunk(const std::string& type, int level, const std::string& data)
{
    std::string out = type.substr(0, 2);
    out.resize(2, '\0');
    out.push_back(static_cast<char>(data.size() & 0xFF));
    out.push_back(static_cast<char>((data.size() >> 8) & 0xFF));
    out.push_back(static_cast<char>(level));
    return out + data;
}

inline std::string u32le(uint32_t v)
{
    return bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
                  static_cast<int>(v >> 24)});
}

// A chunk of the fixed "Caligari" layout: type(4), unused(4), ID, parent ID, length.
inline std::string idChunk(const std::string& type, uint32_t id, uint32_t parent, const std::string& data)
{
    std::string out = type;
    out.resize(4, '\0');
    return out + u32le(0) + u32le(id) + u32le(parent) + u32le(static_cast<uint32_t>(data.size())) + data;
}

// A stream that cannot seek, as a pipe would be.
class ForwardOnlyBuffer : public std::streambuf {
public:
    explicit ForwardOnlyBuffer(std::string text) : mText(std::move(text))
    {
        setg(mText.data(), mText.data(), mText.data() + mText.size());
    }

private:
    std::string mText;
};

} // namespace chuff_test

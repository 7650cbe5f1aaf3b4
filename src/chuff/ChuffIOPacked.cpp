/*
 * Reads a chunk file stored as a game file through a PackedFile, which is opened on construction;
 * header lines come from its gets call and chunk data from its stream.
 */
#include "chuff/ChuffIOPacked.h"

ChuffIOPacked::ChuffIOPacked(const std::string& gamePath)
{
    mOpen = mFile.open(gamePath);
}

ChuffIOPacked::~ChuffIOPacked()
{
    close();
}

bool ChuffIOPacked::readLine(std::string& line)
{
    if (!mOpen)
        return false;
    std::string text;
    char buffer[400];
    while (mFile.gets(buffer, static_cast<int32_t>(sizeof buffer)) > 0) {
        text += buffer;
        if (!text.empty() && text.back() == '\n')
            break;
        // Gives up once the collected text passes kMaxLineLength with no line feed yet.
        if (text.size() > kMaxLineLength)
            return false;
    }
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (text.empty())
        return false;
    line = std::move(text);
    return true;
}

std::istream* ChuffIOPacked::inputStream()
{
    // The handle must hold a file before its stream is asked for.
    if (mOpen && mStream == nullptr)
        mStream = mFile.getStream();
    return mStream;
}

void ChuffIOPacked::close()
{
    if (mOpen)
        mFile.close();
    // Forgetting the stream pointer makes inputStream() return null after close.
    mOpen = false;
    mStream = nullptr;
}

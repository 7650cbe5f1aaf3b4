#include "event/MessageLogger.h"

void MessageLogger::openLogFile(const std::string& path)
{
    closeLogFile();
    mFile = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::app);
    // A file that could not be opened is no transcript: isLogging says so.
    if (!mFile->is_open())
        mFile.reset();
}

void MessageLogger::closeLogFile()
{
    mFile.reset();
}

void MessageLogger::writeLine(const std::string& text)
{
    if (mFile == nullptr)
        return;
    *mFile << text << '\n';
    mFile->flush();
}

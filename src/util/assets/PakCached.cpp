/*
 * Opens one pack file on demand through the Ox file layer, records its modification time and
 * closes the handle when destroyed; a zero handle means none is open.
 */
#include "util/assets/PakCached.h"

#include <sys/stat.h>

#include "util/ErrorLog.h"
#include "util/assets/OxFile.h"

PakCached::PakCached(std::string path, std::string filePath)
    : mPath(std::move(path)), mFilePath(std::move(filePath))
{
    struct stat status;
    if (::stat(mFilePath.c_str(), &status) == 0)
        mTimeStamp = static_cast<int32_t>(status.st_mtime);
    else
        ErrorLog::error("PakCached::PakCached(): can't read timestamp for %s", mPath.c_str());
}

PakCached::~PakCached()
{
    close();
}

bool PakCached::open()
{
    if (mHandle != 0)
        return true;
    mHandle = Oxfopen(mFilePath.c_str(), "rb");
    return mHandle != 0;
}

void PakCached::close()
{
    if (mHandle != 0) {
        Oxfclose(&mHandle);
        // Reset so that a second close(), or the destructor after close(), does nothing.
        mHandle = 0;
    }
}

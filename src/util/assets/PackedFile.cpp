/*
 * Resolves a name either to an entry of the asset tree or to a loose file on disk, holds that
 * entry through a counted pointer and forwards every read, seek and query to it. open() decides
 * which kind of path a name is, close() drops the entry, and the forwarders give fixed end-of-file
 * answers while nothing is held. openOnSearchPath() tries open() once per prefix, such as those
 * produced by splitSearchPath(). The static helpers act on the disk directly through POSIX calls.
 */
#include "util/assets/PackedFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/AssetFile.h"
#include "util/assets/AssetTree.h"
#include "util/assets/DiskPath.h"

PackedFile::PackedFile(const std::string& name)
{
    // Game paths only: file-system names are refused here, and a failure shows only through later
    // reads.
    open(name, false);
}

PackedFile::~PackedFile()
{
    close();
}

bool PackedFile::open(const std::string& name, bool allowFilesystem)
{
    std::vector<std::string> parts;
    splitPath(name, parts);
    const std::string& drive = parts[0];
    const std::string& directory = parts[1];
    if (directory.empty()) {
        ErrorLog::error("PackedFile::open(%s): filename has invalid syntax", name.c_str());
        return false;
    }
    // Skipping leading dots sorts "./x.txt", "../x.txt" and "/abs/x.txt" as file-system paths,
    // because the first non-dot is a separator, while "text/english.txt" stops at 't' and stays a
    // game path; a folder part of dots only yields npos and counts as a game path.
    const std::size_t dots = directory.find_first_not_of('.');
    const bool filesystemPath =
        !drive.empty() || (dots != std::string::npos && (directory[dots] == '/' || directory[dots] == '\\'));
    if (filesystemPath) {
        if (!allowFilesystem) {
            ErrorLog::error("PackedFile::open(%s): filename does not specify a game asset file", name.c_str());
            return false;
        }
        RCPtr<FilesystemFile> file(new FilesystemFile(name));
        if (!file->isValid()) {
            ErrorLog::error("PackedFile::open(%s): can't find file", name.c_str());
            return false;
        }
        mFile = file;
    } else {
        // A game path never leaves the program directory.
        if (assets::hasParentComponent(name)) {
            ErrorLog::error("PackedFile::open(%s): filename has invalid syntax", name.c_str());
            return false;
        }
        // An unknown game path leaves mFile empty and returns false without logging.
        mFile = AssetTree::getInstance().find(name);
        if (!mFile)
            return false;
    }
    if (ErrorLog::isEnabled('a'))
        ErrorLog::writeLine("Opening asset file: " + name);
    return mFile->open();
}

void PackedFile::close()
{
    if (mFile) {
        mFile->close();
        // Assigning an empty pointer releases this handle's reference; other handles sharing the
        // entry keep it.
        mFile = RCPtr<AssetFileEntry>();
    }
}

std::size_t PackedFile::read(void* buffer, std::size_t elementSize, std::size_t count)
{
    return mFile ? mFile->read(buffer, elementSize, count) : 0;
}

std::size_t PackedFile::fread(void* buffer, std::size_t elementSize, std::size_t count)
{
    return mFile ? mFile->fread(buffer, elementSize, count) : 0;
}

int32_t PackedFile::gets(char* buffer, int32_t size)
{
    return mFile ? mFile->gets(buffer, size) : -1;
}

int32_t PackedFile::getc()
{
    return mFile ? mFile->getc() : -1;
}

int32_t PackedFile::eof()
{
    return mFile ? mFile->eof() : 1;
}

int32_t PackedFile::length()
{
    return mFile ? mFile->length() : 0;
}

int32_t PackedFile::seek(int32_t offset, int32_t whence)
{
    return mFile ? mFile->seek(offset, whence) : 1;
}

int32_t PackedFile::tell()
{
    return mFile ? mFile->tell() : -1;
}

std::string PackedFile::getPath() const
{
    return mFile ? mFile->getPath() : std::string();
}

std::istream* PackedFile::getStream()
{
    if (!mFile) {
        // Reported through ErrorLog::suspend with the source location; the caller gets null.
        ErrorLog::suspend(__FILE__, __LINE__, "!! mFile");
        return nullptr;
    }
    return mFile->getStream();
}

bool PackedFile::openOnSearchPath(const std::string& name, const std::vector<std::string>& prefixes,
                                  bool allowFilesystem)
{
    // Each prefix should end in a separator, as splitSearchPath makes them; an empty list returns
    // false.
    for (const std::string& prefix : prefixes)
        if (open(prefix + name, allowFilesystem))
            return true;
    return false;
}

bool PackedFile::makeDirectory(const std::string& path)
{
    // Fails when the path already exists or its parent is missing; the process umask reduces the
    // mode.
    return ::mkdir(path.c_str(), 0777) == 0;
}

bool PackedFile::deleteFile(const std::string& path)
{
    if (::unlink(path.c_str()) == 0)
        return true;
    ErrorLog::error("PackedFile::deleteFile(%s): Couldn't delete file.", path.c_str());
    return false;
}

bool PackedFile::exists(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return true;
    // errno is taken at once, before the logging call can change it; a missing file (ENOENT) is
    // the normal false and is not logged.
    const int error = errno;
    if (error != ENOENT && ErrorLog::isEnabled('e'))
        ErrorLog::error("PackedFile::exists(%s): stat() error %d", path.c_str(), error);
    return false;
}

void splitSearchPath(const std::string& text, std::vector<std::string>& out)
{
    out.clear();
    tokenize(text, ";", out);
    // Example: "a;b/" gives "a/" and "b/".
    for (std::string& part : out)
        if (part.back() != '/' && part.back() != '\\')
            part += '/';
}

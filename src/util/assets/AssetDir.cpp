/*
 * Holds one folder of a reference-counted asset tree. Each folder holds its files and subfolders
 * in RCPtr maps ordered by AssetNameLess, and reaches its parent through a plain pointer used to
 * build paths. insert settles a name clash by time stamp, and makeSubdirectory creates a subfolder
 * on demand. The visiting methods hand nodes to a functor together with a path.
 */
#include "util/assets/AssetDir.h"

#include <algorithm>

#include "util/ErrorLog.h"

namespace {

// Folds only A to Z, whatever the locale, and leaves every other byte, including 128 and above, as
// it is.
unsigned char foldAscii(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

} // namespace

// Example: "Map" and "maps" match over three bytes, so the shorter "Map" comes first.
bool AssetNameLess::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char ca = foldAscii(a[i]);
        const unsigned char cb = foldAscii(b[i]);
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

bool AssetDir::insert(const std::string& name, const RCPtr<AssetFileEntry>& entry)
{
    const bool trace = ErrorLog::isEnabled('t');
    // The label text is built only while tracing is on.
    ScopedLogPrefix prefix('t', trace ? "AssetDir(" + getPath() + ")::insert(" + name + "): " : std::string());
    // The entry takes this spelling before the lookup, even if it is then rejected. When it
    // replaces an entry, the map key keeps its first spelling.
    entry->setName(name);
    auto found = mFiles.find(name);
    if (found == mFiles.end()) {
        mFiles.emplace(name, entry);
        if (trace)
            ErrorLog::writeLine("inserted new entry");
        return true;
    }
    if (trace)
        ErrorLog::writeLine("Current entry (" + found->second->getTimeString() + "), new entry (" +
                            entry->getTimeString() + ")");
    // Equal stamps are not more recent, so the new entry wins a tie.
    if (found->second->isMoreRecentThan(*entry)) {
        if (trace)
            ErrorLog::writeLine("current entry is more recent, keeping");
        return false;
    }
    if (trace)
        ErrorLog::writeLine("new entry is more recent, replacing");
    found->second = entry;
    return true;
}

RCPtr<AssetFileEntry> AssetDir::findFile(const std::string& name) const
{
    const bool trace = ErrorLog::isEnabled('t');
    ScopedLogPrefix prefix('t', trace ? "AssetDir(" + getPath() + ")::findFile(" + name + "): " : std::string());
    const auto found = mFiles.find(name);
    if (found == mFiles.end()) {
        if (trace)
            ErrorLog::writeLine("not found");
        return {};
    }
    if (trace)
        ErrorLog::writeLine("found " + found->second->getPath());
    return found->second;
}

RCPtr<AssetDir> AssetDir::findSubdirectory(const std::string& name) const
{
    const auto found = mSubdirectories.find(name);
    return found == mSubdirectories.end() ? RCPtr<AssetDir>() : found->second;
}

RCPtr<AssetDir> AssetDir::makeSubdirectory(const std::string& name)
{
    auto found = mSubdirectories.find(name);
    if (found != mSubdirectories.end())
        return found->second;
    // The child keeps a plain pointer to this folder, while this folder holds the child by RCPtr.
    RCPtr<AssetDir> child(new AssetDir(this));
    child->setName(name);
    mSubdirectories.emplace(name, child);
    return child;
}

std::string AssetDir::getPath() const
{
    if (mParent == nullptr)
        return {};
    return mParent->getPath() + mName + "/";
}

void AssetDir::forEachFile(Functor<AssetFileEntry>& functor, const std::string& path)
{
    for (auto& [name, file] : mFiles)
        functor(path, file.get());
}

void AssetDir::forEachSubdirectory(Functor<AssetDir>& functor, const std::string& path)
{
    for (auto& [name, child] : mSubdirectories)
        functor(path, child.get());
}

// The children of a folder receive that folder's path, and each level adds "/" and the child's
// name. From the root with path "", a child a receives "", and a's child b receives "/a".
void AssetDir::visitTree(Functor<AssetDir>& functor, const std::string& path)
{
    forEachSubdirectory(functor, path);
    for (auto& [name, child] : mSubdirectories)
        child->visitTree(functor, path + "/" + child->getName());
}

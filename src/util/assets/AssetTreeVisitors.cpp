/*
 * Provides the two tree visitors. The sweep lists one tracked folder on the disk and inserts an
 * AssetFile for each plain file in it, using the disk directory captured during the build. The
 * extension filter checks each file entry's name and collects "directory/name" strings into the
 * caller's set.
 */
#include "util/assets/AssetTreeVisitors.h"

#include <vector>

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/AssetFile.h"
#include "util/assets/AssetTree.h"
#include "util/assets/DiskPath.h"

void SweepStandaloneDir::operator()(std::string path, AssetDir* node)
{
    // A folder directly under the root gets no leading "/", so its game paths look like
    // "maps/x.map".
    const std::string folder = path.empty() ? node->getName() : path + "/" + node->getName();
    const bool trace = ErrorLog::isEnabled('t');
    if (trace)
        ErrorLog::writeLine("AssetTree::AssetTree(): searching directory " + folder);
    const std::string& base = mDiskDirectory;
    // Subfolders are skipped, so the sweep never adds a folder that the packs did not name.
    for (DirectoryReader reader(base + "/" + folder + "/*"); reader.hasMatch(); reader.next()) {
        if (reader.isDirectory())
            continue;
        const DirectoryReader::Match& match = reader.current();
        // The base passed in is the disk name that build captured, not mBaseDirectory, which may
        // be relative.
        RCPtr<AssetFileEntry> file(new AssetFile(match.writeTime, match.size, base));
        const std::string filePath = folder + "/" + match.name;
        if (trace)
            ErrorLog::writeLine("AssetTree::AssetTree(): found standalone " + filePath);
        file->setPath(filePath);
        mTree->insert(filePath, file);
    }
}

void MatchesExtension::operator()(std::string, AssetFileEntry* node)
{
    std::vector<std::string> parts;
    splitPath(node->getName(), parts);
    // The extension part keeps its dot and compares ignoring ASCII case, so "Town.MAP" matches
    // ".map". An empty wanted extension matches only names whose extension part is empty.
    if (!assets::equalsNoCase(parts[3], mExtension))
        return;
    if (ErrorLog::isEnabled('t'))
        ErrorLog::writeLine("AssetTree::findMatchingFiles: found " + node->getName());
    mOut->insert(mDirectory + "/" + node->getName());
}

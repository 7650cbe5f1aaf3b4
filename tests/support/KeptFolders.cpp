/*
 * Snapshots folders into temporary copies and rolls them back. keepFolder walks a folder
 * recursively, copying each regular file into a TempFolder and recording every subfolder and each
 * file's size, write time and whether it is under two seconds old. restoreKeptFolders walks each
 * kept folder: entries outside the snapshot are removed, changed files are copied back with their
 * kept time, and removed folders and files are recreated. Keeping a folder again replaces its
 * snapshot.
 */
#include "KeptFolders.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include "TempFolder.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

struct KeptFile {
    fs::file_time_type time;
    std::uintmax_t size = 0;
    // Written so shortly before it was kept that a test's rewrite may carry the same time
    // (file times move in clock ticks): such a file is compared by its content.
    bool recent = false;
};

// A kept folder: a copy of its files and what they were when kept.
struct Kept {
    std::unique_ptr<TempFolder> copy;
    std::map<fs::path, KeptFile> files; // by path relative to the folder
    std::set<fs::path> folders;
};

std::map<std::string, Kept>& keptFolders()
{
    static std::map<std::string, Kept> folders;
    return folders;
}

// An unreadable file reads as empty, so two unreadable files compare equal.
std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Anything other than a regular file of the kept size and time counts as changed, as does a
// filesystem error. Only recent files pay for a byte comparison with the copy.
bool unchanged(const fs::directory_entry& entry, const KeptFile& kept, const fs::path& copy)
{
    std::error_code error;
    if (!entry.is_regular_file(error) || entry.file_size(error) != kept.size ||
        fs::last_write_time(entry.path(), error) != kept.time || error)
        return false;
    return !kept.recent || contentOf(entry.path()) == contentOf(copy);
}

// The target is removed first because copy_file without options fails on an existing file.
// Restoring the kept time lets the next restore see the file as unchanged.
void copyBack(const fs::path& copy, const fs::path& to, const KeptFile& kept)
{
    std::error_code ignored;
    fs::remove(to, ignored);
    fs::copy_file(copy, to, ignored);
    fs::last_write_time(to, kept.time, ignored);
}

} // namespace

void keepFolder(const std::string& folder)
{
    Kept kept;
    kept.copy = std::make_unique<TempFolder>("ombrix-kept");
    const fs::file_time_type recently = fs::file_time_type::clock::now() - std::chrono::seconds(2);
    std::error_code error;
    // The walk stops at the first error, leaving a snapshot of whatever it reached.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path relative = fs::relative(it->path(), folder);
        if (it->is_directory()) {
            kept.folders.insert(relative);
            fs::create_directories(fs::path(kept.copy->path()) / relative);
        } else if (it->is_regular_file()) {
            KeptFile file;
            file.time = fs::last_write_time(it->path());
            file.size = it->file_size();
            file.recent = file.time >= recently;
            fs::copy_file(it->path(), fs::path(kept.copy->path()) / relative, fs::copy_options::overwrite_existing);
            kept.files[relative] = file;
        }
    }
    // Assigning over an earlier entry drops its Kept, whose TempFolder then removes the old copy.
    keptFolders()[folder] = std::move(kept);
}

void restoreKeptFolders()
{
    for (auto& [folder, kept] : keptFolders()) {
        const fs::path copy = kept.copy->path();
        std::error_code error;
        // Recreates the folder if a test removed it, so the walk below can open it.
        fs::create_directories(folder, error);
        // What a test added goes; what it changed comes back.
        std::vector<fs::path> extraFolders;
        std::set<fs::path> present;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            const fs::path relative = fs::relative(it->path(), folder);
            if (it->is_directory()) {
                // A folder unknown to the snapshot is not entered; it is removed whole after the
                // walk rather than during it.
                if (!kept.folders.count(relative)) {
                    extraFolders.push_back(it->path());
                    it.disable_recursion_pending();
                }
                continue;
            }
            const auto found = kept.files.find(relative);
            // Files a test added are deleted on the spot.
            if (found == kept.files.end()) {
                std::error_code ignored;
                fs::remove(it->path(), ignored);
                continue;
            }
            // Kept files seen here are marked, so the final loop copies back only those a test
            // deleted.
            present.insert(relative);
            if (!unchanged(*it, found->second, copy / relative))
                copyBack(copy / relative, it->path(), found->second);
        }
        for (const fs::path& extra : extraFolders) {
            std::error_code ignored;
            fs::remove_all(extra, ignored);
        }
        // Recreates removed folders before their files are copied back into them.
        for (const fs::path& relative : kept.folders) {
            std::error_code ignored;
            fs::create_directories(fs::path(folder) / relative, ignored);
        }
        for (const auto& [relative, file] : kept.files)
            if (!present.count(relative))
                copyBack(copy / relative, fs::path(folder) / relative, file);
    }
}

} // namespace testsupport

#pragma once
// The index of every game file by game path, built once from the pack archives in the
// folder "modules" of the program directory and the loose files in the program directory
// and the folders that the packs name; the newer of two copies of a game path wins.
// Folders that no pack names are not tracked: for them the file system answers.

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "util/RCObject.h"
#include "util/Singleton.h"
#include "util/assets/AssetDir.h"

class AssetTree : public Singleton<AssetTree> {
public:
    // The program directory comes from the settings or the string variable "homeDirectory".
    AssetTree();
    // Builds the tree of the given program directory.
    explicit AssetTree(const std::string& programDirectory);
    ~AssetTree() override;
    AssetTree(const AssetTree&) = delete;
    AssetTree& operator=(const AssetTree&) = delete;

    static AssetTree& getInstance() { return *instance(); }

    const std::string& getBaseDirectory() const { return mBaseDirectory; }
    RCPtr<AssetFileEntry> find(const std::string& path) const;
    std::string findPath(const std::string& path) const;
    void findMatchingFiles(const std::string& directory, const std::string& extension,
                           std::set<std::string>& out) const;
    bool insert(const std::string& path, const RCPtr<AssetFileEntry>& entry);
    RCPtr<AssetDir> findDirectory(const std::string& directoryPath) const;

private:
    void build(std::string programDirectory);
    void readPacks(const std::string& diskDirectory);
    void sweepLooseFiles(const std::string& diskDirectory);

    RCPtr<AssetDir> mRoot;
    std::string mBaseDirectory;
};

// n followed by its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 21st...
std::ostream& writeOrdinal(std::ostream& stream, uint32_t n);

#pragma once
// Visitors over the asset tree's folders: the sweep that files loose files, and the
// listing of a folder's files by extension.

#include <set>
#include <string>

#include "util/assets/AssetDir.h"

class AssetTree;

class SweepStandaloneDir : public AssetDir::Functor<AssetDir> {
public:
    // diskDirectory: the program directory as the disk names it while the tree is built.
    SweepStandaloneDir(AssetTree* tree, std::string diskDirectory)
        : mTree(tree), mDiskDirectory(std::move(diskDirectory))
    {
    }
    void operator()(std::string path, AssetDir* node) override;

private:
    AssetTree* mTree;
    std::string mDiskDirectory;
};

class MatchesExtension : public AssetDir::Functor<AssetFileEntry> {
public:
    // extension: "." + the wanted extension, or empty for names without one.
    MatchesExtension(std::string directory, std::string extension, std::set<std::string>* out)
        : mDirectory(std::move(directory)), mExtension(std::move(extension)), mOut(out)
    {
    }
    void operator()(std::string path, AssetFileEntry* node) override;

private:
    std::string mDirectory;
    std::string mExtension;
    std::set<std::string>* mOut;
};

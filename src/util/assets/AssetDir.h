#pragma once
// A folder of the asset tree. Names are ordered ignoring ASCII case (after a common
// prefix the shorter name comes first), so names that differ only in case are one key,
// which keeps the spelling of its first insertion.

#include <map>
#include <string>

#include "util/assets/AssetEntry.h"

struct AssetNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class AssetDir : public AssetEntry {
public:
    template <class Node>
    class Functor {
    public:
        virtual ~Functor() = default;
        virtual void operator()(std::string path, Node* node) = 0;
    };

    explicit AssetDir(AssetDir* parent = nullptr) : mParent(parent) {}

    RCOBJECT_DELETE_SELF()

    // Files the entry under the name; true when it was added or replaced an older entry,
    // false when the present entry is more recent and stays.
    bool insert(const std::string& name, const RCPtr<AssetFileEntry>& entry);
    RCPtr<AssetFileEntry> findFile(const std::string& name) const;
    RCPtr<AssetDir> findSubdirectory(const std::string& name) const;
    RCPtr<AssetDir> makeSubdirectory(const std::string& name);
    // "" for the root, else the parent's path + the name + "/".
    std::string getPath() const override;

    void forEachFile(Functor<AssetFileEntry>& functor, const std::string& path);
    void forEachSubdirectory(Functor<AssetDir>& functor, const std::string& path);
    // Every folder below this one: the children first, then each child's own tree.
    void visitTree(Functor<AssetDir>& functor, const std::string& path);

private:
    AssetDir* mParent;
    std::map<std::string, RCPtr<AssetFileEntry>, AssetNameLess> mFiles;
    std::map<std::string, RCPtr<AssetDir>, AssetNameLess> mSubdirectories;
};

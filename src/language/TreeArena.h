#pragma once
// The owner of every syntax-tree node and free-standing symbol (built-in procedures)
// that one compilation builds. Nodes refer to each other through plain pointers; the
// arena frees all of them exactly once, oldest first, when it is cleared or destroyed,
// however the compilation ended. Freeing never throws.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "language/Symbol.h"
#include "language/TreeNode.h"

class TreeArena {
public:
    TreeArena() = default;
    ~TreeArena() { clear(); }
    TreeArena(const TreeArena&) = delete;
    TreeArena& operator=(const TreeArena&) = delete;

    // Builds a node or symbol that lives until the arena is cleared.
    template <class T, class... Args>
    T* make(Args&&... args)
    {
        static_assert(std::is_base_of_v<TreeNode, T> || std::is_base_of_v<Symbol, T>,
                      "the arena holds tree nodes and symbols");
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        if constexpr (std::is_base_of_v<TreeNode, T>)
            mNodes.push_back(std::move(object));
        else
            mSymbols.push_back(std::move(object));
        return raw;
    }

    // Frees everything, in order of creation.
    void clear() noexcept
    {
        for (auto& node : mNodes)
            node.reset();
        mNodes.clear();
        for (auto& symbol : mSymbols)
            symbol.reset();
        mSymbols.clear();
    }

    size_t nodeCount() const { return mNodes.size(); }
    size_t symbolCount() const { return mSymbols.size(); }

private:
    std::vector<std::unique_ptr<TreeNode>> mNodes;
    std::vector<std::unique_ptr<Symbol>> mSymbols;
};

#pragma once
// The process-wide table of distinct materials. Equal materials of every model file share
// one entry; an entry's index never changes and entries live until exit.

#include <memory>
#include <vector>

#include "graphics/Material.h"

class MaterialTable {
public:
    static MaterialTable& instance();

    // The index of the first equal entry, or of a new copy appended.
    static int findOrAdd(const Material& material);
    // The entry, or null outside the table.
    static Material* get(int index);
    static int size();
    // Empties the table (tests only: models keep pointers into it).
    static void clear();

private:
    std::vector<std::unique_ptr<Material>> mEntries;
};

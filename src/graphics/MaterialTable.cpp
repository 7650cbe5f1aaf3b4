/*
 * Holds the singleton's list of distinct Material copies. findOrAdd searches it linearly with
 * Material::equals, so the first equal entry wins and an unmatched material is cloned onto the
 * end.
 */
#include "graphics/MaterialTable.h"

MaterialTable& MaterialTable::instance()
{
    static MaterialTable table;
    return table;
}

int MaterialTable::findOrAdd(const Material& material)
{
    auto& entries = instance().mEntries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->equals(material))
            return static_cast<int>(i);
    entries.push_back(material.clone());
    // The new entry's index is the old size, e.g. 3 for a table that held 3.
    return static_cast<int>(entries.size() - 1);
}

Material* MaterialTable::get(int index)
{
    auto& entries = instance().mEntries;
    // Negative or too-large indices give null, e.g. index 3 of a 3-entry table.
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return nullptr;
    return entries[static_cast<std::size_t>(index)].get();
}

int MaterialTable::size()
{
    return static_cast<int>(instance().mEntries.size());
}

void MaterialTable::clear()
{
    instance().mEntries.clear();
}

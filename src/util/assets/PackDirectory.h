#pragma once
// Reading the directory of one PACK archive into the asset tree.

#include <string>

class AssetTree;

// packPath: "modules/" + the pack's name; filePath: the pack as found on the disk.
void readPackDirectory(AssetTree& tree, const std::string& packPath, const std::string& filePath);

// Loading a model file into a structure: read every chunk, then make the nodes, attach
// their animations and materials, and join them into a tree by chunk and parent IDs.

#include <algorithm>

#include "graphics/KeyframeCalls.h"
#include "graphics/MaterialTable.h"
#include "graphics/ParseCob.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/assets/PackedFile.h"

namespace {

// Empties models, subgroups and lights; the name is left as it is.
void emptyStructure(graphics::Structure& structure)
{
    structure.clearModels();
    structure.clearSubGroups();
    structure.clearLights();
}

// Copies positions and texture coordinates into the model, then its faces by corner count. The
// first pass sets the three face counts before the second fills each kind in mesh order with its
// own cursor: faces of 3, 4, 5 and 3 corners go to triangles[0], quads[0], polygons[0] and
// triangles[1].
graphics::Model modelFromMesh(const CobMesh& mesh)
{
    graphics::Model model(mesh.name);
    model.setLocalFrame(mesh.axes);
    model.setVertexCount(static_cast<int>(mesh.positions.size()));
    std::copy(mesh.positions.begin(), mesh.positions.end(), model.getVertices());
    std::copy(mesh.texCoords.begin(), mesh.texCoords.end(), model.getTexCoords());
    int triangles = 0, quads = 0, polygons = 0;
    // A face with fewer than three corners, even none, counts as a polygon.
    for (const CobFace& face : mesh.faces)
        (face.corners.size() == 3 ? triangles : face.corners.size() == 4 ? quads : polygons)++;
    model.setTriangleCount(triangles);
    model.setQuadCount(quads);
    model.setPolygonCount(polygons);
    int t = 0, q = 0, p = 0;
    for (const CobFace& face : mesh.faces) {
        const auto& c = face.corners;
        if (c.size() == 3)
            std::copy(c.begin(), c.end(), model.getTriangles()[t++].mIndices);
        else if (c.size() == 4)
            std::copy(c.begin(), c.end(), model.getQuads()[q++].mIndices);
        else
            model.getPolygons()[p++].setIndices(c.data(), static_cast<int>(c.size()));
    }
    return model;
}

} // namespace

// Reads the whole file into memory, parses it with readAll and builds the structure; a CobError
// empties the structure, logs the file and chunk, and gives false.
bool ParseCob::load(const std::string& fileName, graphics::Structure& structure, PhysicsData* physicsData)
{
    PackedFile file;
    file.open(fileName, false);
    // End of file right after opening is taken as a missing file.
    if (file.eof()) {
        structure.clearModels();
        structure.clearSubGroups();
        ErrorLog::error("MISSING ASSET?: '%s' Not a valid file name.  Do you have the right path?\n", fileName.c_str());
        return false;
    }
    // Clamping at 0 keeps a negative length from becoming a huge size.
    std::vector<uint8_t> contents(static_cast<std::size_t>(std::max(0, file.length())));
    // Trimmed to what was read, so readAll never parses unfilled bytes.
    contents.resize(file.read(contents.data(), 1, contents.size()));
    file.close();

    // buildStructure sets a name only from a group with parent 0, so without one the name stays
    // empty.
    structure.setName("");
    emptyStructure(structure);
    try {
        readAll(contents.data(), contents.size(), physicsData);
    } catch (const CobError& e) {
        emptyStructure(structure);
        // readAll throws the bare text "header" only for an unknown file header; other errors
        // carry the reading method's message, and mChunkType names the chunk being read.
        if (std::string(e.what()) == "header")
            ErrorLog::error("ParseCob::load(): '%s' Not a V00.01, Binary, Little Endian Caligari Object!",
                            fileName.c_str());
        else
            ErrorLog::error("CORRUPTED ASSET?: '%s' chunk %s: %s\n", fileName.c_str(), mChunkType.c_str(), e.what());
        return false;
    }
    return buildStructure(fileName, structure);
}

// Nodes come first, animations and materials then go onto them by index, and only then does
// buildHierarchy pass them to their parents; a missing material empties the structure and gives
// false.
bool ParseCob::buildStructure(const std::string& fileName, graphics::Structure& structure)
{
    for (const CobGroup& group : mGroups)
        if (group.parent == 0)
            structure.setName(group.name);

    buildNodes();
    attachAnimations(fileName);
    if (!assignMaterials(fileName)) {
        emptyStructure(structure);
        return false;
    }
    buildHierarchy(structure);
    // A lone top-level group with no top-level models replaces the structure, dropping one level.
    if (structure.getSubGroups().size() == 1 && structure.getModels().empty()) {
        // Copied out because the assignment replaces the list that holds it.
        graphics::Group root = structure.getSubGroups()[0];
        structure = root;
    }
    math::Point min(0, 0, 0), max(0, 0, 0);
    structure.calculateBoundingBox(false, min, max);
    structure.bindAnimationTargets("");
    structure.prepareGeometry();
    return true;
}

// Builds one node per record in record order, so index i of a built list matches index i of its
// record list, which the later steps rely on.
void ParseCob::buildNodes()
{
    for (const CobGroup& record : mGroups) {
        mBuiltGroups.emplace_back(record.name);
        mBuiltGroups.back().setLocalFrame(record.axes);
    }
    for (const CobMesh& mesh : mMeshes)
        mBuiltModels.push_back(modelFromMesh(mesh));
    mBuiltLights.reserve(mLights.size());
    for (const CobLight& record : mLights) {
        mBuiltLights.emplace_back();
        LightHandle& light = mBuiltLights.back();
        light.setName(record.name);
        light.setFrame(record.axes);
        light.setPivot(record.axes.position);
        light.setLocalMatrix(record.matrix);
        light.setKind(record.kind);
        light.setColor(record.colour);
        light.setSpotParameters(record.spot[0], record.spot[1]);
        light.setFalloff(record.falloff);
        light.registerLight();
    }
}

// Lowercases the path and swaps its last four characters for ".anim", logging if they were not
// ".cob": "Models/Tank.COB" gives "models/tank.anim", "tank.x" gives "ta.anim", and a name under
// four characters is taken whole, so "ab" gives ".anim".
std::string ParseCob::animationFileName(const std::string& fileName)
{
    std::string name = fileName;
    toLowerCase(name);
    std::string extension = name.size() >= 4 ? name.substr(name.size() - 4) : name;
    if (extension != ".cob")
        ErrorLog::error("ParseCob::attachAnimations(): '%s' does not end in \".cob\" (File extension != '.cob')\n",
                        fileName.c_str());
    return name.substr(0, name.size() - extension.size()) + ".anim";
}

void ParseCob::attachAnimations(const std::string& fileName)
{
    // With no channel records, no animation name is built or checked.
    if (mKeys.empty())
        return;
    const std::string animFile = animationFileName(fileName);

    auto helperFor = [&](int32_t id) -> KeyframeHelper* {
        auto keys = mKeys.find(id);
        return keys == mKeys.end() ? nullptr : keyframes::makeHelper(keys->second, animFile);
    };
    // Groups and models take the result even when it is null; lights and materials take only a
    // real helper.
    for (std::size_t i = 0; i < mGroups.size(); ++i)
        mBuiltGroups[i].setKeyframeHelper(helperFor(mGroups[i].id));
    for (std::size_t i = 0; i < mMeshes.size(); ++i)
        mBuiltModels[i].setKeyframeHelper(helperFor(mMeshes[i].id));
    for (std::size_t i = 0; i < mLights.size(); ++i)
        if (KeyframeHelper* helper = helperFor(mLights[i].id))
            mBuiltLights[i].setAnimationHelper(helper);
    // Materials change in their records, which assignMaterials later hands to MaterialTable, so
    // this step must come before it.
    for (CobMaterial& record : mMaterials)
        if (KeyframeHelper* helper = helperFor(record.id))
            record.material.setAnimationHelper(helper);
}

// Walks meshes from last to first; a faceless mesh with no matching record gets a default
// material, and any other miss logs and fails.
bool ParseCob::assignMaterials(const std::string& fileName)
{
    for (std::size_t i = mMeshes.size(); i-- > 0;) {
        const CobMesh& mesh = mMeshes[i];
        const CobMaterial* found = nullptr;
        // Only the low 16 bits of the IDs are compared, so parent 65541 matches mesh ID 5; the
        // first matching record wins.
        for (const CobMaterial& record : mMaterials)
            if (static_cast<uint16_t>(record.parent) == static_cast<uint16_t>(mesh.id)
                && record.number == mesh.materialIndex) {
                found = &record;
                break;
            }
        if (!found && mesh.faces.empty()) {
            // A mesh without faces draws nothing: it takes the default (untextured) material.
            mBuiltModels[i].setMaterial(MaterialTable::findOrAdd(Material()));
            continue;
        }
        if (!found) {
            ErrorLog::error("CORRUPTED ASSET?: '%s' mesh '%s': Didn't find the material with the ParentID and Index "
                            "you asked for.\n",
                            fileName.c_str(), mesh.name.c_str());
            return false;
        }
        mBuiltModels[i].setMaterial(MaterialTable::findOrAdd(found->material));
    }
    return true;
}

// ID 0 means the structure root; otherwise every built group with that ID gets a copy, so
// duplicate IDs each get one.
template <class Node>
void ParseCob::addToID(const Node& node, int32_t id, graphics::Structure& structure)
{
    // Chosen at compile time; a Node that is neither Group nor Model goes to addLight.
    auto add = [](graphics::Group& target, const Node& n) {
        if constexpr (std::is_same_v<Node, graphics::Group>)
            target.addGroup(n);
        else if constexpr (std::is_same_v<Node, graphics::Model>)
            target.addModel(n);
        else
            target.addLight(n);
    };
    if (id == 0) {
        add(structure, node);
        return;
    }
    bool added = false;
    for (std::size_t j = mGroups.size(); j-- > 0;)
        if (mGroups[j].id == id) {
            Node copy = node; // the target may be the node itself
            add(mBuiltGroups[j], copy);
            added = true;
        }
    if (!added)
        ErrorLog::error("ParseCob::addToID: This can never happen.\n");
}

// Depth first: each child group is filled before it is copied into its parent, or the copy would
// carry no subtree. mAttaching holds the current path, so with X (ID 3, parent 0) and Y (ID 3,
// parent 3), attachChildren(3) reaches Y, calls itself with 3 again, and that call logs and
// returns.
void ParseCob::attachChildren(int32_t id, graphics::Structure& structure)
{
    if (std::find(mAttaching.begin(), mAttaching.end(), id) != mAttaching.end()) {
        // A group that is its own ancestor (by duplicate or looping IDs) would never end.
        ErrorLog::error("CORRUPTED ASSET?: ParseCob::attachChildren(): group ID %d is its own ancestor; "
                        "the loop is cut\n",
                        id);
        return;
    }
    mAttaching.push_back(id);
    for (std::size_t j = mGroups.size(); j-- > 0;)
        if (mGroups[j].parent == id) {
            // mAttaching.size() is the current depth; once mTooDeep is set, later cuts are not
            // logged again.
            if (mAttaching.size() >= MAX_GROUP_DEPTH) {
                if (!mTooDeep)
                    ErrorLog::error("CORRUPTED ASSET?: ParseCob::attachChildren(): groups nested deeper than %zu "
                                    "levels are left out\n",
                                    MAX_GROUP_DEPTH);
                mTooDeep = true;
                continue;
            }
            attachChildren(mGroups[j].id, structure);
            graphics::Group copy = mBuiltGroups[j];
            addToID(copy, id, structure);
        }
    for (std::size_t j = mMeshes.size(); j-- > 0;)
        if (mMeshes[j].parent == id)
            addToID(mBuiltModels[j], id, structure);
    for (std::size_t j = mLights.size(); j-- > 0;)
        if (mLights[j].parent == id)
            addToID(mBuiltLights[j], id, structure);
    // Only the current path counts as ancestors, so sibling branches may share one.
    mAttaching.pop_back();
}

// Top-level groups go in after their subtrees, then top-level meshes and lights, in file order; a
// node whose parents never lead to 0 is never added.
void ParseCob::buildHierarchy(graphics::Structure& structure)
{
    for (std::size_t j = 0; j < mGroups.size(); ++j)
        if (mGroups[j].parent == 0) {
            attachChildren(mGroups[j].id, structure);
            structure.addGroup(mBuiltGroups[j]);
        }
    for (std::size_t j = 0; j < mMeshes.size(); ++j)
        if (mMeshes[j].parent == 0)
            structure.addModel(mBuiltModels[j]);
    for (std::size_t j = 0; j < mLights.size(); ++j)
        if (mLights[j].parent == 0)
            structure.addLight(mBuiltLights[j]);
}

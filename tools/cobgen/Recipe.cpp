// Reading model recipes into model files.

#include "Recipe.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "common/TextureNames.h"

namespace cobgen {

namespace {

using graphics::CobFileWriter;

// Takes a recipe one line of words at a time and writes the matching chunks into mWriter as it
// goes, remembering chunk IDs by name so that later lines can use them as parents or move targets;
// move keys and animations are only gathered and are handed out by finish.
class RecipeReader {
public:
    bool line(const std::vector<std::string>& words, std::string& error);
    BuiltModel finish();

private:
    bool number(const std::string& word, float& out, std::string& error) const;
    bool numbers(const std::vector<std::string>& words, std::size_t first, std::size_t count, float* out,
                 std::string& error) const;
    bool parent(const std::string& word, int32_t& out, std::string& error) const;
    bool newName(const std::string& name, std::string& error) const;
    bool texture(const std::string& word, std::string& out, std::string& error) const;
    bool addFace(const std::vector<std::string>& words, uint32_t corners, std::string& error);
    bool addBox(const std::vector<std::string>& words, std::string& error);

    CobFileWriter mWriter;
    // Only groups go here, so only a group can be named as a PARENT; meshes and lights are never
    // parents.
    std::map<std::string, int32_t> mGroups; // name -> chunk ID
    // Group, mesh and light names share this one map, so a name used for one kind cannot be reused
    // for another; "move" looks its target up here.
    std::map<std::string, int32_t> mNodes;  // every named chunk
    // One entry per target chunk ID, in the order targets were first moved, each holding its keys
    // in the order the lines gave them.
    std::vector<std::pair<int32_t, std::vector<CobFileWriter::MoveKey>>> mChannels;
    std::vector<Animation> mAnimations;
};

// strtof writes out even when the word is rejected, so callers must not use out after a false
// return; "1.5x" fails because end stops at 'x', and "inf" or "nan" fail the finiteness test.
bool RecipeReader::number(const std::string& word, float& out, std::string& error) const
{
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    // For an empty word strtof reads nothing and end already points at the terminator, so only the
    // explicit empty test rejects it.
    if (word.empty() || *end != '\0' || !std::isfinite(out)) {
        error = "not a number: " + word;
        return false;
    }
    return true;
}

// Stops at the first bad word and leaves its error; callers check the word count first, so
// words[first + count - 1] is in range.
bool RecipeReader::numbers(const std::vector<std::string>& words, std::size_t first, std::size_t count, float* out,
                           std::string& error) const
{
    for (std::size_t i = 0; i < count; ++i)
        if (!number(words[first + i], out[i], error))
            return false;
    return true;
}

// "-" puts the chunk at the root, ID 0; any other name must belong to a group declared on an
// earlier line.
bool RecipeReader::parent(const std::string& word, int32_t& out, std::string& error) const
{
    if (word == "-") {
        out = 0;
        return true;
    }
    auto found = mGroups.find(word);
    if (found == mGroups.end()) {
        error = "no earlier group named " + word;
        return false;
    }
    out = found->second;
    return true;
}

bool RecipeReader::newName(const std::string& name, std::string& error) const
{
    // A model may carry several attach-point sets, every one a mesh named "AP" (never a
    // parent, never moved).
    if (mNodes.count(name) && name != "AP") {
        error = "the name " + name + " is used twice";
        return false;
    }
    return true;
}

// "-" stands for no texture and becomes an empty name; the test is made on the name that will be
// written.
bool RecipeReader::texture(const std::string& word, std::string& out, std::string& error) const
{
    out = word == "-" ? "" : word;
    if (tools::looksAnimated(out)) {
        error = "the texture name " + word + " would be read as an animated texture";
        return false;
    }
    return true;
}

// Corner points p (3 floats each) with texture vertices uv (2 floats each), one face.
CobFileWriter::Mesh faceMesh(const float* p, const float* uv, uint32_t corners, bool twoSided)
{
    CobFileWriter::Mesh mesh;
    mesh.positions.assign(p, p + 3 * corners);
    mesh.texCoords.assign(uv, uv + 2 * corners);
    CobFileWriter::Face front;
    for (uint32_t c = 0; c < corners; ++c)
        front.corners.push_back({c, c});
    mesh.faces.push_back(front);
    if (twoSided) {
        CobFileWriter::Face back;
        back.corners.assign(front.corners.rbegin(), front.corners.rend());
        mesh.faces.push_back(back);
    }
    return mesh;
}

// "quad" (four corners after the texture repeats) or "tri" (three corners).
bool RecipeReader::addFace(const std::vector<std::string>& words, uint32_t corners, std::string& error)
{
    const bool quad = corners == 4;
    const std::size_t first = quad ? 6 : 4; // the first corner's word
    const std::size_t size = first + 3 * corners;
    if (words.size() != size && !(quad && words.size() == size + 1 && words[size] == "twosided")) {
        error = quad ? "quad NAME PARENT TEXTURE RU RV and four corners of x y z [twosided]"
                     : "tri NAME PARENT TEXTURE and three corners of x y z";
        return false;
    }
    int32_t parentId = 0;
    std::string textureName;
    float repeat[2] = {1.0f, 1.0f}, p[12];
    // Checks run in word order and stop at the first failure, so the error names the leftmost bad
    // word; repeat keeps 1, 1 for a tri.
    if (!newName(words[1], error) || !parent(words[2], parentId, error) || !texture(words[3], textureName, error)
        || (quad && !numbers(words, 4, 2, repeat, error)) || !numbers(words, first, 3 * corners, p, error))
        return false;
    // Corners map to (0,0), (RU,0), (RU,RV), (0,RV), so RU = 2 repeats the texture twice along the
    // first to second corner edge.
    const float quadUV[8] = {0, 0, repeat[0], 0, repeat[0], repeat[1], 0, repeat[1]};
    const float triangleUV[6] = {0, 0, 1, 0, 0, 1};
    // Only a quad can pass the size check with one extra word, so this is true only for
    // "twosided".
    CobFileWriter::Mesh mesh = faceMesh(p, quad ? quadUV : triangleUV, corners, words.size() == size + 1);
    mesh.texture = textureName;
    mNodes[words[1]] = mWriter.addMesh(parentId, words[1], mesh);
    return true;
}

// The two corners may be given in any order; fmin and fmax sort each axis, so "box b - - 1 0 0 0 1
// 1" gives the same box as "0 0 0 1 1 1".
bool RecipeReader::addBox(const std::vector<std::string>& words, std::string& error)
{
    if (words.size() != 10) {
        error = "box NAME PARENT TEXTURE x0 y0 z0 x1 y1 z1";
        return false;
    }
    int32_t parentId = 0;
    std::string textureName;
    float b[6];
    if (!newName(words[1], error) || !parent(words[2], parentId, error) || !texture(words[3], textureName, error)
        || !numbers(words, 4, 6, b, error))
        return false;
    const float lo[3] = {std::fmin(b[0], b[3]), std::fmin(b[1], b[4]), std::fmin(b[2], b[5])};
    const float hi[3] = {std::fmax(b[0], b[3]), std::fmax(b[1], b[4]), std::fmax(b[2], b[5])};
    CobFileWriter::Mesh mesh;
    // Corner 5, for example, has bits 0 and 2 set and lands at (hi x, lo y, hi z).
    for (int corner = 0; corner < 8; ++corner) { // bit 0: x, bit 1: y, bit 2: z at the high end
        mesh.positions.push_back(corner & 1 ? hi[0] : lo[0]);
        mesh.positions.push_back(corner & 2 ? hi[1] : lo[1]);
        mesh.positions.push_back(corner & 4 ? hi[2] : lo[2]);
    }
    mesh.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    // Counter-clockwise seen from outside: -x, +x, -y, +y, -z, +z.
    const uint32_t faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& corners : faces) {
        CobFileWriter::Face face;
        // Corner c of every face takes texture vertex c, so each side shows the whole texture
        // once.
        for (uint32_t c = 0; c < 4; ++c)
            face.corners.push_back({corners[c], c});
        mesh.faces.push_back(face);
    }
    mesh.texture = textureName;
    mNodes[words[1]] = mWriter.addMesh(parentId, words[1], mesh);
    return true;
}

// words is never empty here, as buildModel skips blank lines before calling.
bool RecipeReader::line(const std::vector<std::string>& words, std::string& error)
{
    const std::string& command = words[0];
    if (command == "group") {
        int32_t parentId = 0;
        if (words.size() != 3) {
            error = "group NAME PARENT";
            return false;
        }
        if (!newName(words[1], error) || !parent(words[2], parentId, error))
            return false;
        // A group goes into both maps: mGroups so it can be a parent, mNodes so it can be moved.
        mGroups[words[1]] = mNodes[words[1]] = mWriter.addGroup(parentId, words[1]);
        return true;
    }
    if (command == "quad")
        return addFace(words, 4, error);
    if (command == "tri")
        return addFace(words, 3, error);
    if (command == "box")
        return addBox(words, error);
    if (command == "light") {
        int32_t parentId = 0;
        float values[6];
        if (words.size() != 9) {
            error = "light NAME PARENT dx dy dz r g b";
            return false;
        }
        if (!newName(words[1], error) || !parent(words[2], parentId, error) || !numbers(words, 3, 6, values, error))
            return false;
        // values holds dx dy dz and then r g b; the colour is also passed as its three separate
        // entries.
        mNodes[words[1]] = mWriter.addDirectionalLight(parentId, words[1], values, values[3], values[4], values[5]);
        return true;
    }
    if (command == "move") {
        float values[4];
        if (words.size() != 6) {
            error = "move TARGET FRAME x y z";
            return false;
        }
        auto target = mNodes.find(words[1]);
        if (target == mNodes.end()) {
            error = "nothing named " + words[1] + " to move";
            return false;
        }
        if (!numbers(words, 2, 4, values, error))
            return false;
        // The frame must be a whole number from 0, so "move lid 2.5 0 0 1" fails while "2" is
        // accepted and cast to int.
        if (values[0] < 0 || values[0] != std::floor(values[0])) {
            error = "a frame is a whole number from 0";
            return false;
        }
        // Keys for a target already moved join its existing channel; they are kept in line order,
        // not sorted by frame.
        auto channel = mChannels.begin();
        while (channel != mChannels.end() && channel->first != target->second)
            ++channel;
        if (channel == mChannels.end())
            channel = mChannels.insert(mChannels.end(), {target->second, {}});
        channel->second.push_back({static_cast<int>(values[0]), values[1], values[2], values[3]});
        return true;
    }
    if (command == "anim") {
        Animation animation;
        char* end1 = nullptr;
        char* end2 = nullptr;
        if (words.size() == 4) {
            animation.name = words[1];
            animation.start = static_cast<int>(std::strtol(words[2].c_str(), &end1, 10));
            animation.end = static_cast<int>(std::strtol(words[3].c_str(), &end2, 10));
        }
        // When the count is wrong the first test is true and the end pointers, still null, are
        // never read; "12x" fails because strtol stops at 'x'.
        if (words.size() != 4 || *end1 != '\0' || *end2 != '\0' || animation.start < 0 || animation.end < 0) {
            error = "anim NAME START END";
            return false;
        }
        mAnimations.push_back(animation);
        return true;
    }
    error = "unknown command " + command;
    return false;
}

// Move channels reach the writer only here, after every chunk has been added, in the order their
// targets were first moved.
BuiltModel RecipeReader::finish()
{
    for (const auto& [target, keys] : mChannels)
        mWriter.addMoveChannel(target, keys);
    BuiltModel model;
    model.cob = mWriter.finish();
    model.animations = mAnimations;
    return model;
}

} // namespace

// Text from '#' to the end of a line is dropped before splitting on whitespace; number counts
// every line, blank or comment, so errors name the line of the text.
bool buildModel(const std::string& text, BuiltModel& model, std::string& error)
{
    RecipeReader reader;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.resize(comment);
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        std::string problem;
        if (!reader.line(words, problem)) {
            error = "line " + std::to_string(number) + ": " + problem;
            // Stops at the first bad line; model is assigned only after every line is read, so on
            // failure it keeps what it held.
            return false;
        }
    }
    model = reader.finish();
    return true;
}

// One line per animation, e.g. name "open", 0 and 10 give "open startFrame = 0 endFrame = 10"; no
// animations give an empty string.
std::string animationText(const std::vector<Animation>& animations)
{
    std::string text;
    for (const Animation& animation : animations)
        text += animation.name + " startFrame = " + std::to_string(animation.start)
                + " endFrame = " + std::to_string(animation.end) + "\n";
    return text;
}

} // namespace cobgen

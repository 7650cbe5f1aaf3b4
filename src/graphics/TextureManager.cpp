/*
 * Keeps one process-wide table of textures and the "ideal" wrap, filter and env-mode values, all
 * held by a single function-local static instance that every static member reaches through
 * instance(). loadTexture turns a file name into a lower-cased "textures/" path, treats names
 * ending in "_aNN" plus a three-character extension as animations, and returns the index of an
 * equal-named entry or appends a new one. Cached state is changed only in bulk by cacheAllTextures
 * and uncacheAllTextures, each of which then makes GLStateCache forget its bound texture.
 * loadUserFilterSettings turns registry filter names into GL values through a fixed name table.
 */
#include "graphics/TextureManager.h"

#include <cstdio>
#include <cstdlib>

#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

namespace {

// A magnification filter has no mipmap modes, so each row also gives the base filter a name stands
// for when it is used as the magnification setting.
struct FilterName {
    const char* name;
    GLint mag;
    GLint min;
};

// For example "GL_LINEAR_MIPMAP_NEAREST" gives mag GL_LINEAR and min GL_LINEAR_MIPMAP_NEAREST; the
// names are unique, so the order does not matter.
constexpr FilterName kFilters[] = {
    {"GL_NEAREST", GL_NEAREST, GL_NEAREST},
    {"GL_LINEAR", GL_LINEAR, GL_LINEAR},
    {"GL_NEAREST_MIPMAP_NEAREST", GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
    {"GL_NEAREST_MIPMAP_LINEAR", GL_NEAREST, GL_NEAREST_MIPMAP_LINEAR},
    {"GL_LINEAR_MIPMAP_NEAREST", GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
    {"GL_LINEAR_MIPMAP_LINEAR", GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
};

// An exact, case-sensitive match; null when no row has that name.
const FilterName* findFilter(const std::string& name)
{
    for (const FilterName& f : kFilters)
        if (name == f.name)
            return &f;
    return nullptr;
}

// The setting's text, or its default when absent; a name outside the table also takes the
// default (logged).
const FilterName& filterSetting(const char* path, const char* fallback)
{
    const util::RegEntry& entry = util::RegistryMap::instance()->get(path);
    // An absent entry takes the fallback without a warning; only a present entry with an unknown
    // text is logged.
    if (entry.exists()) {
        const std::string text = entry.getString();
        if (const FilterName* found = findFilter(text))
            return *found;
        ErrorLog::warning("TextureManager::loadUserFilterSettings: unknown filter name '%s' at %s; using %s.\n",
                          text.c_str(), path, fallback);
    }
    // Both callers pass fallbacks that are in the table, so findFilter does not return null here.
    return *findFilter(fallback);
}

// "textures/" + base name and extension, lower-cased.
std::string texturePath(const std::string& fileName)
{
    // Everything up to the last '/', '\\' or ':' is dropped, so "maps\\Wall.TGA" becomes
    // "textures/wall.tga".
    const std::size_t cut = fileName.find_last_of("/\\:");
    std::string path = "textures/" + (cut == std::string::npos ? fileName : fileName.substr(cut + 1));
    toLowerCase(path);
    return path;
}

// The frame paths of an animated name (".._aNN.ext"), empty when the name is not one.
std::vector<std::string> animatedFrames(const std::string& path, int& playMode)
{
    std::vector<std::string> frames;
    const std::size_t n = path.size();
    // The name must end in '_', 'a', two digits and four more characters, for example
    // "textures/fire_a03.tga" (n = 21: '_' at 13, 'a' at 14, digits at 15 and 16).
    if (n <= 7 || path[n - 8] != '_' || path[n - 7] != 'a')
        return frames;
    const char* digits = path.c_str() + (n - 6);
    char* end = nullptr;
    const long last = std::strtol(digits, &end, 10);
    // No number, a negative one, or more than the two digits the frame names hold: not an
    // animation.
    if (end == digits || last < 0 || last > 99)
        return frames;
    // "_p" starting four characters before "_a" selects play mode 0; any other name gets 1.
    playMode = n >= 12 && path[n - 12] == '_' && path[n - 11] == 'p' ? 0 : 1;
    // Frames run from 00 to the number in the name, so "fire_a03.tga" gives four paths,
    // "fire_a00.tga" to "fire_a03.tga".
    for (long i = 0; i <= last; ++i) {
        char number[24];
        // A precision of 2 pads with zeros, so 3 prints as "03", which replaces the two digits at
        // n - 6.
        std::snprintf(number, sizeof number, "%.2li", i);
        std::string frame = path;
        frame.replace(n - 6, 2, number);
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace

TextureManager::TextureManager() { setDefaults(); }

// clear() calls this too, so a cleared manager starts again from repeat wrapping, nearest
// filtering and modulate.
void TextureManager::setDefaults()
{
    mWrapS = mWrapT = GL_REPEAT;
    mMagFilter = mMinFilter = GL_NEAREST;
    mEnvMode = GL_MODULATE;
}

// Created on first use; the table lives until the process ends unless clear() empties it.
TextureManager& TextureManager::instance()
{
    static TextureManager manager;
    return manager;
}

// The minification setting takes its row's min value and the magnification setting its row's mag
// value, so a magfilter of "GL_LINEAR_MIPMAP_LINEAR" gives GL_LINEAR. The results go both into
// game variables and into the ideal values.
void TextureManager::loadUserFilterSettings()
{
    const FilterName& mag = filterSetting("user/graphics/demos/magfilter", "GL_LINEAR");
    const FilterName& min = filterSetting("user/graphics/demos/minfilter", "GL_LINEAR_MIPMAP_NEAREST");
    GameVariables::setInt("userMinFilter", min.min);
    GameVariables::setInt("userMagFilter", mag.mag);
    setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag.mag);
    setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min.min);
}

int TextureManager::loadTexture(const std::string& fileName)
{
    // A new candidate is built on every call, even when the name is already in the table; only a
    // clone of it is kept.
    const std::string path = texturePath(fileName);
    int playMode = 1;
    std::vector<std::string> frames = animatedFrames(path, playMode);
    std::unique_ptr<graphics::Texture> candidate;
    if (!frames.empty())
        candidate = std::make_unique<graphics::AnimTexture>(std::move(frames), 30, playMode);
    else
        candidate = std::make_unique<graphics::StaticTexture>(path);
    auto& table = instance().mTextures;
    // A linear search by hasSameName; a repeated name returns the earlier index. Entries are only
    // appended, so indices stay stable until clear().
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i]->hasSameName(*candidate))
            return static_cast<int>(i);
    table.push_back(candidate->clone());
    return static_cast<int>(table.size() - 1);
}

// Null for a negative or too-large index. The pointer survives table growth, since only the owning
// pointers move, but not clear().
graphics::Texture* TextureManager::getTexture(int index)
{
    auto& table = instance().mTextures;
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return nullptr;
    return table[static_cast<std::size_t>(index)].get();
}

int TextureManager::getNumTextures() { return static_cast<int>(instance().mTextures.size()); }

// Only textures that report needsCaching are cached; uncacheAllTextures instead calls uncache on
// every entry.
void TextureManager::cacheAllTextures()
{
    for (auto& texture : instance().mTextures)
        if (texture->needsCaching())
            texture->cache();
    GLStateCache::forgetBoundTexture();
}

void TextureManager::uncacheAllTextures()
{
    for (auto& texture : instance().mTextures)
        texture->uncache();
    GLStateCache::forgetBoundTexture();
}

// GL_INVALID_ENUM comes back as a value for names this table does not hold; the env mode has its
// own getter.
GLint TextureManager::getIdealTexParameter(GLenum name)
{
    const TextureManager& m = instance();
    switch (name) {
    case GL_TEXTURE_WRAP_S: return m.mWrapS;
    case GL_TEXTURE_WRAP_T: return m.mWrapT;
    case GL_TEXTURE_MAG_FILTER: return m.mMagFilter;
    case GL_TEXTURE_MIN_FILTER: return m.mMinFilter;
    default: return static_cast<GLint>(GL_INVALID_ENUM);
    }
}

// Only the stored ideal values change, with no GL call; other targets are ignored silently,
// unknown names are logged and change nothing.
void TextureManager::setIdealTexParameter(GLenum target, GLenum name, GLint value)
{
    if (target != GL_TEXTURE_2D)
        return;
    TextureManager& m = instance();
    switch (name) {
    case GL_TEXTURE_WRAP_S: m.mWrapS = value; break;
    case GL_TEXTURE_WRAP_T: m.mWrapT = value; break;
    case GL_TEXTURE_MAG_FILTER: m.mMagFilter = value; break;
    case GL_TEXTURE_MIN_FILTER: m.mMinFilter = value; break;
    default: ErrorLog::warning("TextureManager::setIdealTexParameter called with an unknown parameter name.\n");
    }
}

GLenum TextureManager::getIdealTexEnvMode() { return instance().mEnvMode; }
void TextureManager::setIdealTexEnvMode(GLenum mode) { instance().mEnvMode = mode; }

// Sets the parameter on whatever texture is bound to GL_TEXTURE_2D at the time; the ideal values
// stay as they are.
void TextureManager::setActualTexParameter(GLenum target, GLenum name, GLint value)
{
    if (target != GL_TEXTURE_2D)
        return;
    switch (name) {
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
    case GL_TEXTURE_MAG_FILTER:
    case GL_TEXTURE_MIN_FILTER:
        ErrorLog::info("Updating OpenGL.\n");
        glTable().glTexParameteri(GL_TEXTURE_2D, name, value);
        break;
    default: ErrorLog::warning("TextureManager::setActualTexParameter called with an unknown parameter name.\n");
    }
}

// Reserves one texture name without creating any storage for it.
GLuint TextureManager::genTextureName()
{
    GLuint name = 0;
    glTable().glGenTextures(1, &name);
    return name;
}

// Destroys every Texture object, so indices from loadTexture and pointers from getTexture must not
// be used afterwards.
void TextureManager::clear()
{
    instance().mTextures.clear();
    instance().setDefaults();
}

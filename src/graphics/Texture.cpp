/*
 * Turns TGA assets into GL textures. A Texture starts with the wrap, filter and environment
 * settings that TextureManager reports as ideal. StaticTexture::cache reads the file, checks its
 * size, converts it to RGB or RGBA, creates a GL name, applies the settings and uploads it, with a
 * full mipmap chain when the minifying filter needs one. A failed read becomes a 32 x 32
 * two-colour pattern. The CPU pixels are dropped after upload, and uncache deletes the GL texture.
 */
#include "graphics/Texture.h"

#include "graphics/GLStateCache.h"
#include "graphics/ImageData.h"
#include "graphics/Targa.h"
#include "graphics/TextureManager.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/assets/PackedFile.h"

namespace graphics {

namespace {

bool isMipmapFilter(GLenum filter)
{
    return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
           filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

GLenum formatOf(int components) { return components == 4 ? GL_RGBA : GL_RGB; }

} // namespace

Texture::Texture() { takeIdealParameters(); }

bool Texture::isValidSize(int size)
{
    // Only powers of two from 1 to 256 pass: 128 does, while 96 and 512 fail.
    for (int s = 1; s <= 256; s *= 2)
        if (size == s)
            return true;
    return false;
}

void Texture::takeIdealParameters()
{
    mWrapS = static_cast<GLenum>(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S));
    mWrapT = static_cast<GLenum>(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T));
    mMagFilter = static_cast<GLenum>(TextureManager::getIdealTexParameter(GL_TEXTURE_MAG_FILTER));
    mMinFilter = static_cast<GLenum>(TextureManager::getIdealTexParameter(GL_TEXTURE_MIN_FILTER));
    mEnvMode = TextureManager::getIdealTexEnvMode();
}

void Texture::copyParameters(const Texture& other)
{
    mWrapS = other.mWrapS;
    mWrapT = other.mWrapT;
    mMagFilter = other.mMagFilter;
    mMinFilter = other.mMinFilter;
    mEnvMode = other.mEnvMode;
}

void Texture::applyParameters()
{
    // Only wrap and filter go to the bound texture object; bind applies the environment mode
    // separately.
    TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(mWrapS));
    TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(mWrapT));
    TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mMagFilter));
    TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(mMinFilter));
}

void Texture::applyEnvMode() { GLStateCache::setTexEnvMode(mEnvMode); }

void Texture::upload(int components)
{
    // A mipmapping minifying filter needs every level, so the whole chain is built instead of
    // level 0 alone.
    if (isMipmapFilter(mMinFilter)) {
        uploadMipmaps(components);
        return;
    }
    glTable().glTexImage2D(GL_TEXTURE_2D, 0, components, mWidth, mHeight, 0, formatOf(components),
                           GL_UNSIGNED_BYTE, mPixels.data());
}

void Texture::uploadMipmaps(int components)
{
    GLFunctionTable& gl = glTable();
    const GLenum format = formatOf(components);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, components, mWidth, mHeight, 0, format, GL_UNSIGNED_BYTE, mPixels.data());
    const std::size_t c = static_cast<std::size_t>(components);
    const float scale = 1.0f / 255.0f;
    // Each level is averaged from the previous level's floats, so byte rounding does not compound
    // from level to level.
    std::vector<float> source(mPixels.size());
    for (std::size_t i = 0; i < mPixels.size(); ++i)
        source[i] = mPixels[i] * scale;
    std::vector<float> next;
    std::vector<uint8_t> bytes;
    int w = mWidth;
    int h = mHeight;
    // Each side above 1 is halved until both sides are 1: 8 x 2 gives 4 x 1, then 2 x 1, then 1 x
    // 1. A side already at 1 is averaged only along the other side.
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = w > 1 ? w / 2 : 1;
        const int nh = h > 1 ? h / 2 : 1;
        const bool halveW = w > 1;
        const bool halveH = h > 1;
        next.assign(static_cast<std::size_t>(nw) * nh * c, 0.0f);
        auto at = [&](int x, int y, std::size_t k) {
            return source[(static_cast<std::size_t>(y) * w + x) * c + k];
        };
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (std::size_t k = 0; k < c; ++k) {
                    float v;
                    if (halveW && halveH)
                        v = (at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) +
                             at(2 * x + 1, 2 * y + 1, k)) * 0.25f;
                    else if (halveW)
                        v = (at(2 * x, y, k) + at(2 * x + 1, y, k)) * 0.5f;
                    else
                        v = (at(x, 2 * y, k) + at(x, 2 * y + 1, k)) * 0.5f;
                    next[(static_cast<std::size_t>(y) * nw + x) * c + k] = v;
                }
        bytes.resize(next.size());
        for (std::size_t i = 0; i < next.size(); ++i)
            bytes[i] = static_cast<uint8_t>(next[i] * 255.0f);
        gl.glTexImage2D(GL_TEXTURE_2D, level, components, nw, nh, 0, format, GL_UNSIGNED_BYTE, bytes.data());
        source.swap(next);
        w = nw;
        h = nh;
    }
}

void Texture::fillFallback(int width, int height, bool animatedPattern)
{
    // One pattern splits at pixel 16 on each axis, the other at half the size. Either way, two
    // colours alternate across four quadrants.
    mPixels.assign(static_cast<std::size_t>(width) * height * 3, 0);
    uint8_t* p = mPixels.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 3) {
            const bool right = animatedPattern ? x > width / 2 : x >= 16;
            const bool top = animatedPattern ? y > height / 2 : y >= 16;
            if (right != top) {
                p[0] = 255, p[1] = 128, p[2] = 192;
            } else {
                p[0] = 0, p[1] = 255, p[2] = 0;
            }
        }
}

bool Texture::readImage(const std::string& path, ImageData& image, const char* missingFormat,
                        const char* corruptFormat)
{
    PackedFile file;
    file.open(path);
    // The read is tried even when the file is missing, so a missing asset logs both messages and
    // returns false.
    const bool missing = file.eof() != 0;
    if (missing)
        ErrorLog::error(missingFormat, path.c_str());
    Targa targa;
    if (!targa.readFromPak(file, image)) {
        ErrorLog::error(corruptFormat, path.c_str());
        return false;
    }
    if (missing)
        return false;
    // A layout the converters cannot turn into RGB would upload unwritten bytes.
    if (!image.isConvertible()) {
        ErrorLog::error("CORRUPTED ASSET?: Texture %s has %d bytes per pixel (alpha bits %d), which cannot be "
                        "converted.\n",
                        path.c_str(), image.bytesPerPixel, image.alphaBits);
        return false;
    }
    return true;
}

// ---- StaticTexture ----

StaticTexture::StaticTexture(const std::string& path) : mPath(path) { mName = path; }

void StaticTexture::cache()
{
    mCached = true;
    // Set before any checks, so a rejected image still counts as cached. An invalid width or
    // height returns with mGLName 0 and nothing uploaded.
    mGLName = 0;
    ErrorLog::warning("Caching static texture %s...\n", mPath.c_str());
    ImageData image;
    int components = 3;
    if (readImage(mPath, image, "MISSING ASSET?: Error opening file (%s).\n",
                  "CORRUPTED ASSET?: Error occurred while reading texture %s from file.\n")) {
        components = image.bytesPerPixel == 4 ? 4 : 3;
        mWidth = image.width;
        mHeight = image.height;
        if (!isValidSize(mWidth)) {
            ErrorLog::error("StaticTexture: cache(): Texture %s has invalid width.\n", mPath.c_str());
            return;
        }
        if (!isValidSize(mHeight)) {
            ErrorLog::error("StaticTexture: cache(): Texture %s has invalid height.\n", mPath.c_str());
            return;
        }
        // A width-to-height ratio outside 1/8 to 8 is only logged. For example, 512 x 32 gives 16
        // and would still upload.
        const double ratio = static_cast<double>(mWidth) / mHeight;
        if (ratio > 8.0 || ratio < 0.125)
            ErrorLog::error("StaticTexture: cache(): Texture %s has an aspect ratio of %f (more than 8 to 1).  May "
                            "not work on 3dfx hardware (it'll look untextured where the texture was supposed to "
                            "be.)\n",
                            mPath.c_str(), ratio);
        // The converters write components bytes per pixel into this buffer, so its size matches
        // RGB or RGBA.
        mPixels.assign(static_cast<std::size_t>(components) * mWidth * mHeight, 0);
        if (components == 4)
            image.getRGBA(mPixels.data());
        else
            image.getRGB(mPixels.data());
    } else {
        components = 3;
        mWidth = mHeight = 32;
        fillFallback(32, 32, false);
    }
    mGLName = TextureManager::genTextureName();
    glTable().glBindTexture(GL_TEXTURE_2D, mGLName);
    // The bind above went straight to GL, so GLStateCache is told to forget its record of the
    // bound texture.
    GLStateCache::forgetBoundTexture();
    applyParameters();
    upload(components);
    if (components == 4)
        mHasAlpha = true;
    // Frees the CPU copy once GL has the pixels; a later cache reads the file again.
    mPixels.clear();
    mPixels.shrink_to_fit();
}

void StaticTexture::uncache()
{
    // Name 0 means nothing is uploaded, so this returns at once and mCached is left as it is.
    if (mGLName == 0)
        return;
    glTable().glDeleteTextures(1, &mGLName);
    mGLName = 0;
    mCached = false;
}

void StaticTexture::detectAlpha()
{
    ImageData image;
    // Reads the whole file to learn the pixel size. The result is true only for a readable,
    // convertible image with four bytes per pixel.
    mHasAlpha = readImage(mPath, image, "MISSING ASSET?: Error opening file (%s).\n",
                          "CORRUPTED ASSET?: Error occurred while reading texture %s from file.\n") &&
                image.bytesPerPixel == 4;
}

void StaticTexture::bind()
{
    applyEnvMode();
    GLStateCache::bindTexture(GL_TEXTURE_2D, mGLName);
}

} // namespace graphics

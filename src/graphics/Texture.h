#pragma once
// A texture: an uncompressed TGA image from "textures/" uploaded into a GL texture object.
// Static textures hold one file, animated ones up to 30 numbered frames shown in turn by
// the simulation clock. Mipmap levels are computed in software.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platforms/GLTypes.h"

class SlowableClock;

namespace graphics {

class ImageData;

class Texture {
public:
    virtual ~Texture() = default;

    // Both names equal byte for byte.
    virtual bool hasSameName(const Texture& other) const { return mName == other.mName; }
    virtual std::unique_ptr<Texture> clone() const = 0;
    virtual void cache() = 0;
    virtual void uncache() = 0;
    // Reads the image only to learn whether it has an alpha channel (no GL call).
    virtual void detectAlpha() = 0;
    virtual void bind() = 0;

    bool needsCaching() const { return !mCached; }
    bool hasAlpha() const { return mHasAlpha; }
    void setHasAlpha(bool alpha) { mHasAlpha = alpha; }
    void takeIdealParameters();
    void copyParameters(const Texture& other);
    void applyParameters();
    void upload(int components);
    void uploadMipmaps(int components);
    void applyEnvMode();

    const std::string& getName() const { return mName; }
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    GLenum getMinFilter() const { return mMinFilter; }

protected:
    Texture();
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    // A power of two from 1 to 256.
    static bool isValidSize(int size);
    // Fills the pixel buffer with the pink and green squares of a texture whose file is
    // missing or broken; `animatedPattern` compares x > w/2 (animated frames) instead of
    // x >= 16 (the 32 x 32 static fallback).
    void fillFallback(int width, int height, bool animatedPattern);
    // Reads `path` into `image`; logs and answers false when the file is missing or broken.
    static bool readImage(const std::string& path, ImageData& image, const char* missingFormat,
                          const char* corruptFormat);

    bool mCached = false;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
    bool mHasAlpha = false;
    GLenum mWrapS = 0;
    GLenum mWrapT = 0;
    GLenum mMagFilter = 0;
    GLenum mMinFilter = 0;
    GLenum mEnvMode = 0;
    std::string mName;
};

class StaticTexture : public Texture {
public:
    explicit StaticTexture(const std::string& path);
    std::unique_ptr<Texture> clone() const override { return std::make_unique<StaticTexture>(*this); }
    void cache() override;
    void uncache() override;
    void detectAlpha() override;
    void bind() override;

    GLuint getGLName() const { return mGLName; }

private:
    std::string mPath;
    GLuint mGLName = 0;
};

class AnimTexture : public Texture {
public:
    static constexpr int MAX_FRAMES = 30;

    // The name is the last frame's path.
    AnimTexture(std::vector<std::string> frameNames, int frameRate, int playMode);
    std::unique_ptr<Texture> clone() const override { return std::make_unique<AnimTexture>(*this); }
    void cache() override;
    void uncache() override;
    void detectAlpha() override;
    void bind() override;

    // The frame shown at `seconds` of the clock's real time; -1 when there is none.
    int frameAt(float seconds) const;
    int getFrameCount() const { return mFrameCount; }
    int getFrameRate() const { return mFrameRate; }
    int getPlayMode() const { return mPlayMode; }
    const std::vector<std::string>& getFrameNames() const { return mFnames; }
    GLuint getFrameGLName(int frame) const { return mFrameNames[frame]; }

    // The clock the frames follow (not owned); null: the process clock.
    static void setClock(SlowableClock* clock);

private:
    std::vector<std::string> mFnames;
    GLuint mFrameNames[MAX_FRAMES] = {};
    int mFrameCount = 0;
    float mStartTime = 0.0f;
    int mFrameRate;
    int mPlayMode;
};

} // namespace graphics

/*
 * Loads an animated texture as one GL texture per frame and chooses which frame to bind from
 * elapsed real time. cache reads up to MAX_FRAMES images and takes the size and channel count from
 * the first. A frame that fails is replaced by a fallback image, and each frame is uploaded into a
 * freshly generated texture name; uncache deletes them. bind asks frameAt which frame the clock's
 * real time falls on, looping or ping-pong by play mode, and binds that texture. setClock replaces
 * the SlowableClock singleton for every instance.
 */
#include <algorithm>

#include "graphics/GLStateCache.h"
#include "graphics/ImageData.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"

namespace graphics {

namespace {

SlowableClock*& clockOverride()
{
    static SlowableClock* clock = nullptr;
    return clock;
}

} // namespace

AnimTexture::AnimTexture(std::vector<std::string> frameNames, int frameRate, int playMode)
    : mFnames(std::move(frameNames)), mFrameRate(frameRate), mPlayMode(playMode)
{
    if (!mFnames.empty())
        mName = mFnames.back();
}

void AnimTexture::setClock(SlowableClock* clock) { clockOverride() = clock; }

void AnimTexture::cache()
{
    mCached = true;
    // A zero first name marks "no textures", which uncache relies on.
    mFrameNames[0] = 0;
    mFrameCount = 0;
    // Frames past MAX_FRAMES are dropped after the error is logged.
    if (mFnames.size() > static_cast<std::size_t>(MAX_FRAMES))
        ErrorLog::error("AnimTexture::cache(): Animated texture with frame '%s' contains more than 30 frames!!\n",
                        mFnames.front().c_str());
    if (mFnames.empty())
        return;
    int components = 3;
    const std::size_t frames = std::min(mFnames.size(), static_cast<std::size_t>(MAX_FRAMES));
    for (std::size_t i = 0; i < frames; ++i) {
        const std::string& path = mFnames[i];
        ImageData image;
        bool bad = !readImage(path, image, "MISSING ASSET?: Couldn't get texture file %s.\n",
                              "CORRUPTED ASSET?: Error occurred while reading texture '%s'.\n");
        if (i == 0) {
            // The first frame fixes width, height and channel count for all frames. It gives 4
            // channels only when it reads cleanly with 4 bytes per pixel; an unreadable first
            // frame falls back to 32×32.
            components = !bad && image.bytesPerPixel == 4 ? 4 : 3;
            mWidth = bad ? 32 : image.width;
            mHeight = bad ? 32 : image.height;
            if (!isValidSize(mWidth)) {
                ErrorLog::error("CORRUPTED ASSET?: Texture %s has invalid width.\n", path.c_str());
                bad = true;
                mWidth = mHeight = 32;
                components = 3;
            }
            if (!isValidSize(mHeight)) {
                ErrorLog::error("CORRUPTED ASSET?: Texture %s has invalid height.\n", path.c_str());
                bad = true;
                mWidth = mHeight = 32;
                components = 3;
            }
        } else if (!bad && (image.width != mWidth || image.height != mHeight)) {
            ErrorLog::error("CORRUPTED ASSET?: Animated texture frame '%s' is a different size from the others!!\n",
                            path.c_str());
            bad = true;
        }
        if (bad) {
            // A bad frame sets the frame rate to 1 for the whole animation. The channel count it
            // resets to 3 also holds for every later frame, and mHasAlpha is set only if the count
            // is 4 at the end.
            components = 3;
            mFrameRate = 1;
            fillFallback(mWidth, mHeight, true);
        } else {
            mPixels.assign(static_cast<std::size_t>(components) * mWidth * mHeight, 0);
            if (components == 4)
                image.getRGBA(mPixels.data());
            else
                image.getRGB(mPixels.data());
        }
        mFrameNames[mFrameCount] = TextureManager::genTextureName();
        glTable().glBindTexture(GL_TEXTURE_2D, mFrameNames[mFrameCount]);
        // The direct glBindTexture bypasses the cache, so the cache drops its record of the bound
        // texture.
        GLStateCache::forgetBoundTexture();
        applyParameters();
        upload(components);
        ++mFrameCount;
    }
    if (components == 4)
        mHasAlpha = true;
    // The pixel copy is needed only for upload, so its memory is freed here.
    mPixels.clear();
    mPixels.shrink_to_fit();
}

void AnimTexture::uncache()
{
    // Nothing is deleted when no frame was cached. mFrameCount is kept.
    if (mFrameNames[0] == 0)
        return;
    glTable().glDeleteTextures(mFrameCount, mFrameNames);
    mFrameNames[0] = 0;
    mCached = false;
}

// Only the first frame is read, and nothing is uploaded.
void AnimTexture::detectAlpha()
{
    if (mFnames.empty()) {
        ErrorLog::suspend(__FILE__, __LINE__, "fnames.size() > 0");
        mHasAlpha = false;
        return;
    }
    ImageData image;
    mHasAlpha = readImage(mFnames.front(), image, "MISSING ASSET?: Error opening file (%s).\n",
                          "CORRUPTED ASSET?: Error occurred while reading texture %s from file.\n") &&
                image.bytesPerPixel == 4;
}

int AnimTexture::frameAt(float seconds) const
{
    const int n = mFrameCount;
    if (n <= 0)
        return -1;
    // For example, with a start of 10 s, a rate of 5 and a real time of 11.3 s, t is 6. A looping
    // animation of 4 frames shows frame 2 (6 % 4). Times before the start clamp to frame 0's slot.
    long t = static_cast<long>((seconds - mStartTime) * static_cast<float>(mFrameRate));
    if (t < 0)
        t = 0;
    if (mPlayMode == 0) {
        // A ping-pong of one frame has no cycle: it shows that frame.
        const long cycle = 2L * n - 2;
        if (cycle <= 0)
            return 0;
        long f = t % cycle;
        if (f >= n)
            f = 2L * n - f - 2;
        return static_cast<int>(f);
    }
    return static_cast<int>(t % n);
}

void AnimTexture::bind()
{
    if (!mCached) {
        ErrorLog::error("AnimTexture:: You tried to use a texture you hadn't loaded!\n");
        return;
    }
    SlowableClock* clock = clockOverride() != nullptr ? clockOverride() : SlowableClock::getInstance();
    const int frame = frameAt(clock->getRealTime());
    // With no cached frames nothing is bound, and the texture environment is left alone.
    if (frame < 0)
        return;
    applyEnvMode();
    GLStateCache::bindTexture(GL_TEXTURE_2D, mFrameNames[frame]);
}

} // namespace graphics

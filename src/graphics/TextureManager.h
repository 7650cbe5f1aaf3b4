#pragma once
// The process-wide table of every texture ever requested, by lower-cased path, with the
// "ideal" GL parameters that new textures copy.

#include <memory>
#include <string>
#include <vector>

#include "graphics/Texture.h"

class TextureManager {
public:
    static TextureManager& instance();

    // Reads "user/graphics/demos/magfilter" and ".../minfilter" (start-up).
    static void loadUserFilterSettings();
    // The index of the texture of that file, made when new (the file is not read here).
    static int loadTexture(const std::string& fileName);
    static graphics::Texture* getTexture(int index);
    static int getNumTextures();
    static void cacheAllTextures();
    static void uncacheAllTextures();
    static GLint getIdealTexParameter(GLenum name);
    static void setIdealTexParameter(GLenum target, GLenum name, GLint value);
    static GLenum getIdealTexEnvMode();
    static void setIdealTexEnvMode(GLenum mode);
    static void setActualTexParameter(GLenum target, GLenum name, GLint value);
    static GLuint genTextureName();

    // Empties the table and restores the ideal defaults (tests).
    static void clear();

private:
    std::vector<std::unique_ptr<graphics::Texture>> mTextures;
    GLint mWrapS;
    GLint mWrapT;
    GLint mMagFilter;
    GLint mMinFilter;
    GLenum mEnvMode;
    TextureManager();
    void setDefaults();
};

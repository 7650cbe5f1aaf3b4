#pragma once
// Draws every live particle as one textured, coloured square facing the camera, blended by
// the two factors its description names, without writing depth.

#include <string>

#include "effects/ParticleComponents.h"
#include "platforms/GLTypes.h"

namespace graphics {
class Texture;
}

class OpenGLDrawer : public ParticleDrawer {
public:
    // No texture (draws nothing), factors GL_ZERO.
    OpenGLDrawer() = default;
    // Loads the texture as buildFromString does; the factors are stored unchecked.
    OpenGLDrawer(const std::string& textureFile, GLenum sourceFactor, GLenum destFactor);

    std::unique_ptr<ParticleDrawer> clone() const override;
    // "OpenGLDrawer %s %s %s": texture file, source and destination factor names.
    void buildFromString(const std::string& description) override;
    void draw(ParticleSystem& system) override;

    // The GL constant of a blend factor name (exact case), GL_INVALID_ENUM for others.
    static GLenum blendFactorFromName(const std::string& name);

    graphics::Texture* getTexture() const { return mTexture; }
    GLenum getSourceFactor() const { return mSourceFactor; }
    GLenum getDestFactor() const { return mDestFactor; }

private:
    graphics::Texture* mTexture = nullptr; // owned by the texture manager
    GLenum mSourceFactor = 0;              // GL_ZERO
    GLenum mDestFactor = 0;
    // The four corners of the particle being drawn, handed to GL as its vertex array.
    float mCorners[12] = {};
};

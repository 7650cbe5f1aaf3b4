/*
 * Draws every particle of a system as a textured square facing the camera, using the drawer's
 * blend factors. buildFromString loads the texture and maps two GL constant names to blend
 * factors, falling back to GL_ONE, GL_ONE for an unknown or refused pair. draw turns depth writes
 * off and blending on and loads the view matrix. For each particle it then rewrites the four
 * corners in mCorners and draws them, since the vertex array points at that buffer.
 */
#include "effects/OpenGLDrawer.h"

#include "effects/DescriptionMatcher.h"
#include "effects/ParticleSystem.h"
#include "graphics/GLStateCache.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "world/World.h"
#include "world/WorldLinks.h"

namespace {

struct BlendName {
    const char* name;
    GLenum value;
};

constexpr BlendName kBlendNames[] = {
    {"GL_ZERO", GL_ZERO},
    {"GL_ONE", GL_ONE},
    {"GL_DST_COLOR", GL_DST_COLOR},
    {"GL_ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR},
    {"GL_SRC_COLOR", GL_SRC_COLOR},
    {"GL_ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR},
    {"GL_SRC_ALPHA", GL_SRC_ALPHA},
    {"GL_ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
    {"GL_DST_ALPHA", GL_DST_ALPHA},
    {"GL_ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA},
    {"GL_SRC_ALPHA_SATURATE", GL_SRC_ALPHA_SATURATE},
};

// Loads the file through the texture manager and returns the texture for the handle it gives back.
graphics::Texture* loadParticleTexture(const std::string& fileName)
{
    return TextureManager::getTexture(TextureManager::loadTexture(fileName));
}

// Texture coordinates for the corners in the order draw writes them: (0, 1), (1, 1), (1, 0) and
// (0, 0).
constexpr GLfloat kTexCoords[8] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};

void putCorner(float* out, const math::Point& p)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

} // namespace

OpenGLDrawer::OpenGLDrawer(const std::string& textureFile, GLenum sourceFactor, GLenum destFactor)
    : mTexture(loadParticleTexture(textureFile)), mSourceFactor(sourceFactor), mDestFactor(destFactor)
{
}

std::unique_ptr<ParticleDrawer> OpenGLDrawer::clone() const { return std::make_unique<OpenGLDrawer>(*this); }

// Matches the constant's name exactly and case-sensitively. GL_INVALID_ENUM, which is absent from
// the table, marks an unknown name.
GLenum OpenGLDrawer::blendFactorFromName(const std::string& name)
{
    for (const BlendName& entry : kBlendNames)
        if (name == entry.name)
            return entry.value;
    return GL_INVALID_ENUM;
}

void OpenGLDrawer::buildFromString(const std::string& description)
{
    // Words of any length: they are strings, not fixed buffers.
    std::string file, source, dest;
    if (effects::matchDescription(description, "OpenGLDrawer %s %s %s", {&file, &source, &dest}) < 3) {
        ErrorLog::error("OpenGLDrawer::buildFromString(%s): particle drawer got invalid string.\n",
                        description.c_str());
        return;
    }
    // The texture is replaced before the factors are checked, so it changes even when the blend
    // names are refused.
    mTexture = loadParticleTexture(file);
    const GLenum sourceFactor = blendFactorFromName(source);
    const GLenum destFactor = blendFactorFromName(dest);
    if (sourceFactor == GL_INVALID_ENUM || destFactor == GL_INVALID_ENUM) {
        ErrorLog::error("OpenGLDrawer::buildFromString(%s): particle drawer read invalid blend enum.\n",
                        description.c_str());
        mSourceFactor = mDestFactor = GL_ONE;
        return;
    }
    // Pairs that OpenGL 1.1 does not accept.
    if (sourceFactor == GL_SRC_COLOR || sourceFactor == GL_ONE_MINUS_SRC_COLOR || destFactor == GL_DST_COLOR ||
        destFactor == GL_ONE_MINUS_DST_COLOR || destFactor == GL_SRC_ALPHA_SATURATE) {
        ErrorLog::error("OpenGLDrawer::buildFromString(%s): invalid blend mode (%s,%s) specified.\n",
                        description.c_str(), source.c_str(), dest.c_str());
        mSourceFactor = mDestFactor = GL_ONE;
        return;
    }
    mSourceFactor = sourceFactor;
    mDestFactor = destFactor;
}

void OpenGLDrawer::draw(ParticleSystem& system)
{
    static const std::string kPlaceBefore = "OpenGLDrawer.cpp line " + std::to_string(__LINE__);
    worldLinks().printGLErrors(kPlaceBefore);
    // Without a texture nothing is drawn and no GL state is changed beyond the error print.
    if (mTexture == nullptr)
        return;
    if (mTexture->needsCaching())
        mTexture->cache();

    // Billboard axes: r to the left of the view, u up the screen, each of length 0.5.
    const CoordFrame& camera = World::getInstance()->getCamera().frame;
    // r is perpendicular to forward, and u to both. With half-unit lengths, the corners at plus or
    // minus (u + r)s and (r - u)s make a square of side s, so size 2 gives a 2 by 2 quad.
    math::Vector r = math::cross(camera.up, camera.forward);
    r.setLength(0.5f);
    math::Vector u = math::cross(camera.forward, r);
    u.setLength(0.5f);

    GLFunctionTable& gl = glTable();
    GLStateCache::disable(GL_CULL_FACE);
    mTexture->bind();
    gl.glDepthMask(GL_FALSE);
    GLStateCache::enable(GL_BLEND);
    gl.glBlendFunc(mSourceFactor, mDestFactor);
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    // Particles are in world coordinates: only the view transform applies.
    gl.glLoadMatrixf(GLStateCache::getViewMatrix().data());
    GLStateCache::enableClientState(GL_VERTEX_ARRAY);
    GLStateCache::disableClientState(GL_COLOR_ARRAY);
    GLStateCache::enableClientState(GL_TEXTURE_COORD_ARRAY);
    // The pointer is set once. Each glDrawArrays reads mCorners as it stands at that call, so each
    // particle's corners must be written just before its draw.
    gl.glVertexPointer(3, GL_FLOAT, 0, mCorners);
    gl.glTexCoordPointer(2, GL_FLOAT, 0, kTexCoords);

    int count = 0;
    const Particle* particles = system.getParticles(count);
    for (int i = 0; i < count; ++i) {
        const Particle& p = particles[i];
        const GLubyte rgba[4] = {p.color.getRed(), p.color.getGreen(), p.color.getBlue(), p.color.getAlpha()};
        // The colour array is disabled, so this current colour tints all four corners of the quad.
        gl.glColor4ubv(rgba);
        const math::Vector upRight = (u + r) * p.size;
        const math::Vector rightDown = (r - u) * p.size;
        putCorner(mCorners, p.position + upRight);      // top left
        putCorner(mCorners + 3, p.position - rightDown); // top right: s(U - R)
        putCorner(mCorners + 6, p.position - upRight);   // bottom right
        putCorner(mCorners + 9, p.position + rightDown); // bottom left
        gl.glDrawArrays(GL_QUADS, 0, 4);
    }

    // Depth writes and face culling are turned back on, while blending stays enabled.
    gl.glDepthMask(GL_TRUE);
    GLStateCache::enable(GL_CULL_FACE);
    static const std::string kPlaceAfter = "OpenGLDrawer.cpp line " + std::to_string(__LINE__);
    worldLinks().printGLErrors(kPlaceAfter);
    // Pops the model-view matrix pushed before the view matrix was loaded.
    gl.glPopMatrix();
}

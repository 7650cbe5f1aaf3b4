// The parts of a material that reach its texture, the lights and its animation.

#include "graphics/KeyframeCalls.h"
#include "graphics/LightManager.h"
#include "graphics/Material.h"
#include "graphics/TextureManager.h"
#include "util/GameVariables.h"

// Returns whatever index TextureManager::loadTexture gives for the name.
int materialTextureIndex(const std::string& textureName)
{
    return TextureManager::loadTexture(textureName);
}

Color Material::currentColor() const
{
    return animation ? keyframes::color(*animation) : colour;
}

bool Material::prepare()
{
    if (hasTexture) {
        texture = TextureManager::getTexture(textureIndex);
        if (texture && texture->needsCaching()) {
            // haveContext starts false, so the GL upload happens only when the variable reports
            // true.
            bool haveContext = false;
            GameVariables::findBool("haveOpenGLContext", haveContext);
            if (haveContext)
                texture->cache();
            else
                texture->detectAlpha(); // no GL call without a context
        }
    }
    Color c = currentColor();
    // Translucent when the current colour's alpha is below 255 or the resolved texture has alpha,
    // e.g. alpha 200 is translucent even untextured.
    return c.getAlpha() < 255 || (hasTexture && texture && texture->hasAlpha());
}

void Material::apply(float opacity)
{
    if (texture)
        texture->bind();
    // The alpha handed to lighting is scaled by opacity, and lightPoint copies it straight into
    // every output colour.
    LightManager::instance().setCurrentColor(currentColor().scaleAlpha(opacity));
}

void Material::setAnimationHelper(KeyframeHelper* helper)
{
    // Setting a helper activates it at once; a null helper just clears the animation.
    animation = helper;
    if (helper)
        keyframes::activate(*helper);
}

void Material::bindAnimations(const std::string& targetName)
{
    if (animation)
        keyframes::bindTargets(*animation, targetName, false);
}

bool Material::playAnimation(const std::string& name)
{
    // False without a helper, otherwise whatever the keyframe call reports.
    return animation && keyframes::play(*animation, name);
}

bool Material::playAnimation(int index)
{
    return animation && keyframes::play(*animation, index);
}

void Material::setAnimationLoopMode(int mode)
{
    if (animation)
        keyframes::setLoopMode(*animation, mode);
}

bool Material::isAnimationFinished(const std::string& name) const
{
    return animation && keyframes::isFinished(*animation, name);
}

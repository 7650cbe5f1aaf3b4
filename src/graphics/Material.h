#pragma once
// The surface of a model: colour, the shading letters and coefficients of the model file,
// and optionally one texture (or environment) map with its offset and repeats. Materials
// live in the process-wide MaterialTable; models point at their entry.

#include <memory>
#include <string>

#include "graphics/KeyframeHelper.h"
#include "util/Color.h"
#include "util/RCObject.h"

namespace graphics {
class Texture;
}

class Material {
public:
    Material() = default;

    // All fields back to their defaults.
    void reset() { *this = Material(); }
    std::unique_ptr<Material> clone() const { return std::make_unique<Material>(*this); }

    // Equal in everything that changes how the material draws: the texture fields only
    // when textured; never the texture name or the resolved texture.
    bool equals(const Material& other) const;

    // Resolves the texture (cached with a GL context, only its alpha learnt without one)
    // and answers whether the material is translucent.
    bool prepare();
    // Binds the texture and hands the colour, its alpha scaled by `opacity`, to lighting.
    void apply(float opacity);

    // The colour, or the animated colour when an animation helper is set.
    Color currentColor() const;

    void setAnimationHelper(KeyframeHelper* helper);
    KeyframeHelper* getAnimationHelper() const { return animation.get(); }
    // Enables the helper's animations whose target is this name (see the loader).
    void bindAnimations(const std::string& targetName);
    bool playAnimation(const std::string& name);
    bool playAnimation(int index);
    void setAnimationLoopMode(int mode);
    bool isAnimationFinished(const std::string& name) const;

    char shadingType = 'f';
    char facetType = 'f';
    float autofacetAngle = 0.0f;
    Color colour{255, 255, 255, 255};
    float ambient = 0.0f;
    float specular = 0.0f;
    float highlight = 0.0f;
    float refraction = 0.0f;
    bool hasTexture = false;
    bool environmentMap = false;
    bool mapFlag = false;
    std::string textureName;
    int textureIndex = 0;
    float offsetU = 0.0f;
    float offsetV = 0.0f;
    float repeatU = 1.0f;
    float repeatV = 1.0f;
    RCPtr<KeyframeHelper> animation;       // shared with the world's list
    graphics::Texture* texture = nullptr;  // not owned; set by prepare
};

/*
 * Decides whether two materials draw the same, so MaterialTable can fold equal ones into one
 * entry.
 */
#include "graphics/Material.h"

bool Material::equals(const Material& o) const
{
    if (hasTexture != o.hasTexture)
        return false;
    if (hasTexture
        && (environmentMap != o.environmentMap || textureIndex != o.textureIndex || offsetU != o.offsetU
            || offsetV != o.offsetV || repeatU != o.repeatU || repeatV != o.repeatV))
        return false;
    if (mapFlag != o.mapFlag || colour != o.colour)
        return false;
    if (ambient != o.ambient || specular != o.specular || highlight != o.highlight || refraction != o.refraction)
        return false;
    if (shadingType != o.shadingType || facetType != o.facetType || autofacetAngle != o.autofacetAngle)
        return false;
    // Animations match only when both point at the same helper object, or both have none.
    return animation.get() == o.animation.get();
}

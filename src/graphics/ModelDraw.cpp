// Drawing a model: textured models only, translucent ones deferred to the alpha queue,
// colours from the software lighting, faces through client arrays.

#include "graphics/GLStateCache.h"
#include "graphics/LightManager.h"
#include "graphics/Model.h"
#include "platforms/GLEntryPoints.h"

namespace graphics {

void Model::draw()
{
    // Models whose material has no texture, models without a material and invisible models draw
    // nothing at all, so an untextured material never reaches the alpha queue either.
    if (!mMaterial || !mMaterial->hasTexture || !mVisible)
        return;
    loadModelMatrix(false);
    GLFunctionTable& gl = glTable();
    // Draws now when the model is opaque (not translucent and alpha at least 0.999) or when
    // blending is already on. For example, alpha 0.5 with blending off is queued, and alpha 0.9995
    // on an opaque model is drawn at once.
    if (!((!mTranslucent && mAlpha >= 0.999f) || blendingActive)) {
        queueAlphaModel(this); // drawn after the opaque scene, alpha kept for then
        // Both exits pop the GL matrix under the same condition, so a change to one path must keep
        // the pop on the other.
        if (mKeyframeHelper)
            gl.glPopMatrix();
        return;
    }
    drawNow();
    if (mKeyframeHelper)
        gl.glPopMatrix();
    // Depth writes were turned off for flat models in drawNow; they are turned back on only here,
    // after drawing.
    if (mFlat)
        gl.glDepthMask(GL_TRUE);
    // The alpha applies to one draw only. It is reset after drawing, while a queued model keeps
    // its alpha until the queue draws it.
    mAlpha = 1.0f;
}

void Model::drawNow()
{
    GLFunctionTable& gl = glTable();
    mMaterial->apply(mAlpha);
    if (mFlat)
        gl.glDepthMask(GL_FALSE);

    LightManager& lights = LightManager::instance();
    // Facet type 'f' gives one colour per face from lightFaces; any other type gives per-vertex
    // colours in mColors from lightVertices.
    const bool faceted = mMaterial->facetType == 'f';
    const int vertexCount = getVertexCount();
    if (faceted)
        lights.lightFaces(mPositions.data(), mTriangles.data(), mQuads.data(), mPolygons.data(), getNumTriangles(),
                          getNumQuads(), getNumPolygons());
    else if (vertexCount > 0) // a model file may hold a mesh without vertices: nothing to light
        lights.lightVertices(&mPositions.data()->x, &mNormals.data()->x, mColors.data(), vertexCount);

    // With the colour array enabled, GL takes colours from the array, so it must be off for the
    // per-face glColor4fv calls to take effect.
    if (faceted)
        GLStateCache::disableClientState(GL_COLOR_ARRAY);
    else
        GLStateCache::enableClientState(GL_COLOR_ARRAY);
    GLStateCache::enableClientState(GL_TEXTURE_COORD_ARRAY);
    GLStateCache::enableClientState(GL_VERTEX_ARRAY);
    // The static_asserts in the header make positions and normals packed float triples, which a
    // stride of 0 requires.
    gl.glVertexPointer(3, GL_FLOAT, 0, mPositions.data());
    // The working coordinates are used, which already include the material's repeat and offset.
    gl.glTexCoordPointer(2, GL_FLOAT, 0, mWorkTexCoords.data());
    if (!faceted)
        gl.glColorPointer(4, GL_FLOAT, 0, mColors.data());

    FaceCounters& count = counters();
    if (faceted) {
        for (const TriStruct& t : mTriangles)
            if (!t.mHidden) {
                gl.glColor4fv(t.mColor);
                t.draw();
                ++count.drawnTriangles;
            }
        count.totalTriangles += getNumTriangles();
    } else {
        // Smooth shading draws the whole triangle index list in one call and ignores the
        // per-triangle hidden flags. Its counters use index count / 3, so 30 indices count as 10
        // triangles both drawn and met.
        if (mTriangleIndexCount > 0)
            gl.glDrawElements(GL_TRIANGLES, mTriangleIndexCount, GL_UNSIGNED_INT, mTriangleIndices.data());
        count.drawnTriangles += mTriangleIndexCount / 3;
        count.totalTriangles += mTriangleIndexCount / 3;
    }
    // Quads and polygons are drawn one by one in both modes; without facets their colour comes
    // from the colour array.
    for (const QuadStruct& q : mQuads)
        if (!q.mHidden) {
            if (faceted)
                gl.glColor4fv(q.mColor);
            q.draw();
            ++count.drawnQuads;
        }
    // Totals include hidden faces, so the drawn count never exceeds the total.
    count.totalQuads += getNumQuads();
    for (const PolyStruct& p : mPolygons)
        if (!p.mHidden) {
            if (faceted)
                gl.glColor4fv(p.mColor);
            p.draw();
            ++count.drawnPolygons;
        }
    count.totalPolygons += getNumPolygons();
}

} // namespace graphics

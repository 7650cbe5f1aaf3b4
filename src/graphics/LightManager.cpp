/*
 * Keeps one process-wide lighting state that colours model vertices and faces in software. Records
 * come from addLight and live in mLights, and handles register with addHandle. Each pass,
 * updateLights lets the handles move their records, then buildRoomLightTables copies every record
 * into its room's slot with the handle's current colour. Before a model draws,
 * transformLightsToModel rewrites the current slot's copies into that model's space and
 * Material::apply sets the current colour. lightVertices or lightFaces then combine both with the
 * ambient light, so the tables must be rebuilt after the handles update and before any model is
 * lit.
 */
#include "graphics/LightManager.h"

#include <algorithm>
#include <cmath>

#include "graphics/GLStateCache.h"
#include "graphics/LightHandle.h"
#include "util/RegistryMap.h"

namespace {

// Reads the registry value at the given path as a float.
float setting(const char* path)
{
    return static_cast<float>(util::RegistryMap::instance()->get(path).getFloat());
}

} // namespace

LightManager& LightManager::instance()
{
    // Built on the first call, and its constructor registers it with the graphics side as the
    // model lights, so that registration happens once, on first use.
    static LightManager manager;
    return manager;
}

LightManager::LightManager()
{
    graphics::setModelLights(this);
}

void LightManager::reset()
{
    // Handles are told to forget their records before the records are destroyed, so none keeps a
    // pointer into the cleared list.
    for (LightHandle* handle : mHandles)
        handle->dropRecord();
    mHandles.clear();
    mLights.clear();
    mSlots.clear();
    mAmbientRead = false;
    std::fill(mAmbient, mAmbient + 4, 0.0f);
    std::fill(mCurrentColor, mCurrentColor + 4, 1.0f);
    mCurrentRoom = -1;
    mRoomOverride = false;
    mOverrideRoom = -1;
    mLit = true;
}

RoomLight* LightManager::addLight(const float contribution[4], const float colour[4], const math::Vector& vector,
                                  bool directional, bool attenuated, float factor)
{
    // The ambient settings are read only on the first light; later lights only add to the ambient.
    if (!mAmbientRead) {
        mAmbientRead = true;
        float ambient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        auto* settings = util::RegistryMap::instance();
        // Per-channel settings win over the single grey setting; with neither, the base ambient is
        // black, and its alpha always starts at 0 here.
        if (settings->get("user/daruzeviv/world/ambientR").exists()) {
            ambient[0] = setting("user/daruzeviv/world/ambientR");
            ambient[1] = setting("user/daruzeviv/world/ambientG");
            ambient[2] = setting("user/daruzeviv/world/ambientB");
        } else if (settings->get("user/daruzeviv/world/ambient").exists()) {
            ambient[0] = ambient[1] = ambient[2] = setting("user/daruzeviv/world/ambient");
        }
        setAmbient(ambient);
    }
    // Each light's ambient contribution is added channel by channel and capped at 1, e.g. 0.8 +
    // 0.3 gives 1.0.
    addAmbient(contribution);

    auto record = std::make_unique<RoomLight>();
    record->red = colour[0];
    record->green = colour[1];
    record->blue = colour[2];
    record->alpha = colour[3];
    // A directional light keeps the unit vector opposite to the one given, e.g. (0, 0, -2) becomes
    // (0, 0, 1); a zero vector leaves the direction zero, so such a light adds nothing in
    // lightPoint.
    if (directional) {
        float length = vector.length();
        if (length > 0.0f) {
            record->worldDirection[0] = -vector.x / length;
            record->worldDirection[1] = -vector.y / length;
            record->worldDirection[2] = -vector.z / length;
        }
    } else {
        record->worldPosition[0] = vector.x;
        record->worldPosition[1] = vector.y;
        record->worldPosition[2] = vector.z;
    }
    record->directional = directional;
    record->attenuated = attenuated;
    record->attenuationFactor = factor;
    // Records are held through unique_ptr, so the returned pointer stays valid while the vector
    // grows.
    mLights.push_back(std::move(record));
    return mLights.back().get();
}

void LightManager::addHandle(LightHandle* handle)
{
    mHandles.push_back(handle);
}

void LightManager::removeHandle(LightHandle* handle)
{
    // Every entry of this handle is removed, then its record loses one use; the handle's pointer
    // is cleared first, and the record is erased once the count reaches 0 or below.
    mHandles.erase(std::remove(mHandles.begin(), mHandles.end(), handle), mHandles.end());
    RoomLight* record = handle->getRecord();
    if (!record)
        return;
    handle->dropRecord();
    if (--record->useCount <= 0)
        mLights.erase(std::remove_if(mLights.begin(), mLights.end(),
                                     [record](const std::unique_ptr<RoomLight>& r) { return r.get() == record; }),
                      mLights.end());
}

void LightManager::updateLights()
{
    for (LightHandle* handle : mHandles)
        handle->update();
}

void LightManager::buildRoomLightTables()
{
    // Slot 0 is for room -1 (outside every room) and room r uses slot r + 1, e.g. 3 rooms give 4
    // slots and room 2 uses slot 3. Without an arena only slot 0 exists, so lights inside any room
    // are dropped.
    std::size_t slots = 1;
    if (mRooms && mRooms->hasArena())
        slots = static_cast<std::size_t>(std::max(0, mRooms->getNumRooms())) + 1;
    mSlots.assign(slots, RoomLightSlot());
    for (LightHandle* handle : mHandles) {
        RoomLight* record = handle->getRecord();
        int slot = handle->getRoom() + 1;
        // Handles without a record, or with a room outside the table, are skipped.
        if (!record || slot < 0 || static_cast<std::size_t>(slot) >= slots)
            continue;
        // The table holds copies, so the model-space coordinates written later never touch the
        // shared records, and the colour is the handle's current one rather than the record's.
        RoomLight copy = *record;
        const float* colour = handle->getColor();
        copy.red = colour[0];
        copy.green = colour[1];
        copy.blue = colour[2];
        copy.alpha = colour[3];
        RoomLightSlot& target = mSlots[static_cast<std::size_t>(slot)];
        (record->directional ? target.directional : target.positional).push_back(copy);
    }
}

void LightManager::setRoomOverride(bool on, int room)
{
    // Only stored; no method here consults it when choosing the slot to light with.
    mRoomOverride = on;
    mOverrideRoom = room;
}

bool LightManager::getRoomOverride(int& room) const
{
    room = mOverrideRoom;
    return mRoomOverride;
}

void LightManager::setAmbient(const float ambient[4])
{
    std::copy(ambient, ambient + 4, mAmbient);
}

void LightManager::addAmbient(const float ambient[4])
{
    for (int i = 0; i < 4; ++i)
        mAmbient[i] = std::min(1.0f, mAmbient[i] + ambient[i]);
}

void LightManager::setCurrentColor(Color colour)
{
    // Channels arrive as 0 to 255 and are kept as 0 to 1, e.g. 128 becomes about 0.502.
    const float scale = 1.0f / 255.0f;
    mCurrentColor[0] = colour.getRed() * scale;
    mCurrentColor[1] = colour.getGreen() * scale;
    mCurrentColor[2] = colour.getBlue() * scale;
    mCurrentColor[3] = colour.getAlpha() * scale;
}

RoomLightSlot* LightManager::currentSlot()
{
    // Same offset as the tables: room -1 reads slot 0. Before the first buildRoomLightTables the
    // table is empty and every room gives null.
    int slot = mCurrentRoom + 1;
    if (slot < 0 || static_cast<std::size_t>(slot) >= mSlots.size())
        return nullptr;
    return &mSlots[static_cast<std::size_t>(slot)];
}

const RoomLightSlot* LightManager::currentSlot() const
{
    return const_cast<LightManager*>(this)->currentSlot();
}

const RoomLightSlot* LightManager::getCurrentRoomLights(int& positionalCount, int& directionalCount) const
{
    const RoomLightSlot* slot = currentSlot();
    positionalCount = slot ? static_cast<int>(slot->positional.size()) : 0;
    directionalCount = slot ? static_cast<int>(slot->directional.size()) : 0;
    return slot;
}

void LightManager::transformLightsToModel(const Matrix4& modelMatrix)
{
    // Combines the base matrix with the model matrix and inverts the result, giving the map from
    // world coordinates into the model's own.
    Matrix4 m = GLStateCache::getBaseMatrix();
    m.preMultiply(modelMatrix);
    m.invert();
    RoomLightSlot* slot = currentSlot();
    if (!slot)
        return;
    // Positions go through the full inverse, translation included; directions below are only
    // rotated.
    for (RoomLight& light : slot->positional) {
        math::Point p(light.worldPosition[0], light.worldPosition[1], light.worldPosition[2]);
        m.transformPoint(p);
        light.modelPosition[0] = p.x;
        light.modelPosition[1] = p.y;
        light.modelPosition[2] = p.z;
    }
    for (RoomLight& light : slot->directional) {
        math::Vector d(light.worldDirection[0], light.worldDirection[1], light.worldDirection[2]);
        const float worldLength = d.length();
        m.rotateVector(d);
        // A scaled model (the console's parts, drawn many times their size) would shrink or
        // stretch the direction with its inverse, and with it the light's strength: the
        // direction keeps its world length, so only its way turns with the model.
        const float modelLength = d.length();
        // The length is restored only for a non-vanishing result, so a zero direction stays zero
        // instead of being divided by nothing.
        if (modelLength > 1e-6f)
            d = d * (worldLength / modelLength);
        light.modelDirection[0] = d.x;
        light.modelDirection[1] = d.y;
        light.modelDirection[2] = d.z;
    }
}

void LightManager::lightPoint(const RoomLightSlot* slot, const float* p, const float* n, float* out) const
{
    // m is the material colour set by setCurrentColor; every light and the ambient are tinted by
    // it.
    const float* m = mCurrentColor;
    float c[3] = {0.0f, 0.0f, 0.0f};
    if (slot) {
        for (auto light = slot->positional.rbegin(); light != slot->positional.rend(); ++light) {
            float d[3] = {p[0] - light->modelPosition[0], p[1] - light->modelPosition[1], p[2] - light->modelPosition[2]};
            float e = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            if (e < 1e-12f) // a light at the point itself has no direction
                continue;
            float root = std::sqrt(e);
            // i is the cosine between the normal and the direction towards the light. Example:
            // light at (0,0,2), point at the origin, n = (0,0,1): d = (0,0,-2), e = 4, root = 2, i
            // = 1.
            float i = -(d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / root;
            if (i > 0.0f) {
                // Attenuation divides by the squared distance times the factor; in the example
                // with factor 0.5, i becomes 1 / (4 × 0.5) = 0.5.
                if (light->attenuated)
                    i = i / (e * light->attenuationFactor);
                c[0] += m[0] * light->red * i;
                c[1] += m[1] * light->green * i;
                c[2] += m[2] * light->blue * i;
            }
        }
        for (auto light = slot->directional.rbegin(); light != slot->directional.rend(); ++light) {
            // Stored directions point towards the light, so a positive dot product means the
            // surface faces it; normals facing away add nothing.
            float i = light->modelDirection[0] * n[0] + light->modelDirection[1] * n[1] + light->modelDirection[2] * n[2];
            if (i > 0.0f) {
                c[0] += m[0] * light->red * i;
                c[1] += m[1] * light->green * i;
                c[2] += m[2] * light->blue * i;
            }
        }
    }
    // The ambient, tinted by the material, is added after the lights and each channel is capped at
    // 1; the alpha is the material's, untouched by lighting.
    for (int k = 0; k < 3; ++k) {
        c[k] += mAmbient[k] * m[k];
        out[k] = c[k] > 1.0f ? 1.0f : c[k];
    }
    out[3] = m[3];
}

void LightManager::lightVertices(const float* positions, const float* normals, float* colours, int count) const
{
    // With lighting off every vertex takes the flat material colour.
    if (!mLit) {
        for (int k = 0; k < count; ++k)
            std::copy(mCurrentColor, mCurrentColor + 4, colours + 4 * k);
        return;
    }
    const RoomLightSlot* slot = currentSlot();
    // Vertex k reads its position and normal at 3k and writes its colour at 4k.
    for (int k = 0; k < count; ++k)
        lightPoint(slot, positions + 3 * k, normals + 3 * k, colours + 4 * k);
}

namespace {

// Lights every face at its first corner with its normal.
template <class Face, class Light>
void lightFaceArray(Face* faces, int count, const math::Point* positions, const Light& light)
{
    // Stands in as the point for a face without vertices, so that face is still coloured.
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    for (int f = 0; f < count; ++f) {
        Face& face = faces[f];
        const float n[3] = {face.mNormal.x, face.mNormal.y, face.mNormal.z};
        if (face.getNumVertices() == 0) {
            light(origin, n, face.mColor);
            continue;
        }
        // The face's first corner stands for the whole face, and the face normal is used rather
        // than any vertex normal.
        const math::Point& p = positions[face.getIndex(0)];
        const float at[3] = {p.x, p.y, p.z};
        light(at, n, face.mColor);
    }
}

template <class Light>
void lightAllFaces(const math::Point* positions, graphics::TriStruct* triangles, graphics::QuadStruct* quads,
                   graphics::PolyStruct* polygons, int triangleCount, int quadCount, int polygonCount,
                   const Light& light)
{
    lightFaceArray(triangles, triangleCount, positions, light);
    lightFaceArray(quads, quadCount, positions, light);
    lightFaceArray(polygons, polygonCount, positions, light);
}

} // namespace

void LightManager::lightFaces(const math::Point* positions, graphics::TriStruct* triangles,
                              graphics::QuadStruct* quads, graphics::PolyStruct* polygons, int triangleCount,
                              int quadCount, int polygonCount) const
{
    // Both cases share the same face walk; only the colouring lambda differs.
    if (mLit) {
        const RoomLightSlot* slot = currentSlot();
        lightAllFaces(positions, triangles, quads, polygons, triangleCount, quadCount, polygonCount,
                      [this, slot](const float* p, const float* n, float* out) { lightPoint(slot, p, n, out); });
    } else {
        lightAllFaces(positions, triangles, quads, polygons, triangleCount, quadCount, polygonCount,
                      [this](const float*, const float*, float* out) {
                          std::copy(mCurrentColor, mCurrentColor + 4, out);
                      });
    }
}

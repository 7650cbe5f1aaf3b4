#pragma once
// Software lighting. Every light of every loaded model is one RoomLight record, shared by
// the copies of the LightHandle that made it. Each main-loop pass the handles move their
// records and the manager sorts them into one table per arena room (slot 0 for lights
// outside every room). Models ask for vertex or face colours from the current room's
// lights, moved into the model's space, the material colour and the ambient light.
// GL lighting stays off.

#include <memory>
#include <vector>

#include "graphics/AlphaQueue.h"
#include "graphics/R3Polygon.h"
#include "util/Color.h"
#include "util/math/Matrix.h"
#include "util/math/Vector.h"

class LightHandle;

struct RoomLight {
    float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 1.0f;
    float worldPosition[3] = {0.0f, 0.0f, 0.0f};
    float worldDirection[3] = {0.0f, 0.0f, 0.0f};
    float modelPosition[3] = {0.0f, 0.0f, 0.0f};
    float modelDirection[3] = {0.0f, 0.0f, 0.0f};
    int directional = 0;
    int attenuated = 0;
    float attenuationFactor = 0.0f;
    int useCount = 0;
};

// The lights of one room, split by kind.
struct RoomLightSlot {
    std::vector<RoomLight> positional;
    std::vector<RoomLight> directional;
};

// What the lights need of the world's arena; none installed: no arena.
class LightRooms {
public:
    virtual ~LightRooms() = default;
    virtual bool hasArena() = 0;
    virtual int getNumRooms() = 0;
    // The room holding the point, -1 outside every room.
    virtual int findRoomContaining(const math::Point& p) = 0;
};

class LightManager : public graphics::ModelLights {
public:
    static LightManager& instance();

    // Creates a record; the first call reads the ambient light from the settings.
    RoomLight* addLight(const float contribution[4], const float colour[4], const math::Vector& vector,
                        bool directional, bool attenuated, float factor);
    void addHandle(LightHandle* handle);
    // Unregisters the handle and releases its record (erased with its last handle).
    void removeHandle(LightHandle* handle);

    void updateLights();
    void buildRoomLightTables();

    void setCurrentRoom(int room) override { mCurrentRoom = room; }
    int getCurrentRoom() override { return mCurrentRoom; }
    void setRoomOverride(bool on, int room);
    bool getRoomOverride(int& room) const;

    void setAmbient(const float ambient[4]);
    void addAmbient(const float ambient[4]);
    const float* getAmbient() const { return mAmbient; }
    void setCurrentColor(Color colour);
    const float* getCurrentColor() const { return mCurrentColor; }

    void enableLighting() { mLit = true; }
    void disableLighting() { mLit = false; }
    bool isLightingEnabled() const { return mLit; }

    // positions and normals: 3 floats each; colours: 4 floats each.
    void lightVertices(const float* positions, const float* normals, float* colours, int count) const;
    void lightFaces(const math::Point* positions, graphics::TriStruct* triangles, graphics::QuadStruct* quads,
                    graphics::PolyStruct* polygons, int triangleCount, int quadCount, int polygonCount) const;

    void transformLightsToModel(const Matrix4& modelMatrix) override;
    // The current room's lights; null (counts 0) for a room outside the tables.
    const RoomLightSlot* getCurrentRoomLights(int& positionalCount, int& directionalCount) const;

    void setRooms(LightRooms* rooms) { mRooms = rooms; }
    LightRooms* getRooms() const { return mRooms; }
    int getNumSlots() const { return static_cast<int>(mSlots.size()); }
    std::size_t getNumRecords() const { return mLights.size(); }
    // Back to the state before the first light (tests).
    void reset();

private:
    LightManager();
    RoomLightSlot* currentSlot();
    const RoomLightSlot* currentSlot() const;
    void lightPoint(const RoomLightSlot* slot, const float* p, const float* n, float* out) const;

    std::vector<std::unique_ptr<RoomLight>> mLights; // records keep their address
    std::vector<LightHandle*> mHandles;
    bool mAmbientRead = false;
    float mAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mCurrentColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<RoomLightSlot> mSlots;
    int mCurrentRoom = -1;
    bool mRoomOverride = false;
    int mOverrideRoom = -1;
    bool mLit = true;
    LightRooms* mRooms = nullptr;
};

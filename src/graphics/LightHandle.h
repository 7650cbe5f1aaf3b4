#pragma once
// A light node of a model hierarchy, held by value in its group. Copies share one
// RoomLight record of the LightManager; the record goes with the last copy.

#include <string>

#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"
#include "util/RCObject.h"
#include "util/Color.h"
#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"

class LightHandle {
public:
    LightHandle();
    LightHandle(const LightHandle& other);
    LightHandle& operator=(const LightHandle& other);
    ~LightHandle();

    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    // The point an animation turns the light about.
    void setPivot(const math::Point& point);
    void setLocalMatrix(const Matrix4& matrix) { mLocalMatrix = matrix; }
    void setKind(int kind) { mKind = kind; }
    int getKind() const { return mKind; }
    // Each channel times 8; alpha as it is.
    void setColor(Color colour);
    void setSpotParameters(float a, float b);
    void setFalloff(int falloff) { mFalloff = falloff; }
    // The frame the light registers with (its local axes from the model file).
    void setFrame(const CoordFrame& frame) { mFrame = frame; }
    // Creates the shared record.
    void registerLight();

    void setAnimationHelper(KeyframeHelper* helper);
    KeyframeHelper* getAnimationHelper() const { return mAnimation.get(); }
    void bindAnimations(const std::string& path);
    bool playAnimation(const std::string& name);
    bool playAnimation(int index);
    void setAnimationLoopMode(int mode);
    bool isAnimationFinished(const std::string& name) const;

    void updateWorldMatrix(const Matrix4& parent);
    const Matrix4& getWorldMatrix() const { return mWorldMatrix; }
    // Moves the record to where the world matrix puts it and finds the light's room.
    void update();
    int getRoom() const { return mRoom; }
    RoomLight* getRecord() const { return mRecord; }
    // Red, green, blue, alpha (the animated colour when the animation has colour keys).
    const float* getColor();
    // The manager releases the record through this when the last copy goes.
    void dropRecord() { mRecord = nullptr; }

private:
    void copyFields(const LightHandle& other);

    RCPtr<KeyframeHelper> mAnimation; // shared with the world's list
    Matrix4 mLocalMatrix;
    Matrix4 mWorldMatrix;
    Matrix4 mPivot;
    Matrix4 mPivotInverse;
    int mKind = 0;
    float mColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float mSpot[2] = {0.0f, 0.0f};
    int mFalloff = 0;
    CoordFrame mFrame;
    std::string mName;
    bool mRoomOverridden = false;
    int mOverrideRoom = -1;
    RoomLight* mRecord = nullptr;
    int mRoom = -1;
};

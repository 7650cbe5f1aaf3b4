// The collision responses of a moving object: an impulse against an immovable object or
// between two moving ones, a resting-contact correction that lets the contact point leave
// the obstacle at 0.075, and the step redone with the new velocities. While object output
// is switched on, each response writes its vectors and the bounds to the collision file.

#include <sstream>

#include "collide/CollisionData.h"
#include "util/ErrorLog.h"
#include "util/console/FlagVariables.h"
#include "util/console/GLUTFileOutputter.h"
#include "util/math/Box.h"
#include "util/math/Matrix.h"
#include "world/ComponentHolder.h"
#include "world/Moving.h"

namespace {

// The speed along the normal that the resting-contact correction gives the contact point. The code
// treats a negative normal speed as leaving, so a point already leaving faster than this is left
// alone.
constexpr float LEAVING_SPEED = 0.075f;

// Colours of the collision file's vectors and outlines.
const math::Vector WHITE(1.0f, 1.0f, 1.0f);
const math::Vector GREEN(0.0f, 1.0f, 0.0f);
const math::Vector CYAN(0.0f, 1.0f, 1.0f);
const math::Vector AZURE(0.0f, 0.5f, 1.0f);
const math::Vector BLUE(0.0f, 0.0f, 1.0f);
const math::Vector RED(1.0f, 0.0f, 0.0f);
const math::Vector YELLOW(1.0f, 1.0f, 0.0f);
const math::Vector MAGENTA(1.0f, 0.0f, 1.0f);

// The collision file's writer while object output is on; null otherwise.
GLUTFileOutputter* debugOutput()
{
    // The flag is looked up on every collision, so switching it takes effect at the next response.
    bool on = false;
    return findFlag("outputObjects", on) && on ? GLUTFileOutputter::getInstance() : nullptr;
}

void outputVector(GLUTFileOutputter* out, const math::Point& at, const math::Vector& v, const math::Vector& colour)
{
    if (out != nullptr)
        out->outputVector(math::Vector(at.x, at.y, at.z), v, colour);
}

void outputBounds(GLUTFileOutputter* out, Visible& object, const math::Vector& colour)
{
    if (out != nullptr)
        out->outputBBox(BoxOutline(object.getBounds(), nullptr, nullptr), colour, 1.0f);
}

void logIntoSpeed(const char* what, float speed, double time)
{
    if (!ErrorLog::isEnabled('p'))
        return;
    std::ostringstream line;
    line << what << speed << " at time " << time;
    ErrorLog::writeLine(line.str());
}

} // namespace

// Brings the visible placement, matrices and boxes in line with the kinematic state after a
// response has changed it, so later tests this tick see the new position.
void Moving::refreshPlacement()
{
    applyProjectedPosition();
    genMatrices();
    genBoxes();
    // A vehicle's parts ride on it: placed again, they are not drawn off it this frame.
    if (auto* holder = dynamic_cast<ComponentHolder*>(this))
        holder->refreshPlacedParts();
}

math::Point Moving::contactInBody(const math::Point& worldPoint, math::Vector& lever)
{
    Matrix4 toBody(getPosition());
    toBody.invert();
    math::Point p = worldPoint;
    toBody.transformPoint(p);
    // Example: a body-frame point (0.01, 0, z) gives lever (0, -0.01, 0). Its squared length
    // 0.0001 is below 0.001, so the lever is stretched to the radius R and the point becomes (R,
    // 0, z): pushed out along its own direction.
    lever = math::Vector(p.y, -p.x, 0.0f);
    if (lever.lengthSquared() < 0.001f) {
        lever.setLength(getBounds().radius);
        p.x = -lever.y;
        p.y = lever.x;
    }
    return p;
}

bool Moving::collideWithVisible(Visible& other, CollisionData& data)
{
    // A non-solid pair gets no response, and the caller sees false.
    if (!isSolid() || !other.isSolid())
        return false;
    GLUTFileOutputter* out = debugOutput();
    const math::Point contact = data.getPoint();
    math::Vector normal = data.getNormal();
    // The time reached before the contact. After the response the state is integrated forward to
    // this time again.
    const double tSave = mKinematics.current().TickTime;
    if (normal.lengthSquared() < 0.000001f) {
        // No usable normal: step back along the velocity and push against it.
        normal = mKinematics.current().VLinear;
        const float back = static_cast<float>(mKinematics.getLastStepTime());
        // With no normal, the last step is undone by moving back along the velocity, and the
        // velocity itself becomes the pushing direction.
        mKinematics.current().frame.move(normal * -back);
        mKinematics.commit();
        normal.normalizeSafe();
    } else {
        // Otherwise the state from before the step that made contact is restored.
        mKinematics.current() = mKinematics.previous();
    }
    // contactInBody reads the current frame through getPosition, so the reverted pose must be
    // applied before the contact point is converted.
    applyProjectedPosition();
    genMatrices();

    math::Vector lever;
    const math::Point p = contactInBody(data.getPoint(), lever);
    const float vn = dot(normal, mKinematics.getVelocityAtPoint(p));
    const float invM = 1.0f / mKinematics.getTotalMass();
    const float invI = 1.0f / mKinematics.getMomentOfInertia();
    const float r = dot(lever, normal);
    // Here a positive normal speed means moving into the obstacle. The factor 1.9 reverses that
    // speed at nine tenths. Example: M = 1, I = 0.25, r = 0, vn = 2 gives j = -3.8, so the normal
    // speed goes from 2 to -1.8.
    const float j = vn * -1.9f / (r * r * invI + invM);
    const math::Vector velocity = mKinematics.current().VLinear + normal * j * invM;
    mKinematics.setVelocity(velocity);
    mKinematics.setRotationalVelocity(r * j * invI + mKinematics.current().VRotational);
    mKinematics.commit();
    outputVector(out, contact, normal, WHITE);

    // The point velocity is measured again after the impulse and includes the new spin.
    const math::Vector pointVelocity = mKinematics.getVelocityAtPoint(p);
    const float s = dot(normal, pointVelocity);
    if (s > 0.005f)
        logIntoSpeed("Vehicle moving into visible at speed ", s, tSave);
    setColliding(true);
    // Leaving faster than LEAVING_SPEED means the impulse was enough; otherwise the contact is
    // treated as resting.
    if (s < -LEAVING_SPEED) {
        outputVector(out, contact, pointVelocity, GREEN);
    } else {
        const math::Vector force = mKinematics.getForceAtPoint(p);
        const float fn = dot(force, normal);
        // A positive part along the normal would press the body into the obstacle. Applying -fn
        // along the normal at the contact point removes that part.
        if (fn > 0.0f) {
            outputVector(out, contact, force, CYAN);
            math::Vector local = normal;
            mKinematics.worldToLocal(local);
            mKinematics.ApplyLocalForce(local, -fn, p);
            if (out != nullptr)
                outputVector(out, contact, mKinematics.getForceAtPoint(p), AZURE);
        } else {
            outputVector(out, contact, force, BLUE);
        }
        outputVector(out, contact, velocity, RED);
        // This replaces the normal part of the post-impulse velocity. With no spin the point's
        // normal speed becomes exactly -LEAVING_SPEED; for example, s = 0.3 lowers it by 0.375.
        mKinematics.setVelocity(velocity - normal * s + normal * -LEAVING_SPEED);
        outputVector(out, contact, mKinematics.current().VLinear, YELLOW);
        mKinematics.commit();
    }
    mKinematics.commit();
    // The step is redone from the reverted state with the new velocities, so the object ends at
    // the same time as before but not in contact.
    mKinematics.integrate(tSave);
    refreshPlacement();
    outputBounds(out, *this, RED);
    return true;
}

bool Moving::collideWithMoving(Visible& other, CollisionData& data)
{
    // A partner that is not a Moving is handled as an immovable obstacle.
    auto* b = dynamic_cast<Moving*>(&other);
    if (b == nullptr)
        return collideWithVisible(other, data);
    Moving& a = *this;
    if (!a.isSolid() || !b->isSolid())
        return false;
    GLUTFileOutputter* out = debugOutput();
    const math::Point contact = data.getPoint();
    Kinematics& ka = a.mKinematics;
    Kinematics& kb = b->mKinematics;
    math::Vector normal = data.getNormal();
    if (normal.lengthSquared() < 0.000001f) {
        // Unlike the single-body case, there is no step back here; only the direction falls back
        // to A's reversed velocity.
        normal = -ka.current().VLinear;
        normal.normalizeSafe();
    }
    const double tSave = ka.current().TickTime;
    // Both bodies go back to their previous states and poses before any contact point is
    // converted.
    for (Moving* m : {&a, b}) {
        m->mKinematics.current() = m->mKinematics.previous();
        m->applyProjectedPosition();
        m->genMatrices();
    }
    math::Vector leverA;
    math::Vector leverB;
    const math::Point pa = a.contactInBody(data.getPoint(), leverA);
    const math::Point pb = b->contactInBody(data.getPoint(), leverB);
    const float invMA = 1.0f / ka.getTotalMass();
    const float invMB = 1.0f / kb.getTotalMass();
    const float invIA = 1.0f / ka.getMomentOfInertia();
    const float invIB = 1.0f / kb.getMomentOfInertia();
    const float rA = dot(normal, leverA);
    const float rB = dot(normal, leverB);
    const math::Vector vRel = ka.getVelocityAtPoint(pa) - kb.getVelocityAtPoint(pb);
    // The factor 1.8 reverses the relative normal speed at eight tenths. Example: both masses 1,
    // both arms 0 and a relative normal speed of 2 give j = -1.8; A's speed changes by -1.8 and
    // B's by +1.8, so the relative speed becomes -1.6.
    const float j = dot(vRel, normal) * -1.8f / (rB * rB * invIB + rA * rA * invIA + invMB + invMA);
    const math::Vector velocityA = ka.current().VLinear + normal * (j * invMA);
    const math::Vector velocityB = kb.current().VLinear + normal * -(j * invMB);
    ka.setVelocity(velocityA);
    ka.setRotationalVelocity(ka.current().VRotational + j * invIA * rA);
    kb.setVelocity(velocityB);
    kb.setRotationalVelocity(kb.current().VRotational - j * invIB * rB);
    ka.commit();
    kb.commit();
    outputVector(out, contact, normal, WHITE);

    const math::Vector relative = ka.getVelocityAtPoint(pa) - kb.getVelocityAtPoint(pb);
    const float s = dot(normal, relative);
    if (s > 0.005f)
        logIntoSpeed("Vehicle moving into other moving at speed ", s, tSave);
    if (s < -LEAVING_SPEED) {
        outputVector(out, contact, relative, GREEN);
    } else {
        const float massA = ka.getTotalMass();
        const float massB = kb.getTotalMass();
        const math::Vector accelA = ka.getForceAtPoint(pa) / massA;
        const math::Vector accelB = kb.getForceAtPoint(pb) / massB;
        // d is the relative acceleration along the normal. When it is positive, each body gets an
        // opposing force that changes its own acceleration along the normal by d.
        const float d = dot(accelA, normal) - dot(accelB, normal);
        if (d > 0.0f) {
            outputVector(out, contact, accelA - accelB, CYAN);
            math::Vector localA = normal;
            ka.worldToLocal(localA);
            ka.ApplyLocalForce(localA, -(massA * d), pa);
            math::Vector localB = -normal;
            kb.worldToLocal(localB);
            kb.ApplyLocalForce(localB, -(massB * d), pb);
            if (out != nullptr)
                outputVector(out, contact, ka.getForceAtPoint(pa) / massA - kb.getForceAtPoint(pb) / massB, AZURE);
        } else {
            outputVector(out, contact, accelA - accelB, BLUE);
        }
        outputVector(out, contact, velocityA, RED);
        outputVector(out, contact, velocityB, RED);
        // Each body takes half of s plus LEAVING_SPEED. Without spin, s = 0.3 moves A by -0.225
        // and B by +0.225, so the pair separates at 0.15.
        ka.setVelocity(velocityA - normal * s * 0.5f - normal * LEAVING_SPEED);
        ka.commit();
        kb.setVelocity(velocityB + normal * s * 0.5f + normal * LEAVING_SPEED);
        kb.commit();
        outputVector(out, contact, ka.current().VLinear, YELLOW);
        outputVector(out, contact, kb.current().VLinear, YELLOW);
    }
    ka.commit();
    // Both bodies are integrated to A's saved time, so the pair ends the response at the same
    // moment.
    ka.integrate(tSave);
    kb.commit();
    kb.integrate(tSave);
    a.refreshPlacement();
    b->refreshPlacement();
    outputBounds(out, a, MAGENTA);
    outputBounds(out, *b, BLUE);
    return true;
}

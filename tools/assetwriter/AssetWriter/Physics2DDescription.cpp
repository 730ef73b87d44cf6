/*
 * Turns the text values of a data description into calls on the 2D physics classes. Each setter
 * parses its whole value first, returns false if the value does not fit, and only then casts the
 * object and passes the result on; reference setters check the target's class instead. The
 * registration functions at the end tie these setters to pairs of class name and field name. The
 * casts are unchecked, so a setter may only be registered under a class that really is, or derives
 * from, the type it casts to.
 */
#include "tools/assetwriter/AssetWriter/Physics2DDescription.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Physics2D/AreaEffector2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PlatformEffector2D.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SurfaceEffector2D.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace physics2ddescription
{
// An even number of finite numbers, at least 2·least of them.
bool Points(const std::string& value, size_t least, std::vector<Vector2f>& out)
{
    std::istringstream in(value);
    // Numbers are gathered here first, so the caller's vector stays untouched when the value is
    // refused.
    std::vector<float> f;
    float v;
    while (in >> v)
    {
        // A coordinate that is infinite or not a number is refused here, before it can reach a
        // collider's geometry.
        if (!std::isfinite(v))
            return false;
        f.push_back(v);
    }
    // The loop also stops at text that is no number, and the end-of-stream test tells the two
    // apart: "0, 0" stops at the comma and is refused. With least 3, six numbers are the minimum,
    // and an odd count would leave an x without its y.
    if (!in.eof() || f.size() % 2 != 0 || f.size() < 2 * least)
        return false;
    // Points are appended without clearing the vector, so callers pass an empty one. "0 0 1 0 0 1"
    // becomes (0,0), (1,0) and (0,1).
    for (size_t i = 0; i < f.size(); i += 2)
        out.push_back(Vector2f(f[i], f[i + 1]));
    return true;
}

// The member function is a template argument, not a runtime one, so each instantiation is an
// ordinary function with the signature that registration takes. T may be a base class, as with
// Collider2D::SetOffset, which then serves every collider.
template <class T, void (T::*Set)(const Vector2f&)>
bool SetVector(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 2, f))
        return false;
    (static_cast<T&>(object).*Set)(Vector2f(f[0], f[1]));
    return true;
}

// The value is a layer from 0 to 31 and a 32-bit mask in decimal: "8 255" gives layer 8 a mask
// with bits 0 to 7 set.
bool SetLayerCollision(Object& object, const std::string& value)
{
    std::istringstream in(value);
    std::string layerText, maskText;
    // long long is needed for the mask, as 4294967295 does not fit a 32-bit signed integer.
    long long layer, mask;
    // Both words are read as text so that the integer parser can judge each whole word and its
    // range. Skipping trailing blanks and then asking for the end refuses a third word, as in "8
    // 255 1".
    if (!(in >> layerText >> maskText) || !(in >> std::ws).eof() || !ParseDescriptionIntIn(layerText, 0, 31, layer) ||
        !ParseDescriptionIntIn(maskText, 0, 0xFFFFFFFFll, mask))
        return false;
    // The range checks above make both narrowing casts exact.
    static_cast<Physics2DSettings&>(object).SetLayerCollisionMask(int(layer), uint32_t(mask));
    return true;
}

// The target arrives as a plain Object, so its class ID has to be compared before the downcast;
// another class is refused and the settings keep their material.
bool SetDefaultMaterial(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_PhysicsMaterial2D)
        return false;
    static_cast<Physics2DSettings&>(object).SetDefaultMaterial(static_cast<PhysicsMaterial2D*>(&target));
    return true;
}

// Works on the Collider2D base, so one function serves all the collider classes that
// RegisterColliderSetters is called for.
bool SetMaterial(Object& object, Object& target)
{
    // The class ID must match exactly, which is what makes the static_cast below valid.
    if (target.GetClassID() != ClassID_PhysicsMaterial2D)
        return false;
    static_cast<Collider2D&>(object).SetMaterial(static_cast<PhysicsMaterial2D*>(&target));
    return true;
}

// Accepts the numbers 0 to 2; anything else leaves the body as it was.
bool SetInterpolation(Object& object, const std::string& value)
{
    long long mode;
    if (!ParseDescriptionIntIn(value, 0, 2, mode))
        return false;
    static_cast<Rigidbody2D&>(object).SetInterpolation(int(mode));
    return true;
}

bool SetSleepMode(Object& object, const std::string& value)
{
    long long mode;
    // The range is checked before the cast to the enumeration, because the cast itself would take
    // 3 or -1 without complaint.
    if (!ParseDescriptionIntIn(value, 0, 2, mode))
        return false;
    static_cast<Rigidbody2D&>(object).SetSleepMode(RigidbodySleepMode2D(mode));
    return true;
}

// An edge needs at least two points, so four numbers. SetPoints runs only if the text parsed, and
// its own answer becomes the result, so the collider can still refuse points that read well.
bool SetEdgePoints(Object& object, const std::string& value)
{
    std::vector<Vector2f> points;
    return Points(value, 2, points) && static_cast<EdgeCollider2D&>(object).SetPoints(points.data(), points.size());
}

// Paths are separated by a bar and each needs at least three points: "0 0 1 0 0 1|2 2 3 2 2 3"
// describes two triangles.
bool SetPaths(Object& object, const std::string& value)
{
    std::vector<PolygonCollider2D::Path> paths;
    std::istringstream in(value);
    std::string part;
    // A bar at the very end adds no further part, but a leading bar or two in a row give an empty
    // part, which has too few points and refuses the whole value.
    while (std::getline(in, part, '|'))
    {
        // Declared inside the loop because Points appends; a shared vector would carry one path's
        // points into the next.
        std::vector<Vector2f> points;
        if (!Points(part, 3, points))
            return false;
        paths.emplace_back(points.begin(), points.end());
    }
    // An empty value never enters the loop, so it has to be refused separately.
    if (paths.empty())
        return false;
    // The collider is touched only after every part has parsed, so a bad later path cannot leave
    // it with half of the new shape.
    static_cast<PolygonCollider2D&>(object).SetPaths(paths, true);
    return true;
}

bool SetColliderEnabled(Object& object, const std::string& value)
{
    long long on;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    static_cast<Collider2D&>(object).SetEnabled(on != 0);
    return true;
}

// An enumeration's number within [0, high].
template <class T, void (T::*Set)(int), int high>
bool SetChoice(Object& object, const std::string& value)
{
    long long choice;
    // The upper bound is fixed where the setter is registered: with high 2, as for forceMode, 0, 1
    // and 2 pass and 3 is refused.
    if (!ParseDescriptionIntIn(value, 0, high, choice))
        return false;
    (static_cast<T&>(object).*Set)(int(choice));
    return true;
}

bool SetColliderMask(Object& object, const std::string& value)
{
    // Wide enough for the full unsigned 32-bit range: 4294967295 sets every bit, while -1 is out
    // of range and refused.
    long long mask;
    if (!ParseDescriptionIntIn(value, 0, 0xFFFFFFFFll, mask))
        return false;
    static_cast<Effector2D&>(object).SetColliderMask(uint32_t(mask));
    return true;
}

// Registered for all the joint classes through their Joint2D base. Only a Rigidbody2D is accepted
// as the target, since the pointer is cast to that type without a further check.
bool SetConnectedBody(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_Rigidbody2D)
        return false;
    static_cast<Joint2D&>(object).SetConnectedRigidBody(static_cast<Rigidbody2D*>(&target));
    return true;
}

// "speed maximumForce".
template <class T>
bool SetMotor(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 2, f))
        return false;
    // Speed comes first and the force limit second: "90 1000" gives a speed of 90 and a maximum
    // force of 1000. Both are set in one call, while switching the motor on is a field of its own,
    // useMotor.
    JointMotor2D motor;
    motor.m_MotorSpeed = f[0];
    motor.m_MaximumMotorForce = f[1];
    static_cast<T&>(object).SetMotor(motor);
    return true;
}

// "lower upper": degrees for a hinge, units for a slider.
template <class T, class Limits>
bool SetLimits(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 2, f))
        return false;
    Limits limits;
    // The two limit types name their fields differently, so the choice must be made at compile
    // time: with an ordinary if, the branch for the other type would not compile.
    if constexpr (std::is_same_v<Limits, JointAngleLimits2D>)
    {
        limits.m_LowerAngle = f[0];
        limits.m_UpperAngle = f[1];
    }
    else
    {
        limits.m_LowerTranslation = f[0];
        limits.m_UpperTranslation = f[1];
    }
    static_cast<T&>(object).SetLimits(limits);
    return true;
}

// "dampingRatio frequency angle".
bool SetSuspension(Object& object, const std::string& value)
{
    std::vector<float> f;
    // Exactly three numbers are required, so the suspension is replaced as a whole and cannot be
    // given in part.
    if (!ParseDescriptionFloats(value, 3, f))
        return false;
    JointSuspension2D suspension;
    suspension.m_DampingRatio = f[0];
    suspension.m_Frequency = f[1];
    suspension.m_Angle = f[2];
    static_cast<WheelJoint2D&>(object).SetSuspension(suspension);
    return true;
}

// Fields are looked up by concrete class name, so what effectors share is registered once per
// class and the rest under the single class that has it.
void RegisterEffectorSetters()
{
    // The two mask fields belong to the Effector2D base. Registering them under the base's name
    // would not cover the concrete names, hence the loop; a further effector class has to be added
    // to this list to get them.
    for (const char* name : {"AreaEffector2D", "PointEffector2D", "SurfaceEffector2D", "PlatformEffector2D"})
    {
        SetDescriptionFieldSetter(name, "useColliderMask",
                                  &SetDescriptionFlag<Effector2D, &Effector2D::SetUseColliderMask>);
        SetDescriptionFieldSetter(name, "colliderMask", &SetColliderMask);
    }
    SetDescriptionFieldSetter("AreaEffector2D", "useGlobalAngle",
                              &SetDescriptionFlag<AreaEffector2D, &AreaEffector2D::SetUseGlobalAngle>);
    SetDescriptionFieldSetter("AreaEffector2D", "forceAngle",
                              &SetDescriptionFloat<AreaEffector2D, &AreaEffector2D::SetForceAngle>);
    SetDescriptionFieldSetter("AreaEffector2D", "forceMagnitude",
                              &SetDescriptionFloat<AreaEffector2D, &AreaEffector2D::SetForceMagnitude>);
    SetDescriptionFieldSetter("AreaEffector2D", "forceVariation",
                              &SetDescriptionFloat<AreaEffector2D, &AreaEffector2D::SetForceVariation>);
    SetDescriptionFieldSetter("AreaEffector2D", "drag", &SetDescriptionFloat<AreaEffector2D, &AreaEffector2D::SetDrag>);
    SetDescriptionFieldSetter("AreaEffector2D", "angularDrag",
                              &SetDescriptionFloat<AreaEffector2D, &AreaEffector2D::SetAngularDrag>);
    // The last template argument is the highest number accepted, so forceTarget takes 0 or 1.
    SetDescriptionFieldSetter("AreaEffector2D", "forceTarget",
                              &SetChoice<AreaEffector2D, &AreaEffector2D::SetForceTarget, 1>);
    // Several names repeat those of AreaEffector2D but bind PointEffector2D's own members. Reusing
    // the other class's instantiation would compile and then cast the object to the wrong type.
    SetDescriptionFieldSetter("PointEffector2D", "forceMagnitude",
                              &SetDescriptionFloat<PointEffector2D, &PointEffector2D::SetForceMagnitude>);
    SetDescriptionFieldSetter("PointEffector2D", "forceVariation",
                              &SetDescriptionFloat<PointEffector2D, &PointEffector2D::SetForceVariation>);
    SetDescriptionFieldSetter("PointEffector2D", "distanceScale",
                              &SetDescriptionFloat<PointEffector2D, &PointEffector2D::SetDistanceScale>);
    SetDescriptionFieldSetter("PointEffector2D", "drag", &SetDescriptionFloat<PointEffector2D, &PointEffector2D::SetDrag>);
    SetDescriptionFieldSetter("PointEffector2D", "angularDrag",
                              &SetDescriptionFloat<PointEffector2D, &PointEffector2D::SetAngularDrag>);
    SetDescriptionFieldSetter("PointEffector2D", "forceSource",
                              &SetChoice<PointEffector2D, &PointEffector2D::SetForceSource, 1>);
    SetDescriptionFieldSetter("PointEffector2D", "forceTarget",
                              &SetChoice<PointEffector2D, &PointEffector2D::SetForceTarget, 1>);
    // Unlike the two choices before it, forceMode has three values, 0 to 2.
    SetDescriptionFieldSetter("PointEffector2D", "forceMode",
                              &SetChoice<PointEffector2D, &PointEffector2D::SetForceMode, 2>);
    SetDescriptionFieldSetter("SurfaceEffector2D", "speed",
                              &SetDescriptionFloat<SurfaceEffector2D, &SurfaceEffector2D::SetSpeed>);
    SetDescriptionFieldSetter("SurfaceEffector2D", "speedVariation",
                              &SetDescriptionFloat<SurfaceEffector2D, &SurfaceEffector2D::SetSpeedVariation>);
    SetDescriptionFieldSetter("SurfaceEffector2D", "forceScale",
                              &SetDescriptionFloat<SurfaceEffector2D, &SurfaceEffector2D::SetForceScale>);
    SetDescriptionFieldSetter("SurfaceEffector2D", "useContactForce",
                              &SetDescriptionFlag<SurfaceEffector2D, &SurfaceEffector2D::SetUseContactForce>);
    SetDescriptionFieldSetter("SurfaceEffector2D", "useFriction",
                              &SetDescriptionFlag<SurfaceEffector2D, &SurfaceEffector2D::SetUseFriction>);
    SetDescriptionFieldSetter("SurfaceEffector2D", "useBounce",
                              &SetDescriptionFlag<SurfaceEffector2D, &SurfaceEffector2D::SetUseBounce>);
    SetDescriptionFieldSetter("PlatformEffector2D", "useOneWay",
                              &SetDescriptionFlag<PlatformEffector2D, &PlatformEffector2D::SetUseOneWay>);
    SetDescriptionFieldSetter("PlatformEffector2D", "useSideFriction",
                              &SetDescriptionFlag<PlatformEffector2D, &PlatformEffector2D::SetUseSideFriction>);
    SetDescriptionFieldSetter("PlatformEffector2D", "useSideBounce",
                              &SetDescriptionFlag<PlatformEffector2D, &PlatformEffector2D::SetUseSideBounce>);
    SetDescriptionFieldSetter("PlatformEffector2D", "sideAngleVariance",
                              &SetDescriptionFloat<PlatformEffector2D, &PlatformEffector2D::SetSideAngleVariance>);
}

// Besides the joints this also registers ConstantForce2D, which is no joint and therefore stays
// out of the shared loop.
void RegisterJointSetters()
{
    // The anchor setters cast to AnchoredJoint2D, so every class in this list must derive from it,
    // not merely from Joint2D.
    for (const char* name : {"DistanceJoint2D", "SpringJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D"})
    {
        SetDescriptionFieldSetter(name, "enableCollision", &SetDescriptionFlag<Joint2D, &Joint2D::SetEnableCollision>);
        // A reference setter, not a field setter: it receives the referred object itself instead
        // of text.
        SetDescriptionReferenceSetter(name, "connectedBody", &SetConnectedBody);
        SetDescriptionFieldSetter(name, "anchor", &SetVector<AnchoredJoint2D, &AnchoredJoint2D::SetAnchor>);
        SetDescriptionFieldSetter(name, "connectedAnchor",
                                  &SetVector<AnchoredJoint2D, &AnchoredJoint2D::SetConnectedAnchor>);
    }
    SetDescriptionFieldSetter("DistanceJoint2D", "distance",
                              &SetDescriptionFloat<DistanceJoint2D, &DistanceJoint2D::SetDistance>);
    SetDescriptionFieldSetter("DistanceJoint2D", "maxDistanceOnly",
                              &SetDescriptionFlag<DistanceJoint2D, &DistanceJoint2D::SetMaxDistanceOnly>);
    // The distance joint has a field of the same name; the class name keeps the two entries apart.
    SetDescriptionFieldSetter("SpringJoint2D", "distance",
                              &SetDescriptionFloat<SpringJoint2D, &SpringJoint2D::SetDistance>);
    SetDescriptionFieldSetter("SpringJoint2D", "dampingRatio",
                              &SetDescriptionFloat<SpringJoint2D, &SpringJoint2D::SetDampingRatio>);
    SetDescriptionFieldSetter("SpringJoint2D", "frequency",
                              &SetDescriptionFloat<SpringJoint2D, &SpringJoint2D::SetFrequency>);
    SetDescriptionFieldSetter("HingeJoint2D", "useMotor", &SetDescriptionFlag<HingeJoint2D, &HingeJoint2D::SetUseMotor>);
    SetDescriptionFieldSetter("HingeJoint2D", "motor", &SetMotor<HingeJoint2D>);
    SetDescriptionFieldSetter("HingeJoint2D", "useLimits", &SetDescriptionFlag<HingeJoint2D, &HingeJoint2D::SetUseLimits>);
    // The limits type is given explicitly because it selects the branch in SetLimits: angles for
    // the hinge here, translations for the slider below.
    SetDescriptionFieldSetter("HingeJoint2D", "limits", &SetLimits<HingeJoint2D, JointAngleLimits2D>);
    SetDescriptionFieldSetter("SliderJoint2D", "angle", &SetDescriptionFloat<SliderJoint2D, &SliderJoint2D::SetAngle>);
    SetDescriptionFieldSetter("SliderJoint2D", "useMotor",
                              &SetDescriptionFlag<SliderJoint2D, &SliderJoint2D::SetUseMotor>);
    SetDescriptionFieldSetter("SliderJoint2D", "motor", &SetMotor<SliderJoint2D>);
    SetDescriptionFieldSetter("SliderJoint2D", "useLimits",
                              &SetDescriptionFlag<SliderJoint2D, &SliderJoint2D::SetUseLimits>);
    SetDescriptionFieldSetter("SliderJoint2D", "limits", &SetLimits<SliderJoint2D, JointTranslationLimits2D>);
    SetDescriptionFieldSetter("WheelJoint2D", "suspension", &SetSuspension);
    SetDescriptionFieldSetter("WheelJoint2D", "useMotor", &SetDescriptionFlag<WheelJoint2D, &WheelJoint2D::SetUseMotor>);
    // The wheel joint shares the motor setter with hinge and slider but gets no limits entries.
    SetDescriptionFieldSetter("WheelJoint2D", "motor", &SetMotor<WheelJoint2D>);
    SetDescriptionFieldSetter("ConstantForce2D", "force", &SetVector<ConstantForce2D, &ConstantForce2D::SetForce>);
    SetDescriptionFieldSetter("ConstantForce2D", "relativeForce",
                              &SetVector<ConstantForce2D, &ConstantForce2D::SetRelativeForce>);
    SetDescriptionFieldSetter("ConstantForce2D", "torque",
                              &SetDescriptionFloat<ConstantForce2D, &ConstantForce2D::SetTorque>);
}

// className must name a class derived from Collider2D, because all five setters cast to that base
// without checking.
void RegisterColliderSetters(const char* className)
{
    SetDescriptionFieldSetter(className, "usedByEffector",
                              &SetDescriptionFlag<Collider2D, &Collider2D::SetUsedByEffector>);
    SetDescriptionFieldSetter(className, "isTrigger", &SetDescriptionFlag<Collider2D, &Collider2D::SetIsTrigger>);
    SetDescriptionFieldSetter(className, "enabled", &SetColliderEnabled);
    SetDescriptionFieldSetter(className, "offset", &SetVector<Collider2D, &Collider2D::SetOffset>);
    SetDescriptionReferenceSetter(className, "material", &SetMaterial);
}
}  // namespace physics2ddescription

// The entry point for all 2D physics fields; it has to run before a description that uses them is
// written.
void RegisterPhysics2DDescriptionSetters()
{
    using namespace physics2ddescription;
    SetDescriptionFieldSetter("Physics2DSettings", "gravity", &SetVector<Physics2DSettings, &Physics2DSettings::SetGravity>);
    SetDescriptionFieldSetter("Physics2DSettings", "raycastsHitTriggers",
                              &SetDescriptionFlag<Physics2DSettings, &Physics2DSettings::SetRaycastsHitTriggers>);
    SetDescriptionFieldSetter("Physics2DSettings", "raycastsStartInColliders",
                              &SetDescriptionFlag<Physics2DSettings, &Physics2DSettings::SetRaycastsStartInColliders>);
    SetDescriptionFieldSetter("Physics2DSettings", "layerCollision", &SetLayerCollision);
    // Goes through the reference table, as the value names another object of the description and
    // not a number.
    SetDescriptionReferenceSetter("Physics2DSettings", "defaultMaterial", &SetDefaultMaterial);
    SetDescriptionFieldSetter("Rigidbody2D", "mass", &SetDescriptionFloat<Rigidbody2D, &Rigidbody2D::SetMass>);
    SetDescriptionFieldSetter("Rigidbody2D", "gravityScale",
                              &SetDescriptionFloat<Rigidbody2D, &Rigidbody2D::SetGravityScale>);
    SetDescriptionFieldSetter("Rigidbody2D", "isKinematic", &SetDescriptionFlag<Rigidbody2D, &Rigidbody2D::SetIsKinematic>);
    SetDescriptionFieldSetter("Rigidbody2D", "fixedAngle", &SetDescriptionFlag<Rigidbody2D, &Rigidbody2D::SetFixedAngle>);
    SetDescriptionFieldSetter("Rigidbody2D", "interpolation", &SetInterpolation);
    SetDescriptionFieldSetter("Rigidbody2D", "sleepMode", &SetSleepMode);
    SetDescriptionFieldSetter("PhysicsMaterial2D", "friction",
                              &SetDescriptionFloat<PhysicsMaterial2D, &PhysicsMaterial2D::SetFriction>);
    SetDescriptionFieldSetter("PhysicsMaterial2D", "bounciness",
                              &SetDescriptionFloat<PhysicsMaterial2D, &PhysicsMaterial2D::SetBounciness>);
    // Shared collider fields first, then below the one geometry field that each shape has for
    // itself.
    for (const char* name : {"BoxCollider2D", "CircleCollider2D", "EdgeCollider2D", "PolygonCollider2D"})
        RegisterColliderSetters(name);
    SetDescriptionFieldSetter("BoxCollider2D", "size", &SetVector<BoxCollider2D, &BoxCollider2D::SetSize>);
    SetDescriptionFieldSetter("CircleCollider2D", "radius", &SetDescriptionFloat<CircleCollider2D, &CircleCollider2D::SetRadius>);
    // Both shapes take lists of coordinates, but an edge is a single run of two or more points,
    // while a polygon may have several paths of three or more.
    SetDescriptionFieldSetter("EdgeCollider2D", "points", &SetEdgePoints);
    SetDescriptionFieldSetter("PolygonCollider2D", "paths", &SetPaths);
    RegisterEffectorSetters();
    RegisterJointSetters();
}

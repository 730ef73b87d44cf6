/*
 * Turns the text of an asset description into setter calls on physics objects.
 * RegisterPhysicsDescriptionSetters binds a class name and a field name to a plain function, which
 * later receives the object and either the value text or a referenced object. These functions
 * parse first, return false on a value they reject, and only then cast the object down and change
 * it, so a refused line leaves it as it was. The casts are unchecked: a function must be
 * registered only under classes that have the type it casts to. The cloth lists and the collision
 * baking work from what the object already holds, so for them the order of lines counts.
 */
#include "tools/assetwriter/AssetWriter/PhysicsDescription.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace physicsdescription
{
// Shared parser behind SetVector. out is written only once three floats have been parsed, so on
// false the caller's vector is unchanged and must not be used.
bool Vector(const std::string& value, Vector3f& out)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 3, f))
        return false;
    out = Vector3f(f[0], f[1], f[2]);
    return true;
}

// The member function is a template argument rather than a captured value, so each instantiation
// is an ordinary function whose address can be registered. T may be a base class: SetVector<Joint,
// &Joint::SetAnchor> serves several joint classes.
template <class T, void (T::*Set)(const Vector3f&)>
bool SetVector(Object& object, const std::string& value)
{
    Vector3f v;
    if (!Vector(value, v))
        return false;
    (static_cast<T&>(object).*Set)(v);
    return true;
}

// The range 0..3 is fixed for every field registered with this template: "3" is stored, "4" is
// refused. A field with another range needs its own function, as SetCapsuleDirection and
// SetBodyMode show.
template <class T, void (T::*Set)(int32_t)>
bool SetMode(Object& object, const std::string& value)
{
    long long mode;
    if (!ParseDescriptionIntIn(value, 0, 3, mode))
        return false;
    (static_cast<T&>(object).*Set)(int32_t(mode));
    return true;
}

// Kept apart from SetMode because the highest accepted value here is 2, not 3.
bool SetCapsuleDirection(Object& object, const std::string& value)
{
    long long direction;
    if (!ParseDescriptionIntIn(value, 0, 2, direction))
        return false;
    static_cast<CapsuleCollider&>(object).SetDirectionForNextCreate(int32_t(direction));
    return true;
}

bool SetLayerCollision(Object& object, const std::string& value)
{
    std::istringstream in(value);
    std::string layerText, maskText;
    long long layer, mask;
    // Both words are read as text so that ParseDescriptionIntIn does the number and range checks.
    // Skipping blanks and then asking for eof() refuses extra words: "3 7 " passes, "3 7 1" does
    // not. The test is on eof() and not on the stream's success, since skipping blanks at the end
    // of the text may itself set the fail state. The || order matters too, as layerText and
    // maskText are filled by the first test.
    if (!(in >> layerText >> maskText) || !(in >> std::ws).eof() || !ParseDescriptionIntIn(layerText, 0, 31, layer) ||
        !ParseDescriptionIntIn(maskText, 0, 0xFFFFFFFFll, mask))
        return false;
    static_cast<PhysicsManager&>(object).SetLayerCollisionMask(int(layer), uint32_t(mask));
    return true;
}

// "<particle> <maxDistance> <collisionSphereDistance>"; the list grows to the particle.
bool SetClothCoefficient(Object& object, const std::string& value)
{
    // The particle index arrives as a float like its two neighbours, so it must be shown to be a
    // whole number in 0..65535 before it is cast to size_t. A NaN passes both range comparisons
    // but is stopped by the floor test, because NaN is unequal to everything. The upper limit also
    // bounds how far one line can grow the list.
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 3, f) || f[0] < 0 || f[0] > 65535 || f[0] != std::floor(f[0]))
        return false;
    auto& cloth = static_cast<Ludra::Cloth&>(object);
    // Works on a local copy that is handed back whole by SetCoefficients; changing the copy alone
    // would not reach the cloth.
    std::vector<ClothConstrainCoefficients> coefficients = cloth.GetCoefficients();
    // Grows the list but never shrinks it. With 2 entries and a line for particle 4, the size
    // becomes 5, entries 2 and 3 get default values and entry 4 is written below. A later line for
    // the same particle overwrites its entry, and lines may come in any particle order.
    if (coefficients.size() <= size_t(f[0]))
        coefficients.resize(size_t(f[0]) + 1);
    coefficients[size_t(f[0])] = ClothConstrainCoefficients{f[1], f[2]};
    cloth.SetCoefficients(coefficients);
    return true;
}

// One sphere (a pair without a second) a line.
bool AddClothSphere(Object& object, Object& target)
{
    // This exact class test is what makes the static_cast to SphereCollider below valid; a class
    // derived from it would be refused as well.
    if (target.GetClassID() != ClassID_SphereCollider)
        return false;
    auto& cloth = static_cast<Ludra::Cloth&>(object);
    // Reads the pairs, appends one and writes them all back, so repeated lines add up instead of
    // replacing each other. Naming the same sphere twice gives two pairs.
    std::vector<ClothSphereColliderPair> pairs = cloth.GetSphereColliders();
    pairs.push_back(ClothSphereColliderPair{static_cast<SphereCollider*>(&target), PPtr<SphereCollider>()});
    cloth.SetSphereColliders(pairs);
    return true;
}

// Appends like AddClothSphere: one capsule a line, in the order of the lines, with duplicates
// kept.
bool AddClothCapsule(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_CapsuleCollider)
        return false;
    auto& cloth = static_cast<Ludra::Cloth&>(object);
    std::vector<PPtr<CapsuleCollider>> capsules = cloth.GetCapsuleColliders();
    capsules.push_back(static_cast<CapsuleCollider*>(&target));
    cloth.SetCapsuleColliders(capsules);
    return true;
}

// Unlike the other reference setters here, this one tests with IsDerivedFrom, so a material of a
// derived class is accepted too. It casts the object to the Collider base and can therefore be
// shared by the box, sphere, capsule and mesh colliders.
bool SetMaterial(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_PhysicMaterial))
        return false;
    static_cast<Collider&>(object).SetMaterial(static_cast<PhysicMaterial*>(&target));
    return true;
}

// The extra parameter high keeps this from matching the signature of a field setter, so it cannot
// be registered directly. SetInterpolation and SetCollisionDetection wrap it and supply the upper
// bound.
template <void (Rigidbody::*Set)(int)>
bool SetBodyMode(Object& object, const std::string& value, long long high)
{
    long long mode;
    if (!ParseDescriptionIntIn(value, 0, high, mode))
        return false;
    (static_cast<Rigidbody&>(object).*Set)(int(mode));
    return true;
}

// Fixes the range to 0..2 and gives SetBodyMode the signature that registration needs.
bool SetInterpolation(Object& object, const std::string& value)
{
    return SetBodyMode<&Rigidbody::SetInterpolation>(object, value, 2);
}

// Same wrapping as SetInterpolation, also with the range 0..2.
bool SetCollisionDetection(Object& object, const std::string& value)
{
    return SetBodyMode<&Rigidbody::SetCollisionDetectionMode>(object, value, 2);
}

// Accepts any combination of bits 1 to 6, whose sum is 126, and refuses bit 0. So 112 (16 + 32 +
// 64) passes, 113 fails the test for bit 0 and 127 fails the range. Zero passes and sets no
// constraint bits. The bit test must stay behind the parse, since flags has no value until that
// succeeds.
bool SetConstraints(Object& object, const std::string& value)
{
    long long flags;
    if (!ParseDescriptionIntIn(value, 0, 126, flags) || (flags & 1) != 0)
        return false;
    static_cast<Rigidbody&>(object).SetConstraints(int32_t(flags));
    return true;
}

// The exact class test guards the cast to Mesh; the object itself is taken to be a MeshCollider
// because the setter is registered under that name only.
bool SetMesh(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_Mesh)
        return false;
    static_cast<MeshCollider&>(object).SetSharedMesh(static_cast<Mesh*>(&target));
    return true;
}

// The upper bound is the largest int32_t, so the cast below cannot change the value or make it
// negative.
bool SetUsageFlags(Object& object, const std::string& value)
{
    long long flags;
    if (!ParseDescriptionIntIn(value, 0, 0x7FFFFFFF, flags))
        return false;
    static_cast<Mesh&>(object).SetMeshUsageFlags(int32_t(flags));
    return true;
}

// Cooked now from what the description gave the mesh so far.
bool BakeCollision(Object& object, const std::string& value)
{
    // Only these two words are accepted, and the comparison is exact in case and spacing. Because
    // cooking happens at once, the lines that give the mesh its geometry must come before this
    // one; geometry changed afterwards is not in the baked bytes.
    if (value != "convex" && value != "triangles")
        return false;
    Mesh& mesh = static_cast<Mesh&>(object);
    const bool convex = value == "convex";
    std::vector<uint8_t> bytes;
    // Cooks into a local buffer, so when cooking fails the mesh keeps whatever baked data it had.
    if (!BakePxMeshStreamFromLudraMesh(mesh, convex, false, bytes))
        return false;
    // The two forms have separate storage. A description may bake "convex" and "triangles" on one
    // mesh with two lines and keep both, while repeating the same word replaces that form's
    // earlier bytes.
    auto& target = convex ? mesh.GetCollisionMeshData().bakedConvex : mesh.GetCollisionMeshData().bakedTriangles;
    target.assign(bytes.data(), bytes.data() + bytes.size());
    return true;
}

// --- Joints ---

bool SetConnectedBody(Object& object, Object& target)
{
    // Guards the cast to Rigidbody. The joint is cast to the Joint base, so this one function
    // serves each joint class registered below.
    if (target.GetClassID() != ClassID_Rigidbody)
        return false;
    static_cast<Joint&>(object).SetConnectedBody(static_cast<Rigidbody*>(&target));
    return true;
}

// A value type from count numbers.
template <class T, size_t Count, void (*Fill)(const std::vector<float>&, T&), class Owner, void (Owner::*Set)(const T&)>
bool SetNumbers(Object& object, const std::string& value)
{
    // Fill indexes f without checking its size, so Count has to cover the highest index that Fill
    // reads: 5 for FillLimits, which reads up to f[4], and 2 for FillSoftSpring, which reads up to
    // f[1]. The compiler does not check that the two agree.
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, Count, f))
        return false;
    // Fill is expected to set every member that matters, since v starts with no more than T's own
    // default construction gives it.
    T v;
    Fill(f, v);
    (static_cast<Owner&>(object).*Set)(v);
    return true;
}
// Fixes the order of the numbers in a limits line: "-30 60 0 0.5 1" gives min -30, max 60,
// minBounce 0, maxBounce 0.5 and contactDistance 1.
void FillLimits(const std::vector<float>& f, JointLimits& v)
{
    v.min = f[0];
    v.max = f[1];
    v.minBounce = f[2];
    v.maxBounce = f[3];
    v.contactDistance = f[4];
}
// Used for both the hinge spring and the wheel's suspension spring. The numbers go into
// JointSpring in the order its members are declared, so reordering that struct would silently
// change what a description line means. The same holds for the brace-initialized fillers below.
void FillSpring(const std::vector<float>& f, JointSpring& v)
{
    v = JointSpring{f[0], f[1], f[2]};
}
// Shared by the forward and the sideways friction of a wheel, so both lines take five numbers in
// the same order.
void FillFrictionCurve(const std::vector<float>& f, WheelFrictionCurve& v)
{
    v = WheelFrictionCurve{f[0], f[1], f[2], f[3], f[4]};
}
// The third number acts as a flag: 0 stores 0 and anything else, even 0.5, stores 1. "90 10 1"
// gives {90, 10, 1}.
void FillMotor(const std::vector<float>& f, JointMotor& v)
{
    v = JointMotor{f[0], f[1], f[2] != 0 ? 1 : 0};
}
// Shared by the four character joint limits and the configurable joint's linear limit.
void FillSoftLimit(const std::vector<float>& f, SoftJointLimit& v)
{
    v = SoftJointLimit{f[0], f[1], f[2]};
}
// Takes two numbers, one fewer than FillSpring; used for the twist and swing limit springs of the
// character joint.
void FillSoftSpring(const std::vector<float>& f, SoftJointLimitSpring& v)
{
    v = SoftJointLimitSpring{f[0], f[1]};
}

// "<axis 0..5> <motion 0..2>"
bool SetMotion(Object& object, const std::string& value)
{
    // Splits and checks the text as SetLayerCollision does, so a missing or third word is refused.
    // One line sets one axis: "3 2" sets axis 3 to motion 2, and each further axis needs its own
    // line.
    std::istringstream in(value);
    std::string axisText, motionText;
    long long axis, motion;
    if (!(in >> axisText >> motionText) || !(in >> std::ws).eof() || !ParseDescriptionIntIn(axisText, 0, 5, axis) ||
        !ParseDescriptionIntIn(motionText, 0, 2, motion))
        return false;
    static_cast<ConfigurableJoint&>(object).SetMotion(int(axis), int(motion));
    return true;
}

// "<index 0..5> <mode 0..3> <spring> <damper> <maximum force>"
bool SetDrive(Object& object, const std::string& value)
{
    // All five values are parsed as floats, so the index and the mode must be proved whole and in
    // range before their casts; as in SetClothCoefficient, the floor tests also stop NaN. "2 1 50
    // 5 1000" calls SetDrive with index 2 and {1, 50, 5, 1000}. Spring, damper and maximum force
    // get no range check here.
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 5, f) || f[0] < 0 || f[0] > 5 || f[0] != std::floor(f[0]) || f[1] < 0 ||
        f[1] > 3 || f[1] != std::floor(f[1]))
        return false;
    static_cast<ConfigurableJoint&>(object).SetDrive(int(f[0]), JointDrive{int32_t(f[1]), f[2], f[3], f[4]});
    return true;
}

// "<low limit> <bounciness> <contact distance> <high ...>" and the y-z pair alike.
template <void (ConfigurableJoint::*Set)(const SoftJointLimit&, const SoftJointLimit&)>
bool SetLimitPair(Object& object, const std::string& value)
{
    // Both limits travel in one line because the joint's setter takes them together; one cannot be
    // given without the other. "-20 0 0 45 0 0" passes {-20, 0, 0} as the first limit and {45, 0,
    // 0} as the second.
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 6, f))
        return false;
    (static_cast<ConfigurableJoint&>(object).*Set)(SoftJointLimit{f[0], f[1], f[2]}, SoftJointLimit{f[3], f[4], f[5]});
    return true;
}

// The fixed joint stores neither anchors nor axis; the spring joint no axis.
void RegisterJointSetters(const char* className, JointHead head)
{
    // Setters are registered by class name, so the fields of the Joint base are registered again
    // for each joint class. This reference and the break, collision and preprocessing fields at
    // the end go to every class, whatever its head.
    SetDescriptionReferenceSetter(className, "connectedBody", &SetConnectedBody);
    // kWithoutAxis passes this test and gets the anchor fields; kConnectedOnly skips them.
    if (head != JointHead::kConnectedOnly)
    {
        SetDescriptionFieldSetter(className, "anchor", &SetVector<Joint, &Joint::SetAnchor>);
        SetDescriptionFieldSetter(className, "connectedAnchor", &SetVector<Joint, &Joint::SetConnectedAnchor>);
        SetDescriptionFieldSetter(className, "autoConfigureConnectedAnchor",
                                  &SetDescriptionFlag<Joint, &Joint::SetAutoConfigureConnectedAnchor>);
    }
    // Only kFull gets the axis, so the three heads form steps: connected body alone, then anchors,
    // then anchors and axis.
    if (head == JointHead::kFull)
        SetDescriptionFieldSetter(className, "axis", &SetVector<Joint, &Joint::SetAxis>);
    SetDescriptionFieldSetter(className, "breakForce", &SetDescriptionFloat<Joint, &Joint::SetBreakForce>);
    SetDescriptionFieldSetter(className, "breakTorque", &SetDescriptionFloat<Joint, &Joint::SetBreakTorque>);
    SetDescriptionFieldSetter(className, "enableCollision", &SetDescriptionFlag<Joint, &Joint::SetEnableCollision>);
    SetDescriptionFieldSetter(className, "enablePreprocessing",
                              &SetDescriptionFlag<Joint, &Joint::SetEnablePreprocessing>);
}

// Each joint class gets its shared fields from RegisterJointSetters, with the head that matches
// what it stores, and then its own. A new joint class should follow the same two steps.
void RegisterJointClassSetters()
{
    RegisterJointSetters("HingeJoint", JointHead::kFull);
    SetDescriptionFieldSetter("HingeJoint", "useLimits", &SetDescriptionFlag<HingeJoint, &HingeJoint::SetUseLimits>);
    SetDescriptionFieldSetter("HingeJoint", "useMotor", &SetDescriptionFlag<HingeJoint, &HingeJoint::SetUseMotor>);
    SetDescriptionFieldSetter("HingeJoint", "useSpring", &SetDescriptionFlag<HingeJoint, &HingeJoint::SetUseSpring>);
    // The count, the filler and the value type in each SetNumbers instantiation belong together;
    // when a filler reads more numbers, the count has to change at every use.
    SetDescriptionFieldSetter("HingeJoint", "limits",
                              &SetNumbers<JointLimits, 5, &FillLimits, HingeJoint, &HingeJoint::SetLimits>);
    SetDescriptionFieldSetter("HingeJoint", "spring",
                              &SetNumbers<JointSpring, 3, &FillSpring, HingeJoint, &HingeJoint::SetSpring>);
    SetDescriptionFieldSetter("HingeJoint", "motor",
                              &SetNumbers<JointMotor, 3, &FillMotor, HingeJoint, &HingeJoint::SetMotor>);
    // The shared fields are all a fixed joint has, so no lines of its own follow.
    RegisterJointSetters("FixedJoint", JointHead::kConnectedOnly);
    RegisterJointSetters("SpringJoint", JointHead::kWithoutAxis);
    SetDescriptionFieldSetter("SpringJoint", "spring", &SetDescriptionFloat<SpringJoint, &SpringJoint::SetSpring>);
    SetDescriptionFieldSetter("SpringJoint", "damper", &SetDescriptionFloat<SpringJoint, &SpringJoint::SetDamper>);
    SetDescriptionFieldSetter("SpringJoint", "minDistance",
                              &SetDescriptionFloat<SpringJoint, &SpringJoint::SetMinDistance>);
    SetDescriptionFieldSetter("SpringJoint", "maxDistance",
                              &SetDescriptionFloat<SpringJoint, &SpringJoint::SetMaxDistance>);
    RegisterJointSetters("CharacterJoint", JointHead::kFull);
    SetDescriptionFieldSetter("CharacterJoint", "swingAxis", &SetVector<CharacterJoint, &CharacterJoint::SetSwingAxis>);
    using CJ = CharacterJoint;
    SetDescriptionFieldSetter("CharacterJoint", "lowTwistLimit",
                              &SetNumbers<SoftJointLimit, 3, &FillSoftLimit, CJ, &CJ::SetLowTwistLimit>);
    SetDescriptionFieldSetter("CharacterJoint", "highTwistLimit",
                              &SetNumbers<SoftJointLimit, 3, &FillSoftLimit, CJ, &CJ::SetHighTwistLimit>);
    SetDescriptionFieldSetter("CharacterJoint", "swing1Limit",
                              &SetNumbers<SoftJointLimit, 3, &FillSoftLimit, CJ, &CJ::SetSwing1Limit>);
    SetDescriptionFieldSetter("CharacterJoint", "swing2Limit",
                              &SetNumbers<SoftJointLimit, 3, &FillSoftLimit, CJ, &CJ::SetSwing2Limit>);
    SetDescriptionFieldSetter("CharacterJoint", "twistLimitSpring",
                              &SetNumbers<SoftJointLimitSpring, 2, &FillSoftSpring, CJ, &CJ::SetTwistLimitSpring>);
    SetDescriptionFieldSetter("CharacterJoint", "swingLimitSpring",
                              &SetNumbers<SoftJointLimitSpring, 2, &FillSoftSpring, CJ, &CJ::SetSwingLimitSpring>);
    SetDescriptionFieldSetter("CharacterJoint", "enableProjection", &SetDescriptionFlag<CJ, &CJ::SetEnableProjection>);
    RegisterJointSetters("ConfigurableJoint", JointHead::kFull);
    using CF = ConfigurableJoint;
    SetDescriptionFieldSetter("ConfigurableJoint", "secondaryAxis", &SetVector<CF, &CF::SetSecondaryAxis>);
    // One field name covers all axes, because the axis is the first number of the value; "drive"
    // below works the same way with its index. Such lines can be repeated for one object, each
    // addressing another slot.
    SetDescriptionFieldSetter("ConfigurableJoint", "motion", &SetMotion);
    SetDescriptionFieldSetter("ConfigurableJoint", "linearLimit",
                              &SetNumbers<SoftJointLimit, 3, &FillSoftLimit, CF, &CF::SetLinearLimit>);
    // Takes six numbers in one line, unlike the character joint, whose low and high twist limits
    // are separate fields of three numbers.
    SetDescriptionFieldSetter("ConfigurableJoint", "angularXLimits", &SetLimitPair<&CF::SetAngularXLimits>);
    SetDescriptionFieldSetter("ConfigurableJoint", "angularYZLimits", &SetLimitPair<&CF::SetAngularYZLimits>);
    SetDescriptionFieldSetter("ConfigurableJoint", "drive", &SetDrive);
    SetDescriptionFieldSetter("ConfigurableJoint", "rotationDriveMode",
                              &SetMode<CF, &CF::SetRotationDriveMode>);
    SetDescriptionFieldSetter("ConfigurableJoint", "configuredInWorldSpace",
                              &SetDescriptionFlag<CF, &CF::SetConfiguredInWorldSpace>);
    SetDescriptionFieldSetter("ConfigurableJoint", "swapBodies", &SetDescriptionFlag<CF, &CF::SetSwapBodies>);
}

// The center is set through T itself, the remaining fields through the Collider base. T must
// therefore have a SetCenter taking a Vector3f. Colliders that need a different set of fields are
// registered line by line below instead.
template <class T>
void RegisterColliderSetters(const char* className)
{
    SetDescriptionFieldSetter(className, "center", &SetVector<T, &T::SetCenter>);
    SetDescriptionFieldSetter(className, "isTrigger", &SetDescriptionFlag<Collider, &Collider::SetIsTrigger>);
    SetDescriptionFieldSetter(className, "enabled", &SetDescriptionFlag<Collider, &Collider::SetEnabled>);
    SetDescriptionReferenceSetter(className, "material", &SetMaterial);
}
}  // namespace physicsdescription

// The quoted names are the words a description must use, and the compiler checks neither their
// spelling nor that the class name fits the setter's type. A setter under the wrong class name
// still compiles, yet would cast the object to a type it is not, so check both when adding a line.
void RegisterPhysicsDescriptionSetters()
{
    using namespace physicsdescription;
    RegisterColliderSetters<BoxCollider>("BoxCollider");
    SetDescriptionFieldSetter("BoxCollider", "size", &SetVector<BoxCollider, &BoxCollider::SetSize>);
    RegisterColliderSetters<SphereCollider>("SphereCollider");
    SetDescriptionFieldSetter("SphereCollider", "radius", &SetDescriptionFloat<SphereCollider, &SphereCollider::SetRadius>);
    RegisterColliderSetters<CapsuleCollider>("CapsuleCollider");
    SetDescriptionFieldSetter("CapsuleCollider", "radius", &SetDescriptionFloat<CapsuleCollider, &CapsuleCollider::SetRadius>);
    SetDescriptionFieldSetter("CapsuleCollider", "height", &SetDescriptionFloat<CapsuleCollider, &CapsuleCollider::SetHeight>);
    SetDescriptionFieldSetter("CapsuleCollider", "direction", &SetCapsuleDirection);
    SetDescriptionFieldSetter("PhysicMaterial", "dynamicFriction",
                              &SetDescriptionFloat<PhysicMaterial, &PhysicMaterial::SetDynamicFriction>);
    SetDescriptionFieldSetter("PhysicMaterial", "staticFriction",
                              &SetDescriptionFloat<PhysicMaterial, &PhysicMaterial::SetStaticFriction>);
    SetDescriptionFieldSetter("PhysicMaterial", "bounciness", &SetDescriptionFloat<PhysicMaterial, &PhysicMaterial::SetBounciness>);
    // SetMode limits both combine fields to 0..3.
    SetDescriptionFieldSetter("PhysicMaterial", "frictionCombine",
                              &SetMode<PhysicMaterial, &PhysicMaterial::SetFrictionCombine>);
    SetDescriptionFieldSetter("PhysicMaterial", "bounceCombine",
                              &SetMode<PhysicMaterial, &PhysicMaterial::SetBounceCombine>);
    SetDescriptionFieldSetter("PhysicsManager", "gravity", &SetVector<PhysicsManager, &PhysicsManager::SetGravity>);
    SetDescriptionFieldSetter("PhysicsManager", "raycastsHitTriggers",
                              &SetDescriptionFlag<PhysicsManager, &PhysicsManager::SetRaycastsHitTriggers>);
    SetDescriptionFieldSetter("PhysicsManager", "layerCollision", &SetLayerCollision);
    SetDescriptionFieldSetter("Transform", "scale", &SetVector<Transform, &Transform::SetLocalScale>);
    SetDescriptionFieldSetter("Rigidbody", "mass", &SetDescriptionFloat<Rigidbody, &Rigidbody::SetMass>);
    SetDescriptionFieldSetter("Rigidbody", "drag", &SetDescriptionFloat<Rigidbody, &Rigidbody::SetDrag>);
    SetDescriptionFieldSetter("Rigidbody", "angularDrag", &SetDescriptionFloat<Rigidbody, &Rigidbody::SetAngularDrag>);
    SetDescriptionFieldSetter("Rigidbody", "useGravity", &SetDescriptionFlag<Rigidbody, &Rigidbody::SetUseGravity>);
    SetDescriptionFieldSetter("Rigidbody", "isKinematic", &SetDescriptionFlag<Rigidbody, &Rigidbody::SetIsKinematic>);
    SetDescriptionFieldSetter("Rigidbody", "interpolation", &SetInterpolation);
    SetDescriptionFieldSetter("Rigidbody", "constraints", &SetConstraints);
    SetDescriptionFieldSetter("Rigidbody", "collisionDetection", &SetCollisionDetection);
    SetDescriptionFieldSetter("ConstantForce", "force", &SetVector<ConstantForce, &ConstantForce::SetForce>);
    SetDescriptionFieldSetter("ConstantForce", "relativeForce",
                              &SetVector<ConstantForce, &ConstantForce::SetRelativeForce>);
    SetDescriptionFieldSetter("ConstantForce", "torque", &SetVector<ConstantForce, &ConstantForce::SetTorque>);
    SetDescriptionFieldSetter("ConstantForce", "relativeTorque",
                              &SetVector<ConstantForce, &ConstantForce::SetRelativeTorque>);
    // Registered by hand rather than through RegisterColliderSetters, because this collider is
    // given a mesh and no center. The trigger, enabled and material setters are the same ones the
    // template uses.
    SetDescriptionReferenceSetter("MeshCollider", "mesh", &SetMesh);
    SetDescriptionFieldSetter("MeshCollider", "convex", &SetDescriptionFlag<MeshCollider, &MeshCollider::SetConvex>);
    SetDescriptionFieldSetter("MeshCollider", "isTrigger", &SetDescriptionFlag<Collider, &Collider::SetIsTrigger>);
    SetDescriptionFieldSetter("MeshCollider", "enabled", &SetDescriptionFlag<Collider, &Collider::SetEnabled>);
    SetDescriptionReferenceSetter("MeshCollider", "material", &SetMaterial);
    SetDescriptionFieldSetter("Mesh", "usageFlags", &SetUsageFlags);
    // This entry runs an action instead of storing a value: its word selects what BakeCollision
    // cooks from the mesh as it stands at that line.
    SetDescriptionFieldSetter("Mesh", "bakeCollision", &BakeCollision);
    RegisterJointClassSetters();
    using CC = CharacterController;
    // The controller is given center and enabled but neither isTrigger nor material, hence no call
    // to RegisterColliderSetters. The wheel collider at the end follows the same pattern.
    SetDescriptionFieldSetter("CharacterController", "center", &SetVector<CC, &CC::SetCenter>);
    SetDescriptionFieldSetter("CharacterController", "height", &SetDescriptionFloat<CC, &CC::SetHeight>);
    SetDescriptionFieldSetter("CharacterController", "radius", &SetDescriptionFloat<CC, &CC::SetRadius>);
    SetDescriptionFieldSetter("CharacterController", "slopeLimit", &SetDescriptionFloat<CC, &CC::SetSlopeLimit>);
    SetDescriptionFieldSetter("CharacterController", "stepOffset", &SetDescriptionFloat<CC, &CC::SetStepOffset>);
    SetDescriptionFieldSetter("CharacterController", "enabled", &SetDescriptionFlag<Collider, &Collider::SetEnabled>);
    using CL = Ludra::Cloth;
    SetDescriptionFieldSetter("Cloth", "stretchingStiffness", &SetDescriptionFloat<CL, &CL::SetStretchingStiffness>);
    SetDescriptionFieldSetter("Cloth", "bendingStiffness", &SetDescriptionFloat<CL, &CL::SetBendingStiffness>);
    SetDescriptionFieldSetter("Cloth", "damping", &SetDescriptionFloat<CL, &CL::SetDamping>);
    SetDescriptionFieldSetter("Cloth", "friction", &SetDescriptionFloat<CL, &CL::SetFriction>);
    SetDescriptionFieldSetter("Cloth", "sleepThreshold", &SetDescriptionFloat<CL, &CL::SetSleepThreshold>);
    SetDescriptionFieldSetter("Cloth", "useGravity", &SetDescriptionFlag<CL, &CL::SetUseGravity>);
    SetDescriptionFieldSetter("Cloth", "useTethers", &SetDescriptionFlag<CL, &CL::SetUseTethers>);
    SetDescriptionFieldSetter("Cloth", "externalAcceleration", &SetVector<CL, &CL::SetExternalAcceleration>);
    // This field and the two references below build up lists over several lines, whereas each of
    // the other cloth lines sets one value.
    SetDescriptionFieldSetter("Cloth", "coefficient", &SetClothCoefficient);
    SetDescriptionReferenceSetter("Cloth", "sphereCollider", &AddClothSphere);
    SetDescriptionReferenceSetter("Cloth", "capsuleCollider", &AddClothCapsule);
    using WC = WheelCollider;
    SetDescriptionFieldSetter("WheelCollider", "center", &SetVector<WC, &WC::SetCenter>);
    SetDescriptionFieldSetter("WheelCollider", "radius", &SetDescriptionFloat<WC, &WC::SetRadius>);
    // Reads three numbers with the same filler as the hinge joint's spring, so both kinds of line
    // share one number order.
    SetDescriptionFieldSetter("WheelCollider", "suspensionSpring",
                              &SetNumbers<JointSpring, 3, &FillSpring, WC, &WC::SetSuspensionSpring>);
    SetDescriptionFieldSetter("WheelCollider", "suspensionDistance",
                              &SetDescriptionFloat<WC, &WC::SetSuspensionDistance>);
    SetDescriptionFieldSetter("WheelCollider", "forceAppPointDistance",
                              &SetDescriptionFloat<WC, &WC::SetForceAppPointDistance>);
    SetDescriptionFieldSetter("WheelCollider", "mass", &SetDescriptionFloat<WC, &WC::SetMass>);
    SetDescriptionFieldSetter("WheelCollider", "wheelDampingRate", &SetDescriptionFloat<WC, &WC::SetWheelDampingRate>);
    SetDescriptionFieldSetter("WheelCollider", "forwardFriction",
                              &SetNumbers<WheelFrictionCurve, 5, &FillFrictionCurve, WC, &WC::SetForwardFriction>);
    SetDescriptionFieldSetter("WheelCollider", "sidewaysFriction",
                              &SetNumbers<WheelFrictionCurve, 5, &FillFrictionCurve, WC, &WC::SetSidewaysFriction>);
    SetDescriptionFieldSetter("WheelCollider", "enabled", &SetDescriptionFlag<Collider, &Collider::SetEnabled>);
}

#include "tools/assetwriter/AssetWriter/PhysicsDescription.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace physicsdescription
{
bool Vector(const std::string& value, Vector3f& out)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 3, f))
        return false;
    out = Vector3f(f[0], f[1], f[2]);
    return true;
}

template <class T, void (T::*Set)(const Vector3f&)>
bool SetVector(Object& object, const std::string& value)
{
    Vector3f v;
    if (!Vector(value, v))
        return false;
    (static_cast<T&>(object).*Set)(v);
    return true;
}

template <class T, void (T::*Set)(int32_t)>
bool SetMode(Object& object, const std::string& value)
{
    long long mode;
    if (!ParseDescriptionIntIn(value, 0, 3, mode))
        return false;
    (static_cast<T&>(object).*Set)(int32_t(mode));
    return true;
}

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
    if (!(in >> layerText >> maskText) || !(in >> std::ws).eof() || !ParseDescriptionIntIn(layerText, 0, 31, layer) ||
        !ParseDescriptionIntIn(maskText, 0, 0xFFFFFFFFll, mask))
        return false;
    static_cast<PhysicsManager&>(object).SetLayerCollisionMask(int(layer), uint32_t(mask));
    return true;
}

bool SetMaterial(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_PhysicMaterial))
        return false;
    static_cast<Collider&>(object).SetMaterial(static_cast<PhysicMaterial*>(&target));
    return true;
}

template <void (Rigidbody::*Set)(int)>
bool SetBodyMode(Object& object, const std::string& value, long long high)
{
    long long mode;
    if (!ParseDescriptionIntIn(value, 0, high, mode))
        return false;
    (static_cast<Rigidbody&>(object).*Set)(int(mode));
    return true;
}

bool SetInterpolation(Object& object, const std::string& value)
{
    return SetBodyMode<&Rigidbody::SetInterpolation>(object, value, 2);
}

bool SetCollisionDetection(Object& object, const std::string& value)
{
    return SetBodyMode<&Rigidbody::SetCollisionDetectionMode>(object, value, 2);
}

bool SetConstraints(Object& object, const std::string& value)
{
    long long flags;
    if (!ParseDescriptionIntIn(value, 0, 126, flags) || (flags & 1) != 0)
        return false;
    static_cast<Rigidbody&>(object).SetConstraints(int32_t(flags));
    return true;
}

bool SetMesh(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_Mesh)
        return false;
    static_cast<MeshCollider&>(object).SetSharedMesh(static_cast<Mesh*>(&target));
    return true;
}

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
    if (value != "convex" && value != "triangles")
        return false;
    Mesh& mesh = static_cast<Mesh&>(object);
    const bool convex = value == "convex";
    std::vector<uint8_t> bytes;
    if (!BakePxMeshStreamFromLudraMesh(mesh, convex, false, bytes))
        return false;
    auto& target = convex ? mesh.GetCollisionMeshData().bakedConvex : mesh.GetCollisionMeshData().bakedTriangles;
    target.assign(bytes.data(), bytes.data() + bytes.size());
    return true;
}

template <class T>
void RegisterColliderSetters(const char* className)
{
    SetDescriptionFieldSetter(className, "center", &SetVector<T, &T::SetCenter>);
    SetDescriptionFieldSetter(className, "isTrigger", &SetDescriptionFlag<Collider, &Collider::SetIsTrigger>);
    SetDescriptionFieldSetter(className, "enabled", &SetDescriptionFlag<Collider, &Collider::SetEnabled>);
    SetDescriptionReferenceSetter(className, "material", &SetMaterial);
}
}  // namespace physicsdescription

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
    SetDescriptionReferenceSetter("MeshCollider", "mesh", &SetMesh);
    SetDescriptionFieldSetter("MeshCollider", "convex", &SetDescriptionFlag<MeshCollider, &MeshCollider::SetConvex>);
    SetDescriptionFieldSetter("MeshCollider", "isTrigger", &SetDescriptionFlag<Collider, &Collider::SetIsTrigger>);
    SetDescriptionFieldSetter("MeshCollider", "enabled", &SetDescriptionFlag<Collider, &Collider::SetEnabled>);
    SetDescriptionReferenceSetter("MeshCollider", "material", &SetMaterial);
    SetDescriptionFieldSetter("Mesh", "usageFlags", &SetUsageFlags);
    SetDescriptionFieldSetter("Mesh", "bakeCollision", &BakeCollision);
}

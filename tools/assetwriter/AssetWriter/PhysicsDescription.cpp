#include "tools/assetwriter/AssetWriter/PhysicsDescription.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/SphereCollider.h"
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
}

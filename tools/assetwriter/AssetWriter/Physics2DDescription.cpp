#include "tools/assetwriter/AssetWriter/Physics2DDescription.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace physics2ddescription
{
// An even number of finite numbers, at least 2·least of them.
bool Points(const std::string& value, size_t least, std::vector<Vector2f>& out)
{
    std::istringstream in(value);
    std::vector<float> f;
    float v;
    while (in >> v)
    {
        if (!std::isfinite(v))
            return false;
        f.push_back(v);
    }
    if (!in.eof() || f.size() % 2 != 0 || f.size() < 2 * least)
        return false;
    for (size_t i = 0; i < f.size(); i += 2)
        out.push_back(Vector2f(f[i], f[i + 1]));
    return true;
}

template <class T, void (T::*Set)(const Vector2f&)>
bool SetVector(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 2, f))
        return false;
    (static_cast<T&>(object).*Set)(Vector2f(f[0], f[1]));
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
    static_cast<Physics2DSettings&>(object).SetLayerCollisionMask(int(layer), uint32_t(mask));
    return true;
}

bool SetDefaultMaterial(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_PhysicsMaterial2D)
        return false;
    static_cast<Physics2DSettings&>(object).SetDefaultMaterial(static_cast<PhysicsMaterial2D*>(&target));
    return true;
}

bool SetMaterial(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_PhysicsMaterial2D)
        return false;
    static_cast<Collider2D&>(object).SetMaterial(static_cast<PhysicsMaterial2D*>(&target));
    return true;
}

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
    if (!ParseDescriptionIntIn(value, 0, 2, mode))
        return false;
    static_cast<Rigidbody2D&>(object).SetSleepMode(RigidbodySleepMode2D(mode));
    return true;
}

bool SetEdgePoints(Object& object, const std::string& value)
{
    std::vector<Vector2f> points;
    return Points(value, 2, points) && static_cast<EdgeCollider2D&>(object).SetPoints(points.data(), points.size());
}

bool SetPaths(Object& object, const std::string& value)
{
    std::vector<PolygonCollider2D::Path> paths;
    std::istringstream in(value);
    std::string part;
    while (std::getline(in, part, '|'))
    {
        std::vector<Vector2f> points;
        if (!Points(part, 3, points))
            return false;
        paths.emplace_back(points.begin(), points.end());
    }
    if (paths.empty())
        return false;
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

void RegisterColliderSetters(const char* className)
{
    SetDescriptionFieldSetter(className, "isTrigger", &SetDescriptionFlag<Collider2D, &Collider2D::SetIsTrigger>);
    SetDescriptionFieldSetter(className, "enabled", &SetColliderEnabled);
    SetDescriptionFieldSetter(className, "offset", &SetVector<Collider2D, &Collider2D::SetOffset>);
    SetDescriptionReferenceSetter(className, "material", &SetMaterial);
}
}  // namespace physics2ddescription

void RegisterPhysics2DDescriptionSetters()
{
    using namespace physics2ddescription;
    SetDescriptionFieldSetter("Physics2DSettings", "gravity", &SetVector<Physics2DSettings, &Physics2DSettings::SetGravity>);
    SetDescriptionFieldSetter("Physics2DSettings", "raycastsHitTriggers",
                              &SetDescriptionFlag<Physics2DSettings, &Physics2DSettings::SetRaycastsHitTriggers>);
    SetDescriptionFieldSetter("Physics2DSettings", "raycastsStartInColliders",
                              &SetDescriptionFlag<Physics2DSettings, &Physics2DSettings::SetRaycastsStartInColliders>);
    SetDescriptionFieldSetter("Physics2DSettings", "layerCollision", &SetLayerCollision);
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
    for (const char* name : {"BoxCollider2D", "CircleCollider2D", "EdgeCollider2D", "PolygonCollider2D"})
        RegisterColliderSetters(name);
    SetDescriptionFieldSetter("BoxCollider2D", "size", &SetVector<BoxCollider2D, &BoxCollider2D::SetSize>);
    SetDescriptionFieldSetter("CircleCollider2D", "radius", &SetDescriptionFloat<CircleCollider2D, &CircleCollider2D::SetRadius>);
    SetDescriptionFieldSetter("EdgeCollider2D", "points", &SetEdgePoints);
    SetDescriptionFieldSetter("PolygonCollider2D", "paths", &SetPaths);
}

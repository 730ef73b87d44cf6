// The interface the 2D physics module publishes; the core only stores and returns it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Vector2.h"

namespace Ludra
{
class GameObject;
}
namespace System
{
class Object;
}
using ScriptingObject = System::Object;
class Collider2D;
class Collision2D;

// One 2D hit; the script side lays its hit out the same way (40 bytes on a
// 64-bit host: the collider pointer takes 8 at offset 32).
struct RaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance = 0;
    float fraction = 0;
    Collider2D* collider = nullptr;
};
static_assert(sizeof(RaycastHit2D) == 40 && offsetof(RaycastHit2D, collider) == 32);

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;

    virtual void FixedUpdate() = 0;
    virtual void DynamicUpdate() = 0;
    virtual ScriptingObject* ConvertCollision2DToScripting(Collision2D* collision) = 0;
    // The nearest 2D collider a 3D ray meets, through the layers of depths.
    virtual bool Raycast(const Ray& ray, float distance, int layerMask, RaycastHit2D& hit) = 0;
    // The hit collider's rigid body's game object, or the collider's own; null for a miss.
    virtual Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D& hit) = 0;
};

IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* instance);

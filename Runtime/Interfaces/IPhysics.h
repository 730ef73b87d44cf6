// The interface the physics module publishes, for subsystems that must not
// depend on physics classes; the core only stores and returns it. Its other
// operations (body states, mesh cooking, height fields, cloth buffers) join
// with the bodies, meshes and cloth that they serve.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

class Collider;
class CapsuleCollider;

class IPhysics
{
public:
    virtual ~IPhysics() = default;
    virtual Vector3f GetGravity() = 0;
    virtual void CapsuleColliderSetHeight(CapsuleCollider& collider, float height) = 0;
    // The instance identifier the collider's material reference holds.
    virtual int32_t GetColliderMaterialInstanceID(Collider& collider) = 0;
};

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* instance);

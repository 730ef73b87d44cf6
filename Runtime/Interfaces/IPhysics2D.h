// The interface the 2D physics module publishes; the core only stores and returns it.
#pragma once

#include <cstdint>

#include "Runtime/Geometry/Ray.h"

namespace Ludra
{
class GameObject;
}

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;

    // As IRaycast::RaycastGameObject, against the 2D world.
    virtual Ludra::GameObject* RaycastGameObject(const Ray& ray, float distance, uint32_t layerMask) = 0;
};

IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* instance);

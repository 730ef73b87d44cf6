// The interface the 2D physics module publishes; the core only stores and returns it.
#pragma once

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
};

IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* instance);

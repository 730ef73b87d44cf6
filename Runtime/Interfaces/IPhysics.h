// The interface the physics module publishes; the core only stores and returns it.
#pragma once

class IPhysics
{
public:
    virtual ~IPhysics() = default;
};

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* instance);

// The interface the particle-system module publishes; the core only stores and returns it.
#pragma once

class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
};

IParticleSystem* GetIParticleSystem();
void SetIParticleSystem(IParticleSystem* instance);

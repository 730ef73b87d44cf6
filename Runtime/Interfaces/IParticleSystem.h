// The interface the particle-system module publishes; the core only stores and returns it.
#pragma once

class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    // Waits for the frame's particle jobs and finishes their systems.
    virtual void SyncJobs() = 0;
};

IParticleSystem* GetIParticleSystem();
void SetIParticleSystem(IParticleSystem* instance);

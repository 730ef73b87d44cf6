// Particle effects as game code sees them: a particle system's emission
// switch and start lifetime, the record of one particle, and the terrain
// component's wrapper.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
class ParticleSystem : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Component::Ctor(); }
    // Both wait for the frame's particle jobs first, so they never meet a
    // system while it is being updated.
    KELTO_METHOD_DECL(void, set_enableEmission, (bool value));
    KELTO_METHOD_DECL(float, get_startLifetime, ());
};

// One particle of the legacy particle components, 60 bytes.
struct Particle
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(Vector3, m_Position);
    KELTO_MEMBER(Vector3, m_Velocity);
    KELTO_MEMBER(float, m_Size);
    KELTO_MEMBER(float, m_Rotation);
    KELTO_MEMBER(float, m_AngularVelocity);
    KELTO_MEMBER(float, m_Energy);
    KELTO_MEMBER(float, m_StartEnergy);
    KELTO_MEMBER(Color, m_Color);

    KELTO_METHOD_DECL(Vector3, get_position, ()) const { return m_Position; }
    KELTO_METHOD_DECL(void, set_position, (Vector3 value)) { m_Position = value; }
    KELTO_METHOD_DECL(Vector3, get_velocity, ()) const { return m_Velocity; }
    KELTO_METHOD_DECL(void, set_velocity, (Vector3 value)) { m_Velocity = value; }
    KELTO_METHOD_DECL(float, get_size, ()) const { return m_Size; }
    KELTO_METHOD_DECL(void, set_size, (float value)) { m_Size = value; }
    KELTO_METHOD_DECL(float, get_rotation, ()) const { return m_Rotation; }
    KELTO_METHOD_DECL(void, set_rotation, (float value)) { m_Rotation = value; }
    KELTO_METHOD_DECL(float, get_angularVelocity, ()) const { return m_AngularVelocity; }
    KELTO_METHOD_DECL(void, set_angularVelocity, (float value)) { m_AngularVelocity = value; }
    KELTO_METHOD_DECL(float, get_energy, ()) const { return m_Energy; }
    KELTO_METHOD_DECL(void, set_energy, (float value)) { m_Energy = value; }
    KELTO_METHOD_DECL(float, get_startEnergy, ()) const { return m_StartEnergy; }
    KELTO_METHOD_DECL(void, set_startEnergy, (float value)) { m_StartEnergy = value; }
    KELTO_METHOD_DECL(Color, get_color, ()) const { return m_Color; }
    KELTO_METHOD_DECL(void, set_color, (Color value)) { m_Color = value; }
};
static_assert(sizeof(Particle) == 60);

// A terrain component's wrapper; the terrain itself has no script members.
class Terrain : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Behaviour::Ctor(); }
};
}  // namespace LudraEngine

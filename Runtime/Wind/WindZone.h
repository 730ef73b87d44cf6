// A component that makes wind (class 182): along its game object's forward
// axis everywhere, or outward from its position, fading to nothing at its
// radius. Enabled zones on active game objects are listed by the wind
// manager; every query reads the fields and the transform anew, so changing
// a zone needs no notification.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector4.h"

class WindZone final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_WindZone;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<WindZone> kTransferRedirects;

    // Stored as a 32-bit integer; any value but 0 acts as spherical.
    enum WindZoneMode : int32_t
    {
        Directional = 0,
        Spherical = 1
    };

    WindZone(MemLabelId label, ObjectCreationMode mode) : Super(label, mode), m_Node(this) {}
    ~WindZone() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Appended at the end of the manager's list (moved there when listed).
    void AddToManager() override;
    void RemoveFromManager() override;
    bool IsInList() const { return m_Node.IsInList(); }

    // A unit direction and the main strength in w, without pulse or falloff;
    // false (and `out` untouched) when a spherical zone does not reach.
    bool ComputeWindVector(const AABB& bounds, Vector4f& out) const;
    // Direction times main strength, turbulence in w, all scaled by the pulse
    // at `time` and, for a spherical zone, by its falloff.
    Vector4f ComputeWindForce(const AABB& bounds, float time) const;

    bool IsDirectional() const { return m_Mode == Directional; }

    int32_t m_Mode = Directional;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;

private:
    Vector3f GetPosition() const;
    Vector3f GetForward() const;
    // 1 − d² / r², d the distance from the zone to the box; not greater than
    // 0 means out of reach (a radius of 0 gives −inf or nan, out of reach too).
    float ComputeFalloff(const AABB& bounds) const;
    Vector3f DirectionTo(const AABB& bounds) const;

    // Unlinks itself when the zone is destroyed.
    ListNode<WindZone> m_Node;
};

// Registers class 182 once, whichever module asks first.
void RegisterClass_WindZone();

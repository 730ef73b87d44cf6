// The wind zones the external-forces module reads: a minimal registry of
// the fields it needs, in registration order, until the wind zone becomes a
// scene component of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"

class WindZone
{
public:
    enum Mode
    {
        kDirectional = 0,
        kSpherical = 1
    };

    WindZone() = default;
    ~WindZone() { RemoveFromManager(); }
    WindZone(const WindZone&) = delete;
    WindZone& operator=(const WindZone&) = delete;

    void AddToManager();
    void RemoveFromManager();

    // The zone's transform, scale included.
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    int32_t m_Mode = kDirectional;
    float m_Radius = 1.0f;
    float m_WindMain = 0.0f;
    float m_WindPulseMagnitude = 0.0f;
    float m_WindPulseFrequency = 0.0f;

private:
    bool m_Registered = false;
};

class WindManager
{
public:
    using List = std::vector<WindZone*>;
    static WindManager& GetInstance();
    const List& GetList() const { return m_Zones; }

private:
    friend class WindZone;
    List m_Zones;
};

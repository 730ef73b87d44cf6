// The few geometry types the ray-cast interface works with, in their
// smallest form until the engine's math types are joined in.
#pragma once

#include <limits>

struct Vector3f
{
    float x = 0, y = 0, z = 0;

    Vector3f() = default;
    constexpr Vector3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
};

// Centre and extents.
struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;
};

struct MinMaxAABB
{
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Empty: minimum +infinity and maximum -infinity on every axis.
    Vector3f m_Min{kInfinity, kInfinity, kInfinity};
    Vector3f m_Max{-kInfinity, -kInfinity, -kInfinity};

    void Encapsulate(const Vector3f& p)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (p[i] < m_Min[i])
                m_Min[i] = p[i];
            if (p[i] > m_Max[i])
                m_Max[i] = p[i];
        }
    }
};

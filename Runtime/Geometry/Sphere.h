// A sphere by centre and radius.
#pragma once

#include "Runtime/Math/Vector3.h"

// Stores centre and radius as given, without checking the radius's sign; a default sphere has
// radius zero.
class Sphere
{
public:
    Vector3f m_Center;
    float m_Radius;

    Sphere() : m_Center(), m_Radius(0.0f) {}
    Sphere(const Vector3f& center, float radius) : m_Center(center), m_Radius(radius) {}

    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
};

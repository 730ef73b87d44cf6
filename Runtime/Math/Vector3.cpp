/*
 * Builds perpendicular and unit vectors while keeping clear of divisions by zero or near zero.
 * OrthoNormalize falls back on OrthoNormalVectorFast when its second vector has no usable
 * direction, and the shorter NormalizeRobust derives its inverse length from the two outputs of
 * the longer one.
 */
#include "Runtime/Math/Vector3.h"

#include <cmath>

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
    // 0.70710677 is the float nearest 1/sqrt(2): above it z dominates, so the
    // x axis can be dropped without losing precision.
    if (std::fabs(n.z) > 0.70710677f)
    {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    // For unit n, x * x + y * y is about 0.5 or more here, so the root stays well away from zero.
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

void OrthoNormalize(Vector3f* u, Vector3f* v)
{
    float lenU = Magnitude(*u);
    if (lenU > Vector3f::epsilon)
        *u /= lenU;
    else
        *u = Vector3f(1.0f, 0.0f, 0.0f);

    // Removing dot * u leaves a perpendicular rest only because *u already has unit length.
    float dot = Dot(*u, *v);
    *v -= dot * *u;

    float lenV = Magnitude(*v);
    if (lenV < Vector3f::epsilon)
        *v = OrthoNormalVectorFast(*u);
    else
        *v /= lenV;
}

Vector3f NormalizeRobust(const Vector3f& v, float& inverseScaledLength, float& maxComponent)
{
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::fabs(v[i]) <= Vector3f::epsilon ? 0.0f : v[i];

    int largest = 0;
    float m = std::fabs(c[0]);
    for (int i = 1; i < 3; ++i)
    {
        if (std::fabs(c[i]) > m)
        {
            m = std::fabs(c[i]);
            largest = i;
        }
    }

    if (m == 0.0f)
    {
        // 0 and 1 make the other overload's quotient 0 instead of 0 / 0.
        inverseScaledLength = 0.0f;
        maxComponent = 1.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // Dividing by the largest magnitude first keeps the squares in range for
    // tiny and huge vectors alike.
    int i1 = (largest + 1) % 3;
    int i2 = (largest + 2) % 3;
    float a = c[i1] / m;
    float b = c[i2] / m;
    double da = a, db = b;
    float q = static_cast<float>(1.0 / std::sqrt(1.0 + da * da + db * db));
    inverseScaledLength = q;
    maxComponent = m;

    Vector3f result;
    // a and b kept their signs when divided by the positive m; the largest component's sign is
    // restored here. For (3, 4, 0), m = 4, b = 0.75 and q = 0.8, giving (0.6, 0.8, 0).
    result[largest] = c[largest] < 0.0f ? -q : q;
    result[i1] = a * q;
    result[i2] = b * q;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v, float& invOriginalLength)
{
    float inverseScaledLength, maxComponent;
    Vector3f result = NormalizeRobust(v, inverseScaledLength, maxComponent);
    invOriginalLength = inverseScaledLength / maxComponent;
    return result;
}

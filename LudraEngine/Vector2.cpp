/*
 * Does 2D vector arithmetic by copying operands into Vector2f with ToEngine2, applying the
 * engine's functions or operators, and copying vector results back with FromEngine2. Normalize and
 * Angle both build on get_normalized, so they share its cutoff for very short vectors. Two kinds
 * of sameness exist side by side: the == and != operators test a squared distance against a
 * tolerance, while Equals goes component by component and pairs with GetHashCode. Indexing and
 * ToString reach y through a pointer to x, so they depend on the two floats being adjacent.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Vector2.h"

#include <cmath>

#include "LudraEngine/LudraString.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/ValueHash.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Math/Vector2.h"

namespace LudraEngine
{
static_assert(sizeof(Vector2) == sizeof(Vector2f) && offsetof(Vector2, y) == offsetof(Vector2f, y));

namespace
{
Vector2f ToEngine2(Vector2 v)
{
    return Vector2f(v.x, v.y);
}
Vector2 FromEngine2(Vector2f v)
{
    return Vector2(v.x, v.y);
}
constexpr float kVector2RadiansToDegrees = 57.29578f;
}  // namespace

float Vector2::get_Item(int32_t index) const
{
    // The check has to come first because (&x)[index] does none of its own: 0 reaches x and 1
    // reaches y.
    if (index < 0 || index > 1)
        Kelto::Raise<System::IndexOutOfRangeException>("Invalid Vector2 index.");
    return (&x)[index];
}
void Vector2::set_Item(int32_t index, float value)
{
    if (index < 0 || index > 1)
        Kelto::Raise<System::IndexOutOfRangeException>("Invalid Vector2 index.");
    (&x)[index] = value;
}

float Vector2::get_magnitude() const
{
    return ::Magnitude(ToEngine2(*this));
}
float Vector2::get_sqrMagnitude() const
{
    return ::SqrMagnitude(ToEngine2(*this));
}
float Vector2::SqrMagnitude(Vector2 a)
{
    return ::SqrMagnitude(ToEngine2(a));
}
void Vector2::Normalize()
{
    *this = get_normalized();
}
Vector2 Vector2::get_normalized() const
{
    Vector2f v = ToEngine2(*this);
    float m = ::Magnitude(v);
    // (3, 4) has m = 5 and gives (0.6, 0.8). A NaN magnitude fails the > test and so gives zero
    // too.
    return m > Vector3::kEpsilon ? FromEngine2(v / m) : get_zero();
}
float Vector2::Dot(Vector2 lhs, Vector2 rhs)
{
    return ::Dot(ToEngine2(lhs), ToEngine2(rhs));
}
float Vector2::Angle(Vector2 from, Vector2 to)
{
    // Rounding can leave the dot of two unit vectors just past 1, where acos returns NaN, hence
    // the clamp below. (1, 0) and (0, 1) give d = 0, acos 1.570796 and so 90 degrees.
    float d = Dot(from.get_normalized(), to.get_normalized());
    if (d < -1.0f)
        d = -1.0f;
    else if (d > 1.0f)
        d = 1.0f;
    return std::acos(d) * kVector2RadiansToDegrees;
}
Vector2 Vector2::Lerp(Vector2 from, Vector2 to, float t)
{
    return FromEngine2(ToEngine2(from) + (ToEngine2(to) - ToEngine2(from)) * Mathf::Clamp01(t));
}
Vector2 Vector2::Scale(Vector2 a, Vector2 b)
{
    return FromEngine2(::Scale(ToEngine2(a), ToEngine2(b)));
}

Vector2 Vector2::op_Addition(Vector2 a, Vector2 b)
{
    return FromEngine2(ToEngine2(a) + ToEngine2(b));
}
Vector2 Vector2::op_Subtraction(Vector2 a, Vector2 b)
{
    return FromEngine2(ToEngine2(a) - ToEngine2(b));
}
Vector2 Vector2::op_UnaryNegation(Vector2 a)
{
    return FromEngine2(-ToEngine2(a));
}
Vector2 Vector2::op_Multiply(Vector2 a, float d)
{
    return FromEngine2(ToEngine2(a) * d);
}
Vector2 Vector2::op_Multiply(float d, Vector2 a)
{
    return FromEngine2(d * ToEngine2(a));
}
Vector2 Vector2::op_Division(Vector2 a, float d)
{
    return FromEngine2(ToEngine2(a) / d);
}
bool Vector2::op_Equality(Vector2 lhs, Vector2 rhs)
{
    // A gap of 0.000001 in x squares to 1e-12 and counts as equal; a gap of 0.0001 squares to 1e-8
    // and does not.
    return SqrMagnitude(lhs - rhs) < Vector3::kEqualityTolerance;
}
bool Vector2::op_Inequality(Vector2 lhs, Vector2 rhs)
{
    return SqrMagnitude(lhs - rhs) >= Vector3::kEqualityTolerance;
}
Vector2 Vector2::op_Implicit(Vector3 v)
{
    return {v.x, v.y};
}
Vector3 Vector2::op_Implicit(Vector2 v)
{
    return {v.x, v.y, 0.0f};
}

bool Vector2::Equals(System::Object* other) const
{
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    const Vector2& o = *Kelto::Unbox<Vector2>(other);
    return value::Same(x, o.x) && value::Same(y, o.y);
}
int32_t Vector2::GetHashCode() const
{
    // Shifting only y makes the order of the components matter, so (1, 2) and (2, 1) are not bound
    // to collide.
    return value::Hash(x) ^ value::Shl(value::Hash(y), 2);
}
System::String* Vector2::ToString() const
{
    return LudraString::FormatFloats("({0:F1}, {1:F1})", &x, 2);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Vector2)

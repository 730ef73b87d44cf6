/*
 * Does 4D vector arithmetic, mostly by copying operands into Vector4f and back. Lengths come from
 * the dot product of a vector with itself. The == and != operators subtract, then compare that
 * squared length with the tolerance borrowed from Vector3, while Equals and GetHashCode work on
 * the individual components. Indexing and ToString count on x, y, z and w being adjacent.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Vector4.h"

#include <cmath>

#include "LudraEngine/LudraString.h"
#include "LudraEngine/ValueHash.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Math/Vector4.h"

namespace LudraEngine
{
// Matching size and matching w offset catch a member added to or moved in just one of the two
// types.
static_assert(sizeof(Vector4) == sizeof(Vector4f) && offsetof(Vector4, w) == offsetof(Vector4f, w));

namespace
{
Vector4f ToEngine4(Vector4 v)
{
    return Vector4f(v.x, v.y, v.z, v.w);
}
Vector4 FromEngine4(Vector4f v)
{
    return Vector4(v.x, v.y, v.z, v.w);
}
}  // namespace

float Vector4::get_Item(int32_t index) const
{
    if (index < 0 || index > 3)
        Kelto::Raise<System::IndexOutOfRangeException>("Invalid Vector4 index.");
    return (&x)[index];
}
void Vector4::set_Item(int32_t index, float value)
{
    if (index < 0 || index > 3)
        Kelto::Raise<System::IndexOutOfRangeException>("Invalid Vector4 index.");
    (&x)[index] = value;
}
float Vector4::get_magnitude() const
{
    // (1, 2, 2, 4) gives 1 + 4 + 4 + 16 = 25, hence 5.
    return std::sqrt(::Dot(ToEngine4(*this), ToEngine4(*this)));
}
float Vector4::get_sqrMagnitude() const
{
    return ::Dot(ToEngine4(*this), ToEngine4(*this));
}
float Vector4::SqrMagnitude(Vector4 a)
{
    return ::Dot(ToEngine4(a), ToEngine4(a));
}
float Vector4::Dot(Vector4 a, Vector4 b)
{
    return ::Dot(ToEngine4(a), ToEngine4(b));
}

Vector4 Vector4::op_Addition(Vector4 a, Vector4 b)
{
    return FromEngine4(ToEngine4(a) + ToEngine4(b));
}
Vector4 Vector4::op_Subtraction(Vector4 a, Vector4 b)
{
    return FromEngine4(ToEngine4(a) - ToEngine4(b));
}
Vector4 Vector4::op_Multiply(Vector4 a, float d)
{
    return FromEngine4(ToEngine4(a) * d);
}
Vector4 Vector4::op_Division(Vector4 a, float d)
{
    // Divides each component directly, without Vector4f. Multiplying by 1 / d instead could round
    // differently in the last bit.
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
bool Vector4::op_Equality(Vector4 lhs, Vector4 rhs)
{
    // w counts like the other components, so two vectors with equal x, y and z still differ if w
    // is 0 in one and 1 in the other.
    return SqrMagnitude(lhs - rhs) < Vector3::kEqualityTolerance;
}
bool Vector4::op_Inequality(Vector4 lhs, Vector4 rhs)
{
    return SqrMagnitude(lhs - rhs) >= Vector3::kEqualityTolerance;
}
Vector3 Vector4::op_Implicit(Vector4 v)
{
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6).
    return {v.x, v.y, v.z};
}
Vector4 Vector4::op_Implicit(Vector2 v)
{
    return {v.x, v.y, 0.0f, 0.0f};
}

bool Vector4::Equals(System::Object* other) const
{
    // A null or differently typed object yields false before anything is unboxed.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    const Vector4& o = *Kelto::Unbox<Vector4>(other);
    return value::Same(x, o.x) && value::Same(y, o.y) && value::Same(z, o.z) && value::Same(w, o.w);
}
int32_t Vector4::GetHashCode() const
{
    return value::Hash(x) ^ value::Shl(value::Hash(y), 2) ^ value::Shr(value::Hash(z), 2) ^ value::Shr(value::Hash(w), 1);
}
System::String* Vector4::ToString() const
{
    // The count of 4 must agree with the placeholders in the format.
    return LudraString::FormatFloats(kFourComponentFormat, &x, 4);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Vector4)

/*
 * Does 3D vector arithmetic by copying operands into Vector3f, running the engine's functions or
 * operators, and copying vector results back. The static Normalize holds the one rule for short
 * vectors, and the in-place Normalize, get_normalized and ClampMagnitude all go through it. The ==
 * and != operators accept a small distance between operands, whereas Equals compares components
 * through value::Same and belongs with GetHashCode. Indexing and both ToString overloads walk the
 * components from the address of x.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Vector3.h"


#include "LudraEngine/LudraString.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/ValueHash.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Math/Vector3.h"

namespace LudraEngine
{
// Stops the build if the two layouts drift apart. Adding or reordering a member here needs the
// same change in Vector3f.
static_assert(sizeof(Vector3) == sizeof(Vector3f) && offsetof(Vector3, x) == offsetof(Vector3f, x) &&
              offsetof(Vector3, y) == offsetof(Vector3f, y) && offsetof(Vector3, z) == offsetof(Vector3f, z));

namespace
{
Vector3f ToEngine3(Vector3 v)
{
    return Vector3f(v.x, v.y, v.z);
}
Vector3 FromEngine3(Vector3f v)
{
    return Vector3(v.x, v.y, v.z);
}
}  // namespace

void Vector3::Set(float new_x, float new_y, float new_z)
{
    x = new_x;
    y = new_y;
    z = new_z;
}

float Vector3::get_Item(int32_t index) const
{
    // Must precede the indexing, which would otherwise read past z for an index of 3.
    if (index < 0 || index > 2)
        Kelto::Raise<System::IndexOutOfRangeException>("Invalid Vector3 index.");
    return (&x)[index];
}
void Vector3::set_Item(int32_t index, float value)
{
    if (index < 0 || index > 2)
        Kelto::Raise<System::IndexOutOfRangeException>("Invalid Vector3 index.");
    (&x)[index] = value;
}

float Vector3::get_magnitude() const
{
    return ::Magnitude(ToEngine3(*this));
}
float Vector3::Magnitude(Vector3 a)
{
    // The leading :: is needed: inside the class, plain Magnitude would find this member and hide
    // the engine function.
    return ::Magnitude(ToEngine3(a));
}
float Vector3::get_sqrMagnitude() const
{
    return ::SqrMagnitude(ToEngine3(*this));
}
float Vector3::SqrMagnitude(Vector3 a)
{
    return ::SqrMagnitude(ToEngine3(a));
}
Vector3 Vector3::Normalize(Vector3 value)
{
    Vector3f v = ToEngine3(value);
    float m = ::Magnitude(v);
    // Testing before dividing avoids a division by zero. (0, 3, 4) has m = 5 and gives (0, 0.6,
    // 0.8), while a length of exactly kEpsilon already gives zero.
    return m > kEpsilon ? FromEngine3(v / m) : get_zero();
}
void Vector3::Normalize()
{
    *this = Normalize(*this);
}
Vector3 Vector3::get_normalized() const
{
    return Normalize(*this);
}
float Vector3::Dot(Vector3 lhs, Vector3 rhs)
{
    return ::Dot(ToEngine3(lhs), ToEngine3(rhs));
}
Vector3 Vector3::Cross(Vector3 lhs, Vector3 rhs)
{
    return FromEngine3(::Cross(ToEngine3(lhs), ToEngine3(rhs)));
}
float Vector3::Distance(Vector3 a, Vector3 b)
{
    // For (1, 2, 3) and (4, 6, 3) the difference is (-3, -4, 0), so the distance is 5.
    return ::Magnitude(ToEngine3(a) - ToEngine3(b));
}
Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength)
{
    // Comparing squares avoids a square root for vectors already within the limit, which are
    // returned unchanged. (3, 4, 0) with maxLength 2 tests 25 > 4 and becomes (1.2, 1.6, 0).
    if (SqrMagnitude(vector) > maxLength * maxLength)
        return Normalize(vector) * maxLength;
    return vector;
}
Vector3 Vector3::Lerp(Vector3 from, Vector3 to, float t)
{
    return FromEngine3(::Lerp(ToEngine3(from), ToEngine3(to), Mathf::Clamp01(t)));
}
Vector3 Vector3::Scale(Vector3 a, Vector3 b)
{
    return FromEngine3(::Scale(ToEngine3(a), ToEngine3(b)));
}
void Vector3::Scale(Vector3 scale)
{
    *this = Scale(*this, scale);
}
Vector3 Vector3::Min(Vector3 lhs, Vector3 rhs)
{
    return FromEngine3(::min(ToEngine3(lhs), ToEngine3(rhs)));
}
Vector3 Vector3::Max(Vector3 lhs, Vector3 rhs)
{
    return FromEngine3(::max(ToEngine3(lhs), ToEngine3(rhs)));
}

Vector3 Vector3::op_Addition(Vector3 a, Vector3 b)
{
    return FromEngine3(ToEngine3(a) + ToEngine3(b));
}
Vector3 Vector3::op_Subtraction(Vector3 a, Vector3 b)
{
    return FromEngine3(ToEngine3(a) - ToEngine3(b));
}
Vector3 Vector3::op_UnaryNegation(Vector3 a)
{
    return FromEngine3(-ToEngine3(a));
}
Vector3 Vector3::op_Multiply(Vector3 a, float d)
{
    return FromEngine3(ToEngine3(a) * d);
}
Vector3 Vector3::op_Multiply(float d, Vector3 a)
{
    return FromEngine3(d * ToEngine3(a));
}
Vector3 Vector3::op_Division(Vector3 a, float d)
{
    return FromEngine3(ToEngine3(a) / d);
}
bool Vector3::op_Equality(Vector3 lhs, Vector3 rhs)
{
    return SqrMagnitude(lhs - rhs) < kEqualityTolerance;
}
bool Vector3::op_Inequality(Vector3 lhs, Vector3 rhs)
{
    return SqrMagnitude(lhs - rhs) >= kEqualityTolerance;
}

bool Vector3::Equals(System::Object* other) const
{
    // The null test must run before GetKeltoClass, and the class test before Unbox, which is asked
    // for a Vector3. A boxed Vector2 is therefore unequal even when x and y match.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    const Vector3& o = *Kelto::Unbox<Vector3>(other);
    return value::Same(x, o.x) && value::Same(y, o.y) && value::Same(z, o.z);
}
int32_t Vector3::GetHashCode() const
{
    // Hashes the same three components that Equals compares; keep the two in step if either
    // changes. The differing shifts make component order count.
    return value::Hash(x) ^ value::Shl(value::Hash(y), 2) ^ value::Shr(value::Hash(z), 2);
}
System::String* Vector3::ToString() const
{
    return LudraString::FormatFloats("({0:F1}, {1:F1}, {2:F1})", &x, 3);
}
System::String* Vector3::ToString(System::String* format) const
{
    auto* args = Kelto::Array<System::Object*>::New(3);
    // Each component becomes text with the caller's format first, so the outer pattern needs only
    // plain placeholders. Format "F2" turns (1, 2, 3) into (1.00, 2.00, 3.00).
    for (int i = 0; i < 3; ++i)
        (*args)[i] = System::Single::ToString((&x)[i], format);
    return LudraString::Format(System::String::FromUTF8("({0}, {1}, {2})"), args);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Vector3)

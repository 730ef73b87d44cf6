/*
 * Converts script rotations to the engine's math and back. Dot products, multiplication and the
 * inequality test copy their operands into Quaternionf and compute directly. Look rotations,
 * interpolation, inversion and the angle conversions pass from a by-value method to an
 * INTERNAL_CALL_ counterpart, which hands references to an engine function. Public angles are in
 * degrees and the Internal_ layer works in radians, so scaling belongs in the public methods
 * alone.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Quaternion.h"


#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraString.h"
#include "LudraEngine/ValueHash.h"
#include "LudraEngine/Vector4.h"
#include "Runtime/Math/Quaternion.h"

namespace LudraEngine
{
// Comparing the total size and the offset of the last field makes the build stop if the two
// layouts drift apart in either respect.
static_assert(sizeof(Quaternion) == sizeof(Quaternionf) && offsetof(Quaternion, w) == offsetof(Quaternionf, w));

namespace
{
// Degrees are multiplied by this on the way in: 90 becomes about 1.570796.
constexpr float kQuaternionDegreesToRadians = 0.017453292f;
constexpr float kQuaternionRadiansToDegrees = 57.29578f;

Quaternionf ToEngineQ(Quaternion q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}
Quaternion FromEngineQ(Quaternionf q)
{
    return Quaternion(q.x, q.y, q.z, q.w);
}
}  // namespace

float Quaternion::get_Item(int32_t index) const
{
    if (index < 0 || index > 3)
        Kelto::Raise<System::IndexOutOfRangeException>("Invalid Quaternion index.");
    // Indexes from x across the four adjacent floats, so 0 is x and 3 is w; reordering the fields
    // would change what scripts read.
    return (&x)[index];
}
void Quaternion::set_Item(int32_t index, float value)
{
    if (index < 0 || index > 3)
        Kelto::Raise<System::IndexOutOfRangeException>("Invalid Quaternion index.");
    (&x)[index] = value;
}
float Quaternion::Dot(Quaternion a, Quaternion b)
{
    return ::Dot(ToEngineQ(a), ToEngineQ(b));
}
Quaternion Quaternion::op_Multiply(Quaternion lhs, Quaternion rhs)
{
    return FromEngineQ(ToEngineQ(lhs) * ToEngineQ(rhs));
}
Vector3 Quaternion::op_Multiply(Quaternion rotation, Vector3 point)
{
    Vector3f r = RotateVectorByQuat(ToEngineQ(rotation), Vector3f(point.x, point.y, point.z));
    return {r.x, r.y, r.z};
}
// For unit quaternions the dot product is the cosine of half the angle between them, so rotations
// less than roughly 0.16 degrees apart do not count as different. The threshold means nothing for
// quaternions of other lengths.
bool Quaternion::op_Inequality(Quaternion lhs, Quaternion rhs)
{
    return Dot(lhs, rhs) <= 0.999999f;
}

Vector3 Quaternion::get_eulerAngles() const
{
    return Internal_ToEulerRad(*this) * kQuaternionRadiansToDegrees;
}
void Quaternion::set_eulerAngles(Vector3 value)
{
    *this = Internal_FromEulerRad(value * kQuaternionDegreesToRadians);
}
Quaternion Quaternion::Euler(float ex, float ey, float ez)
{
    return Internal_FromEulerRad(Vector3(ex, ey, ez) * kQuaternionDegreesToRadians);
}
Quaternion Quaternion::Euler(Vector3 euler)
{
    return Internal_FromEulerRad(euler * kQuaternionDegreesToRadians);
}
void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const
{
    // The internal call takes the axis before the angle, the reverse of this method's parameters,
    // and leaves radians in angle until the next line rescales it in place.
    Internal_ToAxisAngleRad(*this, axis, angle);
    angle *= kQuaternionRadiansToDegrees;
}
Quaternion Quaternion::LookRotation(Vector3 forward)
{
    // The up vector needs a named local because the internal call takes a non-const reference,
    // which cannot bind to a temporary.
    Vector3 up = Vector3::get_up();
    return INTERNAL_CALL_LookRotation(forward, up);
}
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards)
{
    return INTERNAL_CALL_LookRotation(forward, upwards);
}
Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t)
{
    // The by-value parameters are this method's own copies, so passing them by reference cannot
    // expose the caller's quaternions to changes.
    return INTERNAL_CALL_Slerp(from, to, t);
}
Quaternion Quaternion::Inverse(Quaternion rotation)
{
    return INTERNAL_CALL_Inverse(rotation);
}
Vector3 Quaternion::Internal_ToEulerRad(Quaternion rotation)
{
    return INTERNAL_CALL_Internal_ToEulerRad(rotation);
}
Quaternion Quaternion::Internal_FromEulerRad(Vector3 euler)
{
    return INTERNAL_CALL_Internal_FromEulerRad(euler);
}
void Quaternion::Internal_ToAxisAngleRad(Quaternion q, Vector3& axis, float& angle)
{
    INTERNAL_CALL_Internal_ToAxisAngleRad(q, axis, angle);
}

Quaternion Quaternion::INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards)
{
    // The text spells out the managed signature, and the function pointer type has to agree with
    // it in parameter order and types, since the compiler cannot check one against the other.
    LUDRA_ICALL(fn, Quaternion (*)(Vector3&, Vector3&),
                "LudraEngine.Quaternion::INTERNAL_CALL_LookRotation(LudraEngine.Vector3&,LudraEngine.Vector3&)");
    return fn(forward, upwards);
}
Quaternion Quaternion::INTERNAL_CALL_Slerp(Quaternion& from, Quaternion& to, float t)
{
    LUDRA_ICALL(fn, Quaternion (*)(Quaternion&, Quaternion&, float),
                "LudraEngine.Quaternion::INTERNAL_CALL_Slerp(LudraEngine.Quaternion&,LudraEngine.Quaternion&,System.Single)");
    return fn(from, to, t);
}
Quaternion Quaternion::INTERNAL_CALL_Inverse(Quaternion& rotation)
{
    LUDRA_ICALL(fn, Quaternion (*)(Quaternion&), "LudraEngine.Quaternion::INTERNAL_CALL_Inverse(LudraEngine.Quaternion&)");
    return fn(rotation);
}
Vector3 Quaternion::INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation)
{
    LUDRA_ICALL(fn, Vector3 (*)(Quaternion&),
                "LudraEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(LudraEngine.Quaternion&)");
    return fn(rotation);
}
Quaternion Quaternion::INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler)
{
    LUDRA_ICALL(fn, Quaternion (*)(Vector3&),
                "LudraEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(LudraEngine.Vector3&)");
    return fn(euler);
}
void Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad(Quaternion& q, Vector3& axis, float& angle)
{
    LUDRA_ICALL(fn, void (*)(Quaternion&, Vector3&, float&),
                "LudraEngine.Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad(LudraEngine.Quaternion&,"
                "LudraEngine.Vector3&,System.Single&)");
    fn(q, axis, angle);
}

bool Quaternion::Equals(System::Object* other) const
{
    // The exact class must match before unboxing, because Unbox is given the type to read the
    // object as.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    const Quaternion& o = *Kelto::Unbox<Quaternion>(other);
    // Compares component by component instead of using the Dot threshold, so a pair that != treats
    // as the same can still differ here.
    return value::Same(x, o.x) && value::Same(y, o.y) && value::Same(z, o.z) && value::Same(w, o.w);
}
int32_t Quaternion::GetHashCode() const
{
    // Mixes the same four components that Equals compares. The different shifts make the result
    // depend on which component holds which value.
    return value::Hash(x) ^ value::Shl(value::Hash(y), 2) ^ value::Shr(value::Hash(z), 2) ^ value::Shr(value::Hash(w), 1);
}
System::String* Quaternion::ToString() const
{
    // Reads four consecutive floats starting at x, so this too depends on the field order.
    return LudraString::FormatFloats(kFourComponentFormat, &x, 4);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Quaternion)

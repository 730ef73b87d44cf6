/*
 * Implements an axis-aligned box stored as a centre and half-size. Size and corners are derived on
 * demand, and corner edits and Encapsulate go through SetMinMax, which turns two corners back into
 * the stored form. Containment, distance, ray and closest-point queries go to the engine in steps:
 * the public method, an Internal_ function, then an INTERNAL_CALL_ function that obtains the
 * engine entry by its signature. Equality, hashing and text are worked out here from the two
 * vectors.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Bounds.h"

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraString.h"
#include "LudraEngine/ValueHash.h"
#include "Runtime/Geometry/AABB.h"

namespace LudraEngine
{
// The engine calls take a Bounds by reference, so its size and the place of the half-size must
// match the engine's AABB.
static_assert(sizeof(Bounds) == sizeof(AABB) && offsetof(Bounds, m_Extents) == offsetof(AABB, m_Extent));

// Takes the full size and stores half: a size of (2, 4, 6) gives extents (1, 2, 3).
Bounds::Bounds(Vector3 center, Vector3 size) : m_Center(center), m_Extents(size * 0.5f) {}
Vector3 Bounds::get_size() const
{
    return m_Extents + m_Extents;
}
// The centre stays put, so opposite faces move by equal amounts.
void Bounds::set_size(Vector3 value)
{
    m_Extents = value * 0.5f;
}
Vector3 Bounds::get_min() const
{
    return m_Center - m_Extents;
}
// The opposite corner is read before anything changes and stays fixed, so the centre moves too. On
// an axis spanning -1 to 1, a new minimum of -3 gives centre -1 and extent 2.
void Bounds::set_min(Vector3 value)
{
    SetMinMax(value, get_max());
}
Vector3 Bounds::get_max() const
{
    return m_Center + m_Extents;
}
void Bounds::set_max(Vector3 value)
{
    SetMinMax(get_min(), value);
}
// The corners are not sorted: a minimum above the maximum on an axis gives a negative extent
// there.
void Bounds::SetMinMax(Vector3 min, Vector3 max)
{
    m_Extents = (max - min) * 0.5f;
    // Needs the extents just computed. A span from 2 to 6 gives extent 2, then centre 2 + 2 = 4.
    m_Center = min + m_Extents;
}
// Grows only towards the point. On an axis spanning -1 to 1, a point at 3 gives a span of -1 to 3,
// stored as centre 1 and extent 2.
void Bounds::Encapsulate(Vector3 point)
{
    SetMinMax(Vector3::Min(get_min(), point), Vector3::Max(get_max(), point));
}
void Bounds::Encapsulate(Bounds bounds)
{
    // Two opposite corners are enough, since the box that holds both holds everything between
    // them.
    Encapsulate(bounds.m_Center - bounds.m_Extents);
    Encapsulate(bounds.m_Center + bounds.m_Extents);
}
void Bounds::Expand(float amount)
{
    // The amount is the growth of the full size, shared by both sides: 2 moves each face out by 1.
    // A negative amount shrinks the box, with no stop at zero.
    amount *= 0.5f;
    m_Extents = m_Extents + Vector3(amount, amount, amount);
}
void Bounds::Expand(Vector3 amount)
{
    m_Extents = m_Extents + amount * 0.5f;
}
bool Bounds::Intersects(Bounds bounds) const
{
    Vector3 min = get_min(), max = get_max(), otherMin = bounds.get_min(), otherMax = bounds.get_max();
    // The spans must overlap on all three axes; one gap is enough for false. On x, 0 to 1 against
    // 2 to 3 fails because 1 >= 2 does not hold.
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

bool Bounds::Contains(Vector3 point) const
{
    // Passing by value gives the next step a modifiable copy, which its non-const reference needs
    // and this const method could not offer directly.
    return Internal_Contains(*this, point);
}
float Bounds::SqrDistance(Vector3 point) const
{
    return Internal_SqrDistance(*this, point);
}
bool Bounds::IntersectRay(Ray ray) const
{
    // The engine function has to be given somewhere to write the distance, even though this
    // overload drops it.
    float discarded = 0.0f;
    Bounds self = *this;
    return Internal_IntersectRay(ray, self, discarded);
}
bool Bounds::IntersectRay(Ray ray, float& distance) const
{
    // A copy again, because the call takes a non-const Bounds& and this method is const.
    Bounds self = *this;
    return Internal_IntersectRay(ray, self, distance);
}
Vector3 Bounds::ClosestPoint(Vector3 point) const
{
    Bounds self = *this;
    return Internal_GetClosestPoint(self, point);
}

bool Bounds::op_Equality(Bounds lhs, Bounds rhs)
{
    // Uses Vector3's own comparison, whereas Equals goes component by component through
    // value::Same.
    return lhs.m_Center == rhs.m_Center && lhs.m_Extents == rhs.m_Extents;
}
bool Bounds::op_Inequality(Bounds lhs, Bounds rhs)
{
    return !op_Equality(lhs, rhs);
}
bool Bounds::Equals(System::Object* other) const
{
    // Null or a box of any other class is unequal, and Unbox is not reached.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    const Bounds& o = *Kelto::Unbox<Bounds>(other);
    auto same = [](Vector3 a, Vector3 b) { return value::Same(a.x, b.x) && value::Same(a.y, b.y) && value::Same(a.z, b.z); };
    return same(m_Center, o.m_Center) && same(m_Extents, o.m_Extents);
}
int32_t Bounds::GetHashCode() const
{
    // Without the shift, equal centre and extents would cancel to 0, and swapping the two would
    // give the same hash.
    return m_Center.GetHashCode() ^ value::Shl(m_Extents.GetHashCode(), 2);
}
System::String* Bounds::ToString() const
{
    // Reads six floats in a row starting at the centre's x, so m_Extents must directly follow
    // m_Center. Placeholders 0 to 2 are the centre and 3 to 5 the extents.
    return LudraString::FormatFloats("Center: ({0:F1}, {1:F1}, {2:F1}), Extents: ({3:F1}, {4:F1}, {5:F1})",
                                     &m_Center.x, 6);
}
System::String* Bounds::ToString(System::String* format) const
{
    // The caller's format is applied to each vector first; the outer text then only places the two
    // finished strings.
    auto* args = Kelto::Array<System::Object*>::New(2);
    (*args)[0] = m_Center.ToString(format);
    (*args)[1] = m_Extents.ToString(format);
    return LudraString::Format(System::String::FromUTF8("Center: {0}, Extents: {1}"), args);
}

bool Bounds::Internal_Contains(Bounds m, Vector3 point)
{
    // m and point are this function's own copies, so the references handed on do not reach the
    // caller's values.
    return INTERNAL_CALL_Internal_Contains(m, point);
}
float Bounds::Internal_SqrDistance(Bounds m, Vector3 point)
{
    return INTERNAL_CALL_Internal_SqrDistance(m, point);
}
bool Bounds::Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance)
{
    return INTERNAL_CALL_Internal_IntersectRay(ray, bounds, distance);
}
Vector3 Bounds::Internal_GetClosestPoint(Bounds& bounds, Vector3& point)
{
    return INTERNAL_CALL_Internal_GetClosestPoint(bounds, point);
}
bool Bounds::INTERNAL_CALL_Internal_Contains(Bounds& m, Vector3& point)
{
    // An ampersand in the signature marks a parameter passed by reference, matching the reference
    // in the pointer type.
    LUDRA_ICALL(fn, bool (*)(Bounds&, Vector3&),
                "LudraEngine.Bounds::INTERNAL_CALL_Internal_Contains(LudraEngine.Bounds&,LudraEngine.Vector3&)");
    return fn(m, point);
}
float Bounds::INTERNAL_CALL_Internal_SqrDistance(Bounds& m, Vector3& point)
{
    LUDRA_ICALL(fn, float (*)(Bounds&, Vector3&),
                "LudraEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(LudraEngine.Bounds&,LudraEngine.Vector3&)");
    return fn(m, point);
}
bool Bounds::INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance)
{
    LUDRA_ICALL(fn, bool (*)(Ray&, Bounds&, float&),
                "LudraEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(LudraEngine.Ray&,LudraEngine.Bounds&,"
                "System.Single&)");
    return fn(ray, bounds, distance);
}
Vector3 Bounds::INTERNAL_CALL_Internal_GetClosestPoint(Bounds& bounds, Vector3& point)
{
    LUDRA_ICALL(fn, Vector3 (*)(Bounds&, Vector3&),
                "LudraEngine.Bounds::INTERNAL_CALL_Internal_GetClosestPoint(LudraEngine.Bounds&,LudraEngine.Vector3&)");
    return fn(bounds, point);
}

}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Bounds)

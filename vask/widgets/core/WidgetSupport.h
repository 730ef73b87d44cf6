// What every toolkit class uses: the liveness test of engine objects and the
// field options of the stored form.
#pragma once

#include <cmath>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Object.h"

// A non-public field that the prefab format stores.
#define WEXO_STORED .Flags(Kelto::kFieldFamily).Attribute(Kelto::ClassOf<LudraEngine::SerializeField>())
// Run-time state the stored form leaves out.
#define WEXO_STATE .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized)
#define WEXO_PUBLIC_STATE .Flags(Kelto::kFieldPublic | Kelto::kFieldNotSerialized)

namespace vask::widgets
{
// An engine object counts only while it exists and has not been destroyed.
inline bool Alive(LudraEngine::Object* o)
{
    return LudraEngine::Object::op_Implicit(o);
}
template <class T>
bool Alive(const Kelto::Ref<T>& o)
{
    return LudraEngine::Object::op_Implicit(o.Get());
}
template <class A, class B>
bool Same(A* a, B* b)
{
    return LudraEngine::Object::op_Equality(a, b);
}

// A name or text that is missing or empty.
inline bool NoText(System::String* s)
{
    return s == nullptr || s->get_Length() == 0;
}
template <class T>
bool NoText(const Kelto::Ref<T>& s)
{
    return NoText(s.Get());
}

// A stored value read from a bundle that is not a finite number takes the
// field's default.
inline float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}
}  // namespace vask::widgets

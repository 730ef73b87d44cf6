// A small engine assembly and game assembly for the scripting layer's tests.
#pragma once

#include <atomic>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Object : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, m_InstanceID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(void*, m_CachedPtr, .Flags(Kelto::kFieldPrivate));
};

class Component : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // An internal call resolved once and kept, as every script-facing member does.
    KELTO_METHOD_DECL(void, Touch, ());
};

// A value type, so Enemy::position holds its three floats in place and Offset takes and returns
// copies.
struct Vector3
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(float, x);
    KELTO_MEMBER(float, y);
    KELTO_MEMBER(float, z);
};

class LudraException : public System::Exception
{
    KELTO_SCRIPT_CLASS(System::Exception)
};

class SerializeField : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
};
}  // namespace LudraEngine

namespace Game
{
// Stored in 16 bits, and the values have a gap: Angry is 3 though it is the second name, so a
// value can't serve as an index into the names.
enum class Mood : int16_t
{
    Calm = 0,
    Angry = 3,
};
KELTO_ENUM(Mood)

class IDamageable
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual void, Damage, (int32_t amount)) = 0;

protected:
    // Protected and not virtual: an object can't be deleted through an IDamageable pointer, only
    // as its own class.
    ~IDamageable() = default;
};

class Actor : public LudraEngine::Component
{
    KELTO_SCRIPT_CLASS(LudraEngine::Component)
public:
    KELTO_MEMBER(int32_t, health, .Attribute(Kelto::ClassOf<LudraEngine::SerializeField>()));
    KELTO_MEMBER(float, speed, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, updates);
    KELTO_STATIC_MEMBER(Actor*, s_Last);
    KELTO_METHOD_DECL(virtual void, Update, ()) { ++updates; }
};

class Enemy : public Actor, public IDamageable
{
    // Names only the Actor base; the interface is declared apart through Implements, which has to
    // stay in step with the C++ base list.
    KELTO_SCRIPT_CLASS(Actor)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IDamageable>()))
public:
    KELTO_MEMBER(System::Collections::Generic::List<Actor*>*, targets);
    KELTO_MEMBER(System::String*, title, .Flags(Kelto::kFieldPublic | Kelto::kFieldInitOnly));
    KELTO_MEMBER(int32_t, cache, .Flags(Kelto::kFieldPublic | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(LudraEngine::Vector3, position);
    KELTO_MEMBER(Mood, mood);

    // No clamping: health 5 and amount 8 leave -3, and a negative amount raises health.
    KELTO_METHOD_DECL(void, Damage, (int32_t amount)) override { health -= amount; }
    // Replaces Actor's step of 1 without calling it, so the counter tells which body ran: two
    // calls give 20, not 22.
    KELTO_METHOD_DECL(void, Update, ()) override { updates += 10; }
    KELTO_METHOD_DECL(Kelto::Enumerator, Blink, (int32_t times));
    KELTO_METHOD_DECL(void, Throwing, ());
    // Doubles before the cast drops the fraction: a = 1, b = 2.75 gives 1 + 5 = 6, where casting
    // first would give 5.
    KELTO_METHOD_DECL(int32_t, Compute, (int32_t a, float b)) { return a + static_cast<int32_t>(b * 2); }
    KELTO_METHOD_DECL(static int32_t, Count, ()) { return 42; }
    // The reference is to the caller's pointer, which is replaced without being read.
    KELTO_METHOD_DECL(void, Rename, (System::String * &out)) { out = Kelto::Str("renamed"); }
    void Ctor() { level = 7; }
    KELTO_METHOD_DECL(LudraEngine::Vector3, Offset, (LudraEngine::Vector3 v, Mood m))
    {
        // Each component is treated differently, so mixed-up arguments show: v (1, 2, 3),
        // position.x 10 and Angry give (11, 5, 3).
        return {v.x + position.x, v.y + static_cast<float>(m), v.z};
    }
};

// Overloads of one name, for the method search filters.
class Filters : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The three overloads differ in parameters, and this one also in being static, so the name
    // alone doesn't pick one.
    KELTO_STATIC_OVERLOAD_DECL(void, Pick, (int32_t)) {}
    KELTO_OVERLOAD_DECL(void, Pick, (float)) {}
    KELTO_OVERLOAD_DECL(void, Pick, ()) {}
};

// Carries a native record in m_Ptr.
class NativeHandle : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate));
    KELTO_METHOD_DECL(void, Use, ());
};

class Tracked : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    // Static, so the count outlives the objects it counts, and atomic, so finalizers on another
    // thread lose no increment. The class never resets it; compare against an earlier reading.
    static std::atomic<int> s_Finalized;
    KELTO_MEMBER(int32_t, marker);
    void Finalize() override { ++s_Finalized; }
};
}  // namespace Game

// Declares both test assemblies with the runtime ("LudraEngine.dll",
// Kelto::kGameAssembly) and registers their internal calls.
void DeclareTestAssemblies();
// What the internal call of Component::Touch saw last.
extern int g_TouchCount;

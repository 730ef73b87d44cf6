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
    KELTO_CLASS(Object, System::Object)
public:
    int32_t m_InstanceID;
    void* m_CachedPtr;
};

class Component : public Object
{
    KELTO_CLASS(Component, Object)
public:
    // An internal call resolved once and kept, as every script-facing member does.
    void Touch();
};

struct Vector3
{
    KELTO_VALUETYPE(Vector3)
public:
    float x, y, z;
};

class LudraException : public System::Exception
{
    KELTO_CLASS(LudraException, System::Exception)
};

class SerializeField : public System::Object
{
    KELTO_CLASS(SerializeField, System::Object)
};
}  // namespace LudraEngine

namespace Game
{
enum class Mood : int16_t
{
    Calm = 0,
    Angry = 3,
};
KELTO_ENUM(Mood)

class IDamageable
{
    KELTO_INTERFACE(IDamageable)
public:
    virtual void Damage(int32_t amount) = 0;

protected:
    ~IDamageable() = default;
};

class Actor : public LudraEngine::Component
{
    KELTO_CLASS(Actor, LudraEngine::Component)
public:
    int32_t health;
    float speed;
    int32_t updates;
    static Actor* s_Last;
    virtual void Update() { ++updates; }
};

class Enemy : public Actor, public IDamageable
{
    KELTO_CLASS(Enemy, Actor)
public:
    System::Collections::Generic::List<Actor*>* targets;
    System::String* title;
    int32_t cache;
    int32_t level;
    LudraEngine::Vector3 position;
    Mood mood;

    void Damage(int32_t amount) override { health -= amount; }
    void Update() override { updates += 10; }
    Kelto::Enumerator Blink(int32_t times);
    void Throwing();
    int32_t Compute(int32_t a, float b) { return a + static_cast<int32_t>(b * 2); }
    static int32_t Count() { return 42; }
    void Rename(System::String*& out) { out = Kelto::Str("renamed"); }
    void Ctor() { level = 7; }
    LudraEngine::Vector3 Offset(LudraEngine::Vector3 v, Mood m)
    {
        return {v.x + position.x, v.y + static_cast<float>(m), v.z};
    }
};

// Overloads of one name, for the method search filters.
class Filters : public System::Object
{
    KELTO_CLASS(Filters, System::Object)
public:
    static void Pick(int32_t) {}
    void Pick(float) {}
    void Pick() {}
};

// Carries a native record in m_Ptr.
class NativeHandle : public System::Object
{
    KELTO_CLASS(NativeHandle, System::Object)
public:
    void* m_Ptr;
    void Use();
};

class Tracked : public System::Object
{
    KELTO_CLASS(Tracked, System::Object)
    KELTO_FINALIZER()
public:
    static std::atomic<int> s_Finalized;
    int32_t marker;
    void Finalize() override { ++s_Finalized; }
};
}  // namespace Game

// Declares both test assemblies with the runtime ("LudraEngine.dll",
// Kelto::kGameAssembly) and registers their internal calls.
void DeclareTestAssemblies();
// What the internal call of Component::Touch saw last.
extern int g_TouchCount;

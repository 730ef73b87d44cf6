// Resolves a clip curve's abstract target (path hash, attribute hash, class,
// flags) against a concrete game object to a bound curve: the address of a
// float, bool or object-reference field of a component or script, the
// game object's own active state, or a hand-off to a registered custom
// binding. Per component class and per script class it caches, sorted by
// attribute hash, which stored fields can be animated and where they lie.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Interfaces/IAnimation.h"

class Object;
class Transform;
class TypeTree;
namespace Ludra
{
class Component;
class GameObject;
}  // namespace Ludra

namespace LudraEngine
{
namespace Animation
{
// Bind types of a bound curve. A custom binding's type is its custom type.
enum BindType : int32_t
{
    kUnbound = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloat = 5,
    kBindFloatToBool = 6,
    kBindGameObjectActive = 7,
    kBindScriptObjectReference = 9,
};

// What a bind reports: the kind of value the target takes, or none.
inline constexpr int32_t kBindingBoolValue = 100001;
inline constexpr int32_t kBindingFloatValue = 100002;
inline constexpr int32_t kBindingNone = -1;

inline constexpr int32_t kMuscleBindingType = 8;
inline constexpr int32_t kCustomBindingSlots = 25;
inline constexpr int32_t kNativeClassSlots = 301;

// Hashes of names and name paths: the standard CRC-32, kept unfinalised
// while names are appended. Appending to a fresh hash adds no separator.
uint32_t BeginHash();
uint32_t AppendHash(uint32_t running, char separator, const char* name, size_t length);
uint32_t FinishHash(uint32_t running);
// CRC-32 of a whole text.
uint32_t HashName(const char* text);

bool IsMuscleBinding(const GenericBinding& binding);

struct CachedBinding
{
    uint32_t attribute;
    uint32_t offset;
    int32_t bindType;
    int32_t classID;  // of the referenced objects (type 9), else -1
};

// Header and entries in one block, the entries sorted by attribute.
struct CachedComponentBindings
{
    const void* scriptClass;  // null for native components
    int32_t classID;
    uint32_t count;
    CachedBinding* bindings;
};

// What the cache needs of script behaviours, provided by the script bridge.
class IScriptBindingSupport
{
public:
    virtual ~IScriptBindingSupport() = default;
    // The first script behaviour of the game object whose live instance is
    // of the script's class or a subclass of it; null without one.
    virtual Ludra::Component* FindScriptBehaviour(Ludra::GameObject& gameObject, int32_t scriptInstanceID) = 0;
    // The behaviour's live instance (address and byte size) and class;
    // null without a live instance.
    virtual void* GetScriptInstance(Ludra::Component& behaviour, const void*& scriptClass) = 0;
    // The behaviour's type tree, script fields with their offsets in the
    // instance (top bit set).
    virtual void GenerateTypeTree(Ludra::Component& behaviour, TypeTree& tree) = 0;
    // The engine class a field of class type holds (-1 when the field is
    // none such) and its offset in the instance.
    virtual int32_t GetObjectReferenceField(const void* scriptClass, const char* name, uint32_t& offset) = 0;
    // The instance identifier of the object a field holds, and storing
    // one (true when the stored wrapper changed).
    virtual int32_t GetObjectReference(void* field) = 0;
    virtual bool SetObjectReference(void* field, int32_t instanceID) = 0;
};
void SetScriptBindingSupport(IScriptBindingSupport* support);
IScriptBindingSupport* GetScriptBindingSupport();

class GenericAnimationBindingCache
{
public:
    GenericAnimationBindingCache();
    ~GenericAnimationBindingCache();
    GenericAnimationBindingCache(const GenericAnimationBindingCache&) = delete;
    GenericAnimationBindingCache& operator=(const GenericAnimationBindingCache&) = delete;

    // A later registration for a custom type replaces the earlier; null
    // removes it. Class and type outside the tables are refused.
    void RegisterIAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding);
    IAnimationBinding* GetCustomBinding(int32_t customType) const;

    // A float binding on the game object of the transform: 100001 for a
    // bool target, 100002 for a float (or an animator value, left to the
    // animation set), -1 when nothing binds. The curve comes in zeroed.
    int32_t BindGeneric(const GenericBinding& binding, Transform& transform, BoundCurve& bound);
    // An object-reference binding: the referenced class, or -1.
    int32_t BindPPtrGeneric(const GenericBinding& binding, Transform& transform, BoundCurve& bound);

    // A float value that a custom binding registered for the target's class
    // (or one of its bases) animates under the attribute, as a legacy clip
    // names it (a renderer's "material._Color.r"); false when none does.
    bool BindCustomFloat(Object& target, const std::string& attribute, BoundCurve& bound) const;

    // Script classes go away with the script domain.
    void DidReloadDomain();
    size_t GetScriptEntryCount() const { return m_Scripts.size(); }

private:
    // Custom bindings and scripts, which both kinds of curve reach alike;
    // false (result untouched) for any other binding.
    bool BindCustomOrScript(const GenericBinding& binding, Ludra::GameObject& gameObject, bool objectReference,
                            BoundCurve& bound, int32_t& result);
    int32_t BindCustom(const GenericBinding& binding, Ludra::GameObject& gameObject, BoundCurve& bound);
    int32_t BindScript(const GenericBinding& binding, Ludra::GameObject& gameObject, bool objectReference,
                       BoundCurve& bound);
    int32_t BindGenericComponent(const GenericBinding& binding, Ludra::GameObject& gameObject, BoundCurve& bound);
    static int32_t BindCurve(const CachedComponentBindings& cached, const GenericBinding& binding, Object& target,
                             void* base, bool objectReference, BoundCurve& bound);
    CachedComponentBindings* GenerateComponentBinding(int32_t classID, void* scriptInstance, const void* scriptClass,
                                                      Ludra::Component& component);
    void Clear(std::vector<CachedComponentBindings*>& entries);

    std::vector<std::pair<int32_t, int32_t>> m_Registrations;
    IAnimationBinding* m_CustomBindings[kCustomBindingSlots] = {};
    CachedComponentBindings* m_Native[kNativeClassSlots] = {};
    std::vector<CachedComponentBindings*> m_Scripts;
    uint32_t m_IsActiveHash;
};

// The process-wide cache, from runtime start-up to clean-up; null when
// start-up found no free slot for the domain-reload callback.
void InitializeGenericAnimationBindingCache();
void CleanupGenericAnimationBindingCache();
GenericAnimationBindingCache* GetGenericAnimationBindingCache();

// Value access of a bound curve. The setters tell whether the stored value
// changed, for fields (types 5, 6 and 9) only.
float GetBoundCurveFloatValue(const BoundCurve& bound);
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value);
int32_t GetBoundCurveIntValue(const BoundCurve& bound);
bool SetBoundCurveIntValue(const BoundCurve& bound, int32_t instanceID);
// Tells the bound object that animation changed its fields.
void BoundCurveValueAwakeGeneric(Object& target);
}  // namespace Animation
}  // namespace LudraEngine

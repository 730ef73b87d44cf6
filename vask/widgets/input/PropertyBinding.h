// Binding of two component members named in a prefab: a reference names one
// public field or property of one component (as the script registry lists
// it) and reads it, writes it with a few conversions (to text; text to whole
// or decimal numbers; a decimal number rounded to a whole one) and tells its
// type; a binding copies from one reference to the other, either way or
// both, once at start or every update, late update or fixed update.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace Kelto
{
struct ScriptClass;
struct ScriptField;
struct ScriptProperty;
}  // namespace Kelto

namespace vask::widgets
{
class PropertyReference : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_OVERLOAD_DECL(void, Ctor, ()) {}
    KELTO_OVERLOAD_DECL(void, Ctor, (LudraEngine::Component * target, System::String* fieldName));

    KELTO_PROPERTY_DECL(LudraEngine::Component*, target, { return mTarget; }, ;)
    KELTO_PROPERTY_DECL(System::String*, name, { return mName; }, ;)
    KELTO_PROPERTY_GET_DECL(bool, isValid, ;)
    KELTO_PROPERTY_GET_DECL(bool, isEnabled, ;)

    // Forgets the members found, so that the next access looks them up.
    KELTO_METHOD_DECL(void, Reset, ());
    // These two assign the stored fields only, keeping the members found.
    KELTO_OVERLOAD_DECL(void, Set, (LudraEngine::Component * target, System::String* methodName));
    KELTO_METHOD_DECL(void, Clear, ());

    // The member's value (a property's when both exist), or null.
    KELTO_METHOD_DECL(System::Object*, Get, ());
    // Writes the member (a field's when both exist), converted; false when
    // nothing was written. A value that does not convert logs one error.
    KELTO_OVERLOAD_DECL(bool, Set, (System::Object * value));
    // The property's type, else the field's; null when neither exists.
    KELTO_METHOD_DECL(System::Type*, GetPropertyType, ());

    KELTO_METHOD_DECL(bool, Equals, (System::Object * obj)) override;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override;
    KELTO_OVERLOAD_DECL(System::String*, ToString, ()) override;
    KELTO_STATIC_OVERLOAD_DECL(System::String*, ToString, (LudraEngine::Component * comp, System::String* property));

    // To the member's type, in place.
    KELTO_OVERLOAD_DECL(bool, Convert, (System::Object * &value));
    // Whether a missing value of `from` could go to a member of `to`.
    KELTO_STATIC_OVERLOAD_DECL(bool, Convert, (System::Type * from, System::Type* to));
    KELTO_STATIC_OVERLOAD_DECL(bool, Convert, (System::Object * value, System::Type* to));
    KELTO_STATIC_OVERLOAD_DECL(bool, Convert, (System::Object * &value, System::Type* from, System::Type* to));

private:
    KELTO_MEMBER(LudraEngine::Component*, mTarget, WEXO_STORED);
    KELTO_MEMBER(System::String*, mName, WEXO_STORED);
    // Records of the registry, not script objects.
    const Kelto::ScriptField* mField = nullptr;
    const Kelto::ScriptProperty* mProperty = nullptr;

    void Cache();
    void CacheIfNeeded();
    Kelto::ScriptClass* MemberClass();
    static bool ConvertTo(System::Object*& value, Kelto::ScriptClass* from, Kelto::ScriptClass* to);
};

class PropertyBinding : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class UpdateCondition : int32_t
    {
        OnStart = 0,
        OnUpdate = 1,
        OnLateUpdate = 2,
        OnFixedUpdate = 3,
    };
    enum class Direction : int32_t
    {
        SourceUpdatesTarget = 0,
        TargetUpdatesSource = 1,
        BiDirectional = 2,
    };

    KELTO_MEMBER(PropertyReference*, source);
    KELTO_MEMBER(PropertyReference*, target);
    // A stored value outside the table copies nothing.
    KELTO_MEMBER(Direction, direction);
    KELTO_MEMBER(UpdateCondition, update);
    // Stored for the editor only.
    KELTO_MEMBER(bool, editMode);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, LateUpdate, ());
    KELTO_METHOD_DECL(void, FixedUpdate, ());
    KELTO_METHOD_DECL(void, OnValidate, ());
    // Copies once, the way `direction` says; both ways, only between members
    // of one type, carrying the side that changed since the last copy.
    KELTO_METHOD_DECL(void, UpdateTarget, ());

private:
    KELTO_MEMBER(System::Object*, mLastValue, WEXO_STATE);
};
KELTO_ENUM(PropertyBinding::UpdateCondition)
KELTO_ENUM(PropertyBinding::Direction)
}  // namespace vask::widgets

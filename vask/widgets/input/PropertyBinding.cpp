/*
 * Copies a value between two named members of live components, one way or both. A
 * PropertyReference pairs a component with a member name, finds the member in the runtime's
 * registry on first use and keeps the record; changing the target or name through the setters
 * drops it. A value being written is first turned into the member's class by ConvertTo, and
 * refused when no conversion applies. PropertyBinding holds a source and a target reference and
 * runs UpdateTarget at start, then in the update phase its setting names, if any. In the two-way
 * mode, mLastValue, the value last carried across, shows which side has changed.
 */
#include "vask/widgets/input/PropertyBinding.h"

#include <cstring>
#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Mathf.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Runtime/Kelto/System/Number.h"

namespace vask::widgets
{
using Kelto::ScriptClass;

namespace
{
// The class and member separator is the stored callbacks' too.
constexpr const char* kBindingSeparator = "/";
constexpr const char* kBindingNoMemberSuffix = " [property]";
constexpr const char* kBindingMissingValue = "null";
constexpr const char* kBindingConvertError = "Unable to convert ";
constexpr const char* kBindingConvertErrorTo = " to ";

// Gives "Tests.Listener" for a class in a namespace and the bare name for one without; a null
// class reads "null", so error texts can be built for missing values too.
std::string BindingClassName(const ScriptClass* klass)
{
    if (klass == nullptr)
        return kBindingMissingValue;
    std::string text = klass->nameSpace.c_str();
    if (!text.empty())
        text += ".";
    return text + klass->name.c_str();
}

ScriptClass* BindingClassOfType(System::Type* type)
{
    return type != nullptr ? type->m_Class : nullptr;
}

System::Type* BindingTypeOf(ScriptClass* klass)
{
    return klass != nullptr ? System::TypeOfClass(klass) : nullptr;
}

bool IsBindingClassType(const ScriptClass* klass)
{
    return klass != nullptr && !klass->isValueType;
}

// A value's own text: numbers and truth values as the invariant number
// texts, other values through their class's ToString.
System::String* BindingTextOf(System::Object* value)
{
    if (value == nullptr)
        return Kelto::Str(kBindingMissingValue);
    ScriptClass* k = value->GetKeltoClass();
    if (k == Kelto::ClassOf<System::String>())
        return static_cast<System::String*>(value);
    if (k == Kelto::ClassOf<int32_t>())
        return System::Int32::ToString(*Kelto::Unbox<int32_t>(value));
    if (k == Kelto::ClassOf<float>())
        return System::Single::ToString(*Kelto::Unbox<float>(value));
    if (k == Kelto::ClassOf<double>())
        return System::Double::ToString(*Kelto::Unbox<double>(value));
    if (k == Kelto::ClassOf<int64_t>())
        return System::Int64::ToString(*Kelto::Unbox<int64_t>(value));
    if (k == Kelto::ClassOf<bool>())
        return Kelto::Str(*Kelto::Unbox<bool>(value) ? "True" : "False");
    // Other value types are boxed, so their own ToString is looked up by signature and called
    // through its invoker. Without one, or when it returns null, the general ToString below
    // answers.
    if (k->isValueType)
        if (Kelto::ScriptMethod* m = Kelto::FindOwnMethodBySignature(k, "ToString()"); m != nullptr && m->invoker)
            if (System::Object* text = m->invoker(value, nullptr); text != nullptr)
                return static_cast<System::String*>(text);
    return value->ToString();
}

// Boxed values compare by value: numbers and other values bit for bit,
// strings by content, objects by their own equality.
bool SameBoxedValue(System::Object* a, System::Object* b)
{
    // Also settles two nulls. An object changed in place is still the same reference and so counts
    // as unchanged.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    // The class test must come before the casts and the byte comparison, which take both sides to
    // have one layout. It also makes an int 1 differ from a float 1.
    ScriptClass* k = a->GetKeltoClass();
    if (k != b->GetKeltoClass())
        return false;
    if (k == Kelto::ClassOf<System::String>())
        return System::String::Equals(static_cast<System::String*>(a), static_cast<System::String*>(b));
    // Compares the payload behind the box header. Being bitwise, 0.0 and -0.0 differ, while a NaN
    // equals a NaN of the same bits.
    if (k->isValueType)
        return std::memcmp(reinterpret_cast<char*>(a) + Kelto::kBoxOffset, reinterpret_cast<char*>(b) + Kelto::kBoxOffset,
                           k->valueSize) == 0;
    return a->Equals(b);
}
}  // namespace

void PropertyReference::Ctor(LudraEngine::Component* target, System::String* fieldName)
{
    mTarget = target;
    mName = fieldName;
}

void PropertyReference::set_target(LudraEngine::Component* value)
{
    // A resolved member belongs to the old target's class, so it has to be dropped with it.
    mTarget = value;
    Reset();
}

void PropertyReference::set_name(System::String* value)
{
    mName = value;
    Reset();
}

bool PropertyReference::get_isValid()
{
    return Alive(mTarget) && !NoText(mName);
}

bool PropertyReference::get_isEnabled()
{
    if (!Alive(mTarget))
        return false;
    // Components that are not behaviours have no enabled switch and count as enabled while alive.
    auto* behaviour = dynamic_cast<LudraEngine::KeltoBehaviour*>(mTarget.Get());
    return behaviour == nullptr || behaviour->get_enabled();
}

void PropertyReference::Reset()
{
    mField = nullptr;
    mProperty = nullptr;
}

void PropertyReference::Set(LudraEngine::Component* target, System::String* methodName)
{
    mTarget = target;
    mName = methodName;
}

void PropertyReference::Clear()
{
    mTarget = nullptr;
    mName = nullptr;
}

// Only public instance members the registry lists are reachable: never a
// path, a static or a private field.
void PropertyReference::Cache()
{
    Reset();
    if (!get_isValid())
        return;
    const std::string name = mName->ToUTF8();
    // Walks from the target's own class up to its bases and stops at the first class with a match,
    // so a derived field hides a base field of the same name.
    for (const ScriptClass* k = mTarget->GetKeltoClass(); k != nullptr && mField == nullptr; k = k->parent)
        for (const Kelto::ScriptField* f : k->fields)
            if (name == f->name.c_str() && (f->flags & Kelto::kFieldAccessMask) == Kelto::kFieldPublic &&
                (f->flags & Kelto::kFieldStatic) == 0)
                mField = f;
    // One instance accessor is enough: a property with only a setter resolves too, and reading it
    // gives null.
    for (const ScriptClass* k = mTarget->GetKeltoClass(); k != nullptr && mProperty == nullptr; k = k->parent)
        for (const Kelto::ScriptProperty* p : k->properties)
            if (name == p->name.c_str() && ((p->getter != nullptr && !p->getter->isStatic) ||
                                            (p->setter != nullptr && !p->setter->isStatic)))
                mProperty = p;
}

void PropertyReference::CacheIfNeeded()
{
    // A failed lookup is not remembered, so an unknown name is searched again on the next use.
    if (mField == nullptr && mProperty == nullptr && get_isValid())
        Cache();
}

ScriptClass* PropertyReference::MemberClass()
{
    CacheIfNeeded();
    // A property wins over a field of the same name, in the same order as Get, so the class
    // reported is that of the value read.
    if (mProperty != nullptr)
        return mProperty->type->klass;
    if (mField != nullptr)
        return mField->type->klass;
    return nullptr;
}

System::Object* PropertyReference::Get()
{
    CacheIfNeeded();
    if (mProperty != nullptr)
        return mProperty->getter != nullptr ? Kelto::GetPropertyValue(mTarget.Get(), mProperty) : nullptr;
    if (mField != nullptr)
        return Kelto::GetFieldValue(mTarget.Get(), mField);
    return nullptr;
}

bool PropertyReference::Set(System::Object* value)
{
    CacheIfNeeded();
    if (mField == nullptr && mProperty == nullptr)
        return false;
    // Null bypasses Convert and is written directly, to a field or to a property with a setter. A
    // ScriptThrow raised by that write becomes a false result.
    if (value == nullptr && (mProperty == nullptr || mProperty->setter != nullptr))
    {
        try
        {
            if (mProperty != nullptr)
                Kelto::SetPropertyValue(mTarget.Get(), mProperty, nullptr);
            else
                Kelto::SetFieldValue(mTarget.Get(), mField, nullptr);
            return true;
        }
        catch (const Kelto::ScriptThrow&)
        {
            return false;
        }
    }
    System::Object* converted = value;
    if (!Convert(converted))
    {
        // The message names the class of the value as passed in, which is why the conversion works
        // on a copy of the pointer. Text "abc" for an int member logs "Unable to convert
        // System.String to System.Int32". Outside play the refusal is silent.
        if (LudraEngine::Application::get_isPlaying())
            LudraEngine::Debug::LogError(Kelto::Str(kBindingConvertError +
                                                    BindingClassName(value != nullptr ? value->GetKeltoClass() : nullptr) +
                                                    kBindingConvertErrorTo + BindingClassName(MemberClass())));
        return false;
    }
    if (mField != nullptr)
    {
        Kelto::SetFieldValue(mTarget.Get(), mField, converted);
        return true;
    }
    if (mProperty->setter != nullptr)
    {
        Kelto::SetPropertyValue(mTarget.Get(), mProperty, converted);
        return true;
    }
    return false;
}

System::Type* PropertyReference::GetPropertyType()
{
    return BindingTypeOf(MemberClass());
}

bool PropertyReference::Equals(System::Object* obj)
{
    // Null equals a reference that is not valid, so an unset one compares as none.
    if (obj == nullptr)
        return !get_isValid();
    if (auto* other = dynamic_cast<PropertyReference*>(obj); other != nullptr)
        return Same(mTarget.Get(), other->mTarget.Get()) && System::String::Equals(mName, other->mName);
    return false;
}

// One hash serves all instances: equal references hash alike, and a reference's hash stays the
// same when its target or name is edited.
int32_t PropertyReference::GetHashCode()
{
    static const int32_t hash = Kelto::Str("PropertyReference")->GetHashCode();
    return hash;
}

System::String* PropertyReference::ToString()
{
    return ToString(mTarget, mName);
}

System::String* PropertyReference::ToString(LudraEngine::Component* comp, System::String* property)
{
    if (!Alive(comp))
        return nullptr;
    // Keeps what follows the last dot: Tests.Listener with member "label" gives "Listener/label",
    // and without a member name "Listener [property]".
    std::string type = BindingClassName(comp->GetKeltoClass());
    if (const size_t dot = type.rfind('.'); dot != std::string::npos && dot > 0)
        type = type.substr(dot + 1);
    return Kelto::Str(NoText(property) ? type + kBindingNoMemberSuffix : type + kBindingSeparator + property->ToUTF8());
}

bool PropertyReference::Convert(System::Object*& value)
{
    if (!Alive(mTarget))
        return false;
    ScriptClass* to = MemberClass();
    ScriptClass* from = nullptr;
    if (value == nullptr)
    {
        // Null has no class of its own, so the member's class stands in for it, but only where the
        // member can hold a reference.
        if (!IsBindingClassType(to))
            return false;
        from = to;
    }
    else
        from = value->GetKeltoClass();
    return ConvertTo(value, from, to);
}

// Judges by types alone, with no value in hand: true for a class that fits as it is and for any
// text target. Parsing and rounding, which ConvertTo does on a value, are answered false.
bool PropertyReference::Convert(System::Type* from, System::Type* to)
{
    ScriptClass* f = BindingClassOfType(from);
    ScriptClass* t = BindingClassOfType(to);
    return t != nullptr && ((f != nullptr && Kelto::IsSubclassOf(f, t)) || t == Kelto::ClassOf<System::String>());
}

// Tests only whether the value converts: the pointer is this method's own copy, so the converted
// object does not reach the caller.
bool PropertyReference::Convert(System::Object* value, System::Type* to)
{
    ScriptClass* t = BindingClassOfType(to);
    return ConvertTo(value, value != nullptr ? value->GetKeltoClass() : t, t);
}

bool PropertyReference::Convert(System::Object*& value, System::Type* from, System::Type* to)
{
    return ConvertTo(value, BindingClassOfType(from), BindingClassOfType(to));
}

// Replaces value only on success; a failed parse leaves it as it was. The caller must pass the
// value's real class as from, because the branches cast and unbox by it. Pairs not handled here,
// such as int to float, are refused.
bool PropertyReference::ConvertTo(System::Object*& value, ScriptClass* from, ScriptClass* to)
{
    if (to == nullptr)
        return false;
    if (from != nullptr && Kelto::IsSubclassOf(from, to))
        return true;
    if (to == Kelto::ClassOf<System::String>())
    {
        value = BindingTextOf(value);
        return true;
    }
    // Placed after the text branch, which can turn null into "null"; the branches below read the
    // value and need one.
    if (value == nullptr)
        return false;
    if (to == Kelto::ClassOf<int32_t>() && from == Kelto::ClassOf<System::String>())
    {
        int32_t parsed = 0;
        if (!System::Int32::TryParse(static_cast<System::String*>(value), parsed))
            return false;
        value = Kelto::Box(parsed);
        return true;
    }
    // Rounds to the nearest integer instead of cutting off: 2.6 becomes 3.
    if (to == Kelto::ClassOf<int32_t>() && from == Kelto::ClassOf<float>())
    {
        value = Kelto::Box(LudraEngine::Mathf::RoundToInt(*Kelto::Unbox<float>(value)));
        return true;
    }
    if (to == Kelto::ClassOf<float>() && from == Kelto::ClassOf<System::String>())
    {
        float parsed = 0;
        if (!System::Single::TryParse(static_cast<System::String*>(value), parsed))
            return false;
        value = Kelto::Box(parsed);
        return true;
    }
    return false;
}

void PropertyBinding::Ctor()
{
    KeltoBehaviour::Ctor();
    direction = Direction::SourceUpdatesTarget;
    update = UpdateCondition::OnUpdate;
    editMode = true;
}

void PropertyBinding::Start()
{
    // Runs once whatever the update condition. With OnStart the component then disables itself, as
    // no later phase has work to do.
    UpdateTarget();
    if (update == UpdateCondition::OnStart)
        set_enabled(false);
}

void PropertyBinding::Update()
{
    if (update == UpdateCondition::OnUpdate)
        UpdateTarget();
}

void PropertyBinding::LateUpdate()
{
    if (update == UpdateCondition::OnLateUpdate)
        UpdateTarget();
}

void PropertyBinding::FixedUpdate()
{
    if (update == UpdateCondition::OnFixedUpdate)
        UpdateTarget();
}

void PropertyBinding::OnValidate()
{
    // Drops the resolved members, so the next use looks them up from the current target and name.
    if (source != nullptr)
        source->Reset();
    if (target != nullptr)
        target->Reset();
}

void PropertyBinding::UpdateTarget()
{
    if (source == nullptr || target == nullptr || !source->get_isValid() || !target->get_isValid())
        return;
    switch (direction)
    {
    case Direction::SourceUpdatesTarget:
        target->Set(source->Get());
        break;
    case Direction::TargetUpdatesSource:
        source->Set(target->Get());
        break;
    case Direction::BiDirectional:
    {
        // Both members must have exactly the same type, since the values are compared and copied
        // in both directions; otherwise nothing is copied.
        System::Type* sourceType = source->GetPropertyType();
        if (sourceType == nullptr || sourceType != target->GetPropertyType())
            return;
        System::Object* v = source->Get();
        // The source is looked at first, so it wins on the first pass and when both sides have
        // changed. With source 1 and target 5 at the start, the target becomes 1. While the source
        // reads null, mLastValue stays null and null is written to the target on each pass.
        if (mLastValue == nullptr || !SameBoxedValue(mLastValue, v))
        {
            mLastValue = v;
            target->Set(v);
            return;
        }
        // Reached only when the source still holds the last value, so a difference here is a
        // change of the target. Continuing the example, a target edited to 7 differs from the
        // remembered 1, and the source becomes 7.
        System::Object* w = target->Get();
        if (!SameBoxedValue(mLastValue, w))
        {
            mLastValue = w;
            source->Set(w);
        }
        break;
    }
    default:
        break;
    }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::PropertyReference)
KELTO_DEFINE(vask::widgets::PropertyBinding)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(PropertyBinding::UpdateCondition, ::Kelto::kGameAssembly, "vask.widgets", "PropertyBinding/UpdateCondition")
KELTO_DEFINE_ENUM(PropertyBinding::Direction, ::Kelto::kGameAssembly, "vask.widgets", "PropertyBinding/Direction")
}

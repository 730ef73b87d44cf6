// A stored call: a behaviour's method named in prefab data, with argument
// bindings, or a callback made in code; lists of them are a component's
// outgoing events, fired in order by Execute(list), one-shot entries removed.
//
// A named method is found in the runtime's registry only: the methods script
// classes declare to it, instance methods of the target's class or its bases.
// Nothing else is reachable from prefab data, and each argument is checked
// against its parameter's type before the call.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace Kelto
{
struct ScriptField;
struct ScriptMethod;
struct ScriptProperty;
struct ScriptClass;
}  // namespace Kelto

namespace vask::widgets
{
class EventDelegate : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    using Callback = Kelto::Delegate<void()>;
    using List = System::Collections::Generic::List<EventDelegate*>;

    // One argument: an explicit value, else a member of obj named by field
    // (a public property, else a public field), else obj itself.
    class Parameter : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Serializable())
    public:
        KELTO_MEMBER(LudraEngine::Object*, obj);
        KELTO_MEMBER(System::String*, field);
        KELTO_MEMBER(System::Object*, mValue, WEXO_PUBLIC_STATE);
        KELTO_MEMBER(bool, cached, WEXO_PUBLIC_STATE);

        KELTO_OVERLOAD_DECL(void, Ctor, ()) {}
        KELTO_OVERLOAD_DECL(void, Ctor, (LudraEngine::Object * o, System::String* f));
        KELTO_OVERLOAD_DECL(void, Ctor, (System::Object * val)) { mValue = val; }
        KELTO_PROPERTY_DECL(System::Object*, value, ;, { mValue = value; })
        // The value's type: mValue's, else obj's, else the empty type.
        KELTO_PROPERTY_GET_DECL(System::Type*, type, ;)
        // The class of the value bound: mValue's, else obj's; null for none.
        Kelto::ScriptClass* ValueClass();
        // The declared type of the method parameter, set by resolution.
        const Kelto::ScriptClass* expectedType = nullptr;

    private:
        const Kelto::ScriptProperty* propInfo = nullptr;
        const Kelto::ScriptField* fieldInfo = nullptr;
    };

    KELTO_MEMBER(LudraEngine::KeltoBehaviour*, mTarget, WEXO_STORED);
    KELTO_MEMBER(System::String*, mMethodName, WEXO_STORED);
    KELTO_MEMBER(Kelto::Array<Parameter*>*, mParameters, WEXO_STORED);
    KELTO_MEMBER(bool, oneShot);

    KELTO_OVERLOAD_DECL(void, Ctor, ()) {}
    KELTO_OVERLOAD_DECL(void, Ctor, (Callback * call)) { Set(call); }
    KELTO_OVERLOAD_DECL(void, Ctor, (LudraEngine::KeltoBehaviour * target, System::String* methodName));

    KELTO_PROPERTY_DECL(LudraEngine::KeltoBehaviour*, target, { return mTarget; }, ;)
    KELTO_PROPERTY_DECL(System::String*, methodName, { return mMethodName; }, ;)
    KELTO_PROPERTY_GET_DECL(Kelto::Array<Parameter*>*, parameters, ;)
    KELTO_PROPERTY_GET_DECL(bool, isValid, ;)
    KELTO_PROPERTY_GET_DECL(bool, isEnabled, ;)

    KELTO_OVERLOAD_DECL(void, Set, (Callback * call));
    KELTO_OVERLOAD_DECL(void, Set, (LudraEngine::KeltoBehaviour * target, System::String* methodName));
    // True when something was called. A method given arguments it cannot take
    // is not called: the error is logged and the result is false.
    KELTO_OVERLOAD_DECL(bool, Execute, ());
    KELTO_METHOD_DECL(void, Clear, ());
    KELTO_METHOD_DECL(bool, Equals, (System::Object * obj)) override;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override { return s_Hash(); }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

    KELTO_STATIC_OVERLOAD_DECL(void, Execute, (List * list));
    // A callback of the runtime always calls a function. There is no
    // GetMethodName: the runtime's callbacks are native calls that carry no
    // method name to report.
    KELTO_STATIC_OVERLOAD_DECL(bool, IsValid, (Callback * callback)) { return callback != nullptr; }
    KELTO_STATIC_OVERLOAD_DECL(bool, IsValid, (List * list));
    KELTO_STATIC_OVERLOAD_DECL(EventDelegate*, Set, (List * list, Callback* callback));
    KELTO_STATIC_OVERLOAD_DECL(void, Set, (List * list, EventDelegate* del));
    KELTO_STATIC_OVERLOAD_DECL(EventDelegate*, Add, (List * list, Callback* callback)) { return Add(list, callback, false); }
    KELTO_STATIC_OVERLOAD_DECL(EventDelegate*, Add, (List * list, Callback* callback, bool oneShot));
    KELTO_STATIC_OVERLOAD_DECL(void, Add, (List * list, EventDelegate* ev));
    KELTO_STATIC_OVERLOAD_DECL(void, Add, (List * list, EventDelegate* ev, bool oneShot));
    KELTO_STATIC_OVERLOAD_DECL(bool, Remove, (List * list, Callback* callback));
    KELTO_STATIC_OVERLOAD_DECL(bool, Remove, (List * list, EventDelegate* ev));

private:
    KELTO_MEMBER(Callback*, mCachedCallback, WEXO_STATE);
    KELTO_MEMBER(bool, mRawDelegate, WEXO_STATE);
    KELTO_MEMBER(bool, mCached, WEXO_STATE);
    KELTO_MEMBER(Kelto::Array<System::Object*>*, mArgs, WEXO_STATE);
    // The resolved method (taking parameters, or returning a value): a record
    // of the runtime's registry, not a script object.
    const Kelto::ScriptMethod* mMethod = nullptr;

    void Cache();
    void ClearRuntime();
    bool CallMethod();
    static int32_t s_Hash();
    static bool SameCallback(Callback* a, Callback* b);
};
}  // namespace vask::widgets

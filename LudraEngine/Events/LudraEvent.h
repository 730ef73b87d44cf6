// Events with stored and code-added listeners. A persistent listener is
// data (target, method name, mode, one stored argument), found by name in
// the script classes' registry on the event's first invocation after
// construction or deserialization; a runtime listener is a delegate. An
// invocation calls every persistent listener, then every runtime one.
//
// Method lookup only reads the registry: instance methods the script
// classes declare, and types named by assembly-qualified name among the
// assemblies already declared. Nothing is loaded for a name from data.
#pragma once

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Events/InvokableCall.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Object.h"

namespace LudraEngine::Events
{
// Stored in scene data: the values are part of the format.
enum class PersistentListenerMode : int32_t
{
    EventDefined = 0,
    Void = 1,
    Object = 2,
    Int = 3,
    Float = 4,
    String = 5,
    Bool = 6,
};
KELTO_ENUM(PersistentListenerMode)

enum class LudraEventCallState : int32_t
{
    Off = 0,
    EditorAndRuntime = 1,
    RuntimeOnly = 2,
};
KELTO_ENUM(LudraEventCallState)

class LudraEventBase;

// The field options of a serialized private field stored earlier under another name.
System::Object* FormerName(const char* name);
#define LUDRA_EVENT_STORED .Flags(Kelto::kFieldPrivate).Attribute(Kelto::ClassOf<LudraEngine::SerializeField>())
#define LUDRA_EVENT_STORED_AS(...) LUDRA_EVENT_STORED.Attribute(::LudraEngine::Events::FormerName(__VA_ARGS__))

// The one stored argument of a persistent call.
class ArgumentCache : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(LudraEngine::Object*, m_ObjectArgument, LUDRA_EVENT_STORED_AS("objectArgument"));
    KELTO_MEMBER(System::String*, m_ObjectArgumentAssemblyTypeName,
                 LUDRA_EVENT_STORED_AS("objectArgumentAssemblyTypeName"));
    KELTO_MEMBER(int32_t, m_IntArgument, LUDRA_EVENT_STORED_AS("intArgument"));
    KELTO_MEMBER(float, m_FloatArgument, LUDRA_EVENT_STORED_AS("floatArgument"));
    KELTO_MEMBER(System::String*, m_StringArgument, LUDRA_EVENT_STORED_AS("stringArgument"));
    KELTO_MEMBER(bool, m_BoolArgument, LUDRA_EVENT_STORED);

    KELTO_PROPERTY_GET_DECL(LudraEngine::Object*, ludraObjectArgument, { return m_ObjectArgument; })
    KELTO_PROPERTY_GET_DECL(System::String*, ludraObjectArgumentAssemblyTypeName,
                            { return m_ObjectArgumentAssemblyTypeName; })
    KELTO_PROPERTY_GET_DECL(int32_t, intArgument, { return m_IntArgument; })
    KELTO_PROPERTY_GET_DECL(float, floatArgument, { return m_FloatArgument; })
    KELTO_PROPERTY_GET_DECL(System::String*, stringArgument, { return m_StringArgument; })
    KELTO_PROPERTY_GET_DECL(bool, boolArgument, { return m_BoolArgument; })
};

class PersistentCall : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(LudraEngine::Object*, m_Target, LUDRA_EVENT_STORED_AS("instance"));
    KELTO_MEMBER(System::String*, m_MethodName, LUDRA_EVENT_STORED_AS("methodName"));
    KELTO_MEMBER(PersistentListenerMode, m_Mode, LUDRA_EVENT_STORED_AS("mode"));
    KELTO_MEMBER(ArgumentCache*, m_Arguments, LUDRA_EVENT_STORED_AS("arguments"));
    KELTO_MEMBER(LudraEventCallState, m_CallState,
                 LUDRA_EVENT_STORED_AS("enabled").Attribute(::LudraEngine::Events::FormerName("m_Enabled")));

    void Ctor();
    KELTO_PROPERTY_GET_DECL(LudraEngine::Object*, target, { return m_Target; })
    KELTO_PROPERTY_GET_DECL(System::String*, methodName, { return m_MethodName; })
    KELTO_PROPERTY_GET_DECL(PersistentListenerMode, mode, { return m_Mode; })
    KELTO_PROPERTY_GET_DECL(ArgumentCache*, arguments, { return m_Arguments; })

    // A live target and a method name.
    KELTO_METHOD_DECL(bool, IsValid, ());
    // The callable form, or null when the call is off, its method is not
    // found or cannot be bound (one warning), or its mode is unknown.
    KELTO_METHOD_DECL(BaseInvokableCall*, GetRuntimeCall, (LudraEventBase* theEvent));
    static BaseInvokableCall* GetObjectCall(System::Object* target, const Kelto::ScriptMethod* method,
                                            ArgumentCache* arguments);
};

class PersistentCallGroup : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(System::Collections::Generic::List<PersistentCall*>*, m_Calls, LUDRA_EVENT_STORED_AS("m_Listeners"));

    void Ctor();
    KELTO_METHOD_DECL(void, Initialize, (InvokableCallList* invokableList, LudraEventBase* ludraEventBase));
};

// The resolved class of an assembly-qualified name ("Ns.Name, Assembly"),
// among the declared assemblies only; null when it does not resolve.
Kelto::ScriptClass* ResolveAssemblyQualifiedName(System::String* name);
// "Ns.Name, Assembly" of the class.
System::String* AssemblyQualifiedName(Kelto::ScriptClass* klass);

class LudraEventBase : public System::Object, public ISerializationCallbackReceiver
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable().Implements(Kelto::ClassOf<ISerializationCallbackReceiver>()))
public:
    KELTO_MEMBER(InvokableCallList*, m_Calls, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(PersistentCallGroup*, m_PersistentCalls, LUDRA_EVENT_STORED_AS("m_PersistentListeners"));
    KELTO_MEMBER(System::String*, m_TypeName, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_CallsDirty, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The argument lists of nested invocations, depth 1 first.
    KELTO_MEMBER(System::Collections::Generic::List<ArgumentList*>*, m_NestedInvokeArrays,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor();
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

    // The event's own method search and call type, by arity.
    virtual const Kelto::ScriptMethod* FindMethod_Impl(System::String* name, System::Object* targetObj) = 0;
    virtual BaseInvokableCall* GetDelegate(System::Object* target, const Kelto::ScriptMethod* method) = 0;
    // The classes of the event's own arguments, for checking a found method binds.
    virtual int32_t ArgumentClasses(Kelto::ScriptClass** classes) const = 0;

    KELTO_METHOD_DECL(void, DirtyPersistentCalls, ());
    KELTO_METHOD_DECL(void, RebuildPersistentCallsIfNeeded, ());
    KELTO_METHOD_DECL(void, AddCall, (BaseInvokableCall* call)) { m_Calls->AddListener(call); }
    void RemoveListener(System::Object* targetObj, int32_t method) { m_Calls->RemoveListener(targetObj, method); }
    KELTO_METHOD_DECL(void, Invoke, (ArgumentList* parameters));

    const Kelto::ScriptMethod* FindMethod(PersistentCall* call);
    const Kelto::ScriptMethod* FindMethod(System::String* name, System::Object* listener, PersistentListenerMode mode,
                                          Kelto::ScriptClass* argumentType);
    // From the target's class upward (never System.Object's own methods):
    // the first instance method of that name whose parameters accept the
    // argument types and agree with them on being primitive.
    static const Kelto::ScriptMethod* GetValidMethodInfo(System::Object* obj, System::String* functionName,
                                                         Kelto::ScriptClass* const* argumentTypes, int32_t count);

    int32_t PersistentCallCount() const { return m_Calls->PersistentCount(); }

protected:
    // The argument list of an invocation starting now: `first` outside any
    // invocation, one of its own per nesting depth inside one.
    ArgumentList* ArgumentsForNextInvocation(ArgumentList* first, int32_t length);
};

namespace detail
{
inline constexpr const char* kLudraEventNames[] = {"LudraEvent", "LudraEvent`1", "LudraEvent`2", "LudraEvent`3",
                                                    "LudraEvent`4"};
}

template <class... T>
class LudraEvent : public LudraEventBase
{
    KELTO_GENERIC_CLASS(LudraEvent, LudraEventBase, "LudraEngine.Events", detail::kLudraEventNames[sizeof...(T)])
    {
        (c.template GenericArgument<T>(), ...);
    }

public:
    static_assert(sizeof...(T) <= 4, "events take at most four arguments");
    KELTO_MEMBER(ArgumentList*, m_InvokeArray, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor()
    {
        m_InvokeArray = ArgumentList::New(sizeof...(T));
        LudraEventBase::Ctor();
    }

    KELTO_METHOD_DECL(void, AddListener, (LudraAction<T...>* call))
    {
        AddCall(Kelto::New<InvokableCall<T...>>(call));
    }
    KELTO_METHOD_DECL(void, RemoveListener, (LudraAction<T...>* call))
    {
        LudraAction<T...>* d = Kelto::NotNull(call);
        LudraEventBase::RemoveListener(d->m_target.Get(), d->m_key);
    }
    KELTO_METHOD_DECL(void, Invoke, (T... args))
    {
        ArgumentList* list = ArgumentsForNextInvocation(m_InvokeArray, sizeof...(T));
        int32_t i = 0;
        ((list->Elements()[i++] = detail::BoxArgument(args)), ...);
        LudraEventBase::Invoke(list);
    }

    const Kelto::ScriptMethod* FindMethod_Impl(System::String* name, System::Object* targetObj) override
    {
        Kelto::ScriptClass* classes[sizeof...(T) + 1] = {Kelto::ClassOf<T>()..., nullptr};
        return GetValidMethodInfo(targetObj, name, classes, sizeof...(T));
    }
    BaseInvokableCall* GetDelegate(System::Object* target, const Kelto::ScriptMethod* method) override
    {
        return Kelto::New<InvokableCall<T...>>(target, method);
    }
    int32_t ArgumentClasses(Kelto::ScriptClass** classes) const override
    {
        int32_t i = 0;
        ((classes[i++] = Kelto::ClassOf<T>()), ...);
        return i;
    }
};
}  // namespace LudraEngine::Events

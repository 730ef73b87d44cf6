// Lookup and building of persistent calls, and the invocation lists.
#include "LudraEngine/Events/LudraEvent.h"

#include <string>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"

namespace LudraEngine::Events
{
using Kelto::ScriptClass;
using Kelto::ScriptMethod;

namespace
{
// Builds the name used in messages and in stored type names. A class without a namespace gets no
// leading dot, and null gives the word "null" so that messages can be built without a check.
std::string ClassName(const ScriptClass* klass)
{
    if (klass == nullptr)
        return "null";
    if (klass->nameSpace.empty())
        return klass->name.c_str();
    return std::string(klass->nameSpace.c_str()) + "." + klass->name.c_str();
}

// A method with no recorded return type counts as returning nothing.
bool IsVoid(const Kelto::ScriptType* type)
{
    return type == nullptr || type->code == Kelto::kTypeVoid;
}

// Among the class's own instance methods of that name, the one whose
// parameters accept the arguments, an exact match before a wider one.
const ScriptMethod* FindAccepting(const ScriptClass* klass, const std::string& name, ScriptClass* const* types,
                                  int32_t count)
{
    // Among several wider matches the first declared is kept, while an exact one ends the search.
    // For a String argument, Set(Object) declared before Set(String) is remembered here, but
    // Set(String) is returned.
    const ScriptMethod* wider = nullptr;
    for (const ScriptMethod* m : klass->methods)
    {
        // The parameter count is settled here, which keeps the indexing of m->parameters below
        // within range.
        if (m->isStatic || m->isGenericDefinition || m->ParameterCount() != count || name != m->name.c_str())
            continue;
        bool accepts = true;
        bool exact = true;
        for (int32_t i = 0; i < count && accepts; ++i)
        {
            const Kelto::ScriptType* p = m->parameters[i];
            // By-reference parameters are refused because the calls hand over values, not
            // variables to write to. With a count of 0 the loop does not run and the first method
            // of that name is an exact match.
            accepts = !p->byRef && Kelto::IsAssignable(p->klass, types[i]);
            exact = exact && p->klass == types[i];
        }
        if (accepts && exact)
            return m;
        if (accepts && wider == nullptr)
            wider = m;
    }
    return wider;
}

// Rejects pairing a primitive with a non-primitive in either direction, for example an int
// argument with a System.Object parameter, even where assignability alone would let it pass. A
// missing class counts as non-primitive. The method must have at least count parameters.
bool PrimitiveAlike(const ScriptMethod* m, ScriptClass* const* types, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const ScriptClass* p = m->parameters[i]->klass;
        if ((p != nullptr && p->isPrimitive) != (types[i] != nullptr && types[i]->isPrimitive))
            return false;
    }
    return true;
}

// Whether a delegate passing these argument classes can call the method:
// nothing returned (an action), and a value-type parameter of exactly the
// class passed, since values are handed over as they are stored.
bool Binds(const ScriptMethod* m, ScriptClass* const* types, int32_t count)
{
    if (!IsVoid(m->returnType) || m->ParameterCount() != count)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        const ScriptClass* p = m->parameters[i]->klass;
        // A float passed to an int parameter fails the second test, and an int passed to an object
        // parameter fails the third, since the method would take the raw value for a reference.
        // The passed class is dereferenced there, so it must not be null.
        if (p == nullptr || (p->isValueType && p != types[i]) || (!p->isValueType && types[i]->isValueType))
            return false;
    }
    return true;
}

// The classes the call built for the mode passes to its method.
int32_t ModeClasses(LudraEventBase* theEvent, PersistentListenerMode mode, ScriptClass* objectType,
                    ScriptClass** classes)
{
    switch (mode)
    {
    // The event itself knows its argument classes; the caller's array has four slots, the most an
    // event takes.
    case PersistentListenerMode::EventDefined: return theEvent->ArgumentClasses(classes);
    case PersistentListenerMode::Void: return 0;
    case PersistentListenerMode::Object: classes[0] = objectType; return 1;
    case PersistentListenerMode::Int: classes[0] = Kelto::ClassOf<int32_t>(); return 1;
    case PersistentListenerMode::Float: classes[0] = Kelto::ClassOf<float>(); return 1;
    case PersistentListenerMode::String: classes[0] = Kelto::ClassOf<System::String>(); return 1;
    case PersistentListenerMode::Bool: classes[0] = Kelto::ClassOf<bool>(); return 1;
    }
    // Reached by a mode value outside the enum. The caller takes a negative count as "build no
    // call".
    return -1;
}

// The declared type of an object argument: the named type when it
// resolves, else the engine object class.
ScriptClass* ObjectArgumentType(ArgumentCache* arguments)
{
    // A null cache is accepted and leads to the fallback class.
    ScriptClass* named = arguments ? ResolveAssemblyQualifiedName(arguments->m_ObjectArgumentAssemblyTypeName) : nullptr;
    return named ? named : Kelto::ClassOf<LudraEngine::Object>();
}

std::string Trimmed(std::string text)
{
    // Removes spaces but no other white space. For "  Foo " b is 2 and e is 4, so three characters
    // are kept; a text of spaces alone gives an empty string.
    size_t b = text.find_first_not_of(' ');
    size_t e = text.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

// Splits at the last dot: "LudraEngine.Events.LudraEvent" looks up LudraEvent in the namespace
// LudraEngine.Events. A null image gives null, so callers can pass the result of OpenAssembly
// straight in.
ScriptClass* FindInImage(Kelto::ScriptImage* image, const std::string& fullName)
{
    if (image == nullptr)
        return nullptr;
    size_t dot = fullName.rfind('.');
    std::string ns = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    std::string name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    return Kelto::FindClass(image, ns.c_str(), name.c_str());
}
}  // namespace

System::Object* FormerName(const char* name)
{
    return Kelto::New<LudraEngine::Serialization::FormerlySerializedAsAttribute>(System::String::FromUTF8(name));
}

// Reads the form that AssemblyQualifiedName writes, and longer ones too: "A.B, Lib, Version=1"
// gives the type A.B and the assembly Lib, and whatever follows the second comma is ignored. Every
// failure is reported as null, which callers replace with a default type.
ScriptClass* ResolveAssemblyQualifiedName(System::String* name)
{
    if (name == nullptr || name->get_Length() == 0)
        return nullptr;
    std::string text = name->ToUTF8();
    size_t comma = text.find(',');
    // Without a comma the position is npos and substr takes the whole text.
    std::string typeName = Trimmed(text.substr(0, comma));
    if (typeName.empty())
        return nullptr;
    if (comma == std::string::npos)
    {
        // No assembly named: the core library, then the engine's.
        if (ScriptClass* k = FindInImage(Kelto::GetCorlib(), typeName))
            return k;
        return FindInImage(Kelto::OpenAssembly(kKeltoAssembly), typeName);
    }
    std::string rest = text.substr(comma + 1);
    std::string assembly = Trimmed(rest.substr(0, rest.find(',')));
    // A name with a slash would be a path rather than an assembly name, so it is turned down
    // before any lookup.
    if (assembly.empty() || assembly.find('/') != std::string::npos)
        return nullptr;
    // Only assemblies the runtime declared answer: OpenAssembly registers a
    // declared one's classes and loads nothing.
    if (ScriptClass* k = FindInImage(Kelto::OpenAssembly((assembly + ".dll").c_str()), typeName))
        return k;
    // The second try takes the name as written, which serves text that already carries the
    // extension: "Lib.dll" was first tried as "Lib.dll.dll".
    return FindInImage(Kelto::OpenAssembly(assembly.c_str()), typeName);
}

// Gives "Namespace.Class, Assembly" with the image's .dll ending removed, since the resolver adds
// it back. The class must not be null; a class without an image leaves the part after the comma
// empty.
System::String* AssemblyQualifiedName(ScriptClass* klass)
{
    std::string assembly = klass->image ? klass->image->name.c_str() : "";
    if (assembly.size() > 4 && assembly.compare(assembly.size() - 4, 4, ".dll") == 0)
        assembly.resize(assembly.size() - 4);
    return System::String::FromUTF8(ClassName(klass) + ", " + assembly);
}

// ---- BaseInvokableCall -----------------------------------------------------------
void BaseInvokableCall::Ctor(System::Object* target, const ScriptMethod* function)
{
    // InvokableCall runs this constructor before it binds its delegate, so the bound lambda
    // captures neither a null target nor a null method.
    if (target == nullptr)
        Kelto::Raise<System::ArgumentNullException>("Value cannot be null.\nParameter name: target");
    if (function == nullptr)
        Kelto::Raise<System::ArgumentNullException>("Value cannot be null.\nParameter name: function");
}

void BaseInvokableCall::RaiseWrongArgumentType(System::Object* arg, ScriptClass* expected)
{
    // The argument must not be null, as its class is named in the message; ThrowOnInvalidArg lets
    // null pass before coming here.
    Kelto::Raise<System::ArgumentException>("An event argument of type " + ClassName(arg->GetKeltoClass()) +
                                            " was passed where " + ClassName(expected) + " is expected");
}

void BaseInvokableCall::RaiseWrongArgumentCount()
{
    Kelto::Raise<System::ArgumentException>(kWrongCountText);
}

void detail::CallMethod(const ScriptMethod* method, System::Object* target, void** args)
{
    // Checks nothing itself: the argument pointers must already suit the method's parameters,
    // which Binds established for persistent calls. They point into the caller's frame and are
    // valid only during this call.
    method->invoker(target, args);
}

// ---- InvokableCallList -----------------------------------------------------------
void InvokableCallList::Ctor()
{
    // The list of nested working lists is not made here; it stays null until a listener first
    // invokes its own event.
    m_PersistentCalls = Kelto::New<CallList>();
    m_RuntimeCalls = Kelto::New<CallList>();
    m_ExecutingCalls = Kelto::New<CallList>();
}

void InvokableCallList::RemoveListener(System::Object* targetObj, int32_t method)
{
    // Walks backwards because RemoveAt moves later items down, and removes every match rather than
    // just the first. Persistent calls are left alone. An invocation under way has already copied
    // its calls, so a listener removed now may still run in it.
    for (int32_t i = m_RuntimeCalls->get_Count() - 1; i >= 0; --i)
        if (m_RuntimeCalls->get_Item(i)->Find(targetObj, method))
            m_RuntimeCalls->RemoveAt(i);
}

InvokableCallList::CallList* InvokableCallList::WorkingListAt(int32_t depth)
{
    if (depth == 0)
        return m_ExecutingCalls;
    if (m_NestedExecutingCalls == nullptr)
        m_NestedExecutingCalls = Kelto::New<System::Collections::Generic::List<CallList*>>();
    // Depth 1 uses item 0, depth 2 item 1, and so on. Lists made once are kept and reused by later
    // invocations at the same depth.
    while (m_NestedExecutingCalls->get_Count() < depth)
        m_NestedExecutingCalls->Add(Kelto::New<CallList>());
    return m_NestedExecutingCalls->get_Item(depth - 1);
}

void InvokableCallList::Invoke(ArgumentList* parameters)
{
    // m_Depth still holds the number of invocations already running, which is this one's own
    // depth. An outermost call sees 0; a listener invoking the event again sees 1 and gets a
    // different list, so the outer walk is not disturbed. Listeners added during the walk are
    // heard from the next invocation on.
    CallList* working = WorkingListAt(m_Depth);
    for (int32_t i = 0; i < m_PersistentCalls->get_Count(); ++i)
        working->Add(m_PersistentCalls->get_Item(i));
    for (int32_t i = 0; i < m_RuntimeCalls->get_Count(); ++i)
        working->Add(m_RuntimeCalls->get_Item(i));
    // Emptied however the walk ends, so the next invocation at this depth
    // starts from an empty list.
    struct Finish
    {
        InvokableCallList* list;
        CallList* working;
        ~Finish()
        {
            // Runs on a normal end and on an exception alike. Without the decrement, a listener
            // that raised would leave later outermost invocations counted as nested.
            working->Clear();
            --list->m_Depth;
        }
    } finish{this, working};
    ++m_Depth;
    for (int32_t i = 0; i < working->get_Count(); ++i)
        working->get_Item(i)->Invoke(parameters);
}

// ---- PersistentCall --------------------------------------------------------------
void PersistentCall::Ctor()
{
    // By default a listener receives the event's own arguments and is switched on.
    m_Arguments = Kelto::New<ArgumentCache>();
    m_Mode = PersistentListenerMode::EventDefined;
    m_CallState = LudraEventCallState::RuntimeOnly;
}

bool PersistentCall::IsValid()
{
    // Uses the engine object's own comparison with null rather than a bare pointer test. An entry
    // without a target or a method name is an unfinished one and is passed over by the group.
    return LudraEngine::Object::op_Inequality(m_Target, nullptr) && !System::String::IsNullOrEmpty(m_MethodName);
}

// Turns one stored listener into a callable: find the method by name and mode, check that a
// delegate can really call it, then wrap it in the call type for the mode. Null means that there
// is nothing to call, and the group then adds nothing. Off is the one call state that stops the
// build.
BaseInvokableCall* PersistentCall::GetRuntimeCall(LudraEventBase* theEvent)
{
    if (m_CallState == LudraEventCallState::Off || theEvent == nullptr)
        return nullptr;
    // The arguments are read without a check further down, so a missing cache is replaced by a
    // fresh one first.
    if (m_Arguments == nullptr)
        m_Arguments = Kelto::New<ArgumentCache>();
    const ScriptMethod* method = theEvent->FindMethod(this);
    if (method == nullptr)
        return nullptr;
    ScriptClass* classes[4] = {};
    int32_t count = ModeClasses(theEvent, m_Mode, ObjectArgumentType(m_Arguments), classes);
    if (count < 0)
        return nullptr;
    // The lookup compares parameters but not the return type: a method returning bool can be found
    // by name and is turned away here, with a warning instead of a bad call.
    if (!Binds(method, classes, count))
    {
        Debug::LogWarning(Kelto::Str("The listener " + ClassName(m_Target->GetKeltoClass()) + "." +
                                     method->name.c_str() + " cannot be bound to the event's call and is skipped"),
                          m_Target);
        return nullptr;
    }
    System::Object* target = m_Target.Get();
    ArgumentCache* a = m_Arguments;
    switch (m_Mode)
    {
    // This mode passes on what the event is invoked with. Void passes nothing, and the remaining
    // modes store their argument now, so a later change to the cache has no effect until the calls
    // are rebuilt.
    case PersistentListenerMode::EventDefined: return theEvent->GetDelegate(target, method);
    case PersistentListenerMode::Void: return Kelto::New<InvokableCall<>>(target, method);
    case PersistentListenerMode::Object: return GetObjectCall(target, method, a);
    case PersistentListenerMode::Int:
        return Kelto::New<CachedInvokableCall<int32_t>>(target, method, a->m_IntArgument);
    case PersistentListenerMode::Float:
        return Kelto::New<CachedInvokableCall<float>>(target, method, a->m_FloatArgument);
    case PersistentListenerMode::String:
        return Kelto::New<CachedInvokableCall<System::String*>>(target, method, a->m_StringArgument.Get());
    case PersistentListenerMode::Bool:
        return Kelto::New<CachedInvokableCall<bool>>(target, method, a->m_BoolArgument);
    }
    return nullptr;
}

// A wrong argument does not cancel the listener: a live object of another class is replaced by
// null and the method is still called. A null or dead reference goes through unchanged.
BaseInvokableCall* PersistentCall::GetObjectCall(System::Object* target, const ScriptMethod* method,
                                                 ArgumentCache* arguments)
{
    ScriptClass* type = ObjectArgumentType(arguments);
    LudraEngine::Object* argument = arguments->m_ObjectArgument;
    // A live object outside the declared type is not passed: the method
    // would get an object of a class it does not take.
    if (argument != nullptr && LudraEngine::Object::op_Implicit(argument) &&
        !Kelto::IsSubclassOf(argument->GetKeltoClass(), type))
        argument = nullptr;
    // The generic call cannot be made for a class found at run time; the
    // call over the engine object class passes the same reference, which
    // was checked against the declared type above.
    return Kelto::New<CachedInvokableCall<LudraEngine::Object*>>(target, method, argument);
}

// ---- PersistentCallGroup ---------------------------------------------------------
void PersistentCallGroup::Ctor()
{
    m_Calls = Kelto::New<System::Collections::Generic::List<PersistentCall*>>();
}

void PersistentCallGroup::Initialize(InvokableCallList* invokableList, LudraEventBase* ludraEventBase)
{
    // An event without a stored list simply has no persistent calls.
    if (m_Calls == nullptr)
        return;
    for (int32_t i = 0; i < m_Calls->get_Count(); ++i)
    {
        PersistentCall* call = m_Calls->get_Item(i);
        // Skipped entries leave no gap: if the second of three has no target, the built list holds
        // the first and third, so its positions can differ from those in the stored list.
        if (call == nullptr || !call->IsValid())
            continue;
        if (BaseInvokableCall* built = call->GetRuntimeCall(ludraEventBase))
            invokableList->AddPersistentInvokableCall(built);
    }
}

// ---- LudraEventBase --------------------------------------------------------------
void LudraEventBase::Ctor()
{
    // Dirty from the start, so the persistent calls are built at the first Invoke rather than
    // here.
    m_CallsDirty = true;
    m_Calls = Kelto::New<InvokableCallList>();
    m_PersistentCalls = Kelto::New<PersistentCallGroup>();
    m_TypeName = AssemblyQualifiedName(GetKeltoClass());
}

System::String* LudraEventBase::ToString()
{
    // The root object's text (the class name), then the full class name.
    const std::string name = ClassName(GetKeltoClass());
    // Doubles the name: a class C in namespace N prints "N.C N.C".
    return Kelto::Str(name + " " + name).Get();
}

void LudraEventBase::OnAfterDeserialize()
{
    // Calls built before loading may refer to replaced targets and arguments, so they are dropped.
    // The type name is then taken from the actual class, overriding whatever was loaded.
    DirtyPersistentCalls();
    m_TypeName = AssemblyQualifiedName(GetKeltoClass());
}

void LudraEventBase::DirtyPersistentCalls()
{
    // Clears the built persistent calls at once and leaves runtime listeners in place. An
    // invocation already running keeps its own copy of the calls.
    m_Calls->ClearPersistent();
    m_CallsDirty = true;
}

void LudraEventBase::RebuildPersistentCallsIfNeeded()
{
    if (!m_CallsDirty)
        return;
    // A build that raises leaves no half-built list behind and stays dirty.
    struct Undo
    {
        LudraEventBase* event;
        bool done = false;
        ~Undo()
        {
            // Without this, the next attempt would append to the calls built before the failure
            // and those listeners would run twice.
            if (!done)
                event->m_Calls->ClearPersistent();
        }
    } undo{this};
    if (m_PersistentCalls != nullptr)
        m_PersistentCalls->Initialize(m_Calls, this);
    undo.done = true;
    // Cleared last, so an exception above leaves the flag set and the next Invoke tries again.
    m_CallsDirty = false;
}

void LudraEventBase::Invoke(ArgumentList* parameters)
{
    // Must come before the call below, which copies the persistent list as it stands. Repeated
    // invocations cost just the flag test until something marks the list dirty.
    RebuildPersistentCallsIfNeeded();
    m_Calls->Invoke(parameters);
}

// Picks the argument array for an invocation about to start. The outermost one uses the caller's
// array; a nested one gets an array for its depth, so filling it does not overwrite arguments the
// outer listeners have yet to receive. It has to be asked for before the invocation begins, while
// m_Depth still equals the new invocation's depth.
ArgumentList* LudraEventBase::ArgumentsForNextInvocation(ArgumentList* first, int32_t length)
{
    int32_t depth = m_Calls->m_Depth;
    if (depth == 0)
        return first;
    if (m_NestedInvokeArrays == nullptr)
        m_NestedInvokeArrays = Kelto::New<System::Collections::Generic::List<ArgumentList*>>();
    // The length matters only when an array is made; later requests reuse it, so an event must ask
    // for the same length each time. At depth 2 two arrays exist and item 1 is returned.
    while (m_NestedInvokeArrays->get_Count() < depth)
        m_NestedInvokeArrays->Add(ArgumentList::New(length));
    return m_NestedInvokeArrays->get_Item(depth - 1);
}

const ScriptMethod* LudraEventBase::FindMethod(PersistentCall* call)
{
    // The object argument type is resolved for every mode, though only the Object mode uses it.
    return FindMethod(call->m_MethodName, call->m_Target, call->m_Mode, ObjectArgumentType(call->m_Arguments));
}

const ScriptMethod* LudraEventBase::FindMethod(System::String* name, System::Object* listener,
                                               PersistentListenerMode mode, ScriptClass* argumentType)
{
    ScriptClass* one[1] = {};
    switch (mode)
    {
    // The event's own class decides which parameters fit here; the other modes take at most one
    // argument of a class fixed by the mode.
    case PersistentListenerMode::EventDefined: return FindMethod_Impl(name, listener);
    // With a count of 0 the array is passed but its null entry is not read.
    case PersistentListenerMode::Void: return GetValidMethodInfo(listener, name, one, 0);
    case PersistentListenerMode::Object:
        one[0] = argumentType ? argumentType : Kelto::ClassOf<LudraEngine::Object>();
        break;
    case PersistentListenerMode::Int: one[0] = Kelto::ClassOf<int32_t>(); break;
    case PersistentListenerMode::Float: one[0] = Kelto::ClassOf<float>(); break;
    case PersistentListenerMode::String: one[0] = Kelto::ClassOf<System::String>(); break;
    case PersistentListenerMode::Bool: one[0] = Kelto::ClassOf<bool>(); break;
    // An unknown mode finds no method, which GetRuntimeCall takes as nothing to build.
    default: return nullptr;
    }
    return GetValidMethodInfo(listener, name, one, 1);
}

const ScriptMethod* LudraEventBase::GetValidMethodInfo(System::Object* obj, System::String* functionName,
                                                       ScriptClass* const* argumentTypes, int32_t count)
{
    if (obj == nullptr || functionName == nullptr)
        return nullptr;
    const std::string name = functionName->ToUTF8();
    const ScriptClass* root = Kelto::ClassOf<System::Object>();
    // Goes from the listener's class up through its parents, so the nearest class wins even with a
    // wider match: a derived Set(Object) is chosen over an inherited Set(String) for a String
    // argument. The walk stops before System.Object, so methods declared there are not found.
    for (const ScriptClass* k = obj->GetKeltoClass(); k != nullptr && k != root; k = k->parent)
    {
        const ScriptMethod* m = FindAccepting(k, name, argumentTypes, count);
        // A match refused by the primitive test sends the search on to the parent class.
        if (m != nullptr && PrimitiveAlike(m, argumentTypes, count))
            return m;
    }
    return nullptr;
}

KELTO_DEFINE_ENUM(PersistentListenerMode, "LudraEngine.dll", "LudraEngine.Events", "PersistentListenerMode")
KELTO_DEFINE_ENUM(LudraEventCallState, "LudraEngine.dll", "LudraEngine.Events", "LudraEventCallState")
}  // namespace LudraEngine::Events

// The generic call classes are not listed here; they are declared with KELTO_GENERIC_CLASS in
// their header.
KELTO_DEFINE(LudraEngine::Events::BaseInvokableCall)
KELTO_DEFINE(LudraEngine::Events::InvokableCallList)
KELTO_DEFINE(LudraEngine::Events::ArgumentCache)
KELTO_DEFINE(LudraEngine::Events::PersistentCall)
KELTO_DEFINE(LudraEngine::Events::PersistentCallGroup)
KELTO_DEFINE(LudraEngine::Events::LudraEventBase)
KELTO_DEFINE(LudraEngine::ISerializationCallbackReceiver)

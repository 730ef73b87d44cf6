/*
 * Runs event entries, each holding either a callback made in code or a target behaviour with a
 * method name. A named method is looked up in the script class registry on first use and
 * remembered until the target or name is set again; its arguments come from Parameter objects,
 * which give a set value, a member of an object, or the object itself. Execute calls the callback
 * if there is one and otherwise checks the arguments and goes through the method's invoker. The
 * static functions keep and run lists of entries, and rely on Equals to find duplicates.
 */
#include "vask/widgets/input/EventDelegate.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/widgets/core/ScriptCalls.h"

namespace vask::widgets
{
using Kelto::ScriptClass;
using Kelto::ScriptMethod;
using LudraEngine::Debug;

namespace
{
// The class and method separator of the texts, and the rest of ToString's.
constexpr const char* kSeparator = "/";
// Sizes the fixed argument array in CallMethod; a method with more parameters is refused there
// before anything is written to it.
constexpr int32_t kMaxArguments = 8;

std::string Utf8(System::String* s)
{
    return s == nullptr ? std::string() : s->ToUTF8();
}

bool IsEmpty(System::String* s)
{
    return s == nullptr || s->ToUTF8().empty();
}

// Gives the full name with its namespace, without a leading dot when the namespace is empty. A
// null class reads "null", which lets error texts name an absent argument.
std::string TypeName(const ScriptClass* klass)
{
    if (klass == nullptr)
        return "null";
    std::string text = klass->nameSpace.c_str();
    if (!text.empty())
        text += ".";
    return text + klass->name.c_str();
}

}  // namespace

void EventDelegate::Parameter::Ctor(LudraEngine::Object* o, System::String* f)
{
    obj = o;
    field = f;
}

// A value set directly wins over the bound object and member. Only the member lookup is
// remembered; the member itself is read anew on each call, so the result follows the object's
// current state.
System::Object* EventDelegate::Parameter::get_value()
{
    if (mValue != nullptr)
        return mValue;
    if (!cached)
    {
        // Set before the search, so a name that matches nothing is not searched for again.
        cached = true;
        propInfo = nullptr;
        fieldInfo = nullptr;
        if (Alive(obj) && !IsEmpty(field))
        {
            // A public property anywhere up the classes first, then a public field.
            const std::string name = Utf8(field);
            // The walk starts at the object's own class and stops at the first class with a match,
            // so a derived class's property hides one of the same name in its parents. A property
            // without a getter, or with a static one, is passed over.
            for (const ScriptClass* k = obj->GetKeltoClass(); k != nullptr && propInfo == nullptr; k = k->parent)
                for (const Kelto::ScriptProperty* p : k->properties)
                    if (name == p->name.c_str() && p->getter != nullptr && !p->getter->isStatic)
                        propInfo = p;
            // Fields are tried only when no property matched, and again the class nearest the
            // object's own wins.
            for (const ScriptClass* k = obj->GetKeltoClass(); k != nullptr && propInfo == nullptr && fieldInfo == nullptr;
                 k = k->parent)
                for (const Kelto::ScriptField* f : k->fields)
                    if (name == f->name.c_str() && (f->flags & Kelto::kFieldAccessMask) == Kelto::kFieldPublic &&
                        (f->flags & Kelto::kFieldStatic) == 0)
                        fieldInfo = f;
        }
    }
    if (propInfo != nullptr)
        return Kelto::GetPropertyValue(obj, propInfo);
    if (fieldInfo != nullptr)
        return Kelto::GetFieldValue(obj, fieldInfo);
    // With no member name, or none that matched, the object itself is the argument; once it is
    // destroyed the argument is null.
    return Alive(obj) ? obj.Get() : nullptr;
}

// Reads no member: a binding to a member answers with the class of the object that holds it. That
// keeps property getters from running just to describe an argument.
ScriptClass* EventDelegate::Parameter::ValueClass()
{
    if (mValue != nullptr)
        return mValue->GetKeltoClass();
    return Alive(obj) ? obj->GetKeltoClass() : nullptr;
}

System::Type* EventDelegate::Parameter::get_type()
{
    ScriptClass* klass = ValueClass();
    // The void class stands for having neither a value nor a living object.
    return System::TypeOfClass(klass != nullptr ? klass : Kelto::ClassOf<void>());
}

void EventDelegate::Ctor(LudraEngine::KeltoBehaviour* t, System::String* name)
{
    mTarget = t;
    mMethodName = name;
}

// Drops all that was worked out from the old target and name, and any callback. Parameters go too,
// so arguments have to be bound after the target and name are set. The target, the name and
// oneShot stay.
void EventDelegate::ClearRuntime()
{
    mCachedCallback = nullptr;
    mRawDelegate = false;
    mCached = false;
    mMethod = nullptr;
    mParameters = nullptr;
}

void EventDelegate::set_target(LudraEngine::KeltoBehaviour* value)
{
    mTarget = value;
    ClearRuntime();
}

void EventDelegate::set_methodName(System::String* value)
{
    mMethodName = value;
    ClearRuntime();
}

Kelto::Array<EventDelegate::Parameter*>* EventDelegate::get_parameters()
{
    // The lookup sizes the array to the method's parameter list, so it has to come first. The
    // result is null for a method without parameters.
    if (!mCached)
        Cache();
    return mParameters;
}

bool EventDelegate::get_isValid()
{
    if (!mCached)
        Cache();
    // A named entry counts as valid by its living target and its name alone; whether the method
    // was found plays no part.
    return (mRawDelegate && mCachedCallback != nullptr) || (Alive(mTarget) && !IsEmpty(mMethodName));
}

bool EventDelegate::get_isEnabled()
{
    if (!mCached)
        Cache();
    if (mRawDelegate && mCachedCallback != nullptr)
        return true;
    // A named entry follows its behaviour's enabled flag. Execute does not look at this answer.
    return Alive(mTarget) && mTarget->get_enabled();
}

void EventDelegate::Set(Callback* call)
{
    ClearRuntime();
    mTarget = nullptr;
    mMethodName = nullptr;
    // A null callback leaves the entry empty, which get_isValid then reports as not valid.
    if (call == nullptr)
        return;
    // A callback made in code carries no method name the registry could find
    // again (the runtime's callbacks are native calls, and the method bound
    // need not be declared to the registry), so it is kept and called as it
    // is, even when it calls a behaviour: such an entry has no target or
    // method name, is enabled, and equals the same callback only.
    mRawDelegate = true;
    mCachedCallback = call;
}

void EventDelegate::Set(LudraEngine::KeltoBehaviour* t, System::String* name)
{
    ClearRuntime();
    mTarget = t;
    mMethodName = name;
}

void EventDelegate::Cache()
{
    // Set before the lookup, so a missing method logs its error once and not on each Execute.
    // ClearRuntime and Clear allow another try.
    mCached = true;
    if (mRawDelegate || mCachedCallback != nullptr || mMethod != nullptr)
        return;
    if (!Alive(mTarget) || IsEmpty(mMethodName))
        return;
    const std::string name = Utf8(mMethodName);
    const ScriptClass* klass = mTarget->GetKeltoClass();
    mMethod = FindDeclaredMethod(klass, name);
    if (mMethod == nullptr)
    {
        Debug::LogError(Kelto::Str("Could not find method '" + name + "' on " + TypeName(klass)), mTarget);
        return;
    }
    if (mMethod->returnType != nullptr && mMethod->returnType->code != Kelto::kTypeVoid)
    {
        Debug::LogError(Kelto::Str(TypeName(klass) + kSeparator + name + " must have a 'void' return type."), mTarget);
        return;
    }
    const int32_t count = mMethod->ParameterCount();
    if (count == 0)
    {
        mArgs = nullptr;
        mParameters = nullptr;
        return;
    }
    // Parameters already bound are kept when their number fits, which is how arguments copied by
    // Add survive the copy's first lookup. Otherwise new empty ones replace them: two bound for a
    // method that takes three are dropped for three unbound.
    if (mParameters == nullptr || mParameters->m_Length != count)
    {
        mParameters = Kelto::Array<Parameter*>::New(count);
        for (int32_t i = 0; i < count; ++i)
            (*mParameters)[i] = Kelto::New<Parameter>();
    }
    for (int32_t i = 0; i < count; ++i)
        if (Parameter* p = (*mParameters)[i]; p != nullptr)
            p->expectedType = mMethod->parameters[i]->klass;
}

// Needs mMethod to be set, which Execute checks. All arguments are gathered and checked before the
// call, so a mismatch logs one error and the method does not run.
bool EventDelegate::CallMethod()
{
    const int32_t count = mMethod->ParameterCount();
    const int32_t given = mParameters == nullptr ? 0 : mParameters->m_Length;
    const std::string where = (Alive(mTarget) ? TypeName(mTarget->GetKeltoClass()) + kSeparator : std::string()) +
                              Utf8(mMethodName);
    // A target destroyed since the lookup ends the call quietly, without an error.
    if (!Alive(mTarget))
        return false;
    std::string problem;
    if (count != given)
        problem = "takes " + std::to_string(count) + " arguments, " + std::to_string(given) + " bound";
    else if (count > kMaxArguments)
        problem = "takes more than " + std::to_string(kMaxArguments) + " arguments";
    // The array is reused between calls and remade only when the parameter count changes. It holds
    // the values that the raw pointers in argv refer to.
    if (mArgs == nullptr || mArgs->m_Length != count)
        mArgs = count == 0 ? nullptr : Kelto::Array<System::Object*>::New(count);
    void* argv[kMaxArguments] = {};
    for (int32_t i = 0; problem.empty() && i < count; ++i)
    {
        Parameter* p = (*mParameters)[i];
        System::Object* value = p != nullptr ? p->get_value() : nullptr;
        (*mArgs)[i] = value;
        const Kelto::ScriptType* type = mMethod->parameters[i];
        ScriptClass* valueClass = value != nullptr ? value->GetKeltoClass() : nullptr;
        const bool isValueType = type->klass != nullptr && type->klass->isValueType;
        // A null cannot fill a value type, as there would be nothing to unbox. The first argument
        // that fails sets the problem text, which also ends the loop.
        if ((isValueType && value == nullptr) || !Kelto::IsAssignable(type->klass, valueClass))
            problem = "argument " + std::to_string(i) + " is " + TypeName(valueClass) + ", expected " +
                      TypeName(type->klass);
        else
            argv[i] = isValueType || type->byRef ? static_cast<void*>(Kelto::Unbox<char>(value)) : value;
    }
    if (!problem.empty())
    {
        // The array outlives the call, so it is emptied to keep no hold on the arguments.
        for (int32_t i = 0; mArgs != nullptr && i < mArgs->m_Length; ++i)
            (*mArgs)[i] = nullptr;
        std::string expected;
        std::string bound;
        for (int32_t i = 0; i < count; ++i)
            expected += (i > 0 ? ", " : "") + TypeName(mMethod->parameters[i]->klass);
        for (int32_t i = 0; i < given; ++i)
        {
            Parameter* p = (*mParameters)[i];
            bound += (i > 0 ? ", " : "") + TypeName(p != nullptr ? p->ValueClass() : nullptr);
        }
        Debug::LogError(Kelto::Str("Failed to call " + where + ": " + problem + ". Expected: " +
                                   (count == 0 ? "no arguments" : expected) +
                                   ". Given: " + (given == 0 ? "no arguments" : bound) + "."),
                        mTarget);
        return false;
    }
    mMethod->invoker(mTarget.Get(), argv);
    for (int32_t i = 0; i < count; ++i)
    {
        // A by-reference argument was passed as a pointer into its boxed value, so what the method
        // wrote is now in the box and goes back to the parameter.
        if (mMethod->parameters[i]->byRef)
            (*mParameters)[i]->set_value((*mArgs)[i]);
        (*mArgs)[i] = nullptr;
    }
    return true;
}

bool EventDelegate::Execute()
{
    if (!mCached)
        Cache();
    // The callback comes first, as an entry made from one has no method to look up. True means a
    // call was made; false means there was nothing to call or the arguments did not fit.
    if (mCachedCallback != nullptr)
    {
        mCachedCallback->Invoke();
        return true;
    }
    if (mMethod == nullptr)
        return false;
    return CallMethod();
}

// Goes further than ClearRuntime by dropping the target, the name and the argument array as well;
// oneShot keeps its value.
void EventDelegate::Clear()
{
    mTarget = nullptr;
    mMethodName = nullptr;
    mCachedCallback = nullptr;
    mParameters = nullptr;
    mMethod = nullptr;
    mArgs = nullptr;
    mRawDelegate = false;
    mCached = false;
}

bool EventDelegate::SameCallback(Callback* a, Callback* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    // Two callback objects made separately still match when they bind the same target and key, so
    // code can remove a callback without having kept the object it added.
    return a->m_target.Get() == b->m_target.Get() && a->m_key == b->m_key;
}

bool EventDelegate::Equals(System::Object* other)
{
    // Null equals an entry that is not valid, so comparing with null asks whether the entry is
    // empty.
    if (other == nullptr)
        return !get_isValid();
    if (auto* callback = dynamic_cast<Callback*>(other); callback != nullptr)
        return SameCallback(callback, mCachedCallback);
    if (auto* del = dynamic_cast<EventDelegate*>(other); del != nullptr)
        return Same(mTarget.Get(), del->mTarget.Get()) && System::String::Equals(mMethodName, del->mMethodName);
    return false;
}

int32_t EventDelegate::s_Hash()
{
    // Worked out once and independent of the entry's fields, so changing a target or name does not
    // change it.
    static const int32_t hash = Kelto::Str("EventDelegate")->GetHashCode();
    return hash;
}

System::String* EventDelegate::ToString()
{
    if (Alive(mTarget))
    {
        std::string type = TypeName(mTarget->GetKeltoClass());
        // Drops the namespace: a target of class "a.b.Door" with the method "Open" gives
        // "Door/Open", and without a method name "Door [delegate]".
        const size_t dot = type.rfind('.');
        if (dot != std::string::npos && dot > 0)
            type = type.substr(dot + 1);
        return Kelto::Str(IsEmpty(mMethodName) ? type + " [delegate]" : type + kSeparator + Utf8(mMethodName));
    }
    // Without a living target, an entry that holds no callback gives null, not an empty text.
    return mRawDelegate ? Kelto::Str("[delegate]").Get() : nullptr;
}

// An entry may change the list while it runs, so the index moves on only when the entry just run
// is still in its place.
void EventDelegate::Execute(List* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->get_Count();)
    {
        EventDelegate* del = list->get_Item(i);
        if (del == nullptr)
        {
            ++i;
            continue;
        }
        try
        {
            del->Execute();
        }
        catch (const Kelto::ScriptThrow& e)
        {
            // An exception from one entry is logged and the rest still run. The inner exception's
            // message is preferred when there is one.
            System::Exception* raised = e.Get();
            System::Exception* inner = raised->get_InnerException();
            Debug::LogError((inner != nullptr ? inner : raised)->get_Message());
        }
        if (i >= list->get_Count())
            break;
        // Another entry has moved into this place, so it runs next without a step: if A in [A, B,
        // C] removes itself, B is now at 0.
        if (list->get_Item(i) != del)
            continue;
        // Reached only while the entry is still at this index, so RemoveAt takes out the right
        // one. This holds after an exception too, so a one-shot entry that failed is not tried
        // again.
        if (del->oneShot)
        {
            list->RemoveAt(i);
            continue;
        }
        ++i;
    }
}

bool EventDelegate::IsValid(List* list)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (EventDelegate* del = list->get_Item(i); del != nullptr && del->get_isValid())
            return true;
    return false;
}

// Replaces the contents and keeps the list object, so others who hold the list see the change.
EventDelegate* EventDelegate::Set(List* list, Callback* callback)
{
    if (list == nullptr)
        return nullptr;
    EventDelegate* del = Kelto::New<EventDelegate>(callback);
    list->Clear();
    list->Add(del);
    return del;
}

// Stores the given entry itself, unlike Add, which puts a new entry in the list.
void EventDelegate::Set(List* list, EventDelegate* del)
{
    if (list == nullptr)
        return;
    list->Clear();
    list->Add(del);
}

EventDelegate* EventDelegate::Add(List* list, Callback* callback, bool once)
{
    if (list == nullptr)
    {
        Debug::LogWarning(Kelto::Str("Attempting to add a callback to a list that's null"));
        return nullptr;
    }
    // A callback already listed is not added twice. The entry found is returned as it is, so its
    // oneShot stays even when once differs.
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (EventDelegate* del = list->get_Item(i); del != nullptr && del->Equals(callback))
            return del;
    EventDelegate* del = Kelto::New<EventDelegate>(callback);
    del->oneShot = once;
    list->Add(del);
    return del;
}

void EventDelegate::Add(List* list, EventDelegate* ev)
{
    Add(list, ev, ev->oneShot);
}

void EventDelegate::Add(List* list, EventDelegate* ev, bool once)
{
    // An entry made from a callback has no target or name to copy, so its callback is wrapped in a
    // new entry.
    if (ev->mRawDelegate || !Alive(ev->mTarget) || IsEmpty(ev->mMethodName))
    {
        Add(list, ev->mCachedCallback, once);
        return;
    }
    if (list == nullptr)
    {
        Debug::LogWarning(Kelto::Str("Attempting to add a callback to a list that's null"));
        return;
    }
    // A listed entry with the same target and name blocks the add, even if its bound arguments
    // differ.
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (EventDelegate* del = list->get_Item(i); del != nullptr && del->Equals(ev))
            return;
    EventDelegate* copy = Kelto::New<EventDelegate>(ev->mTarget.Get(), ev->mMethodName.Get());
    copy->oneShot = once;
    if (ev->mParameters != nullptr && ev->mParameters->m_Length > 0)
    {
        // The copy gets its own array but shares the Parameter objects, so a value set on one of
        // them shows in both entries.
        copy->mParameters = Kelto::Array<Parameter*>::New(ev->mParameters->m_Length);
        for (int32_t i = 0; i < ev->mParameters->m_Length; ++i)
            (*copy->mParameters)[i] = (*ev->mParameters)[i];
    }
    list->Add(copy);
}

// Takes out the first match only and tells whether there was one. By the rule in Equals, a null
// callback matches the first entry that is not valid.
bool EventDelegate::Remove(List* list, Callback* callback)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (EventDelegate* del = list->get_Item(i); del != nullptr && del->Equals(callback))
        {
            list->RemoveAt(i);
            return true;
        }
    return false;
}

// For a named entry the match is by target and name, so the caller can pass the entry it gave to
// Add although the list holds a copy.
bool EventDelegate::Remove(List* list, EventDelegate* ev)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (EventDelegate* del = list->get_Item(i); del != nullptr && del->Equals(ev))
        {
            list->RemoveAt(i);
            return true;
        }
    return false;
}
}  // namespace vask::widgets

KELTO_DEFINE_IN(vask::widgets::EventDelegate::Parameter, ::Kelto::kGameAssembly, "vask.widgets", "EventDelegate/Parameter")
KELTO_DEFINE(vask::widgets::EventDelegate)

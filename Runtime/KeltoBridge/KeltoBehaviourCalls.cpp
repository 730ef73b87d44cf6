// Calls with one optional argument (the Start rule, messages by name,
// coroutines started by name) and the game-object messages of a script behaviour.
#include <cstdio>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageParameters.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The argument's primitive value converted to the parameter's numeric type,
// in `storage`; false when the pair does not convert.
bool ConvertPrimitive(ScriptingObject* argument, int parameterCode, void* storage)
{
    // Equal type codes copy the value's bytes unchanged; otherwise only int32, float and double
    // convert among themselves. Any other pair, such as a string given to an int parameter,
    // returns false with the storage untouched, and the caller then hands the call to the script
    // side.
    const int argumentCode = scripting_type_get_type(scripting_class_get_type(scripting_object_get_class(argument)));
    const char* value = reinterpret_cast<const char*>(argument) + Scripting::kWrapperFieldsOffset;
    if (argumentCode == parameterCode)
    {
        // The value itself (at most 8 bytes for a primitive), not the box around it.
        const size_t size = scripting_object_get_class(argument)->valueSize;
        if (size == 0 || size > 8)
            return false;
        std::memcpy(storage, value, size);
        return true;
    }
    // A double is the common middle form because it holds each int32 and each float exactly, so
    // the only loss comes from the final cast to the parameter's type.
    double number = 0;
    if (argumentCode == Kelto::kTypeR4)
    {
        float f;
        std::memcpy(&f, value, 4);
        number = f;
    }
    else if (argumentCode == Kelto::kTypeR8)
        std::memcpy(&number, value, 8);
    else if (argumentCode == Kelto::kTypeI4)
    {
        int32_t i;
        std::memcpy(&i, value, 4);
        number = i;
    }
    else
        return false;
    if (parameterCode == Kelto::kTypeR8 && argumentCode != Kelto::kTypeR8)
    {
        std::memcpy(storage, &number, 8);
        return true;
    }
    if (parameterCode == Kelto::kTypeR4 && argumentCode != Kelto::kTypeR4)
    {
        // Rounds to the nearest float: the int 16777217 is exact as a double but arrives as
        // 16777216.
        const float f = static_cast<float>(number);
        std::memcpy(storage, &f, 4);
        return true;
    }
    if (parameterCode == Kelto::kTypeI4 && argumentCode != Kelto::kTypeI4)
    {
        // The cast drops the fraction towards zero, so 2.75 arrives as 2 and -2.75 as -2.
        const int32_t i = static_cast<int32_t>(number);
        std::memcpy(storage, &i, 4);
        return true;
    }
    return false;
}

// Builds a two-line message. The detail text is itself a format string and has to take the method
// name first (%s) and the parameter count second (%d), in that order. Each half is cut at 511
// characters, so a very long name shortens the message and does not overrun the buffers.
std::string CallFailure(ScriptingMethod method, const char* className, const char* detail, int count)
{
    const char* name = scripting_method_get_name(method);
    char head[512];
    std::snprintf(head, sizeof(head), "Failed to call function %s of class %s\n", name, className);
    char tail[512];
    std::snprintf(tail, sizeof(tail), detail, name, count);
    return std::string(head) + tail;
}

// The script Collision of a recorded contact pair, from the side the record
// says; null when the engine assembly has no Collision class.
ScriptingObject* NewScriptCollision(const CollisionRecord& record)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    ScriptingClass* klass = c.collision;
    ScriptingClass* contactClass =
        c.engineImage != nullptr ? scripting_class_from_name(c.engineImage, "LudraEngine", "ContactPoint") : nullptr;
    if (klass == nullptr || contactClass == nullptr)
        return nullptr;
    // Fields are found by name, and a missing one ends the work before the object is allocated, so
    // a script never receives a partly filled collision. Renaming one of these fields in the
    // script class makes this function return null.
    ScriptingField* velocity = scripting_class_get_field_from_name(klass, "m_RelativeVelocity");
    ScriptingField* body = scripting_class_get_field_from_name(klass, "m_Rigidbody");
    ScriptingField* collider = scripting_class_get_field_from_name(klass, "m_Collider");
    ScriptingField* contacts = scripting_class_get_field_from_name(klass, "m_Contacts");
    if (velocity == nullptr || body == nullptr || collider == nullptr || contacts == nullptr)
        return nullptr;
    const ScriptCollisionData view = ConvertContactToKelto(record);
    ScriptingObject* object = scripting_object_new(klass);
    char* base = reinterpret_cast<char*>(object);
    std::memcpy(base + scripting_field_get_offset(velocity), view.relativeVelocity, sizeof(view.relativeVelocity));
    // Stores of references go through the collector's barrier.
    *reinterpret_cast<Kelto::Ref<ScriptingObject>*>(base + scripting_field_get_offset(body)) =
        Scripting::ScriptingWrapperFor(view.rigidbody);
    *reinterpret_cast<Kelto::Ref<ScriptingObject>*>(base + scripting_field_get_offset(collider)) =
        Scripting::ScriptingWrapperFor(view.collider);
    // The array is created even for zero contacts, so the script reads an empty array and not
    // null. Elements are copied as raw bytes with the native struct's size as the stride, so
    // ScriptContactPoint must keep the same layout as the script's ContactPoint.
    ScriptingArray* points = scripting_array_new(contactClass, sizeof(ScriptContactPoint), view.contacts.size());
    if (!view.contacts.empty())
        std::memcpy(scripting_array_element_ptr(points, 0, sizeof(ScriptContactPoint)), view.contacts.data(),
                    view.contacts.size() * sizeof(ScriptContactPoint));
    *reinterpret_cast<Kelto::Ref<ScriptingArray>*>(base + scripting_field_get_offset(contacts)) = points;
    return object;
}
}  // namespace

// Returns the method's raw result and starts no coroutine; the overload without the exception
// parameter does that. Null can mean that the method returned nothing, that it threw, or that the
// call was refused, so callers have to look at the exception to recognise a throw.
ScriptingObject* KeltoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethod method, ScriptingObject* argument,
                                                                ScriptingException** exception)
{
    *exception = nullptr;
    ScriptingObject* instance = GetInstance();
    const int parameters = scripting_method_get_argument_count(method);
    // A method without parameters is called even when an argument was supplied; the argument is
    // ignored.
    if (parameters == 0)
        return scripting_method_invoke(method, instance, nullptr, exception);
    const std::string className = GetScriptClassName();
    // A null argument counts as no argument. One argument for a two-parameter method logs "with 1
    // parameter but the function requires 2"; null for a one-parameter method logs "with no
    // parameters but the function requires 1". Both return null with no exception set, since the
    // error is already logged here.
    if (parameters >= 2 || argument == nullptr)
    {
        const char* detail = argument != nullptr ? "Calling function %s with 1 parameter but the function requires %d."
                                                 : "Calling function %s with no parameters but the function requires %d.";
        ErrorStringObject(CallFailure(method, className.c_str(), detail, parameters), GetInstanceID());
        return nullptr;
    }
    ScriptingType* type = scripting_method_get_nth_argumenttype(method, 0);
    ScriptingClass* parameterClass = scripting_class_from_type(type);
    ScriptingClass* argumentClass = scripting_object_get_class(argument);
    const int code = scripting_type_get_type(type);
    // Holds a converted primitive. The invocation receives a pointer into this buffer, so it must
    // stay in scope until the call returns.
    alignas(8) char storage[64] = {};
    void* pass = nullptr;
    // Chooses what the invocation receives: a pointer to the bare value for value types, the
    // object itself for references. The order matters, because primitives are value types too and
    // must reach the converting branch before the one that demands an identical class. A struct's
    // bytes are used in place, hence the exact match. A null left here, as for by-reference
    // parameters, means the engine makes no direct call.
    if (type->byRef)
        pass = nullptr;
    else if (parameterClass != nullptr && parameterClass->isPrimitive)
        pass = ConvertPrimitive(argument, code, storage) ? static_cast<void*>(storage) : nullptr;
    else if (code == Kelto::kTypeString)
        pass = argumentClass == GetCommonScriptingClasses().systemString ? argument : nullptr;
    else if (scripting_class_is_valuetype(parameterClass))
        pass = argumentClass == parameterClass ? reinterpret_cast<char*>(argument) + Scripting::kWrapperFieldsOffset
                                               : nullptr;
    else if (code == Kelto::kTypeObject)
        pass = argument;
    else
        pass = scripting_class_is_subclass_of(argumentClass, parameterClass) ? argument : nullptr;
    if (pass != nullptr)
    {
        void* arguments[1] = {pass};
        return scripting_method_invoke(method, instance, arguments, exception);
    }
    // The script side resolves what the engine cannot convert.
    ScriptingMethod invokeMember = GetCommonScriptingClasses().setupCoroutineInvokeMember;
    if (invokeMember.IsNull())
        return nullptr;
    void* arguments[3] = {instance, scripting_string_new(scripting_method_get_name(method)), argument};
    return scripting_method_invoke(invokeMember, nullptr, arguments, exception);
}

// A null return is no sign of failure: a method that returns nothing gives null as well.
// Exceptions are logged here against this behaviour's ID and go no further.
Coroutine* KeltoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethod method, ScriptingObject* argument)
{
    ScriptingException* exception = nullptr;
    ScriptingObject* result = InvokeMethodOrCoroutineChecked(method, argument, &exception);
    if (exception != nullptr)
    {
        Scripting::LogException(exception, GetInstanceID(), "");
        return nullptr;
    }
    return result != nullptr ? HandleCoroutineReturnValue(method, result) : nullptr;
}

bool KeltoBehaviour::CanHandleNotification(int messageIndex) const
{
    // Message methods sit in the method cache directly after the built-in slots, so message index
    // 0 is slot kSlotBuiltinCount. The enabled state is not considered here; HandleNotification
    // checks it for each message.
    return GetInstance() != nullptr && !GetMethod(kSlotBuiltinCount + messageIndex).IsNull();
}

void KeltoBehaviour::HandleNotification(int messageIndex, MessageData& data)
{
    ScriptingMethod method = GetMethod(kSlotBuiltinCount + messageIndex);
    if (IsSkippedAsSharedStateAsset() || GetInstance() == nullptr || method.IsNull())
        return;
    const MessageIdentifier& message = GameObject::GetMessageHandler().MessageIDToMessageIdentifier(messageIndex);
    // A disabled behaviour still receives messages, except those whose options carry the
    // don't-send-to-disabled flag.
    if (!GetEnabled() && (message.options & MessageIdentifier::kDontSendToDisabled) != 0)
        return;
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    // Values are boxed so that one variable can carry each kind of message data; the box is opened
    // again just before the call. It stays null for a message without data.
    ScriptingObject* argument = nullptr;
    switch (data.type)
    {
        case kMessageParameterNone: break;
        case kMessageParameterInt:
        {
            const int32_t value = data.GetInt();
            argument = c.systemInt32 ? Kelto::BoxValue(c.systemInt32, &value) : nullptr;
            break;
        }
        case kMessageParameterBool:
        {
            const uint8_t value = data.GetBool() ? 1 : 0;
            argument = c.systemBoolean ? Kelto::BoxValue(c.systemBoolean, &value) : nullptr;
            break;
        }
        case kMessageParameterFloat:
        {
            const float value = data.GetFloat();
            argument = c.systemSingle ? Kelto::BoxValue(c.systemSingle, &value) : nullptr;
            break;
        }
        case kMessageParameterScriptObject:
        {
            argument = data.scriptData;
            // The type is compared only when the method takes exactly one parameter, and a null
            // argument passes. A mismatch is logged and the call dropped; there is no fallback to
            // the script side as there is for calls by name.
            ScriptingClass* expected =
                scripting_method_get_argument_count(method) == 1
                    ? scripting_class_from_type(scripting_method_get_nth_argumenttype(method, 0))
                    : nullptr;
            if (argument != nullptr && expected != nullptr &&
                !scripting_class_is_subclass_of(scripting_object_get_class(argument), expected))
            {
                char text[1024];
                std::snprintf(text, sizeof(text), "%s couldn't be called because the expected parameter %s doesn't match %s.",
                              scripting_method_get_name(method), scripting_class_get_name(expected),
                              scripting_class_get_name(scripting_object_get_class(argument)));
                ErrorStringObject(text, GetInstanceID());
                return;
            }
            break;
        }
        case kMessageParameterCollision:
            // The sender must have posted a CollisionRecord under this message type, as the
            // pointer is cast unchecked. The collision is built whether or not the method declares
            // a parameter, so a null here cancels the call for a parameterless method too.
            argument = NewScriptCollision(*static_cast<const CollisionRecord*>(data.GetPointer()));
            if (argument == nullptr)
                return;
            break;
        case kMessageParameterCollision2D:
        {
            IPhysics2D* physics = GetIPhysics2D();
            auto* record = static_cast<Collision2D*>(const_cast<void*>(data.GetPointer()));
            // Without a 2D physics module, or when it yields no object, the method is not called.
            argument = physics != nullptr ? physics->ConvertCollision2DToScripting(record) : nullptr;
            if (argument == nullptr)
                return;
            break;
        }
        default: argument = Scripting::ScriptingWrapperFor(data.GetObject()); break;
    }
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = GetInstanceID();
    // A method declared without a parameter still gets the message, just without its data.
    if (scripting_method_get_argument_count(method) == 1)
    {
        // A boxed value is passed as the address of its contents, past the object header: an int
        // message of 5 arrives as the four bytes of 5. References, null included, are passed as
        // they are.
        if (argument != nullptr && scripting_class_is_valuetype(scripting_object_get_class(argument)))
            invocation.arguments.AddStruct(reinterpret_cast<char*>(argument) + Scripting::kWrapperFieldsOffset);
        else
            invocation.arguments.AddObject(argument);
    }
    ScriptingException* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    // A message method may return an enumerator, so its result goes the same way as that of a call
    // by name. After an exception the result is not used.
    if (exception == nullptr && result != nullptr)
        HandleCoroutineReturnValue(method, result);
}

uint32_t KeltoBehaviour::CalculateSupportedMessages()
{
    // Judged once a class, when its cache is built: a game object asks
    // again each time a component is added to it, clones included.
    if (GetInstance() == nullptr || GetClass() == nullptr)
        return 0;
    // GetClass returns null when there is no cache, so the check above also covers this access.
    return m_ScriptCache->supportedMessages;
}

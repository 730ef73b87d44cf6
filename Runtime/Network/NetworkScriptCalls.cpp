// The script side of the multiplayer layer: remote calls invoked on the
// scripts of a view's game object with arguments read from the payload,
// OnNetworkInstantiate, and script behaviours observed by a view.
//
// Arguments that are script objects (strings, arrays) are held by handles
// until the call ends: the argument storage is the call's linear allocator,
// which the collector does not scan.
#include "Runtime/Network/NetworkScriptCalls.h"

#include <cstring>
#include <string>

#include "Platform/Native/NetTransport/StringCompressor.h"
#include "Runtime/Allocator/LinearAllocator.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScriptCache.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr const char* kEngineAssembly = "LudraEngine.dll";
// Block size handed to the allocator of each call's arguments.
constexpr size_t kArgumentBlockSize = 1024;

ScriptingClass* EngineClass(const char* name)
{
    return scripting_class_from_fullname(kEngineAssembly, "LudraEngine", name);
}

ScriptingClass* CoreClass(const char* name)
{
    return scripting_class_from_fullname(Kelto::kCoreAssembly, "System", name);
}

// The script value classes the arguments take, looked up by name for each
// call (the runtime may be replaced between calls, tests do).
struct ArgumentClasses
{
    // A class that is not found leaves a null here. Is() never matches null, so such a type is
    // simply refused as an argument.
    ScriptingClass* boolean = CoreClass("Boolean");
    ScriptingClass* byte = CoreClass("Byte");
    ScriptingClass* int32 = CoreClass("Int32");
    ScriptingClass* single = CoreClass("Single");
    ScriptingClass* string = CoreClass("String");
    ScriptingClass* player = EngineClass("NetworkPlayer");
    ScriptingClass* viewID = EngineClass("NetworkViewID");
    ScriptingClass* vector3 = EngineClass("Vector3");
    ScriptingClass* quaternion = EngineClass("Quaternion");
    ScriptingClass* info = EngineClass("NetworkMessageInfo");
};

bool Is(ScriptingClass* klass, ScriptingClass* known)
{
    // Without the null test, a parameter whose class is unknown would equal an entry whose lookup
    // failed, and would be read as that type.
    return klass != nullptr && klass == known;
}

// The bytes of one array element of the class; 0 for a class that no array
// argument may hold (strings included: references cannot come from bytes).
size_t ArrayElementSize(const ArgumentClasses& c, ScriptingClass* element)
{
    if (Is(element, c.boolean) || Is(element, c.byte))
        return 1;
    // A NetworkPlayer is a single int32 on the script side, so it shares the size of the plain
    // numbers.
    if (Is(element, c.int32) || Is(element, c.single) || Is(element, c.player))
        return 4;
    // A view ID is three 32-bit words and a Vector3 three floats.
    if (Is(element, c.viewID) || Is(element, c.vector3))
        return 12;
    if (Is(element, c.quaternion))
        return 16;
    // Zero doubles as the refusal: ReadArray gives up on it before touching the payload.
    return 0;
}

// Fills a script NetworkMessageInfo value by its fields' places relative to
// the first one, so that only the script class's own layout is assumed.
void FillMessageInfo(ScriptingClass* klass, const NetworkMessageInfo& info, char* value)
{
    ScriptingField* timestamp = scripting_class_get_field_from_name(klass, "m_TimeStamp");
    ScriptingField* sender = scripting_class_get_field_from_name(klass, "m_Sender");
    ScriptingField* view = scripting_class_get_field_from_name(klass, "m_ViewID");
    // When a field is missing the value stays as the caller prepared it, which is all zeros at
    // both call sites.
    if (timestamp == nullptr || sender == nullptr || view == nullptr)
        return;
    // Field offsets may count from the start of a boxed object, while value points at the bare
    // struct, so they are taken relative to m_TimeStamp, which must be the first field. With
    // offsets 16, 24 and 28, for example, the sender goes to byte 8 and the view ID to byte 12.
    const int base = scripting_field_get_offset(timestamp);
    const int32_t player = info.sender;
    // Level prefix, index, type is the order the script struct expects; ReadArgument writes view
    // IDs in the same order.
    const uint32_t words[3] = {info.viewID.GetLevelPrefix(), info.viewID.GetIndex(), info.viewID.GetType()};
    std::memcpy(value, &info.timestamp, sizeof info.timestamp);
    std::memcpy(value + scripting_field_get_offset(sender) - base, &player, sizeof player);
    std::memcpy(value + scripting_field_get_offset(view) - base, words, sizeof words);
}

// The arguments of one call: their storage and the handles that keep the
// script objects among them alive until the call ends.
class CallArguments
{
public:
    explicit CallArguments(int count) : m_Storage(kArgumentBlockSize, kMemNetwork), m_Count(count)
    {
        // At least one slot is taken even for a method without parameters, so the allocator is
        // never asked for zero bytes.
        m_Pointers = static_cast<void**>(m_Storage.allocate(sizeof(void*) * size_t(count > 0 ? count : 1), alignof(void*)));
        m_Handles = static_cast<ScriptingGCHandle*>(
            m_Storage.allocate(sizeof(ScriptingGCHandle) * size_t(count > 0 ? count : 1), alignof(ScriptingGCHandle)));
        // Every slot starts empty because the destructor looks at all handles, including those of
        // arguments never reached when reading stops early. A slot left null is passed to the
        // script as a null reference.
        for (int i = 0; i < count; ++i)
        {
            m_Pointers[i] = nullptr;
            m_Handles[i] = 0;
        }
    }
    ~CallArguments()
    {
        // The handle array lives inside m_Storage, which is destroyed only after this body has
        // run, so it can still be read here.
        for (int i = 0; i < m_Count; ++i)
            if (m_Handles[i] != 0)
                scripting_gchandle_free(m_Handles[i]);
    }
    // A copy would free the same handles a second time.
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    void* Value(int index, size_t size)
    {
        // A value type is passed to the method as a pointer to its bytes. The storage is zeroed,
        // so bytes the caller does not fill are defined, and it stays valid until the call's
        // arguments are destroyed.
        void* value = m_Storage.allocate(size, 8);
        std::memset(value, 0, size);
        m_Pointers[index] = value;
        return value;
    }
    void Object(int index, ScriptingObject* object)
    {
        // A reference type is passed as the object itself, not as a pointer to a slot holding it.
        // The handle is what keeps it alive while later arguments are read and may allocate.
        m_Pointers[index] = object;
        if (object != nullptr)
            m_Handles[index] = scripting_gchandle_new(object);
    }
    void** Pointers() { return m_Pointers; }

private:
    // Holds both arrays below and every value, so none of them is freed on its own.
    ForwardLinearAllocator m_Storage;
    int m_Count;
    void** m_Pointers = nullptr;
    ScriptingGCHandle* m_Handles = nullptr;
};

// An array argument: the element count, then the elements' bytes as they
// lie in memory. False when the element class is not allowed or the count
// passes what the payload holds.
bool ReadArray(const ArgumentClasses& c, ScriptingClass* element, BitstreamPacker& packer, CallArguments& arguments,
               int index)
{
    const size_t elementSize = ArrayElementSize(c, element);
    if (elementSize == 0)
        return false;
    uint32_t count = 0;
    packer.Serialize(count);
    // The count comes from the payload, so it is checked before the array is allocated: three
    // Vector3 need 36 bytes, so fewer than 288 unread bits refuse them. The product is taken in 64
    // bits because a count of 0x40000000 with 4-byte elements would wrap to 0 in 32 bits and pass.
    if (!packer.IsOk() || uint64_t(count) * elementSize > packer.GetStream().GetNumberOfUnreadBits() / 8)
        return false;
    ScriptingArray* array = scripting_array_new(element, elementSize, count);
    if (array == nullptr)
        return false;
    // Stored before the elements are read, so the array is already held by a handle when anything
    // else happens.
    arguments.Object(index, reinterpret_cast<ScriptingObject*>(array));
    // An empty array has no element 0 to take the address of; it is still passed as an array of
    // length 0, not as null.
    if (count > 0)
        packer.Serialize(static_cast<uint8_t*>(scripting_array_element_ptr(array, 0, elementSize)),
                         size_t(count) * elementSize);
    return true;
}

// Reads the argument of one parameter; false when the parameter's type has
// no argument form.
bool ReadArgument(const ArgumentClasses& c, ScriptingType* type, BitstreamPacker& packer,
                  const NetworkMessageInfo& info, CallArguments& arguments, int index)
{
    // A ref or out parameter has no argument form, so the whole call counts as not matching.
    if (type == nullptr || type->byRef)
        return false;
    ScriptingClass* klass = scripting_class_from_type(type);
    // Arrays are settled first, since their element class decides how they are read; the
    // comparisons below apply to single values only.
    if (scripting_type_get_type(type) == Kelto::kTypeSZArray)
        return ReadArray(c, scripting_type_get_class_or_element_class(type), packer, arguments, index);
    if (Is(klass, c.boolean))
    {
        bool value = false;
        packer.Serialize(value);
        *static_cast<bool*>(arguments.Value(index, 4)) = value;
    }
    else if (Is(klass, c.int32) || Is(klass, c.player))
    {
        // Integers and players travel as unsigned 32-bit values; copying the bits keeps negative
        // numbers intact, so 0xFFFFFFFF arrives as -1.
        uint32_t value = 0;
        packer.Serialize(value);
        std::memcpy(arguments.Value(index, 4), &value, 4);
    }
    else if (Is(klass, c.single))
    {
        float value = 0;
        packer.Serialize(value, 0.0f);
        std::memcpy(arguments.Value(index, 4), &value, 4);
    }
    else if (Is(klass, c.string))
    {
        // A string that does not decode is passed as null.
        std::string text;
        if (StringCompressor::Instance().DecodeString(text, StringCompressor::kMaxCharacters, packer.GetStream()))
            arguments.Object(index, reinterpret_cast<ScriptingObject*>(scripting_string_new(text)));
    }
    else if (Is(klass, c.viewID))
    {
        // Copied word by word because the native class need not be laid out like the script
        // struct.
        NetworkViewID value;
        packer.Serialize(value);
        const uint32_t words[3] = {value.GetLevelPrefix(), value.GetIndex(), value.GetType()};
        std::memcpy(arguments.Value(index, sizeof words), words, sizeof words);
    }
    else if (Is(klass, c.vector3))
    {
        Vector3f value;
        packer.Serialize(value, 0.0f);
        std::memcpy(arguments.Value(index, sizeof value), &value, sizeof value);
    }
    else if (Is(klass, c.quaternion))
    {
        Quaternionf value;
        packer.Serialize(value, 0.0f);
        std::memcpy(arguments.Value(index, sizeof value), &value, sizeof value);
    }
    else if (Is(klass, c.info))
        FillMessageInfo(klass, info, static_cast<char*>(arguments.Value(index, 64)));
    else
        return false;
    // True means only that the type has an argument form. A payload that ran short shows up in the
    // packer's state, which InvokeRPCMethod checks after the last parameter. A NetworkMessageInfo
    // parameter is filled from info and takes nothing from the payload.
    return true;
}

void NetworkErrorFor(NetworkView& view, const std::string& text)
{
    // The finished text goes in as an argument of "%s", so a percent sign in a function or object
    // name is not taken for a format. A view without a manager logs directly under its own
    // instance ID.
    if (NetworkManager* manager = view.GetManager())
        manager->NetworkError(&view, "%s", text.c_str());
    else
        ErrorStringObject(text, view.GetInstanceID());
}
}  // namespace

bool IsValidRPCParameterArrayType(ScriptingClass* element)
{
    const ArgumentClasses c;
    // ArrayElementSize gives 0 for strings, so they need the separate test to pass here.
    return ArrayElementSize(c, element) != 0 || Is(element, c.string);
}

bool InvokeRPCMethod(KeltoBehaviour& behaviour, ScriptingMethod method, BitStream& payload,
                     const NetworkMessageInfo& info, int32_t contextInstanceID)
{
    // Nothing is logged in this case; the caller only learns that the method did not run.
    ScriptingObject* instance = behaviour.GetInstance();
    if (instance == nullptr || method.IsNull())
        return false;
    const ArgumentClasses classes;
    const int count = scripting_method_get_argument_count(method);
    // Must live until the invocation is over, since it owns the argument storage and handles; its
    // destructor then releases them on every way out, the early returns included.
    CallArguments arguments(count);
    BitstreamPacker packer(payload, true);
    bool matched = true;
    // The payload carries no type information here: the method's own parameter list decides how
    // the bits are read, in declaration order. Reading stops at the first parameter that does not
    // fit.
    for (int i = 0; i < count && matched; ++i)
        matched = ReadArgument(classes, scripting_method_get_nth_argumenttype(method, i), packer, info, arguments, i);
    // Two different failures meet here: a parameter type that cannot be read, and a payload that
    // ended or failed although all the types were acceptable. Either way the method must not run
    // with partly read arguments.
    if (!matched || !packer.IsOk())
    {
        ErrorStringObject("Failed to invoke arriving RPC method because the parameters didn't match the function "
                          "declaration. '" +
                              std::string(scripting_method_get_name(method)) + "' of '" +
                              behaviour.GetScriptClassName() + "'.",
                          contextInstanceID);
        return false;
    }
    ScriptingException* exception = nullptr;
    // A script exception comes back through the last argument, so it has to be checked before the
    // result is used.
    ScriptingObject* result = scripting_method_invoke(method, instance, arguments.Pointers(), &exception);
    if (exception != nullptr)
    {
        Scripting::LogException(exception, behaviour.GetInstanceID(), "");
        return false;
    }
    // A method that returns an object may have started a coroutine, which the behaviour then takes
    // over. A void method yields null and skips this.
    if (result != nullptr)
        behaviour.HandleCoroutineReturnValue(method, result);
    return true;
}

RPCMethodSearch FindRPCMethod(Ludra::Component& component, const char* name, ScriptingMethod& method,
                              NetworkView& view)
{
    // This check has to come before the cast below, which is not checked at run time.
    if (!component.IsDerivedFrom(ClassID_KeltoBehaviour))
    {
        NetworkErrorFor(view, "RPC call failed because the observed object is not a script.");
        return RPCMethodSearch::kStop;
    }
    auto& behaviour = static_cast<KeltoBehaviour&>(component);
    method = behaviour.FindMethod(name);
    if (method.IsNull())
    {
        // A live instance proves that the script loaded and simply lacks the method, so another
        // script may have it. Without an instance the missing method tells nothing about the
        // script, and the search ends with an error.
        if (behaviour.GetInstance() != nullptr)
            return RPCMethodSearch::kNext;
        NetworkErrorFor(view, "RPC call failed because the script couldn't be loaded. The function was '" +
                                  std::string(name) + "'.");
        return RPCMethodSearch::kStop;
    }
    // A method of the right name without the attribute ends the search, even if a later script on
    // the object has a marked one.
    if (!scripting_method_has_attribute(method, EngineClass("RPC")))
    {
        NetworkErrorFor(view, "RPC call failed because the function '" + std::string(name) + "' in '" +
                                  behaviour.GetScriptClassName() +
                                  "' does not have the RPC attribute. You need to add the RPC attribute in front of "
                                  "the function declaration");
        return RPCMethodSearch::kStop;
    }
    return RPCMethodSearch::kFound;
}

bool UnpackAndInvokeRPCMethod(GameObject& gameObject, const char* name, BitStream& payload,
                              const NetworkMessageInfo& info, NetworkView& view)
{
    // Remembers where the arguments begin, after the header that the caller has read.
    const size_t arguments = payload.GetReadOffset();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ludra::Component& component = gameObject.GetComponentAtIndex(i);
        // Only exact script components get this far, which also makes the cast further down valid.
        if (component.GetClassID() != ClassID_KeltoBehaviour)
            continue;
        ScriptingMethod method;
        const RPCMethodSearch found = FindRPCMethod(component, name, method, view);
        // FindRPCMethod has logged the reason already, so no second message is added.
        if (found == RPCMethodSearch::kStop)
            return false;
        if (found == RPCMethodSearch::kNext)
            continue;
        // An earlier candidate may have consumed part of the payload before failing. If two
        // scripts both have "Hit" and the first one's parameters do not match, the second must
        // read from the same first bit.
        payload.SetReadOffset(arguments);
        // A false result, from a mismatch or an exception, moves on to the next script; the first
        // method that completes ends the loop, so at most one completes per call.
        if (InvokeRPCMethod(static_cast<KeltoBehaviour&>(component), method, payload, info, view.GetInstanceID()))
            return true;
    }
    NetworkErrorFor(view, "RPC call failed because the function '" + std::string(name) +
                              "' does not exist in any script attached to'" + gameObject.GetName() + "'");
    return false;
}

void NotifyNetworkInstantiate(Ludra::Component& component, const NetworkMessageInfo& info)
{
    // The cast is unchecked, so callers must pass script behaviours only.
    auto& behaviour = static_cast<KeltoBehaviour&>(component);
    if (behaviour.GetInstance() == nullptr)
    {
        GameObject* gameObject = behaviour.GetGameObjectPtr();
        const std::string text = std::string("Network instantiated object, ") +
                                 (gameObject != nullptr ? gameObject->GetName() : "") +
                                 ", has a missing script component attached";
        // There is no view to ask for its manager here, so the global one is used, and the log is
        // the fallback when there is none.
        if (NetworkManager* manager = GetNetworkManagerPtr())
            manager->NetworkError(gameObject, "%s", text.c_str());
        else
            ErrorStringObject(text, gameObject != nullptr ? gameObject->GetInstanceID() : 0);
        return;
    }
    ScriptingMethod method = behaviour.GetMethod(kSlotNetworkInstantiate);
    // The callback is optional, so a script without it is no error.
    if (method.IsNull())
        return;
    // The callback gets its NetworkMessageInfo from info, not from the payload, so an empty stream
    // is enough for a method that takes that parameter or none.
    BitStream empty;
    InvokeRPCMethod(behaviour, method, empty, info, behaviour.GetInstanceID());
}

bool SerializeKelto(KeltoBehaviour& behaviour, BitstreamPacker& packer, const NetworkMessageInfo& info)
{
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    ScriptingObject* instance = behaviour.GetInstance();
    ScriptingMethod method = behaviour.GetMethod(kSlotSerializeNetView);
    // False tells the caller that nothing was written; an inactive object or a script without the
    // callback is skipped silently.
    if (gameObject == nullptr || !gameObject->IsActive() || instance == nullptr || method.IsNull())
        return false;
    ScriptingClass* streamClass = GetCommonScriptingClasses().bitStream;
    if (streamClass == nullptr)
        streamClass = EngineClass("BitStream");
    ScriptingClass* infoClass = EngineClass("NetworkMessageInfo");
    ScriptingField* pointerField = scripting_class_get_field_from_name(streamClass, "m_Ptr");
    ScriptingField* readingField = scripting_class_get_field_from_name(streamClass, "m_IsReading");
    if (streamClass == nullptr || infoClass == nullptr || pointerField == nullptr || readingField == nullptr)
        return false;
    ScriptingObject* stream = scripting_object_new(streamClass);
    if (stream == nullptr)
        return false;
    // Keeps the stream object alive through the invocation and until its pointer has been cleared
    // below.
    const ScriptingGCHandle keep = scripting_gchandle_new(stream);
    char* const base = reinterpret_cast<char*>(stream);
    // The packer is a native pointer, no script reference: no barrier.
    void* const bound = &packer;
    std::memcpy(base + scripting_field_get_offset(pointerField), &bound, sizeof bound);
    *reinterpret_cast<bool*>(base + scripting_field_get_offset(readingField)) = packer.IsReading();
    // Zeroed in case FillMessageInfo finds a field missing, and aligned to 8 for the double at its
    // start.
    alignas(8) char infoValue[64] = {};
    FillMessageInfo(infoClass, info, infoValue);
    // The same convention as in CallArguments: the stream is a reference and is passed as the
    // object, the info is a struct and is passed as the address of its bytes.
    void* arguments[2] = {stream, infoValue};
    ScriptingException* exception = nullptr;
    scripting_method_invoke(method, instance, arguments, &exception);
    // The script may have kept the stream object, which would outlive the packer it points to. The
    // pointer is therefore cleared right after the call, before the exception is looked at, so
    // that this also happens when the script threw.
    void* const unbound = nullptr;
    std::memcpy(base + scripting_field_get_offset(pointerField), &unbound, sizeof unbound);
    // Released only after the last write through base, which points into the stream object.
    scripting_gchandle_free(keep);
    if (exception != nullptr)
        Scripting::LogException(exception, behaviour.GetInstanceID(), "");
    // Read after an exception as well, so anything the script wrote before throwing still counts
    // as written.
    return packer.HasWritten();
}

/*
 * Turns a script object's serializable fields into stream operations in two stages.
 * TransferScriptingObject takes a queue from the class's cache, or builds one for the call, and
 * ExecuteSerializationCommands steps through it. In building, ShouldTransferField filters the
 * fields, Functions::For picks a function by type, and a nested class's commands are placed right
 * behind the command that owns them, which runs them as a block. The streamed read and write go by
 * position, so both must be built in the same field order. The shared state is the two host
 * functions, the table of known classes, the former-name lists and the caller's cache slot.
 */
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/SerializationBackend_DirectMemoryAccess/SerializationBackend.h"
#include "Runtime/Kelto/SerializationBackend_DirectMemoryAccess/SerializationCommands.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Nesting deeper than this stops at class-typed and collection fields.
constexpr int kMaxSerializationDepth = 8;
// ShouldTransferField starts a field's flags at this value and the type dispatch ORs the two flags
// below into it, so a boolean field ends with 0x800 | 0x100 = 0x900 and a character field with
// 0x2000800.
constexpr uint32_t kFieldMetaDefault = 0x800;
constexpr uint32_t kMetaBoolean = 0x100;
constexpr uint32_t kMetaCharacter = 0x2000000;
// Logged with no file name and fixed line numbers, so that the console line
// of these two messages does not move with this source file's edits.
constexpr int kDepthLimitMessageLine = 67;
constexpr int kUnsupportedEnumMessageLine = 190;

// Null until the host installs a resolver; until then ResolveReference answers null for every
// identifier. The load and the store are an acquire and release pair, so a transfer on another
// thread sees what the host prepared before installing it.
std::atomic<ResolveScriptReferenceFunction> g_ResolveReference{nullptr};
std::atomic<ScriptAssetInstanceIDFunction> g_ScriptAssetInstanceID{nullptr};

// The script classes the selection and the dispatch compare against.
struct BackendClasses
{
    // An entry stays null when its class is not found. Is() treats such an entry as matching
    // nothing, so a missing class only takes its own branch out of the dispatch.
    ScriptingClass* keltoBehaviour = nullptr;
    ScriptingClass* scriptableObject = nullptr;
    ScriptingClass* systemObject = nullptr;
    ScriptingClass* multicastDelegate = nullptr;
    ScriptingClass* engineObject = nullptr;
    ScriptingClass* serializeField = nullptr;
    ScriptingClass* serializePrivateVariables = nullptr;
    ScriptingClass* callbackReceiver = nullptr;
    ScriptingClass* formerlySerializedAs = nullptr;
    ScriptingClass* vector3 = nullptr;
    ScriptingClass* vector2 = nullptr;
    ScriptingClass* vector4 = nullptr;
    ScriptingClass* rect = nullptr;
    ScriptingClass* quaternion = nullptr;
    ScriptingClass* matrix4x4 = nullptr;
    ScriptingClass* bounds = nullptr;
    ScriptingClass* color = nullptr;
    ScriptingClass* color32 = nullptr;
    ScriptingClass* layerMask = nullptr;
    // Script classes wrapping a native value held through their first field.
    ScriptingClass* animationCurve = nullptr;
    ScriptingClass* gradient = nullptr;
    ScriptingClass* rectOffset = nullptr;
    ScriptingClass* guiStyle = nullptr;
};

ScriptingClass* EngineClass(const char* name)
{
    return scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", name);
}

BackendClasses FillBackendClasses()
{
    BackendClasses c;
    c.keltoBehaviour = EngineClass("KeltoBehaviour");
    c.scriptableObject = EngineClass("ScriptableObject");
    c.systemObject = scripting_class_from_fullname("KeltoCore.dll", "System", "Object");
    c.multicastDelegate = scripting_class_from_fullname("KeltoCore.dll", "System", "MulticastDelegate");
    c.engineObject = EngineClass("Object");
    c.serializeField = EngineClass("SerializeField");
    c.serializePrivateVariables = EngineClass("SerializePrivateVariables");
    c.callbackReceiver = EngineClass("ISerializationCallbackReceiver");
    c.formerlySerializedAs =
        scripting_class_from_fullname("LudraEngine.dll", "LudraEngine.Serialization", "FormerlySerializedAsAttribute");
    c.vector3 = EngineClass("Vector3");
    c.vector2 = EngineClass("Vector2");
    c.vector4 = EngineClass("Vector4");
    c.rect = EngineClass("Rect");
    c.quaternion = EngineClass("Quaternion");
    c.matrix4x4 = EngineClass("Matrix4x4");
    c.bounds = EngineClass("Bounds");
    c.color = EngineClass("Color");
    c.color32 = EngineClass("Color32");
    c.layerMask = EngineClass("LayerMask");
    c.animationCurve = EngineClass("AnimationCurve");
    c.gradient = EngineClass("Gradient");
    c.rectOffset = EngineClass("RectOffset");
    c.guiStyle = EngineClass("GUIStyle");
    return c;
}

// Looked up on first use and kept once the engine's script assembly is
// loaded; before that (no engine classes yet) looked up again each time, so
// that an early transfer never fixes a table without them.
const BackendClasses& Classes()
{
    // The published table is not freed, so a reference returned from it stays valid for the rest
    // of the process on whichever thread holds it.
    static std::atomic<BackendClasses*> published{nullptr};
    if (BackendClasses* classes = published.load(std::memory_order_acquire))
        return *classes;
    // Before publication each thread fills a table of its own, so no lock is needed. A reference
    // to it is good only on this thread, and the next early call refills the same storage.
    thread_local BackendClasses early;
    early = FillBackendClasses();
    // The engine's Object class stands for the whole assembly here: without it the table goes to
    // this caller but is not published.
    if (early.engineObject == nullptr)
        return early;
    auto* fresh = new BackendClasses(early);
    // Several threads can get this far at once. The first exchange publishes its table, the others
    // delete theirs, and all of them return the published one through the load below.
    BackendClasses* expected = nullptr;
    if (!published.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel))
        delete fresh;
    return *published.load(std::memory_order_acquire);
}

// The null test matters because a failed lookup leaves a null entry in BackendClasses: a null
// class would otherwise compare equal to it and be taken for that type.
bool Is(ScriptingClass* klass, ScriptingClass* wellKnown)
{
    return klass != nullptr && klass == wellKnown;
}

// Two shapes count as linear collections: the single-dimension array, known by its type code, and
// the generic list, known by its class. BindCollection later tells them apart by the same type
// code.
bool IsLinearCollection(ScriptingClass* klass, int32_t typeCode)
{
    return typeCode == Kelto::kTypeSZArray || Scripting::IsSystemCollectionsGenericList(klass);
}

// ---- Transfer kinds ------------------------------------------------------------

template <class T>
struct KindOf;
// kReads: values from the stream are stored into the object. kDescribes:
// the type-tree generator, which records nodes and touches no value.
template <>
struct KindOf<StreamedBinaryRead<false>>
{
    // The code goes into the request signature, which is the key CachedSerializationData::Get
    // searches by. Two kinds sharing a code would be handed each other's commands, and those cast
    // the transfer pointer to the wrong type.
    static constexpr uint8_t kCode = 1;
    static constexpr bool kReads = true;
    static constexpr bool kDescribes = false;
    static constexpr bool kSafe = false;
    static constexpr bool kRemaps = false;
};
template <>
struct KindOf<StreamedBinaryRead<true>>
{
    // FindCommandsInCache builds no queue under this code, so Get answers null for it and
    // TransferScriptingObject compiles a temporary queue on each call.
    static constexpr uint8_t kCode = 2;
    static constexpr bool kReads = true;
    static constexpr bool kDescribes = false;
    static constexpr bool kSafe = false;
    static constexpr bool kRemaps = false;
};
template <>
struct KindOf<StreamedBinaryWrite<false>>
{
    static constexpr uint8_t kCode = 3;
    static constexpr bool kReads = false;
    static constexpr bool kDescribes = false;
    static constexpr bool kSafe = false;
    static constexpr bool kRemaps = false;
};
template <>
struct KindOf<ProxyTransfer>
{
    static constexpr uint8_t kCode = 6;
    // False also keeps this pass from making lists for null collection fields, as BindCollection
    // is told to create them only for reads and remapping.
    static constexpr bool kReads = false;
    static constexpr bool kDescribes = true;
    static constexpr bool kSafe = false;
    static constexpr bool kRemaps = false;
};
// The safe reader finds fields by name in the stored tree and converts
// other stored basic types; a field it does not find keeps its value.
template <>
struct KindOf<SafeBinaryRead>
{
    static constexpr uint8_t kCode = 5;
    static constexpr bool kReads = true;
    static constexpr bool kDescribes = false;
    static constexpr bool kSafe = true;
    static constexpr bool kRemaps = false;
};
// The remapper: only commands that touch references; each reference goes
// through the pass's functor and, when it writes back, is replaced.
template <>
struct KindOf<RemapPPtrTransfer>
{
    static constexpr uint8_t kCode = 7;
    // False although this pass can store into the object: values are first gathered from the
    // fields as a writer does, and the kRemaps branches put the changed ones back afterwards.
    static constexpr bool kReads = false;
    static constexpr bool kDescribes = false;
    static constexpr bool kSafe = false;
    static constexpr bool kRemaps = true;
};

// Whether a read pass may store what it read: the safe reader only when the
// field was found.
template <class Transfer>
bool FieldWasRead(Transfer& transfer)
{
    // The answer concerns the reader's latest field, so callers ask right after that field's
    // transfer and before they start another one.
    if constexpr (KindOf<Transfer>::kSafe)
        return transfer.WasLastFieldRead();
    else
        return true;
}

// ---- Addressing ----------------------------------------------------------------

unsigned char* FieldAddress(const GeneralKeltoObject& object, int32_t offset)
{
    // Field offsets count the object header, which raw value storage lacks. Were the header 16
    // bytes, a field at offset 24 would lie at base + 24 in a boxed object and at base + 8 inside
    // an array element or an embedded value.
    unsigned char* base = static_cast<unsigned char*>(object.data);
    return object.boxed ? base + offset : base + offset - Kelto::kObjectHeaderSize;
}

// Reference fields and elements are reached by address, and held there as
// Refs: every store into one passes the collector's write barrier.
using ObjectSlot = Kelto::Ref<ScriptingObject>;
using StringSlot = Kelto::Ref<ScriptingString>;
using ArraySlot = Kelto::Ref<ScriptingArray>;
// The cast is unchecked. The caller must have settled from the field's or element's type that the
// address holds a reference of that sort.
template <class Slot>
Slot* SlotAt(void* address)
{
    return static_cast<Slot*>(address);
}

// Returns null only when no object could be allocated. A constructor that throws is logged and the
// object is still returned, so callers may get one that is only partly set up.
ScriptingObject* NewConstructedObject(ScriptingClass* klass)
{
    ScriptingObject* object = scripting_object_new(klass);
    if (object == nullptr)
        return nullptr;
    ScriptingException* exception = nullptr;
    scripting_object_invoke_default_constructor(object, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, 0, nullptr);
    return object;
}

// The object a class-typed field holds, made with its constructor when null.
GeneralKeltoObject GetOrCreateObjectStoredInField(const StaticTransferFieldInfo& field,
                                                  const GeneralKeltoObject& parent, bool storeCreated)
{
    // Without a parent there is no slot to look into, so the result has no data either.
    if (parent.data == nullptr)
        return GeneralKeltoObject{true, nullptr, nullptr};
    ObjectSlot* slot = SlotAt<ObjectSlot>(FieldAddress(parent, field.offset));
    ScriptingObject* object = *slot;
    if (object == nullptr)
    {
        // Storing the new object in the slot ties it to its parent before the nested commands fill
        // it. The constructor has run by then, so fields that the stream does not supply hold the
        // class's own defaults.
        object = NewConstructedObject(field.fieldClass);
        if (storeCreated)
            *slot = object;
    }
    // The class given is the declared one, not that of the instance found. The nested commands
    // were compiled for the declared class, so fields added by a derived instance are not
    // transferred.
    return GeneralKeltoObject{true, object, field.fieldClass};
}

// Finds what a nested object's commands work on. A value type is addressed in place inside its
// parent, with no header; a class-typed field yields the object it refers to, made and stored when
// null. That happens in writing passes too, so the stream holds the nested fields in full, as a
// reader going by position needs.
GeneralKeltoObject GeneralKeltoObjectToTransferFor(const StaticTransferFieldInfo& field,
                                                   const RuntimeSerializationCommandInfo& info)
{
    // The type-tree generator describes collection elements without an instance. A value type then
    // stays without data, and a class gets a bare instance whose constructor is not run.
    if (info.object.data == nullptr)
    {
        if (scripting_class_is_valuetype(field.fieldClass))
            return GeneralKeltoObject{true, nullptr, field.fieldClass};
        return GeneralKeltoObject{true, scripting_object_new(field.fieldClass), field.fieldClass};
    }
    if (scripting_class_is_valuetype(field.fieldClass))
        return GeneralKeltoObject{false, FieldAddress(info.object, field.offset), field.fieldClass};
    return GetOrCreateObjectStoredInField(field, info.object, true);
}

void ExecuteSerializationCommands(SerializationCommandProvider& provider, void* transfer,
                                  const GeneralKeltoObject& object)
{
    // One info record serves the whole run, so what a command changes in it is seen by the
    // commands after it. Nested runs get a record of their own through the recursive call.
    RuntimeSerializationCommandInfo info;
    info.object = object;
    info.provider = &provider;
    info.transfer = transfer;
    while (provider.current != provider.end)
    {
        const SerializationCommand& command = *provider.current;
        // The step comes before the call because a command that owns nested ones expects them at
        // provider.current and moves it past them. In a queue A, N (owning 2), x, y, B, the call
        // of N starts with current at x and must leave it at B; otherwise x and y would run again
        // against the outer object.
        ++provider.current;
        --provider.remaining;
        command.function(command.arguments, info);
    }
}

// Wraps a whole queue in a fresh provider. The queue itself is only read, so several transfers can
// run the same cached one at a time.
void ExecuteSerializationCommands(const SerializationCommandQueue& queue, void* transfer,
                                  const GeneralKeltoObject& object)
{
    SerializationCommandProvider provider;
    provider.begin = queue.begin();
    provider.current = queue.begin();
    provider.end = queue.end();
    provider.remaining = queue.size();
    ExecuteSerializationCommands(provider, transfer, object);
}

// ---- Field commands --------------------------------------------------------------

template <class Transfer>
Transfer& TransferOf(RuntimeSerializationCommandInfo& info)
{
    // The pointer carries no type. It fits because a queue is built by the same Transfer that runs
    // it, both in the cache, by signature, and in a temporary build.
    return *static_cast<Transfer*>(info.transfer);
}

// Numbers and math values in place: the script value types have the layout
// of the engine's.
template <class Value, class Transfer, bool kAlign>
void Transfer_Builtin(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    // Stands in for the field when the type-tree generator has no instance: it needs an lvalue of
    // the right type but not a real value. The other kinds return on a missing object.
    Value scratch{};
    if (info.object.data == nullptr && !KindOf<Transfer>::kDescribes)
        return;
    // The transfer works directly on the field's memory, with no copy to store back, so there is
    // no FieldWasRead test here as there is for strings and references.
    Value& value = info.object.data != nullptr
                       ? *reinterpret_cast<Value*>(FieldAddress(info.object, arguments.info.offset))
                       : scratch;
    Transfer& transfer = TransferOf<Transfer>(info);
    transfer.Transfer(value, arguments.info.fieldName, arguments.info.metaFlags);
    // Functions::For sets this for the one-byte and two-byte types. Reader and writer must both
    // align after the same fields, or all that follows in the stream would be read from shifted
    // positions.
    if constexpr (kAlign)
        transfer.Align();
}

// The text of a script string up to its first zero byte ("" for null).
std::string NativeStringOf(ScriptingString* string)
{
    // Null and empty strings give the same text, so the difference between them is lost in the
    // stream: a field that was null is read back through scripting_string_new("").
    if (string == nullptr)
        return std::string();
    std::string text = scripting_cpp_string_for(string);
    // Both the std::string and the script string can carry zero bytes, while the reading side
    // rebuilds the string from c_str(). Cutting here makes the written text what a read can
    // restore: "ab\0cd" is written as "ab".
    size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

template <class Transfer>
void Transfer_String(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    Transfer& transfer = TransferOf<Transfer>(info);
    std::string text;
    // Describing needs only the name and flags, so it must come before the null test: elements are
    // described without an instance.
    if constexpr (KindOf<Transfer>::kDescribes)
    {
        transfer.Transfer(text, arguments.info.fieldName, arguments.info.metaFlags);
        return;
    }
    if (info.object.data == nullptr)
        return;
    StringSlot* slot = SlotAt<StringSlot>(FieldAddress(info.object, arguments.info.offset));
    // Only non-reading passes fill the text beforehand; a read starts from an empty string.
    if constexpr (!KindOf<Transfer>::kReads)
        text = NativeStringOf(*slot);
    transfer.Transfer(text, arguments.info.fieldName, arguments.info.metaFlags);
    // When the safe reader did not find the field, text is still empty. Storing it would wipe the
    // value that the constructor or an earlier load had put there.
    if constexpr (KindOf<Transfer>::kReads)
        if (FieldWasRead(transfer))
            *slot = scripting_string_new(text.c_str());
}

// "PPtr<$" + the class's name + ">": built to the name's length, so a long
// class name is never cut or overrun.
std::string KeltoPPtrTypeString(ScriptingClass* klass)
{
    // A field of class Light gives "PPtr<$Light>", and a missing class gives "PPtr<$>". The same
    // function serves the tree generator and the safe reader, so the name written into the tree
    // and the one asked for agree.
    if (klass == nullptr)
        return "PPtr<$>";
    return std::string("PPtr<$") + klass->name.c_str() + ">";
}

ScriptingObject* ResolveReference(int32_t instanceID, ScriptingClass* klass, uint32_t flags)
{
    // Identifier 0 means no object, so the host is not asked.
    if (instanceID == 0)
        return nullptr;
    ResolveScriptReferenceFunction resolve = g_ResolveReference.load(std::memory_order_acquire);
    return resolve != nullptr ? resolve(instanceID, klass, flags) : nullptr;
}

template <class Transfer>
void Transfer_LudraEngineObject(const SerializationCommandArguments& arguments,
                                RuntimeSerializationCommandInfo& info)
{
    // Names the node after the field's class and leaves the object alone, which lets it run with
    // no instance behind it.
    if constexpr (KindOf<Transfer>::kDescribes)
    {
        PPtr<Object> reference;
        const std::string typeString = KeltoPPtrTypeString(arguments.info.transferClass);
        TransferOf<Transfer>(info).TransferWithTypeString(reference, arguments.info.fieldName, typeString.c_str(),
                                                          arguments.info.metaFlags);
        return;
    }
    if (info.object.data == nullptr)
        return;
    ObjectSlot* slot = SlotAt<ObjectSlot>(FieldAddress(info.object, arguments.info.offset));
    Transfer& transfer = TransferOf<Transfer>(info);
    PPtr<Object> reference;
    // Writing and remapping start from the identifier of the wrapper now in the field; a read
    // leaves the reference at its default until the stream fills it.
    if constexpr (!KindOf<Transfer>::kReads)
        reference.SetInstanceID(Scripting::GetInstanceIDFromScriptingWrapper(*slot));
    if constexpr (KindOf<Transfer>::kSafe)
    {
        // The safe reader matches against a stored tree, so it is given the same class-specific
        // type string the generator writes. The streamed kinds, in the other branch, go by
        // position and need no type name.
        const std::string typeString = KeltoPPtrTypeString(arguments.info.transferClass);
        transfer.TransferWithTypeString(reference, arguments.info.fieldName, typeString.c_str(),
                                        arguments.info.metaFlags);
    }
    else
    {
        transfer.Transfer(reference, arguments.info.fieldName, arguments.info.metaFlags);
    }
    // The identifier is turned into a wrapper as part of the read. The pass's flags go along,
    // since the host uses them to decide how it looks the target up.
    if constexpr (KindOf<Transfer>::kReads)
        if (FieldWasRead(transfer))
            *slot = ResolveReference(reference.GetInstanceID(), arguments.info.transferClass, transfer.GetFlags());
    // Resolving is limited to identifiers the functor really changed. With an unchanged one the
    // field keeps the wrapper it has, instead of being set to null when the host cannot resolve
    // that identifier.
    if constexpr (KindOf<Transfer>::kRemaps)
        if (transfer.ShouldWriteBack() &&
            reference.GetInstanceID() != Scripting::GetInstanceIDFromScriptingWrapper(*slot))
            *slot = ResolveReference(reference.GetInstanceID(), arguments.info.transferClass, transfer.GetFlags());
}

// A nested object: its run of commands follows this one in the queue.
template <class Transfer>
void Transfer_ManagedObject(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    // The declared field class decides the target, in line with the run below, which was compiled
    // from that same class.
    GeneralKeltoObject nested = GeneralKeltoObjectToTransferFor(arguments.info, info);
    SerializationCommandProvider run;
    run.begin = info.provider->current;
    run.current = run.begin;
    run.end = run.begin + arguments.nestedCommandCount;
    run.remaining = arguments.nestedCommandCount;
    // The outer provider is moved past the nested run before anything else, because the safe
    // branch may return early. If it did so first, the outer loop would run the nested commands
    // against the parent object.
    info.provider->current = run.end;
    info.provider->remaining -= arguments.nestedCommandCount;
    if constexpr (KindOf<Transfer>::kDescribes)
    {
        // BeginTransfer and EndTransfer enclose the run so that the nested fields become children
        // of this field's node.
        Transfer& transfer = TransferOf<Transfer>(info);
        transfer.BeginTransfer(arguments.info.fieldName, arguments.info.typeName, nullptr, arguments.info.metaFlags);
        ExecuteSerializationCommands(run, info.transfer, nested);
        transfer.EndTransfer();
        return;
    }
    if constexpr (KindOf<Transfer>::kSafe)
    {
        // Found by name whatever its stored type name; absent: left as it is.
        Transfer& transfer = TransferOf<Transfer>(info);
        if (transfer.BeginTransfer(arguments.info.fieldName, arguments.info.typeName, nullptr, true) == 0)
            return;
        ExecuteSerializationCommands(run, info.transfer, nested);
        transfer.EndTransfer();
        return;
    }
    // The streamed kinds put nothing around a nested object: its fields simply follow in the
    // stream. A class with two floats adds exactly those two values.
    ExecuteSerializationCommands(run, info.transfer, nested);
}

// ---- Wrapped native values ----------------------------------------------------------

// A script object of a wrapping class holds its native value through its
// first instance field; the value exists once its constructor has run.
template <class Native>
struct WrappedNative;
template <>
struct WrappedNative<AnimationCurveTpl<float>>
{
    // Passed as the type string when a single field is transferred. The script class can have
    // another name: LudraEngine's Gradient is carried under "GradientNEW".
    static constexpr const char* kTypeName = "AnimationCurve";
    static constexpr bool kAfterDeserialize = false;
    // Gives single fields their starting value in Transfer_SimpleNativeClass. Collections do not
    // use it: their buffer elements begin with the native type's own default constructor.
    static AnimationCurveTpl<float> MakeDefault()
    {
        AnimationCurveTpl<float> curve;
        curve.SetPreInfinityInternal(2);
        curve.SetPostInfinityInternal(2);
        return curve;
    }
};
template <>
struct WrappedNative<GradientNEW>
{
    static constexpr const char* kTypeName = "GradientNEW";
    static constexpr bool kAfterDeserialize = false;
    static GradientNEW MakeDefault() { return GradientNEW(); }
};
template <>
struct WrappedNative<RectOffset>
{
    static constexpr const char* kTypeName = "RectOffset";
    static constexpr bool kAfterDeserialize = false;
    static RectOffset MakeDefault() { return RectOffset(); }
};
template <>
struct WrappedNative<GUIStyle>
{
    static constexpr const char* kTypeName = "GUIStyle";
    // Makes the reading and remapping paths call the script object's InternalOnAfterDeserialize
    // once the native value has been replaced.
    static constexpr bool kAfterDeserialize = true;
    static GUIStyle MakeDefault() { return GUIStyle(); }
};

template <class Native>
Native* NativeValueOf(ScriptingObject* object)
{
    if (object == nullptr)
        return nullptr;
    // Searches from the object's actual class upwards and stops at the first class that declares
    // an instance field, taking the one with the lowest offset there. With instance fields at
    // offsets 24 and 16 it picks 16, whatever their order in the list; static fields are passed
    // over, as their offsets do not lie in the object.
    const ScriptingField* first = nullptr;
    for (ScriptingClass* k = scripting_object_get_class(object); k != nullptr && first == nullptr; k = k->parent)
        for (const ScriptingField* field : k->fields)
            if ((field->flags & Kelto::kFieldStatic) == 0 && (first == nullptr || field->offset < first->offset))
                first = field;
    if (first == nullptr)
        return nullptr;
    // The slot holds a pointer to the native value, not the value itself. It is null when the
    // constructor has not set it, so callers test the result before using it.
    return *reinterpret_cast<Native**>(reinterpret_cast<unsigned char*>(object) + first->offset);
}

// The script object a field holds, made with its constructor when null (and
// stored when asked to).
ScriptingObject* WrapperInField(ObjectSlot* slot, ScriptingClass* klass, bool storeCreated)
{
    // An existing wrapper is kept, so script code that holds a reference to it sees the new native
    // value after a read.
    if (*slot != nullptr)
        return *slot;
    ScriptingObject* made = NewConstructedObject(klass);
    // Reads and remapping ask for storing. The writer does not, so saving leaves a null wrapper
    // field null.
    if (storeCreated)
        *slot = made;
    return made;
}

void WrappedValueAfterDeserialize(ScriptingObject* object)
{
    // The method is looked up on the object's own class at each call, and a class without it is
    // passed over. An exception is logged and the transfer goes on with the next field.
    ScriptingMethod method =
        scripting_class_get_method_from_name(scripting_object_get_class(object), "InternalOnAfterDeserialize", 0);
    if (method.IsNull())
        return;
    ScriptingException* exception = nullptr;
    scripting_method_invoke(method, object, nullptr, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, 0, nullptr);
}


// ---- Collections ------------------------------------------------------------------

// The field that holds a collection's array: the field itself, or a generic
// list's element array (with its count beside it).
struct LinearCollectionField
{
    ScriptingObject* list = nullptr;  // the list object, for a generic list
    // Null means nothing is bound: GetArray then reports no array and SetArray does nothing, so
    // callers can go through both without testing the object first.
    ArraySlot* arraySlot = nullptr;
    // Set for lists only. Its presence is what makes GetArray use the list's count instead of the
    // array's length.
    int32_t* sizeSlot = nullptr;
    // A list made for a null field is held there while the transfer runs, so
    // the collector sees it; it stays only once an array is set.
    ObjectSlot* createdListSlot = nullptr;

    void DropCreatedList() const
    {
        // Puts the field back to null as it was before BindCollection made a list for it. For a
        // list that was there already this does nothing.
        if (createdListSlot != nullptr)
            *createdListSlot = nullptr;
    }

    ArrayInfo GetArray() const
    {
        ArrayInfo result;
        // Leaves the length at -1, so a missing array can be told from one with zero elements.
        if (arraySlot == nullptr || *arraySlot == nullptr)
            return result;
        result.array = *arraySlot;
        // A list's backing array may have spare room. With capacity 8 and count 3 the length is 3,
        // and the five slots beyond are neither written nor remapped.
        result.length = sizeSlot != nullptr ? *sizeSlot : static_cast<int32_t>(scripting_array_length(*arraySlot));
        return result;
    }
    void SetArray(ScriptingArray* array, int32_t length) const
    {
        // The array slot and the count have to change together: a count larger than its new array
        // would let script code index past the end.
        if (arraySlot == nullptr)
            return;
        *arraySlot = array;
        if (sizeSlot != nullptr)
            *sizeSlot = length;
    }
};

// Finds the count by position, as the third field the class declares, and not by name. A list
// class with fewer fields gives null, which makes BindCollection return an unbound result.
ScriptingField* ListSizeField(ScriptingClass* listClass)
{
    return listClass->fields.size() >= 3 ? listClass->fields[2] : nullptr;
}

LinearCollectionField BindCollection(const StaticTransferFieldInfo& field, const GeneralKeltoObject& object,
                                     bool createList)
{
    LinearCollectionField bound;
    // No instance means no slot; the unbound result lets the type-tree generator describe an empty
    // buffer.
    if (object.data == nullptr)
        return bound;
    unsigned char* address = FieldAddress(object, field.offset);
    if (field.typeCode == Kelto::kTypeSZArray)
    {
        bound.arraySlot = SlotAt<ArraySlot>(address);
        return bound;
    }
    ObjectSlot* listSlot = SlotAt<ObjectSlot>(address);
    // Reads and remapping ask for a list because they may need somewhere to put an array. The
    // other kinds leave a null list alone and transfer it as an empty collection.
    if (*listSlot == nullptr && createList)
    {
        *listSlot = NewConstructedObject(field.fieldClass);
        bound.createdListSlot = listSlot;
    }
    bound.list = *listSlot;
    // The backing array and the count are both needed: without either, elements could not be
    // reached or the list would be left inconsistent.
    ScriptingField* items = Scripting::BackingArrayFieldForListOfT(field.fieldClass);
    ScriptingField* size = ListSizeField(field.fieldClass);
    if (bound.list == nullptr || items == nullptr || size == nullptr)
        return LinearCollectionField();
    unsigned char* listBase = reinterpret_cast<unsigned char*>(bound.list);
    // These offsets include the object header and the list is a heap object, so they are added to
    // its start directly.
    bound.arraySlot = SlotAt<ArraySlot>(listBase + items->offset);
    bound.sizeSlot = reinterpret_cast<int32_t*>(listBase + size->offset);
    return bound;
}

// The stride between elements. Value types lie inline at their full size, while class and string
// elements are references, taking one pointer each.
size_t ElementSize(ScriptingClass* elementClass)
{
    return elementClass->isValueType ? elementClass->valueSize : sizeof(void*);
}

// A script array for `length` elements: the collection's own when its length
// (a list's count) already is that, spare capacity kept; else a new one.
ScriptingArray* ArrayForLength(const ArrayInfo& current, ScriptingClass* elementClass, int32_t length)
{
    // Reusing the array keeps the objects and wrappers already in its elements, which are then
    // filled in place. A list with count 3 and capacity 8 keeps its array when 3 elements are
    // read; when 5 are read it gets a new array of exactly 5.
    if (current.array != nullptr && current.length == length)
        return current.array;
    return scripting_array_new(elementClass, ElementSize(elementClass), static_cast<size_t>(length));
}

// The remapper's view of a collection: without write-back it stays as it
// was; with it, a missing collection becomes an empty one (a list made for a
// null field is kept). True when there are elements to write back into.
template <class Transfer>
bool KeepCollectionForWriteBack(Transfer& transfer, const LinearCollectionField& bound, const ArrayInfo& current,
                                ScriptingClass* elementClass)
{
    // The pass only inspects here, so a list made just for binding must not stay behind in the
    // object.
    if (!transfer.ShouldWriteBack())
    {
        bound.DropCreatedList();
        return false;
    }
    if (current.array != nullptr)
        return true;
    // Nothing is left to write into an empty collection, so the result is false even after the
    // array was set.
    if (bound.arraySlot != nullptr)
        if (ScriptingArray* empty = scripting_array_new(elementClass, ElementSize(elementClass), 0))
            bound.SetArray(empty, 0);
    return false;
}

// Element kinds: plain values copied as bytes, strings, references.
enum class ElementKind
{
    kValue,
    kString,
    kReference,
    // A script object wrapping a native value.
    kWrapped,
};

// Goes through a native vector: the elements are gathered into it for writing and remapping, the
// vector is transferred in one call, and the result is put back into script elements. The stream
// thus has the layout of a native vector, and the element kind affects only the copying on either
// side.
template <class Native, class Transfer, ElementKind kKind, bool kAlign>
void Transfer_Collection(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    Transfer& transfer = TransferOf<Transfer>(info);
    ScriptingClass* elementClass = arguments.info.transferClass;
    if constexpr (KindOf<Transfer>::kDescribes && kKind == ElementKind::kReference)
    {
        // The elements are named by their class, as a single reference is;
        // otherwise the nodes are those of a vector of references.
        const std::string typeString = KeltoPPtrTypeString(elementClass);
        PPtr<Object> element;
        // The tree needs the array's shape only, so a count of zero with a single described
        // element is enough.
        int32_t count = 0;
        transfer.BeginTransfer(arguments.info.fieldName, Ludra::CommonString::gLiteral_vector, nullptr,
                               arguments.info.metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", count, kNoTransferMetaFlags);
        transfer.TransferWithTypeString(element, "data", typeString.c_str());
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        return;
    }
    const bool reads = KindOf<Transfer>::kReads;
    // The writer and the tree generator do not ask for a list, so a null field stays null in their
    // passes.
    LinearCollectionField bound = BindCollection(arguments.info, info.object, reads || KindOf<Transfer>::kRemaps);
    ArrayInfo current = bound.GetArray();
    std::vector<Native, stl_allocator<Native, kMemSerialization>> buffer;
    // A missing array skips this and leaves the buffer empty. It is therefore written as zero
    // elements, and a later read produces an empty collection and not null.
    if (!reads && current.array != nullptr)
    {
        buffer.resize(static_cast<size_t>(current.length));
        for (int32_t i = 0; i < current.length; ++i)
        {
            // The step is the script element size while the value copy below takes sizeof(Native)
            // bytes, so a type may be given ElementKind::kValue only when both sides have the same
            // layout.
            void* element = scripting_array_element_ptr(current.array, size_t(i), ElementSize(elementClass));
            if constexpr (kKind == ElementKind::kValue)
                std::memcpy(static_cast<void*>(&buffer[size_t(i)]), element, sizeof(Native));
            else if constexpr (kKind == ElementKind::kString)
                buffer[size_t(i)] = NativeStringOf(*SlotAt<StringSlot>(element));
            else if constexpr (kKind == ElementKind::kWrapped)
            {
                // A null element leaves the default value.
                if (Native* native = NativeValueOf<Native>(*SlotAt<ObjectSlot>(element)))
                    buffer[size_t(i)] = *native;
            }
            else
                buffer[size_t(i)].SetInstanceID(
                    Scripting::GetInstanceIDFromScriptingWrapper(*SlotAt<ObjectSlot>(element)));
        }
    }
    transfer.Transfer(buffer, arguments.info.fieldName, arguments.info.metaFlags);
    // Comes once after the whole vector, not after each element: bytes lie packed in the stream
    // and only the end is padded.
    if constexpr (kAlign)
        transfer.Align();
    if constexpr (KindOf<Transfer>::kRemaps && kKind == ElementKind::kWrapped)
    {
        // The remapped values go back into the elements that hold one.
        if (!KeepCollectionForWriteBack(transfer, bound, current, elementClass))
            return;
        // Both bounds are checked because the functor's transfer had the buffer in hand and could
        // have resized it; the array keeps its length either way.
        for (int32_t i = 0; i < current.length && size_t(i) < buffer.size(); ++i)
        {
            ScriptingObject* element =
                *SlotAt<ObjectSlot>(scripting_array_element_ptr(current.array, size_t(i), ElementSize(elementClass)));
            // A null element was transferred as a default value but has no object to take the
            // result, so it stays null.
            if (Native* native = NativeValueOf<Native>(element))
            {
                *native = buffer[size_t(i)];
                if constexpr (WrappedNative<Native>::kAfterDeserialize)
                    WrappedValueAfterDeserialize(element);
            }
        }
        return;
    }
    if constexpr (KindOf<Transfer>::kRemaps && kKind == ElementKind::kReference)
    {
        // The remapped references go back into the same array.
        if (!KeepCollectionForWriteBack(transfer, bound, current, elementClass))
            return;
        // Stops at the shorter of array and buffer, so the collection keeps its length and its
        // array; only elements change.
        for (int32_t i = 0; i < current.length && size_t(i) < buffer.size(); ++i)
        {
            ObjectSlot* element =
                SlotAt<ObjectSlot>(scripting_array_element_ptr(current.array, size_t(i), ElementSize(elementClass)));
            // As with a single reference, an element whose identifier came back unchanged keeps
            // its wrapper and the host is not asked.
            if (buffer[size_t(i)].GetInstanceID() != Scripting::GetInstanceIDFromScriptingWrapper(*element))
                *element = ResolveReference(buffer[size_t(i)].GetInstanceID(), elementClass, transfer.GetFlags());
        }
        return;
    }
    // The safe reader did not find the field, so a list made for it is taken out again and the
    // field is null as before.
    if (reads && !FieldWasRead(transfer))
        bound.DropCreatedList();
    // Past this point there is a read that found its data and a slot to store into; writers and
    // the tree generator are done.
    if (!reads || bound.arraySlot == nullptr || !FieldWasRead(transfer))
        return;
    const int32_t length = static_cast<int32_t>(buffer.size());
    // The array may be the collection's own, in which case the loop below overwrites elements that
    // script code can already see.
    ScriptingArray* array = ArrayForLength(current, elementClass, length);
    if (array == nullptr)
        return;
    for (int32_t i = 0; i < length; ++i)
    {
        void* element = scripting_array_element_ptr(array, size_t(i), ElementSize(elementClass));
        if constexpr (kKind == ElementKind::kValue)
            std::memcpy(element, static_cast<const void*>(&buffer[size_t(i)]), sizeof(Native));
        else if constexpr (kKind == ElementKind::kString)
            *SlotAt<StringSlot>(element) = scripting_string_new(buffer[size_t(i)].c_str());
        else if constexpr (kKind == ElementKind::kWrapped)
        {
            // A wrapper already in the element is reused; a null one is made and stored, so that
            // the value just read has an owner.
            ScriptingObject* wrapper =
                WrapperInField(SlotAt<ObjectSlot>(element), elementClass, true);
            if (Native* native = NativeValueOf<Native>(wrapper))
                *native = buffer[size_t(i)];
        }
        else
            *SlotAt<ObjectSlot>(element) =
                ResolveReference(buffer[size_t(i)].GetInstanceID(), elementClass, transfer.GetFlags());
    }
    // A new array is attached only after its elements are filled, so the field does not point to a
    // half-filled one.
    bound.SetArray(array, length);
    if constexpr (kKind == ElementKind::kWrapped)
    {
        // A second loop rather than a call inside the first one: the hooks run script code, which
        // should find the whole collection filled and attached.
        if constexpr (WrappedNative<Native>::kAfterDeserialize)
        {
            for (int32_t i = 0; i < length; ++i)
                if (ScriptingObject* element =
                        *SlotAt<ObjectSlot>(scripting_array_element_ptr(array, size_t(i), ElementSize(elementClass))))
                    WrappedValueAfterDeserialize(element);
        }
    }
}

// Collections of nested objects: a count, then every element's fields.
template <class Transfer>
void Transfer_CollectionOfManagedObjects(const SerializationCommandArguments& arguments,
                                         RuntimeSerializationCommandInfo& info)
{
    Transfer& transfer = TransferOf<Transfer>(info);
    ScriptingClass* elementClass = arguments.info.transferClass;
    const bool reads = KindOf<Transfer>::kReads;
    // Kept as a plain pointer because the same commands are run again for every element, each time
    // from here. The outer provider is moved past them first, so that every return below leaves it
    // at the next field.
    const SerializationCommand* run = info.provider->current;
    info.provider->current += arguments.nestedCommandCount;
    info.provider->remaining -= arguments.nestedCommandCount;

    if constexpr (KindOf<Transfer>::kDescribes)
    {
        // One element described, with no instance behind it: the node is
        // named by the element class, its element has no class of its own.
        int32_t none = 0;
        transfer.BeginTransfer(arguments.info.fieldName, arguments.elementTypeName, nullptr, arguments.info.metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", none, 0);
        transfer.BeginTransfer("data", "Generic Kelto", nullptr, 0);
        SerializationCommandProvider provider{run, run, run + arguments.nestedCommandCount, arguments.nestedCommandCount};
        // The null data pointer is what tells the commands that there is no element behind the
        // description; the scalar, string and reference commands then register their nodes without
        // reading memory.
        ExecuteSerializationCommands(provider, info.transfer, GeneralKeltoObject{true, nullptr, elementClass});
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        return;
    }
    // A missing field returns before any list is made, so the object keeps what it had.
    if constexpr (KindOf<Transfer>::kSafe)
    {
        // Found by name; each element's fields found by name in its own
        // stored node. The stored count is bounded by the reader.
        if (transfer.BeginTransfer(arguments.info.fieldName, "vector", nullptr, true) == 0)
            return;
        int32_t stored = 0;
        if (transfer.BeginArrayTransfer("Array", "Array", stored) == 1)
        {
            // Bound only once the stored array is known to be there, since binding makes a list
            // for a null field.
            LinearCollectionField bound = BindCollection(arguments.info, info.object, true);
            ScriptingArray* array =
                bound.arraySlot != nullptr ? ArrayForLength(bound.GetArray(), elementClass, stored) : nullptr;
            // When no array could be had, the loop ends at once but the nodes opened above are
            // still closed.
            for (int32_t i = 0; i < stored && array != nullptr; ++i)
            {
                void* element = scripting_array_element_ptr(array, size_t(i), ElementSize(elementClass));
                // Value-type elements are raw storage inside the array. For a class element this
                // flag says boxed, and the data pointer is replaced below by the object the slot
                // refers to.
                GeneralKeltoObject object{!elementClass->isValueType, element, elementClass};
                if (!elementClass->isValueType)
                {
                    ObjectSlot* slot = SlotAt<ObjectSlot>(element);
                    if (*slot == nullptr)
                        *slot = NewConstructedObject(elementClass);
                    object.data = *slot;
                }
                // A zero result opens no node, so there is nothing to end before going on to the
                // next element.
                if (transfer.BeginTransfer("data", arguments.elementTypeName, nullptr, true) == 0)
                    continue;
                // Without an object the commands are left out, yet the element's node was opened
                // and must still be ended to keep the reader's nesting balanced.
                if (object.data != nullptr)
                {
                    SerializationCommandProvider provider{run, run, run + arguments.nestedCommandCount,
                                                          arguments.nestedCommandCount};
                    ExecuteSerializationCommands(provider, info.transfer, object);
                }
                transfer.EndTransfer();
            }
            if (array != nullptr)
                bound.SetArray(array, stored);
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
        return;
    }
    // From here on only the streamed kinds and the remapper are left; the two kinds that work by
    // name have returned above.
    LinearCollectionField bound = BindCollection(arguments.info, info.object, reads || KindOf<Transfer>::kRemaps);
    ArrayInfo current = bound.GetArray();
    // Without write-back the remapper still visits the elements of an existing array, because
    // their references must reach the functor. It returns only when there was no array to begin
    // with.
    if constexpr (KindOf<Transfer>::kRemaps)
        if (!KeepCollectionForWriteBack(transfer, bound, current, elementClass) && current.array == nullptr)
            return;
    // The length of a missing array is -1 and is written as 0, so the reader sees an empty
    // collection.
    int32_t count = reads ? 0 : (current.length < 0 ? 0 : current.length);
    transfer.Transfer(count, "size");
    ScriptingArray* array = current.array;
    if constexpr (KindOf<Transfer>::kReads)
    {
        // Every element takes at least one byte unless its class has no
        // fields at all; a count past the object's end reads nothing.
        if (count < 0 || RefuseStreamedCount(transfer.GetCachedReader(), count, 1))
            count = 0;
        array = ArrayForLength(current, elementClass, count);
        if (array == nullptr)
            return;
    }
    const size_t elementSize = ElementSize(elementClass);
    for (int32_t i = 0; i < count; ++i)
    {
        void* element = scripting_array_element_ptr(array, size_t(i), elementSize);
        GeneralKeltoObject object;
        object.klass = elementClass;
        if (elementClass->isValueType)
        {
            // Unboxed makes FieldAddress take the header size off the offsets, as the element's
            // bytes start with its first field.
            object.boxed = false;
            object.data = element;
        }
        else
        {
            ObjectSlot* slot = SlotAt<ObjectSlot>(element);
            // A null element is made and stored in writing passes too. The count already sent
            // promises a full set of fields for each element, and skipping one would shift
            // everything behind it for a reader going by position.
            if (*slot == nullptr)
                *slot = NewConstructedObject(elementClass);
            object.data = *slot;
            if (object.data == nullptr)
                continue;
        }
        // A new provider for every element: running one uses it up, and a provider left at its end
        // would give the second element no commands.
        SerializationCommandProvider provider;
        provider.begin = run;
        provider.current = run;
        provider.end = run + arguments.nestedCommandCount;
        provider.remaining = arguments.nestedCommandCount;
        ExecuteSerializationCommands(provider, info.transfer, object);
    }
    // Stores the array and a list's count only after all elements are filled. Writing and
    // remapping worked on the existing array and have nothing to attach.
    if (reads)
        bound.SetArray(array, count);
}

// ---- Serialization callbacks -----------------------------------------------------

template <class Transfer>
void InvokeMethod(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    // Queues hold the same callback commands whatever the kind, and the decision to call falls
    // here at run time. Describing a type must not run user code.
    if constexpr (KindOf<Transfer>::kDescribes)
        return;
    bool call = KindOf<Transfer>::kReads ? arguments.afterDeserialization : arguments.beforeSerialization;
    // The remapper reads the object's state first, so the before-callback runs in any case. The
    // after-callback follows only when references may have been replaced, as the script must then
    // rebuild what it derived from them.
    if constexpr (KindOf<Transfer>::kRemaps)
        call = arguments.beforeSerialization ||
               (arguments.afterDeserialization && TransferOf<Transfer>(info).ShouldWriteBack());
    if (!call || info.object.data == nullptr)
        return;
    ScriptingObject* self = static_cast<ScriptingObject*>(info.object.data);
    // Methods need an object with a header, which raw storage lacks.
    if (!info.object.boxed)
    {
        // A value-type object is called on a box of its storage, copied back.
        self = Kelto::BoxValue(info.object.klass, info.object.data);
        if (self == nullptr)
            return;
    }
    ScriptingException* exception = nullptr;
    // An exception is logged and the transfer goes on: stopping in the middle would leave a
    // positional stream unreadable for the fields that follow.
    scripting_method_invoke(arguments.callback, self, nullptr, &exception);
    if (exception != nullptr)
        Scripting::LogException(exception, 0, nullptr);
    if (!info.object.boxed)
    {
        // Skips the box's header and copies only the value back, so changes made by the callback
        // reach the real storage and not just the temporary box.
        std::memcpy(info.object.data, reinterpret_cast<unsigned char*>(self) + Kelto::kObjectHeaderSize,
                    info.object.klass->valueSize);
        // The value may hold references, copied in behind the barrier's back.
        if (!info.object.klass->pointerFree)
            Kelto::MarkRangeChanged(info.object.data, info.object.klass->valueSize);
    }
}
template <class Native, class Transfer>
void Transfer_SimpleNativeClass(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    using Traits = WrappedNative<Native>;
    const StaticTransferFieldInfo& field = arguments.info;
    Transfer& transfer = TransferOf<Transfer>(info);
    if constexpr (KindOf<Transfer>::kDescribes)
    {
        // A default value is enough for describing, and no wrapper object is needed.
        Native value = Traits::MakeDefault();
        transfer.TransferWithTypeString(value, field.fieldName, Traits::kTypeName, field.metaFlags);
        return;
    }
    if (info.object.data == nullptr)
        return;
    ObjectSlot* slot = SlotAt<ObjectSlot>(FieldAddress(info.object, field.offset));
    if constexpr (KindOf<Transfer>::kReads)
    {
        // The read starts from the default and not from the field's present value, so anything the
        // native transfer leaves unset ends at the default.
        Native value = Traits::MakeDefault();
        transfer.TransferWithTypeString(value, field.fieldName, Traits::kTypeName, field.metaFlags);
        if (!FieldWasRead(transfer))
            return;
        // Made only after the field is known to be stored, so a null field that the safe reader
        // did not find stays null.
        ScriptingObject* wrapper = WrapperInField(slot, field.fieldClass, true);
        if (Native* native = NativeValueOf<Native>(wrapper))
            *native = value;
        if constexpr (Traits::kAfterDeserialize)
            if (wrapper != nullptr)
                WrappedValueAfterDeserialize(wrapper);
    }
    else if constexpr (KindOf<Transfer>::kRemaps)
    {
        // In a references-only queue GUIStyle is the one wrapped class that gets here, as
        // Functions::For marks none of the other three as holding references.
        ScriptingObject* wrapper = WrapperInField(slot, field.fieldClass, true);
        Native* native = NativeValueOf<Native>(wrapper);
        if (native == nullptr)
            return;
        Native value = *native;
        transfer.Transfer(value, field.fieldName, field.metaFlags);
        *native = value;
        // The script side may keep data derived from the native value, so it is told after
        // remapping just as it is after a read.
        if constexpr (Traits::kAfterDeserialize)
            WrappedValueAfterDeserialize(wrapper);
    }
    else
    {
        // A null field is written as a fresh object's value, not stored.
        Native value = Traits::MakeDefault();
        // The constructor of the temporary wrapper decides the value written for a null field; the
        // default above is used only when no native value is behind it.
        if (Native* native = NativeValueOf<Native>(WrapperInField(slot, field.fieldClass, false)))
            value = *native;
        transfer.TransferWithTypeString(value, field.fieldName, Traits::kTypeName, field.metaFlags);
    }
}

// ---- Queue building -----------------------------------------------------------------

struct SerializationCommandQueueBuilder
{
    SerializationCommandQueue commands{kMemSerialization};
    // Keeps one queue from logging the depth limit for every field that hits it.
    bool depthLimitReported = false;
    // Stays the outermost class through all nested builders, so the logged error carries the
    // script asset being transferred and not some inner class.
    ScriptingClass* rootClass = nullptr;  // the class the queue is built for
};

struct BuildSerializationCommandQueueArgs
{
    ScriptingClass* klass = nullptr;
    ScriptingClass* mostDerivedClass = nullptr;
    // 0 for the transferred object's own fields, one more for each nested class. Base classes keep
    // the value, as they are part of the same object.
    int32_t depth = 0;
    TransferRequestSignature signature;
};

struct TransferField_Info
{
    ScriptingField* field = nullptr;
    ScriptingClass* fieldClass = nullptr;
    int32_t typeCode = 0;
    uint32_t attributes = 0;
    const char* name = nullptr;
    TransferRequestSignature signature;
    // Filled in by ShouldTransferField, so that function has to run before the field's commands
    // are emitted; otherwise the default flag would be missing.
    uint32_t metaFlags = 0;
    int32_t depth = 0;
};

// A class Item in namespace Game gives "Game::Item", and one without a namespace just "Item".
std::string QualifiedName(ScriptingClass* klass)
{
    if (klass->nameSpace.empty())
        return std::string(klass->name.c_str());
    return std::string(klass->nameSpace.c_str()) + "::" + klass->name.c_str();
}

// The script manager is asked on the main thread only; elsewhere 0.
int32_t ScriptAssetInstanceID(ScriptingClass* klass)
{
    ScriptAssetInstanceIDFunction find = g_ScriptAssetInstanceID.load(std::memory_order_acquire);
    return find != nullptr && Thread::CurrentThreadIsMainThread() ? find(klass) : 0;
}

bool ShouldTransferField(SerializationCommandQueueBuilder& builder, ScriptingClass* klass, TransferField_Info& field)
{
    const BackendClasses& c = Classes();
    field.metaFlags = kFieldMetaDefault;
    // These attributes rule a field out before visibility is looked at, so neither being public
    // nor carrying SerializeField brings it back.
    if ((field.attributes & (Kelto::kFieldStatic | Kelto::kFieldInitOnly | Kelto::kFieldNotSerialized)) != 0)
        return false;
    if (field.typeCode == Kelto::kTypeClass)
    {
        // A delegate is a class too and would otherwise go on to the tests below, though it refers
        // to code and target objects rather than to data.
        if (c.multicastDelegate != nullptr && scripting_class_is_subclass_of(field.fieldClass, c.multicastDelegate))
            return false;
        // A plain class with a field of its own type would be nested in itself again and again.
        // Engine-object classes are exempt because such a field is stored as a reference. Longer
        // cycles, A holding B holding A, are not caught here but by the depth limit.
        if (field.fieldClass == klass && !scripting_class_is_subclass_of(klass, c.engineObject))
            return false;
    }
    // The object's own fields have depth 0. A class-typed field at depth 7 is still taken; inside
    // it, at depth 8, numbers, strings and value types go on, while collections and class-typed
    // fields, engine references included, are dropped. Without this a composition cycle would make
    // the build recurse without end.
    if (field.depth >= kMaxSerializationDepth &&
        (field.typeCode == Kelto::kTypeClass || IsLinearCollection(field.fieldClass, field.typeCode)))
    {
        if (!builder.depthLimitReported)
        {
            builder.depthLimitReported = true;
            char message[1024];
            // snprintf bounds the text, so a very long class name is cut in the log and does not
            // overrun the buffer.
            std::snprintf(message, sizeof(message),
                          "Serialization depth limit exceeded at '%s'. There may be an object composition cycle "
                          "in one or more of your serialized classes.",
                          QualifiedName(klass).c_str());
            DebugStringToFile(message, 0, "", kDepthLimitMessageLine, LogMode::Error,
                              ScriptAssetInstanceID(builder.rootClass));
        }
        return false;
    }
    if (std::strchr(field.name, '.') != nullptr)
        return false;
    // Public fields need no attribute; the two tests after this one let private fields in, for a
    // whole class or for one field.
    if (Scripting::IsFieldFlagsPublic(field.attributes))
        return true;
    // Tested on the class that declares the field. When base classes are walked, a base's private
    // fields therefore depend on the base's own attribute and not on the derived class's.
    if (c.serializePrivateVariables != nullptr && scripting_class_has_attribute(klass, c.serializePrivateVariables))
        return true;
    return c.serializeField != nullptr && scripting_field_has_attribute(klass, field.field, c.serializeField);
}

template <class Transfer>
struct Functions
{
    // The function for a field (or, with kElements, for a collection's
    // elements) of that class and type code; null when there is none.
    template <bool kElements>
    static SerializationCommandFunction For(ScriptingClass* klass, int32_t typeCode, const char* fieldName,
                                            ScriptingClass* declaringClass, uint32_t& metaFlags, bool& hasReferences)
    {
        const BackendClasses& c = Classes();
        // The type code settles the primitive types and strings by itself. The remaining types
        // share general codes, so they are told apart by class afterwards.
        switch (typeCode)
        {
        // The script boolean is moved as a byte. The flag is added to the field's flags, so the
        // type tree can tell it from an ordinary byte.
        case Kelto::kTypeBoolean:
            metaFlags |= kMetaBoolean;
            return Pick<uint8_t, true, kElements>();
        case Kelto::kTypeChar:
            metaFlags |= kMetaCharacter;
            return Pick<uint16_t, true, kElements>();
        case Kelto::kTypeI1:
            return Pick<int8_t, true, kElements>();
        case Kelto::kTypeU1:
            return Pick<uint8_t, true, kElements>();
        case Kelto::kTypeI2:
            return Pick<int16_t, true, kElements>();
        case Kelto::kTypeU2:
            return Pick<uint16_t, true, kElements>();
        case Kelto::kTypeI4:
            return Pick<int32_t, false, kElements>();
        case Kelto::kTypeU4:
            return Pick<uint32_t, false, kElements>();
        case Kelto::kTypeI8:
            return Pick<int64_t, false, kElements>();
        case Kelto::kTypeU8:
            return Pick<uint64_t, false, kElements>();
        case Kelto::kTypeR4:
            return Pick<float, false, kElements>();
        case Kelto::kTypeR8:
            return Pick<double, false, kElements>();
        case Kelto::kTypeString:
            // Strings are not plain bytes: each element needs a conversion in both directions,
            // hence an element kind of its own.
            if constexpr (kElements)
                return &Transfer_Collection<std::string, Transfer, ElementKind::kString, false>;
            else
                return &Transfer_String<Transfer>;
        default:
            break;
        }
        // The known engine classes are tested before the enum, reference and nested-object cases,
        // so they keep their native layout and are not taken apart field by field.
        if (Is(klass, c.vector3))
            return Pick<Vector3f, false, kElements>();
        if (Is(klass, c.vector2))
            return Pick<Vector2f, false, kElements>();
        if (Is(klass, c.vector4))
            return Pick<Vector4f, false, kElements>();
        if (Is(klass, c.rect))
            return Pick<Rectf, false, kElements>();
        if (Is(klass, c.quaternion))
            return Pick<Quaternionf, false, kElements>();
        if (Is(klass, c.matrix4x4))
            return Pick<Matrix4x4f, false, kElements>();
        if (Is(klass, c.bounds))
            return Pick<AABB, false, kElements>();
        if (Is(klass, c.color))
            return Pick<ColorRGBAf, false, kElements>();
        if (Is(klass, c.color32))
            return Pick<ColorRGBA32, false, kElements>();
        if (Is(klass, c.layerMask))
            return Pick<BitField, false, kElements>();
        if (Is(klass, c.animationCurve))
            return PickWrapped<AnimationCurveTpl<float>, kElements>();
        if (Is(klass, c.gradient))
            return PickWrapped<GradientNEW, kElements>();
        if (Is(klass, c.rectOffset))
            return PickWrapped<RectOffset, kElements>();
        // The only one of the four that holds engine-object references.
        if (Is(klass, c.guiStyle))
        {
            // Keeps the command in the remapper's queue; without it the emitter would drop the
            // field there and the references inside the style would not be remapped.
            hasReferences = true;
            return PickWrapped<GUIStyle, kElements>();
        }
        if (klass != nullptr && klass->isEnum)
        {
            ScriptingClass* base = klass->enumBaseType;
            // Only int and byte enums are carried, as their underlying values. A short enum, or
            // one with no known base type, goes on to the error; the null returned then leads to
            // no nested object either, since CanTransferTypeAsNestedObject rejects enums, and so
            // the field is left out of the queue.
            const int32_t baseCode = base != nullptr ? base->byvalType.code : 0;
            if (baseCode == Kelto::kTypeI4)
                return Pick<int32_t, false, kElements>();
            if (baseCode == Kelto::kTypeU1)
                return Pick<uint8_t, true, kElements>();
            char message[1024];
            std::snprintf(message, sizeof(message), "Unsupported enum type '%s' used for field '%s' in class '%s'",
                          klass->name.c_str(), fieldName, declaringClass->name.c_str());
            DebugStringToFile(message, 0, "", kUnsupportedEnumMessageLine, LogMode::Error);
            return nullptr;
        }
        // Classes derived from the engine's Object are stored as references and not by value. This
        // has to be settled before the caller tries the nested-object path, which would copy their
        // fields into the stream.
        if (typeCode == Kelto::kTypeClass && c.engineObject != nullptr &&
            scripting_class_is_subclass_of(klass, c.engineObject))
        {
            hasReferences = true;
            if constexpr (kElements)
                return &Transfer_Collection<PPtr<Object>, Transfer, ElementKind::kReference, false>;
            else
                return &Transfer_LudraEngineObject<Transfer>;
        }
        // Null is not an error: the caller goes on to try the type as a nested object.
        return nullptr;
    }

    template <class Native, bool kElements>
    static SerializationCommandFunction PickWrapped()
    {
        // The element variant goes through a buffer and the single one works on the wrapper in the
        // field; both store the same native type.
        if constexpr (kElements)
            return &Transfer_Collection<Native, Transfer, ElementKind::kWrapped, false>;
        else
            return &Transfer_SimpleNativeClass<Native, Transfer>;
    }

    template <class Value, bool kAlign, bool kElements>
    static SerializationCommandFunction Pick()
    {
        // kAlign reaches both variants, so a byte field pads after its one value and a byte
        // collection after its last element.
        if constexpr (kElements)
            return &Transfer_Collection<Value, Transfer, ElementKind::kValue, kAlign>;
        else
            return &Transfer_Builtin<Value, Transfer, kAlign>;
    }
};

bool CanTransferTypeAsNestedObject(ScriptingClass* klass)
{
    // Enums that Functions::For refused end here as well, instead of being treated as a value type
    // with fields.
    if (klass == nullptr || klass->isEnum || klass->isArray)
        return false;
    // The class must be marked serializable. Abstract classes and interfaces are out because a
    // null field or element has to be filled with a new instance of exactly this class.
    const uint32_t flags = scripting_class_get_flags(klass);
    if ((flags & Kelto::kClassSerializable) == 0 || (flags & (Kelto::kClassAbstract | Kelto::kClassInterface)) != 0)
        return false;
    // Core-library classes are never script data, nor are classes of an
    // assembly the script manager does not load (checked once it has a set).
    if (klass->image == Kelto::GetCorlib())
        return false;
    // Before the script manager has its set of assemblies this last test passes every class;
    // afterwards an index of -1 means that the class's assembly is not in the set.
    const ScriptingAssemblies* assemblies = GetScriptingAssembliesPtr();
    return assemblies == nullptr || assemblies->GetAssemblyIndexFromImage(klass->image) != -1;
}

template <class Transfer>
void BuildSerializationCommandQueueFor(const BuildSerializationCommandQueueArgs& args,
                                       SerializationCommandQueueBuilder& builder, bool isBaseClass);

// Adds nothing for a class that does not implement the receiver or has no such method without
// parameters, so an ordinary class has no callback cost when its queue runs.
void EmitCallbackCommand(SerializationCommandFunction function, ScriptingClass* klass, const char* methodName,
                         bool before, SerializationCommandQueueBuilder& builder)
{
    const BackendClasses& c = Classes();
    if (c.callbackReceiver == nullptr || !scripting_class_is_subclass_of(klass, c.callbackReceiver))
        return;
    ScriptingMethod method = scripting_class_get_method_from_name(klass, methodName, 0);
    if (method.IsNull())
        return;
    SerializationCommand command;
    command.function = function;
    command.arguments.callback = method;
    // Exactly one of the two flags is set, and InvokeMethod reads them to match the command with
    // the direction of the pass.
    command.arguments.beforeSerialization = before;
    command.arguments.afterDeserialization = !before;
    builder.commands.push_back(command);
}

// ---- Former names --------------------------------------------------------------
// A field carrying the engine's FormerlySerializedAs attribute (one for each
// time it was renamed) is also read from data stored under those names (safe
// reads only: a streamed read goes by position). The lists live as long as
// the process, since command queues are cached per class.

// The field's former names, null-terminated, or null when it has none; made
// once a field.
const char* const* FormerNamesOf(ScriptingField* field)
{
    // Most fields carry no attribute object at all: they need neither the
    // lookup nor the lock.
    ScriptingClass* attributeClass = Classes().formerlySerializedAs;
    if (attributeClass == nullptr || field->attributeObjects.empty())
        return nullptr;
    // Found by its field name; an attribute class without that field is treated as if there were
    // no former names.
    ScriptingField* oldName = scripting_class_get_field_from_name(attributeClass, "m_oldName");
    if (oldName == nullptr)
        return nullptr;
    // One lock guards the map and the set, because queues for different classes may be built on
    // several threads at once.
    static Mutex mutex;
    // The arrays handed out are the vectors' own storage. They stay valid because a list is not
    // changed after it was made and a map does not move its entries when others are added.
    static std::map<ScriptingField*, std::vector<const char*>> lists;
    // Owns the characters the lists point to. A set's nodes stay where they are on later
    // insertions, so the c_str() pointers hold, and a name used by several fields is kept once.
    static std::set<std::string> names;
    Mutex::AutoLock lock(mutex);
    auto known = lists.find(field);
    if (known == lists.end())
    {
        // Creates the entry even if no name follows, so a field whose attributes are of other
        // kinds is examined just once.
        std::vector<const char*>& list = lists[field];
        for (uint32_t handle : field->attributeObjects)
        {
            System::Object* attribute = Kelto::GetHandleTarget(handle);
            if (attribute == nullptr || !scripting_class_is_subclass_of(scripting_object_get_class(attribute), attributeClass))
                continue;
            ScriptingString* text = *reinterpret_cast<Kelto::Ref<ScriptingString>*>(
                reinterpret_cast<unsigned char*>(attribute) + oldName->offset);
            const std::string name = text != nullptr ? NativeStringOf(text) : std::string();
            // Empty names are left out, so an attribute without text cannot make the reader look
            // for a nameless field.
            if (!name.empty())
                list.push_back(names.insert(name).first->c_str());
        }
        // A field renamed from "hp" and then from "health" has the list "hp", "health", null. A
        // field without names gets no terminator, which lets the test below tell it by the empty
        // vector.
        if (!list.empty())
            list.push_back(nullptr);
        known = lists.find(field);
    }
    return known->second.empty() ? nullptr : known->second.data();
}

// Only safe reads' queues hold this command.
void NameFormerField(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
{
    // Touches no object data: it only gives the reader the names to try for the field whose own
    // command comes next.
    TransferOf<SafeBinaryRead>(info).SetPendingFormerNames(arguments.info.fieldName, arguments.formerNames);
}

// The record takes plain pointers into the class and field metadata, so a queue must not outlive
// the classes it was built from.
StaticTransferFieldInfo StaticInfoFor(const TransferField_Info& field)
{
    StaticTransferFieldInfo info;
    info.field = field.field;
    info.fieldName = field.name;
    info.typeName = field.fieldClass != nullptr ? field.fieldClass->name.c_str() : "";
    info.fieldClass = field.fieldClass;
    info.typeCode = field.typeCode;
    info.offset = field.field->offset;
    info.metaFlags = field.metaFlags;
    // Correct for a single field; the emitter overwrites it and the type code with the element's
    // when the field is a collection.
    info.transferClass = field.fieldClass;
    info.transferTypeCode = field.typeCode;
    return info;
}

// The nested class's whole queue, one level deeper, into a fresh builder.
template <class Transfer>
bool BuildNested(ScriptingClass* klass, const TransferField_Info& field, SerializationCommandQueueBuilder& outer,
                 SerializationCommandQueueBuilder& nested, bool freshDepthFlag)
{
    BuildSerializationCommandQueueArgs args;
    args.klass = klass;
    args.mostDerivedClass = klass;
    // The only place where depth grows, so collections of objects count as a level just like
    // single nested objects.
    args.depth = field.depth + 1;
    args.signature = field.signature;
    // A single nested object shares the outer flag in both directions, so one message covers them
    // all. A collection's elements start with a clear flag and can report the limit again.
    nested.depthLimitReported = freshDepthFlag ? false : outer.depthLimitReported;
    BuildSerializationCommandQueueFor<Transfer>(args, nested, false);
    if (!freshDepthFlag)
        outer.depthLimitReported = outer.depthLimitReported || nested.depthLimitReported;
    // Only the references-only build drops a nested class with no commands. The other kinds keep
    // it, as even an empty one has its node in the tree or its count in the stream. A callback
    // command counts as well, so a class with callbacks is kept without references.
    return !(field.signature.referencesOnly != 0 && nested.commands.empty());
}

template <class Transfer>
void EmitSerializationCommandsForField(TransferField_Info& field, ScriptingClass* declaringClass,
                                       SerializationCommandQueueBuilder& builder)
{
    // Other kinds do not compile this step, which keeps the reader-specific command out of their
    // queues.
    if constexpr (KindOf<Transfer>::kSafe)
        if (const char* const* formerNames = FormerNamesOf(field.field))
        {
            SerializationCommand alias;
            alias.function = &NameFormerField;
            alias.arguments.info.fieldName = field.name;
            alias.arguments.formerNames = formerNames;
            // Put in front of the field's own command, so that the reader knows the old names when
            // it comes to look the field up.
            builder.commands.push_back(alias);
        }
    StaticTransferFieldInfo info = StaticInfoFor(field);
    bool hasReferences = false;
    if (IsLinearCollection(field.fieldClass, field.typeCode))
    {
        // An array names its element class directly; a list has it as its first generic argument.
        ScriptingClass* element = nullptr;
        if (field.typeCode == Kelto::kTypeSZArray)
            element = field.fieldClass->elementClass;
        else if (!field.fieldClass->genericArguments.empty())
            element = field.fieldClass->genericArguments[0];
        // Collections of collections are not serialized.
        if (element == nullptr || element->isArray || Scripting::IsSystemCollectionsGenericList(element))
            return;
        info.transferClass = element;
        info.transferTypeCode = element->byvalType.code;
        SerializationCommandFunction function = Functions<Transfer>::template For<true>(
            element, element->byvalType.code, field.name, declaringClass, info.metaFlags, hasReferences);
        if (function != nullptr)
        {
            // The remapper's queue keeps only fields that can hold references. All other kinds
            // emit the command whatever hasReferences says.
            if (field.signature.referencesOnly != 0 && !hasReferences)
                return;
            SerializationCommand command;
            command.function = function;
            command.arguments.info = info;
            builder.commands.push_back(command);
            return;
        }
        // Reached when no direct function fits the element. A type that fails here as well gets no
        // command, and thus takes no space in the stream.
        if ((element->byvalType.code == Kelto::kTypeValueType || element->byvalType.code == Kelto::kTypeClass) &&
            CanTransferTypeAsNestedObject(element))
        {
            // The element queue keeps a depth flag of its own.
            SerializationCommandQueueBuilder nested;
            nested.rootClass = builder.rootClass;
            if (!BuildNested<Transfer>(element, field, builder, nested, true))
                return;
            SerializationCommand command;
            command.function = &Transfer_CollectionOfManagedObjects<Transfer>;
            command.arguments.info = info;
            command.arguments.elementTypeName = element->name.c_str();
            // Must equal the number of commands appended below, as the running command skips that
            // many. The nested queue is flat already: two floats and an inner object with three
            // fields count 2 + 1 + 3 = 6.
            command.arguments.nestedCommandCount = static_cast<uint32_t>(nested.commands.size());
            builder.commands.push_back(command);
            for (const SerializationCommand& inner : nested.commands)
                builder.commands.push_back(inner);
        }
        return;
    }
    SerializationCommandFunction function = Functions<Transfer>::template For<false>(
        field.fieldClass, field.typeCode, field.name, declaringClass, info.metaFlags, hasReferences);
    if (function != nullptr)
    {
        // Plain values are dropped from references-only queues here, so remapping an object costs
        // nothing for its numbers and strings.
        if (field.signature.referencesOnly != 0 && !hasReferences)
            return;
        SerializationCommand command;
        command.function = function;
        command.arguments.info = info;
        builder.commands.push_back(command);
        return;
    }
    if ((field.typeCode == Kelto::kTypeValueType || field.typeCode == Kelto::kTypeClass) &&
        CanTransferTypeAsNestedObject(field.fieldClass))
    {
        // The nested commands are collected apart first, since their number has to be in the
        // owning command before they are appended behind it.
        SerializationCommandQueueBuilder nested;
        nested.rootClass = builder.rootClass;
        if (!BuildNested<Transfer>(field.fieldClass, field, builder, nested, false))
            return;
        SerializationCommand command;
        command.function = &Transfer_ManagedObject<Transfer>;
        command.arguments.info = info;
        // Covers deeper levels as well, because the nested builder has already placed those behind
        // their own owners.
        command.arguments.nestedCommandCount = static_cast<uint32_t>(nested.commands.size());
        builder.commands.push_back(command);
        for (const SerializationCommand& inner : nested.commands)
            builder.commands.push_back(inner);
    }
}

// A base class whose fields a stored object may hold: one outside the core
// library, or a core-library class derived from one (the engine's generic
// classes, the events among them, have their records in the core library).
// The core library's own bases (System.Object, System.ValueType) hold
// nothing serialized.
bool BaseMayHoldStoredFields(ScriptingClass* base)
{
    for (ScriptingClass* k = base; k != nullptr; k = scripting_class_get_parent(k))
    {
        // For a core-library class whose parent is in the engine's assembly the loop answers true
        // on its second step; System.Object has no parent, so it ends with false.
        if (k->image != Kelto::GetCorlib())
            return true;
    }
    return false;
}

template <class Transfer>
void BuildSerializationCommandQueueFor(const BuildSerializationCommandQueueArgs& args,
                                       SerializationCommandQueueBuilder& builder, bool isBaseClass)
{
    // Fixes the order of the queue: the before-callback, the base classes' fields from the
    // outermost base down, this class's fields as declared, then the after-callback. Writer and
    // reader rely on this order, so changing it makes existing streamed data unreadable.
    const BackendClasses& c = Classes();
    ScriptingClass* klass = args.klass;
    // Callbacks belong to the object as a whole. Left out for base classes, they run once per
    // object and not once per level of inheritance.
    if (!isBaseClass)
        EmitCallbackCommand(&InvokeMethod<Transfer>, klass, "OnBeforeSerialize", true, builder);
    ScriptingClass* parent = scripting_class_get_parent(klass);
    // The walk ends at the engine's own script bases.
    if (parent != nullptr && parent != c.keltoBehaviour && parent != c.scriptableObject && parent != c.systemObject &&
        BaseMayHoldStoredFields(parent))
    {
        // Copies the arguments with depth and signature unchanged and replaces only the class: the
        // base's fields lie in the same object, at offsets that fit it already.
        BuildSerializationCommandQueueArgs base = args;
        base.klass = parent;
        BuildSerializationCommandQueueFor<Transfer>(base, builder, true);
    }
    for (ScriptingField* scriptField : klass->fields)
    {
        TransferField_Info field;
        field.field = scriptField;
        field.fieldClass = scriptField->type != nullptr ? scriptField->type->klass : nullptr;
        field.typeCode = scriptField->type != nullptr ? scriptField->type->code : 0;
        field.attributes = scriptField->flags;
        field.name = scriptField->name.c_str();
        field.signature = args.signature;
        field.depth = args.depth;
        // A field without a type has a null class too, so the first test also protects the
        // type->byRef access behind it.
        if (field.fieldClass == nullptr || scriptField->type->byRef)
            continue;
        if (ShouldTransferField(builder, klass, field))
            EmitSerializationCommandsForField<Transfer>(field, klass, builder);
    }
    if (!isBaseClass)
        EmitCallbackCommand(&InvokeMethod<Transfer>, klass, "OnAfterDeserialize", false, builder);
}

template <class Transfer>
void BuildQueue(ScriptingClass* klass, TransferRequestSignature signature, SerializationCommandQueueBuilder& builder)
{
    BuildSerializationCommandQueueArgs args;
    args.klass = klass;
    args.mostDerivedClass = klass;
    args.depth = 0;
    args.signature = signature;
    BuildSerializationCommandQueueFor<Transfer>(args, builder, false);
}

template <class Transfer>
TransferRequestSignature SignatureOf()
{
    TransferRequestSignature signature;
    signature.kind = KindOf<Transfer>::kCode;
    // Tells the emitter to keep only fields with references; it is also part of the key under
    // which the queue is cached.
    signature.referencesOnly = KindOf<Transfer>::kRemaps ? 1 : 0;
    return signature;
}

// The class's cached queues, built (all kinds at once) and installed on first use.
const SerializationCommandQueue* FindCommandsInCache(std::atomic<CachedSerializationData*>* cache,
                                                     ScriptingClass* klass, TransferRequestSignature signature)
{
    // Callers without a slot get null and thus a temporary queue.
    if (cache == nullptr)
        return nullptr;
    // The loop is for losing a race: the exchange below fails, this thread's build is deleted, and
    // the next round picks up the winner's queues.
    for (;;)
    {
        CachedSerializationData* data = cache->load(std::memory_order_acquire);
        // May still be null when the cache is filled, namely for the swapped read; the caller then
        // builds its own queue.
        if (data != nullptr)
            return data->Get(signature);
        CachedSerializationData* fresh = new CachedSerializationData();
        bool depthReported = false;
        // Builds one kind's queue and stores it under its signature. The depth flag is carried
        // from one kind to the next, so a class too deep in its own nesting is not reported again
        // for every kind.
        auto add = [&](TransferRequestSignature s, auto build) {
            SerializationCommandQueueBuilder builder;
            builder.depthLimitReported = depthReported;
            builder.rootClass = klass;
            build(builder);
            depthReported = depthReported || builder.depthLimitReported;
            // Five kinds are added, within the seven entries there is room for. A new cached kind
            // needs a call here, and the capacity must still cover the total.
            CachedSerializationData::Entry& entry = fresh->entries[fresh->count++];
            entry.signature = s;
            entry.queue = builder.commands;
        };
        const TransferRequestSignature read = SignatureOf<StreamedBinaryRead<false>>();
        const TransferRequestSignature write = SignatureOf<StreamedBinaryWrite<false>>();
        add(read, [&](SerializationCommandQueueBuilder& b) { BuildQueue<StreamedBinaryRead<false>>(klass, read, b); });
        add(write,
            [&](SerializationCommandQueueBuilder& b) { BuildQueue<StreamedBinaryWrite<false>>(klass, write, b); });
        const TransferRequestSignature tree = SignatureOf<ProxyTransfer>();
        add(tree, [&](SerializationCommandQueueBuilder& b) { BuildQueue<ProxyTransfer>(klass, tree, b); });
        const TransferRequestSignature remap = SignatureOf<RemapPPtrTransfer>();
        add(remap, [&](SerializationCommandQueueBuilder& b) { BuildQueue<RemapPPtrTransfer>(klass, remap, b); });
        const TransferRequestSignature safe = SignatureOf<SafeBinaryRead>();
        add(safe, [&](SerializationCommandQueueBuilder& b) { BuildQueue<SafeBinaryRead>(klass, safe, b); });
        CachedSerializationData* expected = nullptr;
        // Until this succeeds nobody else can see the fresh queues. Once published they are only
        // read, which is why running them takes no lock.
        if (cache->compare_exchange_strong(expected, fresh, std::memory_order_seq_cst))
            return fresh->Get(signature);
        DeleteCachedSerializationData(fresh);
    }
}
}  // namespace

template <class TransferFunction>
void TransferScriptingObject(TransferFunction& transfer, ScriptingObject* object, ScriptingClass* klass,
                             std::atomic<CachedSerializationData*>* cache)
{
    // Without an object nothing is transferred, not even by the type-tree generator, so that pass
    // needs an instance as well.
    if (object == nullptr || klass == nullptr)
        return;
    const TransferRequestSignature signature = SignatureOf<TransferFunction>();
    const SerializationCommandQueue* queue = FindCommandsInCache(cache, klass, signature);
    // Marked boxed, so the object must be a heap object with its header. The class comes from the
    // caller and must fit the object, since the commands' offsets are applied without a check.
    GeneralKeltoObject target{true, object, klass};
    if (queue != nullptr)
    {
        ExecuteSerializationCommands(*queue, &transfer, target);
        return;
    }
    // Lives on the stack until the run is over; the commands and their nested runs point into it.
    SerializationCommandQueueBuilder builder;
    builder.rootClass = klass;
    BuildQueue<TransferFunction>(klass, signature, builder);
    ExecuteSerializationCommands(builder.commands, &transfer, target);
}

// The template's body is in a source file, so other code can link only against the kinds
// instantiated here. A kind added to kTransfersScriptFields needs its own KindOf and its own line
// in this list.
template void TransferScriptingObject(StreamedBinaryRead<false>&, ScriptingObject*, ScriptingClass*,
                                      std::atomic<CachedSerializationData*>*);
template void TransferScriptingObject(StreamedBinaryRead<true>&, ScriptingObject*, ScriptingClass*,
                                      std::atomic<CachedSerializationData*>*);
template void TransferScriptingObject(StreamedBinaryWrite<false>&, ScriptingObject*, ScriptingClass*,
                                      std::atomic<CachedSerializationData*>*);
template void TransferScriptingObject(ProxyTransfer&, ScriptingObject*, ScriptingClass*,
                                      std::atomic<CachedSerializationData*>*);
template void TransferScriptingObject(SafeBinaryRead&, ScriptingObject*, ScriptingClass*,
                                      std::atomic<CachedSerializationData*>*);
template void TransferScriptingObject(RemapPPtrTransfer&, ScriptingObject*, ScriptingClass*,
                                      std::atomic<CachedSerializationData*>*);

// The queues returned by the cache are pointers into this data, so no transfer may still be
// running them. The slot must not keep the pointer either, as FindCommandsInCache uses whatever
// non-null value it finds there.
void DeleteCachedSerializationData(CachedSerializationData* data)
{
    delete data;
}

void SetScriptReferenceResolver(ResolveScriptReferenceFunction resolver)
{
    // Null may be passed to remove the resolver; references then read as null, because
    // ResolveReference tests for it.
    g_ResolveReference.store(resolver, std::memory_order_release);
}

void SetScriptAssetInstanceIDFunction(ScriptAssetInstanceIDFunction function)
{
    // With null, or on a thread other than the main one, the depth-limit error carries the
    // identifier 0.
    g_ScriptAssetInstanceID.store(function, std::memory_order_release);
}

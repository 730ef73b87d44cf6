// Script fields in the stored form of behaviours: the stream layout of each
// field kind, field selection, nesting, bad counts, and a behaviour read back
// with its values in place before Awake.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Bounds.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/GUIStyle.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/SerializationBackend_DirectMemoryAccess/SerializationBackend.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace FieldTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Fields of one, four and two bytes in that order, so the padding shows in the stored form: 1 + 3,
// 4, and 2 + 2, twelve bytes in all.
class Layout : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(bool, flag);
    KELTO_MEMBER(int32_t, number);
    KELTO_MEMBER(int16_t, small);
};

class Selected : public Layout
{
    KELTO_SCRIPT_CLASS(Layout)
public:
    // Private and without the attribute, so it is not stored; `kept` differs from it by
    // SerializeField alone, which makes it stored.
    KELTO_MEMBER(int32_t, hidden, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, kept, .Flags(Kelto::kFieldPrivate).Attribute(Kelto::ClassOf<LudraEngine::SerializeField>()));
    KELTO_MEMBER(int32_t, skipped, .Flags(Kelto::kFieldPublic | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, fixedValue, .Flags(Kelto::kFieldPublic | Kelto::kFieldInitOnly));
    // Belongs to the class and not to an object, so an object's stored form has no place for it.
    KELTO_STATIC_MEMBER(int32_t, shared);
    KELTO_MEMBER(uint8_t, last);
};

class Values : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The matrix fills the first 64 stored bytes. With the other fields null, the count of text is
    // at 64, that of numbers at 68 and that of names at 72, and the cases below reach into the
    // bytes by these offsets.
    KELTO_MEMBER(LudraEngine::Matrix4x4, matrix);
    KELTO_MEMBER(System::String*, text);
    KELTO_MEMBER(Kelto::Array<int32_t>*, numbers);
    KELTO_MEMBER(Kelto::Array<System::String*>*, names);
};

class Point : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    // A Point takes 16 bytes, 4 for x and 12 for where, and is written in place inside its holder
    // because the class is marked serializable.
    KELTO_MEMBER(int32_t, x);
    KELTO_MEMBER(LudraEngine::Vector3, where);
};

class Holder : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(Point*, point);
    KELTO_MEMBER(Kelto::Array<Point*>*, points);
    // Comes last, so that it is read right only if the nested fields took exactly their own bytes.
    KELTO_MEMBER(int32_t, after);
};

// Declared ahead because Link names Ring and Ring names Link.
class Ring;
// Link holds a Ring and Ring holds a Link. Nested objects are written in place and null ones are
// created, so this pair has no end of its own and a depth limit has to stop it.
class Link : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(Ring*, ring);
    KELTO_MEMBER(int32_t, depthValue);
};
class Ring : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(Link*, link);
};
class Cycle : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(Link*, link);
};

// Its callbacks note the field's value when they run.
class Receiver : public System::Object, public LudraEngine::ISerializationCallbackReceiver
{
    // The interface appears twice: as a C++ base, for the overrides, and in Implements, for the
    // class record that the scripting side asks.
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>()))
public:
    KELTO_MEMBER(int32_t, number);
    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override
    {
        bridgetest::Calls().push_back("before " + std::to_string(number));
    }
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override
    {
        bridgetest::Calls().push_back("after " + std::to_string(number));
    }
};

// A field of each kind whose bytes a file of the other byte order turns.
class Turned : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int16_t, small);
    KELTO_MEMBER(int64_t, big);
    KELTO_MEMBER(float, ratio);
    // Four single bytes, which stay in their order when a file of the other byte order turns the
    // numbers around them.
    KELTO_MEMBER(LudraEngine::Color32, tint);
    KELTO_MEMBER(System::String*, text);
    KELTO_MEMBER(Kelto::Array<int32_t>*, numbers);
};

class Loaded : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, number);
    KELTO_MEMBER(System::String*, text);
    KELTO_MEMBER(LudraEngine::KeltoBehaviour*, other);
    KELTO_MEMBER(LudraEngine::Vector3, where);
    // Notes the values as they are when Awake runs, so a read that came too late would show as
    // "Awake 0 null".
    KELTO_METHOD_DECL(void, Awake, ())
    {
        bridgetest::Calls().push_back("Awake " + std::to_string(number) + " " +
                                      (text != nullptr ? text->ToUTF8() : std::string("null")));
    }
};

// References one by one and in an array and a list.
class Targets : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(Kelto::Array<LudraEngine::KeltoBehaviour*>*, others);
    KELTO_MEMBER(System::Collections::Generic::List<LudraEngine::KeltoBehaviour*>*, more);
};

// The same field names stored with other types, then read by the safe reader
// into the current layout.
class Stored : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // One byte here, four in Current; the stored type tree tells the reader which conversion to
    // use.
    KELTO_MEMBER(uint8_t, number);
    KELTO_MEMBER(int8_t, signedNumber);
    KELTO_MEMBER(int64_t, big);
    KELTO_MEMBER(int32_t, text);
    KELTO_MEMBER(Kelto::Array<int32_t>*, list);
    KELTO_MEMBER(int32_t, old);
    KELTO_MEMBER(int32_t, earliest);
    // Placed ahead of `both` with another value, so taking the first child that has either name
    // would give 1 instead of 2.
    KELTO_MEMBER(int32_t, ancient);
    KELTO_MEMBER(int32_t, both);
    KELTO_MEMBER(int32_t, zlast);
};
class Current : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, number);
    KELTO_MEMBER(int32_t, signedNumber);
    KELTO_MEMBER(int32_t, big);
    KELTO_MEMBER(System::String*, text);
    KELTO_MEMBER(Kelto::Array<int32_t>*, list);
    KELTO_MEMBER(int32_t, added);
    // Stored earlier as "old"; and one whose former name the data lacks.
    KELTO_MEMBER(int32_t, renamed, .Attribute(LudraEngine::Events::FormerName("old")));
    KELTO_MEMBER(int32_t, moved, .Attribute(LudraEngine::Events::FormerName("gone")));
    // Renamed twice: stored under the first of its names.
    KELTO_MEMBER(int32_t, twice,
                 .Attribute(LudraEngine::Events::FormerName("previous"))
                     .Attribute(LudraEngine::Events::FormerName("earliest")));
    // Asked for after a field stored behind it, so the reader looks again
    // from the start, where a child of its former name comes first.
    KELTO_MEMBER(int32_t, zlast);
    KELTO_MEMBER(int32_t, both, .Attribute(LudraEngine::Events::FormerName("ancient")));
    // Not stored: a null list stays null.
    KELTO_MEMBER(System::Collections::Generic::List<System::String*>*, addedList);
};

// Underlying types of four, one and two bytes. The first two are stored as their integers; the
// last is reported and left out.
enum class Wide : int32_t { kA, kB };
enum class Tiny : uint8_t { kA, kB };
enum class Small : int16_t { kA, kB };
KELTO_ENUM(Wide)
KELTO_ENUM(Tiny)
KELTO_ENUM(Small)
KELTO_DEFINE_ENUM(Wide, ::Kelto::kGameAssembly, "Tests", "FieldWide")
KELTO_DEFINE_ENUM(Tiny, ::Kelto::kGameAssembly, "Tests", "FieldTiny")
KELTO_DEFINE_ENUM(Small, ::Kelto::kGameAssembly, "Tests", "FieldSmall")

class Enums : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Wide, wide);
    KELTO_MEMBER(Tiny, tiny);
    KELTO_MEMBER(Small, small);
    // Follows `small`, which is left out, so its bytes come straight after the padded `tiny`.
    KELTO_MEMBER(int32_t, last);
};

// AnyRef and LayoutRef name their one field alike but declare it with a wide and a narrow class.
// Bytes written from the first can so carry a reference that the second is unable to hold.
class AnyRef : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(LudraEngine::KeltoBehaviour*, other);
};
class LayoutRef : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Layout*, other);
};

// The engine's script classes that wrap a native offset and a native style,
// their records made by the test's stand-ins for their Init calls (the GUI
// bindings are not part of these tests).
using WrappedOffset = LudraEngine::RectOffset;
using WrappedStyle = LudraEngine::GUIStyle;
// A deque, because adding at its end leaves the addresses of earlier records valid, and script
// objects hold those addresses in m_Ptr. Records are not taken out again, so one stays usable for
// as long as the tests run.
inline std::deque<RectOffset>& OffsetStore()
{
    static std::deque<RectOffset> values;
    return values;
}
inline std::deque<GUIStyle>& StyleStore()
{
    static std::deque<GUIStyle> values;
    return values;
}
// Works only once Init has put a record into m_Ptr. The tests therefore call Ctor on a wrapper
// made with New before they use Value on it.
inline RectOffset& Value(WrappedOffset* offset)
{
    return *static_cast<RectOffset*>(offset->m_Ptr);
}
inline GUIStyle& Value(WrappedStyle* style)
{
    return *static_cast<GUIStyle*>(style->m_Ptr);
}
// A style's after-deserialize call drops its part wrappers: Mark gives it
// one, Told says it went.
inline void Mark(WrappedStyle* style)
{
    // The wrapper refers to the padding inside the style's own record, so m_Padding is no longer
    // null and a later drop can be seen.
    style->m_Padding = Kelto::New<WrappedOffset>(style, &Value(style).m_Padding);
}
inline bool Told(WrappedStyle* style)
{
    return style->m_Padding.Get() == nullptr;
}
class Styled : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(WrappedOffset*, offset);
    KELTO_MEMBER(WrappedStyle*, style);
    KELTO_MEMBER(int32_t, after);
};
class StyledCollections : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(Kelto::Array<WrappedOffset*>*, offsets);
    KELTO_MEMBER(System::Collections::Generic::List<WrappedStyle*>*, styles);
};
// One reference field each, ahead of padding that gives the object heap
// blocks of its own: no other object's store reports its page changed, so a
// read that stores past the write barrier is seen.
constexpr size_t kOwnBlocks = 4096;
class ReadText : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, text);
    // A plain C++ array and not a script member, so it makes the object large without appearing in
    // the stored form.
    uint8_t padding[kOwnBlocks];
};
class ReadNames : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Kelto::Array<System::String*>*, names);
    uint8_t padding[kOwnBlocks];
};
class ReadPoint : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Point*, point);
    uint8_t padding[kOwnBlocks];
};
class ReadPoints : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Kelto::Array<Point*>*, points);
    uint8_t padding[kOwnBlocks];
};
class ReadList : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::Collections::Generic::List<System::String*>*, list);
    uint8_t padding[kOwnBlocks];
};

// The stored layout of an older Styled, without its style.
class OffsetOnly : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(WrappedOffset*, offset);
    KELTO_MEMBER(int32_t, after);
};
// A box stored with its centre only, read into a current Bounds field.
class HalfBox : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    // Named like the field of Bounds, since the reader matches nested fields by name.
    KELTO_MEMBER(LudraEngine::Vector3, m_Center);
};
class StoredBox : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(HalfBox*, box);
};
// Same field name as in StoredBox with another type behind it: a Bounds read from a stored
// HalfBox.
class CurrentBox : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(LudraEngine::Bounds, box);
};
}  // namespace FieldTests

// A serializable class of an assembly the script manager may not load.
namespace OtherAssemblyTests
{
// Classes of this namespace take their assembly from this name, where those of FieldTests take the
// game's; that is why Elsewhere has a namespace of its own.
inline constexpr const char* kKeltoAssembly = "FieldsOther.dll";
class Elsewhere : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(int32_t, x);
};
}  // namespace OtherAssemblyTests

namespace FieldTests
{
class HoldsElsewhere : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Left out of the stored form, while `after` shows that the rest of the object is still
    // written.
    KELTO_MEMBER(OtherAssemblyTests::Elsewhere*, elsewhere);
    KELTO_MEMBER(int32_t, after);
};
}  // namespace FieldTests

// These are the names that Script(), the type trees and the console texts use: Point appears as
// "FieldPoint" and Layout as "FieldLayout". A string changed here has to be changed in the
// expectations too.
KELTO_DEFINE_NAMED(FieldTests::HalfBox, "Tests", "FieldHalfBox")
KELTO_DEFINE_NAMED(FieldTests::StoredBox, "Tests", "FieldStoredBox")
KELTO_DEFINE_NAMED(FieldTests::CurrentBox, "Tests", "FieldCurrentBox")
KELTO_DEFINE_NAMED(OtherAssemblyTests::Elsewhere, "Tests", "FieldElsewhere")
KELTO_DEFINE_NAMED(FieldTests::HoldsElsewhere, "Tests", "FieldHoldsElsewhere")
KELTO_DEFINE_NAMED(FieldTests::Layout, "Tests", "FieldLayout")
KELTO_DEFINE_NAMED(FieldTests::Selected, "Tests", "FieldSelected")
KELTO_DEFINE_NAMED(FieldTests::Values, "Tests", "FieldValues")
KELTO_DEFINE_NAMED(FieldTests::Point, "Tests", "FieldPoint")
KELTO_DEFINE_NAMED(FieldTests::Holder, "Tests", "FieldHolder")
KELTO_DEFINE_NAMED(FieldTests::Link, "Tests", "FieldLink")
KELTO_DEFINE_NAMED(FieldTests::Ring, "Tests", "FieldRing")
KELTO_DEFINE_NAMED(FieldTests::Stored, "Tests", "FieldStored")
KELTO_DEFINE_NAMED(FieldTests::Current, "Tests", "FieldCurrent")
KELTO_DEFINE_NAMED(FieldTests::Enums, "Tests", "FieldEnums")
KELTO_DEFINE_NAMED(FieldTests::AnyRef, "Tests", "FieldAnyRef")
KELTO_DEFINE_NAMED(FieldTests::LayoutRef, "Tests", "FieldLayoutRef")
KELTO_DEFINE_NAMED(FieldTests::Cycle, "Tests", "FieldCycle")
KELTO_DEFINE_NAMED(FieldTests::Loaded, "Tests", "FieldLoaded")
KELTO_DEFINE_NAMED(FieldTests::Targets, "Tests", "FieldTargets")
KELTO_DEFINE_NAMED(FieldTests::Styled, "Tests", "FieldStyled")
KELTO_DEFINE_NAMED(FieldTests::OffsetOnly, "Tests", "FieldOffsetOnly")
KELTO_DEFINE_NAMED(FieldTests::StyledCollections, "Tests", "FieldStyledCollections")
KELTO_DEFINE_NAMED(FieldTests::ReadText, "Tests", "FieldReadText")
KELTO_DEFINE_NAMED(FieldTests::ReadNames, "Tests", "FieldReadNames")
KELTO_DEFINE_NAMED(FieldTests::ReadPoint, "Tests", "FieldReadPoint")
KELTO_DEFINE_NAMED(FieldTests::ReadPoints, "Tests", "FieldReadPoints")
KELTO_DEFINE_NAMED(FieldTests::ReadList, "Tests", "FieldReadList")
KELTO_DEFINE_NAMED(FieldTests::Receiver, "Tests", "FieldReceiver")
KELTO_DEFINE_NAMED(FieldTests::Turned, "Tests", "FieldTurned")


namespace
{
using namespace bridgetest;
using Bytes = std::vector<uint8_t>;

// The wrapping classes' records come from these stand-ins for their Init
// and Cleanup calls, registered at the executable's start.
void StandInOffsetInit(FieldTests::WrappedOffset* self)
{
    // The native record is owned by the store and the script object just points to it, so
    // StandInCleanup has nothing to free.
    self->m_Ptr = &FieldTests::OffsetStore().emplace_back();
}
void StandInStyleInit(FieldTests::WrappedStyle* self)
{
    self->m_Ptr = &FieldTests::StyleStore().emplace_back();
}
void StandInCleanup(System::Object*) {}
// Google Test takes ownership of the environment and runs SetUp before the first test, early
// enough for the calls to be known when a wrapper is first constructed.
class WrappedStandIns : public ::testing::Environment
{
    void SetUp() override
    {
        // Registered by full name and cast to a plain address, so nothing checks the signature:
        // the function has to take the script object as its one parameter. The calls are added
        // before ClassOf asks for the two classes.
        Kelto::AddInternalCall("LudraEngine.RectOffset::Init", reinterpret_cast<const void*>(&StandInOffsetInit));
        Kelto::AddInternalCall("LudraEngine.GUIStyle::Init", reinterpret_cast<const void*>(&StandInStyleInit));
        Kelto::AddInternalCall("LudraEngine.RectOffset::Cleanup", reinterpret_cast<const void*>(&StandInCleanup));
        Kelto::AddInternalCall("LudraEngine.GUIStyle::Cleanup", reinterpret_cast<const void*>(&StandInCleanup));
        Kelto::ClassOf<FieldTests::WrappedOffset>();
        Kelto::ClassOf<FieldTests::WrappedStyle>();
    }
};
::testing::Environment* const gWrappedStandIns = ::testing::AddGlobalTestEnvironment(new WrappedStandIns);

// Allocates the object and runs no constructor, so fields start as zero or null, and a wrapper has
// no native record until its Ctor is called.
template <class T>
T* New()
{
    return static_cast<T*>(scripting_object_new(Kelto::ClassOf<T>()));
}

// Walks the object's fields with a writer that does not swap bytes and returns the stream. The
// object can change: null nested objects are created on the way. A caller that passes a cache
// keeps the field data built for the class from call to call and has to delete it.
Bytes WriteFields(ScriptingObject* object, std::atomic<CachedSerializationData*>* cache = nullptr)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    TransferScriptingObject(write, object, scripting_object_get_class(object), cache);
    // Has to come before the copy below, since the writer works through a cache and may still hold
    // the last bytes.
    writer.CompleteWriting();
    return Bytes(bytes.begin(), bytes.end());
}

// The stream carries no names or types, so the object's class must have the same stored layout as
// the one written: bytes of AnyRef can be read into LayoutRef, while Stored into Current needs
// SafeReadFields and a type tree.
void ReadFields(ScriptingObject* object, const Bytes& bytes, std::atomic<CachedSerializationData*>* cache = nullptr)
{
    dynamic_array<uint8_t> data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader cacher(data);
    StreamedBinaryRead<false> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, data.size());
    TransferScriptingObject(read, object, scripting_object_get_class(object), cache);
    reader.End();
}

// The type tree a file would store for the object's fields under typeName.
void DescribeFields(TypeTree& tree, ScriptingObject* object, const char* typeName)
{
    // This transfer records names, types and flags instead of moving values. The fields become
    // children of the "Base" node opened here, and SafeReadFields opens a node of that name before
    // it reads.
    ProxyTransfer proxy(tree, 0);
    proxy.BeginTransfer("Base", typeName, nullptr, 0);
    TransferScriptingObject(proxy, object, scripting_object_get_class(object), nullptr);
    proxy.EndTransfer();
}

// Reads bytes stored with the given tree into the object through the safe
// reader, as a file of another version is read; false when the reader does
// not take the stored type.
bool SafeReadFields(const TypeTree& tree, const Bytes& bytes, ScriptingObject* object, const char* typeName)
{
    dynamic_array<uint8_t> data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader cacher(data);
    SafeBinaryRead read;
    CachedReader& reader = read.Init(tree.Root(), 0, data.size(), 0, kMemSerialization);
    reader.InitRead(cacher, 0, data.size());
    ConversionFunction converter = nullptr;
    // The name may differ from the stored one: a tree made as "FieldStored" is read as
    // "FieldCurrent". On refusal the reader still has to be ended before leaving.
    if (read.BeginTransfer("Base", typeName, &converter, true) == 0)
    {
        reader.End();
        return false;
    }
    TransferScriptingObject(read, object, scripting_object_get_class(object), nullptr);
    read.EndTransfer();
    reader.End();
    return true;
}

// A rest smaller than T is dropped: ten bytes give two int32_t. Copying with memcpy makes no
// demand on the alignment of the bytes.
template <class T>
std::vector<T> Words(const Bytes& bytes)
{
    std::vector<T> out(bytes.size() / sizeof(T));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    return out;
}

class ScriptFieldsTest : public BridgeTest
{
};

// Reads with the reader for files of the other byte order.
void ReadSwappedFields(ScriptingObject* object, const Bytes& bytes)
{
    dynamic_array<uint8_t> data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader cacher(data);
    StreamedBinaryRead<true> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, data.size());
    TransferScriptingObject(read, object, scripting_object_get_class(object), nullptr);
    // End gives the position reached, so the whole stream has to be consumed, padding included.
    EXPECT_EQ(reader.End(), data.size());
}

TEST_F(ScriptFieldsTest, TheOtherByteOrderTurnsNumbersButNotColourBytesOrText)
{
    // small (2 + 2 padding), big, ratio 1.5, tint, text "ab" (count, bytes,
    // padding), numbers [7]; multi-byte values high byte first.
    const Bytes stored = {0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02, 0x3F, 0xC0, 0, 0,
                          10, 20, 30, 40, 0, 0, 0, 2, 'a', 'b', 0, 0, 0, 0, 0, 1, 0, 0, 0, 7};
    auto* read = New<FieldTests::Turned>();
    ReadSwappedFields(read, stored);
    // The bytes 01 02 mean 0x0102 with the high byte first; read unswapped on a little-endian
    // machine they would give 0x0201.
    EXPECT_EQ(read->small, 0x0102);
    EXPECT_EQ(read->big, 0x0102);
    EXPECT_EQ(read->ratio, 1.5f);
    // Turned as one 32-bit number, the colour would come out as 40, 30, 20, 10.
    EXPECT_EQ(read->tint.r, 10);
    EXPECT_EQ(read->tint.a, 40);
    ASSERT_NE(read->text.Get(), nullptr);
    EXPECT_EQ(read->text->ToUTF8(), "ab");
    ASSERT_NE(read->numbers.Get(), nullptr);
    ASSERT_EQ(read->numbers->get_Length(), 1);
    EXPECT_EQ((*read->numbers)[0], 7);
}

TEST_F(ScriptFieldsTest, SerializationCallbacksRunAroundTheFieldsOfTheirPass)
{
    auto* a = New<FieldTests::Receiver>();
    a->number = 5;
    Calls().clear();
    const Bytes bytes = WriteFields(a);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"before 5"}));

    Calls().clear();
    auto* b = New<FieldTests::Receiver>();
    ReadFields(b, bytes);
    // After the fields: the value read is there.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"after 5"}));

    // Describing the fields moves no values, so neither callback may run, even though the same
    // TransferScriptingObject does the walk.
    Calls().clear();
    TypeTree tree;
    ProxyTransfer proxy(tree, 0);
    proxy.BeginTransfer("Base", "Receiver", nullptr, 0);
    TransferScriptingObject(proxy, b, scripting_object_get_class(b), nullptr);
    proxy.EndTransfer();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ScriptFieldsTest, OneAndTwoByteFieldsArePaddedToFourAndReadBack)
{
    auto* a = New<FieldTests::Layout>();
    a->flag = true;
    a->number = 0x01020304;
    a->small = -2;
    const Bytes bytes = WriteFields(a);
    // The flag is 1 with three bytes of padding, the number has its low byte first as 4, 3, 2, 1,
    // and -2 in two bytes is fe ff with two of padding.
    EXPECT_EQ(bytes, (Bytes{1, 0, 0, 0, 4, 3, 2, 1, 0xfe, 0xff, 0, 0}));
    auto* b = New<FieldTests::Layout>();
    ReadFields(b, bytes);
    EXPECT_TRUE(b->flag);
    EXPECT_EQ(b->number, 0x01020304);
    EXPECT_EQ(b->small, -2);
}

TEST_F(ScriptFieldsTest, BaseFieldsFirstAndOnlySerializableOnes)
{
    // Base: flag, number, small; then kept (private with the attribute) and
    // last. Hidden, not-serialized, read-only and static fields are left.
    auto* a = New<FieldTests::Selected>();
    // Every field set here has a value of its own, so a byte stored by mistake can be traced to
    // its field: 11, 33 and 44 must not turn up.
    a->number = 7;
    a->hidden = 11;
    a->kept = 22;
    a->skipped = 33;
    a->fixedValue = 44;
    a->last = 5;
    const Bytes bytes = WriteFields(a);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0, 5, 0, 0, 0}));
}

TEST_F(ScriptFieldsTest, MatrixIsStoredRowByRow)
{
    auto* a = New<FieldTests::Values>();
    float* m = reinterpret_cast<float*>(&a->matrix);
    for (int i = 0; i < 16; ++i)
        m[i] = float(i);
    const Bytes bytes = WriteFields(a);
    const std::vector<float> floats = Words<float>(Bytes(bytes.begin(), bytes.begin() + 64));
    // Memory runs down the columns, so with m[i] = i the first row is made of 0, 4, 8 and 12.
    // Reading has to reverse this, which the memcmp below checks.
    EXPECT_EQ(floats, (std::vector<float>{0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}));
    auto* b = New<FieldTests::Values>();
    ReadFields(b, bytes);
    EXPECT_EQ(std::memcmp(&a->matrix, &b->matrix, 64), 0);
}

TEST_F(ScriptFieldsTest, NullStringsAndArraysWriteCountZeroAndReadBackEmpty)
{
    auto* a = New<FieldTests::Values>();
    const Bytes bytes = WriteFields(a);
    // The matrix and three bare counts: a zero count takes four bytes and no padding.
    ASSERT_EQ(bytes.size(), 64u + 4 + 4 + 4);
    EXPECT_EQ(Words<int32_t>(Bytes(bytes.begin() + 64, bytes.end())), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(a->numbers.Get(), nullptr);  // writing does not store an array
    auto* b = New<FieldTests::Values>();
    ReadFields(b, bytes);
    // The difference between null and empty is lost on the way: what was null comes back as an
    // empty object.
    ASSERT_NE(b->text.Get(), nullptr);
    EXPECT_EQ(b->text->get_Length(), 0);
    ASSERT_NE(b->numbers.Get(), nullptr);
    EXPECT_EQ(b->numbers->get_Length(), 0);
}

TEST_F(ScriptFieldsTest, ArraysKeepTheirObjectOnlyWhenTheLengthMatches)
{
    auto* a = New<FieldTests::Values>();
    a->text = System::String::FromUTF8("hi");
    a->numbers = Kelto::Array<int32_t>::New(3);
    for (int i = 0; i < 3; ++i)
        (*a->numbers)[i] = 10 + i;
    // Its second element stays null and is stored like an empty string, so it reads back as ""
    // below.
    a->names = Kelto::Array<System::String*>::New(2);
    (*a->names)[0] = System::String::FromUTF8("one");
    const Bytes bytes = WriteFields(a);

    auto* same = New<FieldTests::Values>();
    Kelto::Array<int32_t>* three = Kelto::Array<int32_t>::New(3);
    // Length 3 is the stored count, so this very array gets the values; the one of 5 further down
    // is replaced by a new one.
    same->numbers = three;
    ReadFields(same, bytes);
    EXPECT_EQ(same->numbers.Get(), three);
    EXPECT_EQ((*same->numbers)[2], 12);
    EXPECT_EQ(same->text->ToUTF8(), "hi");
    ASSERT_EQ(same->names->get_Length(), 2);
    EXPECT_EQ((*same->names)[0]->ToUTF8(), "one");
    EXPECT_EQ((*same->names)[1]->ToUTF8(), "");

    auto* other = New<FieldTests::Values>();
    Kelto::Array<int32_t>* five = Kelto::Array<int32_t>::New(5);
    other->numbers = five;
    ReadFields(other, bytes);
    EXPECT_NE(other->numbers.Get(), five);
    EXPECT_EQ(other->numbers->get_Length(), 3);
}

TEST_F(ScriptFieldsTest, AListKeepsItsElementArrayWhenTheStoredCountIsItsCount)
{
    using Strings = System::Collections::Generic::List<System::String*>;
    auto* two = New<FieldTests::ReadList>();
    two->list = Kelto::New<Strings>();
    two->list->Add(System::String::FromUTF8("a"));
    two->list->Add(System::String::FromUTF8("b"));
    auto* three = New<FieldTests::ReadList>();
    three->list = Kelto::New<Strings>();
    for (const char* text : {"x", "y", "z"})
        three->list->Add(System::String::FromUTF8(text));

    // Count 2 in an array of 4: only the count is written, and reading two
    // elements keeps the array, spare capacity included.
    auto* target = New<FieldTests::ReadList>();
    target->list = Kelto::New<Strings>();
    for (const char* text : {"1", "2"})
        target->list->Add(System::String::FromUTF8(text));
    Kelto::Array<System::String*>* items = target->list->ItemArray();
    // What the case rests on: the array's length is 4 and the stored count 2, so the array can be
    // kept only if the list's count is compared, not the array's length.
    ASSERT_EQ(target->list->get_Capacity(), 4);
    ReadFields(target, WriteFields(two));
    EXPECT_EQ(target->list->ItemArray(), items);
    EXPECT_EQ(target->list->get_Count(), 2);
    EXPECT_EQ(target->list->get_Item(1)->ToUTF8(), "b");
    // Another count: a new array of exactly that length.
    ReadFields(target, WriteFields(three));
    EXPECT_NE(target->list->ItemArray(), items);
    EXPECT_EQ(target->list->get_Capacity(), 3);
    EXPECT_EQ(target->list->get_Item(2)->ToUTF8(), "z");
}

TEST_F(ScriptFieldsTest, CountsPastTheObjectsEndReadNothing)
{
    // All the reference fields are null, so the stream is the matrix followed by three counts, and
    // offset 68 is the count of numbers.
    auto* a = New<FieldTests::Values>();
    Bytes bytes = WriteFields(a);
    // The array's count claims a billion elements in 8 bytes.
    const int32_t huge = 1000000000;
    std::memcpy(bytes.data() + 68, &huge, 4);
    auto* b = New<FieldTests::Values>();
    ReadFields(b, bytes);
    ASSERT_NE(b->numbers.Get(), nullptr);
    // A count that the remaining bytes cannot hold has to give an empty array, not a huge
    // allocation or a read past the end.
    EXPECT_EQ(b->numbers->get_Length(), 0);
}

TEST_F(ScriptFieldsTest, NestedObjectsAreInlineAndCreatedWhenNull)
{
    auto* a = New<FieldTests::Holder>();
    a->after = 9;
    a->points = Kelto::Array<FieldTests::Point*>::New(2);
    FieldTests::Point* p = New<FieldTests::Point>();
    p->x = 4;
    (*a->points)[1] = p;
    const Bytes bytes = WriteFields(a);
    // point (created and stored by the writer): x, where; points: count 2,
    // each element's x and where; after.
    ASSERT_NE(a->point.Get(), nullptr);
    // 16 bytes for point, 4 for the count, twice 16 for the elements and 4 for after, 56 in all.
    // The null first element takes as much room as the second.
    ASSERT_EQ(bytes.size(), 16u + 4 + 2 * 16 + 4);
    auto* b = New<FieldTests::Holder>();
    ReadFields(b, bytes);
    ASSERT_NE(b->point.Get(), nullptr);
    ASSERT_NE(b->points.Get(), nullptr);
    ASSERT_EQ(b->points->get_Length(), 2);
    EXPECT_EQ((*b->points)[1]->x, 4);
    EXPECT_EQ(b->after, 9);
}

TEST_F(ScriptFieldsTest, NestedClassesOfAssembliesTheScriptManagerDoesNotLoadAreLeft)
{
    // Only the engine's and the game's assemblies are loaded: the nested
    // field's class lives in neither, so only `after` is stored.
    ScriptingAssemblies* fixtureSet = GetScriptingAssembliesPtr();
    {
        // A set of its own with just these two names replaces the loaded assemblies for the length
        // of the block. It is destroyed before the fixture's set loads again, so that later cases
        // find the usual assemblies.
        ScriptingAssemblies assemblies;
        assemblies.GetAssemblyNames() = {"LudraEngine.dll", ::Kelto::kGameAssembly};
        assemblies.LoadAssemblies();
        auto* a = New<FieldTests::HoldsElsewhere>();
        a->after = 3;
        EXPECT_EQ(WriteFields(a), (Bytes{3, 0, 0, 0}));
        // Left out means untouched as well: the writer creates a null Holder::point but not this
        // object.
        EXPECT_EQ(a->elsewhere.Get(), nullptr);
    }
    if (fixtureSet != nullptr)
        fixtureSet->LoadAssemblies();
}

// The console text printed while a step runs (each line reaches the
// handler whole, with its file and line).
template <class Step>
std::string ConsoleDuring(Step&& step)
{
    // The handler captures nothing, so the text it gathers needs static storage. It is cleared on
    // entry and returned as a copy, so a later call does not alter an earlier result.
    static std::string console;
    console.clear();
    SetLogEntryHandler([](LogType, const char* format, va_list args) {
        // One message is cut at 2047 characters.
        char text[2048];
        std::vsnprintf(text, sizeof(text), format, args);
        console += text;
        return false;
    });
    step();
    // Ends the gathering: output printed after the step no longer goes into console.
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    return console;
}

TEST_F(ScriptFieldsTest, ACompositionCycleStopsAtDepthEightWithOneMessagePerClassCache)
{
    // The three passes below share this cache. The field data is built once, in the first write,
    // so the depth message appears once and not once per pass.
    std::atomic<CachedSerializationData*> cache{nullptr};
    // ClassOf declares the class; only then can Script find it by its name.
    Kelto::ClassOf<FieldTests::Cycle>();
    KeltoScript* script = Script("FieldCycle");
    auto* a = New<FieldTests::Cycle>();
    Bytes first;
    const std::string console = ConsoleDuring([&] { first = WriteFields(a, &cache); });
    EXPECT_NE(console.find("(Filename:  Line: 67)"), std::string::npos) << console;
    WriteFields(a, &cache);
    ReadFields(New<FieldTests::Cycle>(), first, &cache);
    // Link and Ring take turns on the way down, so moving the limit by one level would name
    // FieldLink here.
    const std::string text = "Serialization depth limit exceeded at 'Tests::FieldRing'. There may be an object "
                             "composition cycle in one or more of your serialized classes.";
    EXPECT_EQ(CountEntries(text), 1);
    // It names the script asset of the class whose queues were built.
    int named = 0;
    for (const Entry& e : Entries())
        named += e.text.find(text) != std::string::npos && e.context == script->GetInstanceID() ? 1 : 0;
    EXPECT_EQ(named, 1);
    // The case owns the cached data, as the functions it was lent to do not free it.
    DeleteCachedSerializationData(cache.load());
}

// The nodes after the behaviour's engine part (m_GameObject, m_Enabled,
// m_Script, m_Name).
std::vector<TypeTreeIterator> ScriptNodes(KeltoBehaviour& behaviour, TypeTree& tree)
{
    // Counts the root's children and keeps those from the fifth on; a change in the number of
    // engine fields has to be followed here. The iterators point into tree, which must outlive
    // them and not be generated anew while they are in use.
    GenerateTypeTree(behaviour, tree, 0);
    std::vector<TypeTreeIterator> nodes;
    int index = 0;
    for (TypeTreeIterator c = tree.Root().Children(); c; c = c.Next())
        if (index++ >= 4)
            nodes.push_back(c);
    return nodes;
}

TEST_F(ScriptFieldsTest, TypeTreesDescribeTheScriptFields)
{
    Kelto::ClassOf<FieldTests::Layout>();
    Kelto::ClassOf<FieldTests::Holder>();
    Kelto::ClassOf<FieldTests::Loaded>();
    GameObject* go = NewGameObject(true);
    TypeTree tree;
    {
        KeltoBehaviour* b = AddBehaviour(*go, Script("FieldLayout"));
        std::vector<TypeTreeIterator> nodes = ScriptNodes(*b, tree);
        ASSERT_EQ(nodes.size(), 3u);
        EXPECT_STREQ(nodes[0].Name(), "flag");
        EXPECT_STREQ(nodes[0].Type(), "UInt8");
        // The size is that of the value alone; the padding behind it is expressed by the
        // kMetaAlignAfter flag.
        EXPECT_EQ(nodes[0].GetNode().m_ByteSize, 1);
        EXPECT_EQ(nodes[0].GetNode().m_MetaFlag, 0x900u | kMetaAlignAfter);
        EXPECT_STREQ(nodes[1].Type(), "int");
        EXPECT_EQ(nodes[1].GetNode().m_MetaFlag, 0x800u);
        EXPECT_STREQ(nodes[2].Type(), "SInt16");
        EXPECT_TRUE(nodes[2].GetNode().m_MetaFlag & kMetaAlignAfter);
    }
    {
        KeltoBehaviour* b = AddBehaviour(*go, Script("FieldLoaded"));
        std::vector<TypeTreeIterator> nodes = ScriptNodes(*b, tree);
        ASSERT_EQ(nodes.size(), 4u);
        EXPECT_STREQ(nodes[1].Type(), "string");
        EXPECT_STREQ(nodes[2].Type(), "PPtr<$KeltoBehaviour>");
        EXPECT_STREQ(nodes[3].Type(), "Vector3f");
    }
    {
        // Elements of reference collections are named by their class too.
        Kelto::ClassOf<FieldTests::Targets>();
        KeltoBehaviour* b = AddBehaviour(*go, Script("FieldTargets"));
        std::vector<TypeTreeIterator> nodes = ScriptNodes(*b, tree);
        ASSERT_EQ(nodes.size(), 2u);
        // An array and a list must be described alike: a "vector" that holds an "Array", with
        // "size" and one "data" node that stands for every element.
        for (const TypeTreeIterator& node : nodes)
        {
            EXPECT_STREQ(node.Type(), "vector");
            TypeTreeIterator array = node.Children();
            EXPECT_STREQ(array.Name(), "Array");
            EXPECT_STREQ(array.Children().Name(), "size");
            TypeTreeIterator data = array.Children().Next();
            EXPECT_STREQ(data.Name(), "data");
            EXPECT_STREQ(data.Type(), "PPtr<$KeltoBehaviour>");
            EXPECT_STREQ(data.Children().Name(), "m_FileID");
            EXPECT_EQ(data.GetNode().m_ByteSize, 12);
        }
    }
    {
        // A nested object is a node named by its class; so is a collection
        // of them, whose "Array" holds one "data" of "Generic Kelto".
        KeltoBehaviour* b = AddBehaviour(*go, Script("FieldHolder"));
        std::vector<TypeTreeIterator> nodes = ScriptNodes(*b, tree);
        ASSERT_EQ(nodes.size(), 3u);
        EXPECT_STREQ(nodes[0].Type(), "FieldPoint");
        EXPECT_STREQ(nodes[0].Children().Name(), "x");
        EXPECT_STREQ(nodes[1].Type(), "FieldPoint");
        TypeTreeIterator array = nodes[1].Children();
        EXPECT_STREQ(array.Name(), "Array");
        EXPECT_STREQ(array.Children().Next().Type(), "Generic Kelto");
        // The second child of an element is `where`, so the elements' fields are described too and
        // not just the class name.
        EXPECT_STREQ(array.Children().Next().Children().Next().Type(), "Vector3f");
    }
}

TEST_F(ScriptFieldsTest, TheSafeReaderConvertsFindsByNameAndKeepsWhatIsMissing)
{
    auto* stored = New<FieldTests::Stored>();
    // 200 and -56 are the same byte, 0xC8, so only the stored types "UInt8" and "SInt8" can make
    // the two results differ.
    stored->number = 200;
    stored->signedNumber = -56;
    stored->big = 1;
    stored->text = 9;
    stored->list = Kelto::Array<int32_t>::New(3);
    (*stored->list)[2] = 30;
    stored->old = 41;
    stored->earliest = 52;
    stored->ancient = 1;
    stored->both = 2;
    stored->zlast = 3;
    TypeTree tree;
    DescribeFields(tree, stored, "FieldStored");
    const Bytes bytes = WriteFields(stored);

    auto* current = New<FieldTests::Current>();
    // The values set from here on show what the reader leaves alone: big, added and moved must
    // keep theirs, while text and list must be changed.
    current->big = 5;
    current->text = System::String::FromUTF8("before");
    current->list = Kelto::Array<int32_t>::New(5);
    current->added = 77;  // as its constructor would set it
    current->moved = 9;
    ASSERT_TRUE(SafeReadFields(tree, bytes, current, "FieldCurrent"));

    EXPECT_EQ(current->number, 200);        // "UInt8" into int
    EXPECT_EQ(current->signedNumber, -56);  // "SInt8" into int
    EXPECT_EQ(current->big, 5);             // "SInt64" has no conversion into int
    ASSERT_NE(current->text.Get(), nullptr);
    EXPECT_EQ(current->text->get_Length(), 0);  // a string stored as "int"
    ASSERT_EQ(current->list->get_Length(), 3);
    EXPECT_EQ((*current->list)[2], 30);
    EXPECT_EQ(current->added, 77);
    EXPECT_EQ(current->renamed, 41);  // read under its former name
    EXPECT_EQ(current->moved, 9);     // neither name stored: kept
    EXPECT_EQ(current->twice, 52);    // its second former name
    EXPECT_EQ(current->zlast, 3);
    EXPECT_EQ(current->both, 2);  // the current name wins over an earlier former one
    EXPECT_EQ(current->addedList.Get(), nullptr);
}

TEST_F(ScriptFieldsTest, TheSafeReaderReadsTheHalfOfABoundsThatWasStored)
{
    auto* stored = New<FieldTests::StoredBox>();
    stored->box = New<FieldTests::HalfBox>();
    stored->box->m_Center.x = 1;
    stored->box->m_Center.y = 2;
    stored->box->m_Center.z = 3;
    TypeTree tree;
    DescribeFields(tree, stored, "FieldStoredBox");
    const Bytes bytes = WriteFields(stored);

    auto* current = New<FieldTests::CurrentBox>();
    // Not zero, so that a kept value can be told from one that was cleared.
    current->box.m_Extents.x = 4;
    current->box.m_Extents.y = 5;
    current->box.m_Extents.z = 6;
    ASSERT_TRUE(SafeReadFields(tree, bytes, current, "FieldCurrentBox"));
    EXPECT_EQ(current->box.m_Center.y, 2.0f);
    EXPECT_EQ(current->box.m_Center.z, 3.0f);
    EXPECT_EQ(current->box.m_Extents.x, 4.0f);  // not stored: kept
    EXPECT_EQ(current->box.m_Extents.z, 6.0f);
}

TEST_F(ScriptFieldsTest, ABehaviourReadBackHasItsFieldsBeforeAwakeAndKeepsItsInstance)
{
    Kelto::ClassOf<FieldTests::Loaded>();  // declared on first use
    KeltoScript* script = Script("FieldLoaded");
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* target = AddBehaviour(*go, script);
    KeltoBehaviour* source = AddBehaviour(*go, script);
    auto* fields = static_cast<FieldTests::Loaded*>(source->GetInstance());
    ASSERT_NE(fields, nullptr);
    fields->number = 42;
    fields->text = System::String::FromUTF8("loaded");
    fields->other = static_cast<LudraEngine::KeltoBehaviour*>(target->GetInstance());
    fields->where = LudraEngine::Vector3(1, 2, 3);
    // This writes the behaviour's whole record, with its game object and script as well as the
    // fields.
    const Bytes bytes = transfertest::Write(*source);

    auto* copy = static_cast<KeltoBehaviour*>(
        Object::Produce(ClassID_KeltoBehaviour, 0, kMemBaseObject, kCreateAndRegister));
    m_Objects.push_back(copy->GetInstanceID());
    // The stored record names go as the owner: go lists the copy, as a loaded
    // game object lists its components, so that destroying go takes the copy
    // with it instead of leaving it an owner pointer to freed memory.
    GameObject::AddComponentInternal(*go, *copy);
    // As a loaded object: read first, then awoken.
    Calls().clear();
    transfertest::Read(*copy, bytes);
    copy->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake 42 loaded"}));
    auto* read = static_cast<FieldTests::Loaded*>(copy->GetInstance());
    // The reference is stored by object and found again, so the copy points to the same script
    // instance as the source.
    EXPECT_EQ(read->other.Get(), target->GetInstance());
    EXPECT_EQ(read->where.y, 2.0f);

    // Read again with the same script: the same instance, values overwritten.
    fields->number = 43;
    transfertest::Read(*copy, transfertest::Write(*source));
    EXPECT_EQ(copy->GetInstance(), read);
    EXPECT_EQ(read->number, 43);

    // A record naming another script rebinds: the old instance is let go and
    // a new one of the named class receives the fields.
    Kelto::ClassOf<FieldTests::Layout>();
    KeltoBehaviour* other = AddBehaviour(*go, Script("FieldLayout"));
    ScriptingObject* before = other->GetInstance();
    transfertest::Read(*other, transfertest::Write(*source));
    ASSERT_NE(other->GetInstance(), before);
    // The old instance can live on as long as something refers to it, but it must no longer lead
    // to the native behaviour.
    EXPECT_EQ(Scripting::GetCachedPtrFromScriptingWrapper(before), nullptr);
    // The cast succeeds only for an instance of the newly named class, which a read that merely
    // refilled the old one would not give.
    auto* rebound = dynamic_cast<FieldTests::Loaded*>(other->GetInstance());
    ASSERT_NE(rebound, nullptr);
    EXPECT_EQ(rebound->number, 43);
}
// A rename registered for a script class reaches that class's fields when a
// behaviour record is read through its type tree.
TEST_F(ScriptFieldsTest, RenamesRegisteredForTheScriptClassApplyToItsFields)
{
    Kelto::ClassOf<FieldTests::Loaded>();
    // Registered under the script class's name and not under that of the native behaviour type,
    // which behaviours of different scripts have in common.
    RegisterAllowNameConversion("FieldLoaded", "count", "number");
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* source = AddBehaviour(*go, Script("FieldLoaded"));
    KeltoBehaviour* target = AddBehaviour(*go, Script("FieldLoaded"));
    static_cast<FieldTests::Loaded*>(source->GetInstance())->number = 17;
    transfertest::SafeReadThroughTree(*source, *target, [](TypeTree& tree) {
        // Makes the record look as if it had been written when the field was called "count"; the
        // bytes do not change. The script fields are direct children of the root, so no deeper
        // walk is needed.
        for (TypeTreeIterator node = tree.Root().Children(); node; node = node.Next())
            if (std::strcmp(node.Name(), "number") == 0)
                tree.AssignNameString(node, "count");
    });
    EXPECT_EQ(static_cast<FieldTests::Loaded*>(target->GetInstance())->number, 17);
}

TEST_F(ScriptFieldsTest, ACloneKeepsItsValuesAndItsInternalReferencesPointToTheClone)
{
    Kelto::ClassOf<FieldTests::Loaded>();
    KeltoScript* script = Script("FieldLoaded");
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* target = AddBehaviour(*go, script);
    KeltoBehaviour* source = AddBehaviour(*go, script);
    auto* fields = static_cast<FieldTests::Loaded*>(source->GetInstance());
    fields->number = 7;
    fields->other = static_cast<LudraEngine::KeltoBehaviour*>(target->GetInstance());
    auto* outsider = static_cast<FieldTests::Loaded*>(target->GetInstance());
    // This reference leaves the hierarchy of go, whereas source's points to a neighbour on the
    // same object; the clone has to treat the two differently.
    outsider->other = static_cast<LudraEngine::KeltoBehaviour*>(AddBehaviour(*NewGameObject(true), script)->GetInstance());

    Object* copy = CloneObject(*go);
    ASSERT_NE(copy, nullptr);
    m_Objects.push_back(copy->GetInstanceID());
    std::vector<KeltoBehaviour*> copies;
    auto& copyGo = static_cast<GameObject&>(*copy);
    // Other components are passed over by the cast. The copies come in the order of the originals,
    // so the first is target's copy and the second source's.
    for (int i = 0; i < copyGo.GetComponentCount(); ++i)
        if (auto* b = dynamic_pptr_cast<KeltoBehaviour*>(&copyGo.GetComponentAtIndex(i)))
            copies.push_back(b);
    ASSERT_EQ(copies.size(), 2u);
    auto* copiedTarget = static_cast<FieldTests::Loaded*>(copies[0]->GetInstance());
    auto* copiedSource = static_cast<FieldTests::Loaded*>(copies[1]->GetInstance());
    EXPECT_EQ(copiedSource->number, 7);
    EXPECT_EQ(copiedSource->other.Get(), copiedTarget);  // inside the copied hierarchy
    EXPECT_EQ(copiedTarget->other.Get(), outsider->other.Get());  // outside it: unchanged
}
TEST_F(ScriptFieldsTest, AStoredReferenceOfAnotherClassReadsAsNull)
{
    Kelto::ClassOf<FieldTests::Loaded>();
    Kelto::ClassOf<FieldTests::Layout>();
    KeltoBehaviour* loaded = AddBehaviour(*NewGameObject(true), Script("FieldLoaded"));
    KeltoBehaviour* layout = AddBehaviour(*NewGameObject(true), Script("FieldLayout"));
    auto* any = New<FieldTests::AnyRef>();
    auto* typed = New<FieldTests::LayoutRef>();

    // First a class that fits, to show that the reference does pass from one holder to the other.
    any->other = static_cast<LudraEngine::KeltoBehaviour*>(layout->GetInstance());
    ReadFields(typed, WriteFields(any));
    EXPECT_EQ(static_cast<ScriptingObject*>(typed->other.Get()), layout->GetInstance());

    any->other = static_cast<LudraEngine::KeltoBehaviour*>(loaded->GetInstance());
    ReadFields(typed, WriteFields(any));
    // The field held the Layout instance until now, so null was stored here and not just left in
    // place.
    EXPECT_EQ(typed->other.Get(), nullptr);
    EXPECT_EQ(CountEntries("cannot be stored in a field of type 'FieldLayout'"), 1);
}
TEST_F(ScriptFieldsTest, EnumsOf32BitAnd8BitBaseTransferAsTheirIntegerOthersAreReported)
{
    auto* a = New<FieldTests::Enums>();
    // The stored form is wide as 1, tiny as 1 with three bytes of padding and last as 3, twelve
    // bytes; small adds neither bytes nor padding.
    a->wide = FieldTests::Wide::kB;
    a->tiny = FieldTests::Tiny::kB;
    a->small = FieldTests::Small::kB;
    a->last = 3;
    const std::string console =
        ConsoleDuring([&] { EXPECT_EQ(WriteFields(a), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0})); });
    EXPECT_EQ(CountEntries("Unsupported enum type 'FieldSmall' used for field 'small' in class 'FieldEnums'"), 1);
    // The console line names no file and the message's own line.
    EXPECT_NE(console.find("(Filename:  Line: 190)"), std::string::npos) << console;
}
TEST_F(ScriptFieldsTest, TheSafeReaderReadsCollectionsOfNestedObjectsElementByElement)
{
    auto* a = New<FieldTests::Holder>();
    a->points = Kelto::Array<FieldTests::Point*>::New(3);
    for (int i = 0; i < 3; ++i)
    {
        FieldTests::Point* p = New<FieldTests::Point>();
        p->x = 10 + i;
        p->where = LudraEngine::Vector3(0, float(i), 0);
        (*a->points)[i] = p;
    }
    a->after = 5;
    TypeTree tree;
    DescribeFields(tree, a, "FieldHolder");
    const Bytes bytes = WriteFields(a);

    auto* b = New<FieldTests::Holder>();
    // Longer than the stored three, so the reader has to replace the array. The tree describes one
    // element, and the reader applies that description to each of the three.
    b->points = Kelto::Array<FieldTests::Point*>::New(5);
    ASSERT_TRUE(SafeReadFields(tree, bytes, b, "FieldHolder"));
    ASSERT_EQ(b->points->get_Length(), 3);
    EXPECT_EQ((*b->points)[2]->x, 12);
    EXPECT_EQ((*b->points)[1]->where.y, 1.0f);
    EXPECT_EQ(b->after, 5);
}
class CountingFunctor : public GenerateIDFunctor
{
public:
    // Notes each id it is shown and gives it back unchanged, so the pass finds references without
    // altering them.
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t) override
    {
        seen.push_back(oldInstanceID);
        return oldInstanceID;
    }
    std::vector<int32_t> seen;
};

TEST_F(ScriptFieldsTest, WrappedNativeValuesStreamTheirNativeFormAndKeepTheirScriptObject)
{
    auto* a = New<FieldTests::Styled>();
    a->offset = New<FieldTests::WrappedOffset>();
    a->offset->Ctor();
    FieldTests::Value(a->offset).m_Left = 1;
    FieldTests::Value(a->offset).m_Bottom = 4;
    a->after = 99;
    // A null style is written as a fresh style's value and stays null.
    Bytes bytes = WriteFields(a);
    EXPECT_EQ(a->style.Get(), nullptr);
    // 16 bytes of offset, 4 for the empty name's count, 344 for the rest of a style and 4 for
    // after.
    ASSERT_EQ(bytes.size(), 16u + 4u + 344u + 4u);
    EXPECT_EQ(Words<int32_t>(Bytes(bytes.begin(), bytes.begin() + 16)), (std::vector<int32_t>{1, 0, 0, 4}));

    a->style = New<FieldTests::WrappedStyle>();
    a->style->Ctor();
    FieldTests::Value(a->style).m_Name = "box";
    FieldTests::Value(a->style).m_FontSize = 12;
    FieldTests::Value(a->style).m_Normal.m_Background.instanceID = 5;
    bytes = WriteFields(a);
    // The name "box" adds three bytes and one of padding, so the style grows from 348 to 352.
    ASSERT_EQ(bytes.size(), 16u + 352u + 4u);
    EXPECT_EQ(Words<int32_t>(Bytes(bytes.end() - 4, bytes.end())), (std::vector<int32_t>{99}));

    // Null fields get new script objects; an existing one is kept.
    auto* b = New<FieldTests::Styled>();
    ReadFields(b, bytes);
    ASSERT_NE(b->offset.Get(), nullptr);
    ASSERT_NE(b->style.Get(), nullptr);
    EXPECT_EQ(FieldTests::Value(b->offset).m_Left, 1);
    EXPECT_EQ(FieldTests::Value(b->offset).m_Bottom, 4);
    EXPECT_EQ(FieldTests::Value(b->style).m_Name, "box");
    EXPECT_EQ(FieldTests::Value(b->style).m_FontSize, 12);
    EXPECT_EQ(b->after, 99);
    // From here on the field is not null: the second read has to fill this object and to tell it,
    // which drops the wrapper that Mark puts in.
    FieldTests::WrappedStyle* kept = b->style.Get();
    FieldTests::Mark(kept);
    ReadFields(b, bytes);
    EXPECT_EQ(b->style.Get(), kept);
    EXPECT_TRUE(FieldTests::Told(kept));

    // The type tree names the native layouts.
    TypeTree tree;
    ProxyTransfer proxy(tree, 0);
    proxy.BeginTransfer("Base", "FieldStyled", nullptr, 0);
    TransferScriptingObject(proxy, b, scripting_object_get_class(b), nullptr);
    proxy.EndTransfer();
    std::vector<std::string> nodes;
    for (TypeTreeIterator c = tree.Root().Children(); c; c = c.Next())
        nodes.push_back(std::string(c.Name()) + ":" + c.Type());
    EXPECT_EQ(nodes, (std::vector<std::string>{"offset:RectOffset", "style:GUIStyle", "after:int"}));

    // Only the style holds references: the eight backgrounds and the font.
    CountingFunctor functor;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    // The read above has dropped the first mark, so a new one is needed to see whether this pass
    // tells the style as well.
    FieldTests::Mark(kept);
    TransferScriptingObject(remap, b, scripting_object_get_class(b), nullptr);
    // The 5 is the background of the normal state; the seven other backgrounds and the font are
    // unset. Neither the offset's numbers nor the 99 of after may be shown to the functor.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{5, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(FieldTests::Told(kept));
}
TEST_F(ScriptFieldsTest, ARemapWithWriteBackMakesMissingReferenceCollectionsEmpty)
{
    auto* a = New<FieldTests::Targets>();
    // The order matters: both rounds use the same object, and the one with write-back leaves
    // collections in it.
    for (bool writeBack : {false, true})
    {
        CountingFunctor functor;
        RemapPPtrTransfer remap(0, writeBack);
        remap.SetGenerateIDFunctor(&functor);
        TransferScriptingObject(remap, a, scripting_object_get_class(a), nullptr);
        EXPECT_TRUE(functor.seen.empty());
        EXPECT_EQ(a->others.Get() != nullptr, writeBack);
        EXPECT_EQ(a->more.Get() != nullptr, writeBack);
    }
    EXPECT_EQ(a->others->get_Length(), 0);
    // An empty list needs an item array too, not just a count of zero.
    ASSERT_NE(a->more->ItemArray(), nullptr);
    EXPECT_EQ(a->more->get_Count(), 0);
}

TEST_F(ScriptFieldsTest, CollectionsOfWrappedNativeValuesMoveElementByElement)
{
    auto* a = New<FieldTests::StyledCollections>();
    a->offsets = Kelto::Array<FieldTests::WrappedOffset*>::New(2);
    auto* first = New<FieldTests::WrappedOffset>();
    first->Ctor();
    FieldTests::Value(first).m_Left = 7;
    (*a->offsets)[0] = first;  // the second stays null: a default offset
    a->styles = Kelto::New<System::Collections::Generic::List<FieldTests::WrappedStyle*>>();
    auto* style = New<FieldTests::WrappedStyle>();
    style->Ctor();
    FieldTests::Value(style).m_Name = "a";
    a->styles->Add(style);
    const Bytes bytes = WriteFields(a);
    // A count, two offsets of 16 bytes, a count, and one style whose name takes 4 + 1 + 3 bytes
    // ahead of its 344.
    ASSERT_EQ(bytes.size(), 4u + 32u + 4u + (4u + 1u + 3u + 344u));
    // Nine words: the count 2, then 7, 0, 0, 0 for the first offset and four zeros for the null
    // one.
    EXPECT_EQ(Words<int32_t>(Bytes(bytes.begin(), bytes.begin() + 36)),
              (std::vector<int32_t>{2, 7, 0, 0, 0, 0, 0, 0, 0}));

    auto* b = New<FieldTests::StyledCollections>();
    ReadFields(b, bytes);
    ASSERT_NE(b->offsets.Get(), nullptr);
    ASSERT_EQ(b->offsets->get_Length(), 2);
    // As with nested objects, a null element does not come back as null but as an object with
    // default values.
    ASSERT_NE((*b->offsets)[1], nullptr);
    EXPECT_EQ(FieldTests::Value((*b->offsets)[0]).m_Left, 7);
    EXPECT_EQ(FieldTests::Value((*b->offsets)[1]).m_Left, 0);
    ASSERT_NE(b->styles.Get(), nullptr);
    ASSERT_EQ(b->styles->get_Count(), 1);
    FieldTests::WrappedStyle* read = b->styles->get_Item(0);
    EXPECT_EQ(FieldTests::Value(read).m_Name, "a");
    // Read again into the same length: the same elements, told again.
    FieldTests::WrappedOffset* kept = (*b->offsets)[0];
    FieldTests::Mark(read);
    ReadFields(b, bytes);
    EXPECT_EQ((*b->offsets)[0], kept);
    EXPECT_EQ(b->styles->get_Item(0), read);
    EXPECT_TRUE(FieldTests::Told(read));
}
TEST_F(ScriptFieldsTest, TheSafeReaderStoresAWrappedValueOnlyWhenItFindsIt)
{
    auto* stored = New<FieldTests::OffsetOnly>();
    stored->offset = New<FieldTests::WrappedOffset>();
    stored->offset->Ctor();
    FieldTests::Value(stored->offset).m_Top = 6;
    stored->after = 3;
    TypeTree tree;
    DescribeFields(tree, stored, "FieldOffsetOnly");
    const Bytes bytes = WriteFields(stored);

    // Both wrapper fields start as null. ReadFields creates objects for such fields as it goes;
    // this reader may do so only for what the stored tree holds.
    auto* current = New<FieldTests::Styled>();
    ASSERT_TRUE(SafeReadFields(tree, bytes, current, "FieldStyled"));

    ASSERT_NE(current->offset.Get(), nullptr);
    EXPECT_EQ(FieldTests::Value(current->offset).m_Top, 6);
    EXPECT_EQ(current->style.Get(), nullptr);  // not stored: no object made
    EXPECT_EQ(current->after, 3);
}
// An object the collector has marked gets new objects only through a read of
// its fields, then a collection runs in slices: what the read stored must
// survive, seen by the heap check and by the values read back.
template <class T>
struct ReadCase
{
    // Plain function pointers, so neither can hold on to an object between the steps.
    void (*fill)(T* written);
    // True when `read` holds what `fill` wrote.
    bool (*same)(T* read);
};

// Overwrites 32 KB of stack that earlier calls have used, so that a pointer left there does not
// keep an object alive or make it count as reachable. The volatile keeps the writes from being
// dropped, and noinline gives the array a frame below the caller's.
[[gnu::noinline]] void ClearStack()
{
    volatile char junk[32 * 1024];
    for (size_t i = 0; i < sizeof(junk); ++i)
        junk[i] = 0;
}

// In a frame of its own, so that no word of the caller's keeps what the
// read made. What the read made is then unmarked, as new objects from fresh
// blocks are: only the barrier's report of the old object's change marks
// them at the next collection.
template <class T>
[[gnu::noinline]] void ReadIntoOld(ScriptingGCHandle old, ReadCase<T> c)
{
    // Nothing but a source of bytes; after the read, target refers to objects of its own.
    auto* written = New<T>();
    c.fill(written);
    ScriptingObject* target = scripting_gchandle_get_target(old);
    ReadFields(target, WriteFields(written));
    Kelto::UnmarkReachableFrom(target);
}

// Runs one whole collection: started once, then worked off in slices until CollectSlice has
// nothing left to do.
void CollectInSlices()
{
    Kelto::StartIncrementalCollection();
    while (Kelto::CollectSlice(1000))
    {
    }
}

// The pointer stays in this frame and only the handle leaves, so the caller's stack does not refer
// to the object.
template <class T>
[[gnu::noinline]] ScriptingGCHandle NewHeld()
{
    return scripting_gchandle_new(New<T>());
}

template <class T>
void ExpectReadReferencesSurvive(const char* name, ReadCase<T> c)
{
    // Held by its handle alone: the collector treats an object that a
    // thread's stack points to as changed (it may be written at any time).
    const ScriptingGCHandle old = NewHeld<T>();
    // The order carries the case: the first collection marks the old object, the read then stores
    // new objects in it, and the second has to learn of them through the barrier. ClearStack
    // precedes both collections, or a stale pointer could hide a miss.
    ClearStack();
    CollectInSlices();
    // Taken after the first collection, so that what was counted earlier is not blamed on the
    // read.
    const uint64_t missed = Kelto::MissedBarrierCount();
    ReadIntoOld(old, c);
    ClearStack();
    CollectInSlices();
    // After a miss the values are not looked at, since the objects behind them may have been
    // collected.
    if (Kelto::MissedBarrierCount() != missed)
        ADD_FAILURE() << name << ": a store of the read skipped the write barrier";
    else
        EXPECT_TRUE(c.same(static_cast<T*>(scripting_gchandle_get_target(old)))) << name;
    scripting_gchandle_free(old);
}

TEST_F(ScriptFieldsTest, ReferencesReadIntoAnOldObjectPassTheWriteBarrier)
{
    if (Kelto::GetCollectionMode() != Kelto::CollectionMode::kIncremental)
        GTEST_SKIP() << "only an incremental collection can miss a store";
    // The former setting is put back at the end. In between nothing returns early: the skip lies
    // above, and the helper reports failures without leaving the case.
    const Kelto::HeapCheck check = Kelto::GetHeapCheck();
    // Misses have to be counted for the helper to compare MissedBarrierCount before and after the
    // read.
    Kelto::SetHeapCheck(Kelto::HeapCheck::kCount);
    using namespace FieldTests;
    ExpectReadReferencesSurvive<ReadText>(
        "string", {[](ReadText* w) { w->text = Kelto::Str("kept"); },
                   [](ReadText* r) { return r->text != nullptr && r->text->ToUTF8() == "kept"; }});
    // Two kinds of store have to be reported: the array into the object and the strings into the
    // array.
    ExpectReadReferencesSurvive<ReadNames>(
        "array of strings", {[](ReadNames* w) {
                                 w->names = Kelto::Array<System::String*>::New(2);
                                 w->names->Elements()[0] = Kelto::Str("a");
                                 w->names->Elements()[1] = Kelto::Str("b");
                             },
                             [](ReadNames* r) {
                                 return r->names != nullptr && r->names->m_Length == 2 &&
                                        r->names->Elements()[1]->ToUTF8() == "b";
                             }});
    ExpectReadReferencesSurvive<ReadPoint>(
        "nested object", {[](ReadPoint* w) {
                              w->point = New<Point>();
                              w->point->x = 7;
                          },
                          [](ReadPoint* r) { return r->point != nullptr && r->point->x == 7; }});
    // Adds a step to the nested object: the array is filled with new objects whose own fields are
    // read as well; the last, with x = 3, is checked.
    ExpectReadReferencesSurvive<ReadPoints>(
        "array of nested objects", {[](ReadPoints* w) {
                                        w->points = Kelto::Array<Point*>::New(3);
                                        for (int32_t i = 0; i < 3; ++i)
                                        {
                                            w->points->Elements()[i] = New<Point>();
                                            w->points->Elements()[i]->x = i + 1;
                                        }
                                    },
                                    [](ReadPoints* r) {
                                        return r->points != nullptr && r->points->m_Length == 3 &&
                                               r->points->Elements()[2]->x == 3;
                                    }});
    // The longest chain of the five: object, list, item array, string. Losing one link makes the
    // check fail.
    ExpectReadReferencesSurvive<ReadList>(
        "list of strings", {[](ReadList* w) {
                                w->list = Kelto::New<System::Collections::Generic::List<System::String*>>();
                                w->list->Add(Kelto::Str("x"));
                            },
                            [](ReadList* r) {
                                return r->list != nullptr && r->list->get_Count() == 1 &&
                                       r->list->get_Item(0)->ToUTF8() == "x";
                            }});
    Kelto::SetHeapCheck(check);
}
}  // namespace

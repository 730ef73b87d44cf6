/*
 * Keeps common type and field names in one block of characters and offers pointers to some of
 * them. The names lie end to end, each closed by a zero byte, and OffsetOf walks them during
 * compilation to find where a name starts. Each gLiteral constant is the buffer's start plus such
 * an offset, with a static_assert that the name exists. BufferBegin and BufferEnd bound the block,
 * so a pointer can be tested for lying inside it.
 */
#include "Runtime/Containers/CommonStringBuffer.h"

#include <string_view>

namespace Ludra::CommonString
{
// Every name followed by a zero byte; the array's own terminator is the final
// empty string. Declared extern in the header, so it keeps external linkage.
constexpr char gStringBuffer[] =
    "AABB\0"
    "AnimationClip\0"
    "AnimationCurve\0"
    "AnimationState\0"
    "Array\0"
    "Base\0"
    "BitField\0"
    "bitset\0"
    "bool\0"
    "char\0"
    "ColorRGBA\0"
    "Component\0"
    "data\0"
    "deque\0"
    "double\0"
    "dynamic_array\0"
    "FastPropertyName\0"
    "first\0"
    "float\0"
    "Font\0"
    "GameObject\0"
    "Generic Kelto\0"
    "GradientNEW\0"
    "GUID\0"
    "GUIStyle\0"
    "int\0"
    "list\0"
    "long long\0"
    "map\0"
    "Matrix4x4f\0"
    "MdFour\0"
    "KeltoBehaviour\0"
    "KeltoScript\0"
    "m_ByteSize\0"
    "m_Curve\0"
    "m_EditorClassIdentifier\0"
    "m_EditorHideFlags\0"
    "m_Enabled\0"
    "m_ExtensionPtr\0"
    "m_GameObject\0"
    "m_Index\0"
    "m_IsArray\0"
    "m_IsStatic\0"
    "m_MetaFlag\0"
    "m_Name\0"
    "m_ObjectHideFlags\0"
    "m_PrefabInternal\0"
    "m_PrefabParentObject\0"
    "m_Script\0"
    "m_StaticEditorFlags\0"
    "m_Type\0"
    "m_Version\0"
    "Object\0"
    "pair\0"
    "PPtr<Component>\0"
    "PPtr<GameObject>\0"
    "PPtr<Material>\0"
    "PPtr<KeltoBehaviour>\0"
    "PPtr<KeltoScript>\0"
    "PPtr<Object>\0"
    "PPtr<Prefab>\0"
    "PPtr<Sprite>\0"
    "PPtr<TextAsset>\0"
    "PPtr<Texture>\0"
    "PPtr<Texture2D>\0"
    "PPtr<Transform>\0"
    "Prefab\0"
    "Quaternionf\0"
    "Rectf\0"
    "RectInt\0"
    "RectOffset\0"
    "second\0"
    "set\0"
    "short\0"
    "size\0"
    "SInt16\0"
    "SInt32\0"
    "SInt64\0"
    "SInt8\0"
    "staticvector\0"
    "string\0"
    "TextAsset\0"
    "TextMesh\0"
    "Texture\0"
    "Texture2D\0"
    "Transform\0"
    "TypelessData\0"
    "UInt16\0"
    "UInt32\0"
    "UInt64\0"
    "UInt8\0"
    "unsigned int\0"
    "unsigned long long\0"
    "unsigned short\0"
    "vector\0"
    "Vector2f\0"
    "Vector3f\0"
    "Vector4f\0"
    "m_ScriptingClassIdentifier\0";

namespace
{
// Counts every zero byte, including the terminator the compiler adds after the last name's own
// zero.
constexpr size_t kBufferSize = sizeof(gStringBuffer);

// Compares whole entries from the front, so "set" does not match the end of "bitset", and upper
// and lower case differ. If a name were listed twice, the first one would be returned. For "bool"
// the entries before it take 5 + 14 + 15 + 15 + 6 + 5 + 9 + 7 bytes, which gives offset 76.
constexpr size_t OffsetOf(std::string_view name)
{
    size_t offset = 0;
    while (offset < kBufferSize)
    {
        // The view ends at the next zero byte, so it covers exactly one name.
        const std::string_view entry(gStringBuffer + offset);
        if (entry == name)
            return offset;
        // The extra 1 steps over the zero byte. At the final empty string it moves the offset to
        // kBufferSize, which ends the loop.
        offset += entry.size() + 1;
    }
    // One past the last valid offset serves as "not found", which is what the assertions below
    // test for.
    return kBufferSize;
}
}  // namespace

const char* const BufferBegin = gStringBuffer;
// Points one past the final byte, so the range is half open and includes the empty string at the
// end.
const char* const BufferEnd = gStringBuffer + kBufferSize;

// Stops the build if the name is removed or misspelt; otherwise the pointer below would equal
// BufferEnd and reading it would run past the array. The same pairing repeats for each constant,
// so a new one needs both lines.
static_assert(OffsetOf("bool") < kBufferSize);
// The initialiser is a constant expression, so the pointer is set before any code runs. Offsets
// are worked out anew on each build, so these constants follow when names are added or moved.
const char* const gLiteral_bool = gStringBuffer + OffsetOf("bool");
static_assert(OffsetOf("char") < kBufferSize);
const char* const gLiteral_char = gStringBuffer + OffsetOf("char");
static_assert(OffsetOf("ColorRGBA") < kBufferSize);
const char* const gLiteral_ColorRGBA = gStringBuffer + OffsetOf("ColorRGBA");
static_assert(OffsetOf("double") < kBufferSize);
const char* const gLiteral_double = gStringBuffer + OffsetOf("double");
static_assert(OffsetOf("first") < kBufferSize);
const char* const gLiteral_first = gStringBuffer + OffsetOf("first");
static_assert(OffsetOf("float") < kBufferSize);
const char* const gLiteral_float = gStringBuffer + OffsetOf("float");
static_assert(OffsetOf("int") < kBufferSize);
const char* const gLiteral_int = gStringBuffer + OffsetOf("int");
static_assert(OffsetOf("map") < kBufferSize);
const char* const gLiteral_map = gStringBuffer + OffsetOf("map");
static_assert(OffsetOf("pair") < kBufferSize);
const char* const gLiteral_pair = gStringBuffer + OffsetOf("pair");
static_assert(OffsetOf("PPtr<Material>") < kBufferSize);
// The angle brackets can't be part of an identifier, so the constant's name has an underscore
// while the lookup uses the exact spelling.
const char* const gLiteral_PPtr_Material = gStringBuffer + OffsetOf("PPtr<Material>");
static_assert(OffsetOf("PPtr<Object>") < kBufferSize);
const char* const gLiteral_PPtr_Object = gStringBuffer + OffsetOf("PPtr<Object>");
static_assert(OffsetOf("PPtr<Sprite>") < kBufferSize);
const char* const gLiteral_PPtr_Sprite = gStringBuffer + OffsetOf("PPtr<Sprite>");
static_assert(OffsetOf("Quaternionf") < kBufferSize);
const char* const gLiteral_Quaternionf = gStringBuffer + OffsetOf("Quaternionf");
static_assert(OffsetOf("Rectf") < kBufferSize);
const char* const gLiteral_Rectf = gStringBuffer + OffsetOf("Rectf");
static_assert(OffsetOf("second") < kBufferSize);
const char* const gLiteral_second = gStringBuffer + OffsetOf("second");
static_assert(OffsetOf("set") < kBufferSize);
// Finds the entry of its own, not the tail of "bitset" or "RectOffset", because entries are
// compared whole.
const char* const gLiteral_set = gStringBuffer + OffsetOf("set");
static_assert(OffsetOf("SInt16") < kBufferSize);
const char* const gLiteral_SInt16 = gStringBuffer + OffsetOf("SInt16");
static_assert(OffsetOf("SInt32") < kBufferSize);
const char* const gLiteral_SInt32 = gStringBuffer + OffsetOf("SInt32");
static_assert(OffsetOf("SInt64") < kBufferSize);
const char* const gLiteral_SInt64 = gStringBuffer + OffsetOf("SInt64");
static_assert(OffsetOf("SInt8") < kBufferSize);
const char* const gLiteral_SInt8 = gStringBuffer + OffsetOf("SInt8");
static_assert(OffsetOf("staticvector") < kBufferSize);
const char* const gLiteral_staticvector = gStringBuffer + OffsetOf("staticvector");
static_assert(OffsetOf("string") < kBufferSize);
const char* const gLiteral_string = gStringBuffer + OffsetOf("string");
static_assert(OffsetOf("UInt16") < kBufferSize);
const char* const gLiteral_UInt16 = gStringBuffer + OffsetOf("UInt16");
static_assert(OffsetOf("UInt32") < kBufferSize);
const char* const gLiteral_UInt32 = gStringBuffer + OffsetOf("UInt32");
static_assert(OffsetOf("UInt64") < kBufferSize);
const char* const gLiteral_UInt64 = gStringBuffer + OffsetOf("UInt64");
static_assert(OffsetOf("UInt8") < kBufferSize);
const char* const gLiteral_UInt8 = gStringBuffer + OffsetOf("UInt8");
static_assert(OffsetOf("unsigned int") < kBufferSize);
// The space belongs to the stored name; an entry ends at a zero byte, not at a blank.
const char* const gLiteral_unsigned_int = gStringBuffer + OffsetOf("unsigned int");
static_assert(OffsetOf("vector") < kBufferSize);
const char* const gLiteral_vector = gStringBuffer + OffsetOf("vector");
static_assert(OffsetOf("Vector2f") < kBufferSize);
const char* const gLiteral_Vector2f = gStringBuffer + OffsetOf("Vector2f");
static_assert(OffsetOf("Vector3f") < kBufferSize);
const char* const gLiteral_Vector3f = gStringBuffer + OffsetOf("Vector3f");
static_assert(OffsetOf("Vector4f") < kBufferSize);
const char* const gLiteral_Vector4f = gStringBuffer + OffsetOf("Vector4f");
// The array's last byte is its terminator, so this is a valid empty string that still lies inside
// the buffer's bounds.
const char* const gLiteralEmpty = gStringBuffer + kBufferSize - 1;
}  // namespace Ludra::CommonString

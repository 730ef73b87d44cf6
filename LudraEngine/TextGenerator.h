// The script-facing text generator: lays a string out with a font into the
// vertices, characters and lines the canvas draws, asking the engine again
// only when the string or the settings changed.
#pragma once

#include <cstring>

#include "LudraEngine/Color.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "LudraEngine/Vector4.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace LudraEngine
{
enum class TextAnchor : int32_t
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
KELTO_ENUM(TextAnchor)

enum class VerticalWrapMode : int32_t
{
    Truncate = 0,
    Overflow = 1,
};
KELTO_ENUM(VerticalWrapMode)

enum class HorizontalWrapMode : int32_t
{
    Wrap = 0,
    Overflow = 1,
};
KELTO_ENUM(HorizontalWrapMode)

// 60 bytes, as the engine's arrays hold it.
struct UIVertex
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(Vector3, position);
    KELTO_MEMBER(Vector3, normal);
    KELTO_MEMBER(Color32, color);
    KELTO_MEMBER(Vector2, uv0);
    KELTO_MEMBER(Vector2, uv1);
    KELTO_MEMBER(Vector4, tangent);
    KELTO_STATIC_MEMBER_DECL(Color32, s_DefaultColor, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER_DECL(Vector4, s_DefaultTangent, .Flags(Kelto::kFieldPrivate));
    // White, at the origin, facing -z, with the default tangent.
    KELTO_STATIC_MEMBER_DECL(UIVertex, simpleVert);

    // Field for field, as a list's search compares them.
    bool operator==(const UIVertex& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
};

struct UICharInfo
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(Vector2, cursorPos);
    KELTO_MEMBER(float, charWidth);

    // Field for field, as a list's search compares them.
    bool operator==(const UICharInfo& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
};

struct UILineInfo
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, startCharIdx);
    KELTO_MEMBER(int32_t, height);

    // Field for field, as a list's search compares them.
    bool operator==(const UILineInfo& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
};

struct TextGenerationSettings
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(Font*, font);
    KELTO_MEMBER(Color, color);
    KELTO_MEMBER(int32_t, fontSize);
    KELTO_MEMBER(float, lineSpacing);
    KELTO_MEMBER(bool, richText);
    KELTO_MEMBER(FontStyle, fontStyle);
    KELTO_MEMBER(TextAnchor, textAnchor);
    KELTO_MEMBER(bool, resizeTextForBestFit);
    KELTO_MEMBER(int32_t, resizeTextMinSize);
    KELTO_MEMBER(int32_t, resizeTextMaxSize);
    KELTO_MEMBER(bool, updateBounds);
    KELTO_MEMBER(VerticalWrapMode, verticalOverflow);
    KELTO_MEMBER(HorizontalWrapMode, horizontalOverflow);
    KELTO_MEMBER(Vector2, generationExtents);
    KELTO_MEMBER(Vector2, pivot);
    KELTO_MEMBER(bool, generateOutOfBounds);

    // Equal as 8-bit colours.
    KELTO_METHOD_DECL(static bool, CompareColors, (Color left, Color right));
    KELTO_METHOD_DECL(static bool, CompareVector2, (Vector2 left, Vector2 right));
    // Leaves generateOutOfBounds out: settings differing only there share a layout.
    KELTO_METHOD_DECL(bool, Equals, (TextGenerationSettings other)) const;
};

// Disposable in the runtime's class records only, without the interface as
// a C++ base: m_Ptr must lead the fields, where the interface's table would
// sit. Type tests see the interface, and a call of its Dispose through the
// backend reaches the class's own.
class TextGenerator : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<System::IDisposable>()))
public:
    using VertexList = System::Collections::Generic::List<UIVertex>;
    using CharacterList = System::Collections::Generic::List<UICharInfo>;
    using LineList = System::Collections::Generic::List<UILineInfo>;

    // The native generator; a script reference would not be scanned here.
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(System::String*, m_LastString, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(TextGenerationSettings, m_LastSettings, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_HasGenerated, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_LastValid, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(VertexList*, m_Verts, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(CharacterList*, m_Characters, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LineList*, m_Lines, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_CachedVerts, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_CachedCharacters, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_CachedLines, .Flags(Kelto::kFieldPrivate));

    KELTO_OVERLOAD_DECL(void, Ctor, ()) { Ctor(50); }
    KELTO_OVERLOAD_DECL(void, Ctor, (int32_t initialCapacity));
    KELTO_METHOD_DECL(void, Finalize, ()) override;
    KELTO_METHOD_DECL(void, Dispose, ()) { Dispose_cpp(); }

    KELTO_METHOD_DECL(void, Invalidate, ()) { m_HasGenerated = false; }
    KELTO_METHOD_DECL(bool, Populate, (System::String* str, TextGenerationSettings settings));
    KELTO_METHOD_DECL(bool, PopulateAlways, (System::String* str, TextGenerationSettings settings));
    KELTO_METHOD_DECL(TextGenerationSettings, ValidatedSettings, (TextGenerationSettings settings));
    KELTO_METHOD_DECL(float, GetPreferredWidth, (System::String* str, TextGenerationSettings settings));
    KELTO_METHOD_DECL(float, GetPreferredHeight, (System::String* str, TextGenerationSettings settings));

    KELTO_PROPERTY_GET_DECL(Rect, rectExtents, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, vertexCount, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, characterCount, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, characterCountVisible, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, lineCount, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, fontSizeUsedForBestFit, ;)
    KELTO_PROPERTY_GET_DECL(VertexList*, verts, ;)
    KELTO_PROPERTY_GET_DECL(CharacterList*, characters, ;)
    KELTO_PROPERTY_GET_DECL(LineList*, lines, ;)

    // Null lists raise ArgumentException "The results list cannot be null".
    KELTO_METHOD_DECL(void, GetVertices, (VertexList* vertices)) { GetVerticesInternal(vertices); }
    KELTO_METHOD_DECL(void, GetCharacters, (CharacterList* characters)) { GetCharactersInternal(characters); }
    KELTO_METHOD_DECL(void, GetLines, (LineList* lines)) { GetLinesInternal(lines); }
    KELTO_METHOD_DECL(Kelto::Array<UIVertex>*, GetVerticesArray, ());
    KELTO_METHOD_DECL(Kelto::Array<UICharInfo>*, GetCharactersArray, ());
    KELTO_METHOD_DECL(Kelto::Array<UILineInfo>*, GetLinesArray, ());

private:
    KELTO_METHOD_DECL(void, Init, ());
    KELTO_METHOD_DECL(void, Dispose_cpp, ());
    KELTO_METHOD_DECL(bool, Populate_Internal,
                      (System::String* str, Font* font, Color color, int32_t fontSize, float lineSpacing,
                       FontStyle style, bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                       int32_t resizeTextMaxSize, VerticalWrapMode verticalOverFlow,
                       HorizontalWrapMode horizontalOverflow, bool updateBounds, TextAnchor anchor, float extentsX,
                       float extentsY, float pivotX, float pivotY, bool generateOutOfBounds));
    KELTO_METHOD_DECL(void, GetVerticesInternal, (System::Object* vertices));
    KELTO_METHOD_DECL(void, GetCharactersInternal, (System::Object* characters));
    KELTO_METHOD_DECL(void, GetLinesInternal, (System::Object* lines));
};
}  // namespace LudraEngine

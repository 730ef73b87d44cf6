/*
 * Wraps the engine's style records for script code: a style, its per-state look and its margin and
 * padding offsets. Property access and the static call wrappers bind an engine function by its
 * script signature and forward to it, so the values live in the engine rather than in these
 * objects. A style owns its record and frees it when finalized. The state and offset objects it
 * hands out are views: they hold a pointer obtained from the style plus the style itself, and that
 * second field tells their finalizers to free nothing. Drawing and measuring pass the style's raw
 * pointer.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUIStyle.h"

#include <cstdio>

#include "LudraEngine/Debug.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Texture.h"

namespace LudraEngine
{
namespace
{
// Two separate index ranges: the first goes to GetStyleStatePtr, the other two to
// GetRectOffsetPtr.
constexpr int32_t kNormalState = 0;
constexpr int32_t kMarginOffset = 1;
constexpr int32_t kPaddingOffset = 2;
}  // namespace

// --- RectOffset ---

void RectOffset::Ctor(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    // Init must come first, since the setters write to the engine's record and not to fields here.
    // The order is left, right, top, bottom: (1, 2, 3, 4) prints as l:1 r:2 t:3 b:4.
    Init();
    set_left(left);
    set_right(right);
    set_top(top);
    set_bottom(bottom);
}

// The view form: it skips Init and borrows the style's record. A non-null source style is what
// marks it as borrowed.
void RectOffset::Ctor(GUIStyle* sourceStyle, void* source)
{
    m_SourceStyle = sourceStyle;
    m_Ptr = source;
}

// Only an offset without a source style frees its record. Freeing a borrowed one would release
// memory that still belongs to the style.
void RectOffset::Finalize()
{
    FinalizeAfter(this, [this] {
        if (m_SourceStyle == nullptr)
            Cleanup();
    });
}

// The object itself is passed, not m_Ptr; the instance calls of all three classes work this way,
// while the static drawing and measuring calls take the raw pointer.
void RectOffset::Init()
{
    LUDRA_ICALL(fn, void (*)(RectOffset*), "LudraEngine.RectOffset::Init()");
    fn(this);
}

void RectOffset::Cleanup()
{
    LUDRA_ICALL(fn, void (*)(RectOffset*), "LudraEngine.RectOffset::Cleanup()");
    fn(this);
}

// No copy is kept on this side, so each read of a side asks the engine for its present value.
int32_t RectOffset::get_left()
{
    LUDRA_ICALL(fn, int32_t (*)(RectOffset*), "LudraEngine.RectOffset::get_left()");
    return fn(this);
}

// On an offset obtained from get_margin or get_padding this changes the style's own record.
void RectOffset::set_left(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(RectOffset*, int32_t), "LudraEngine.RectOffset::set_left(System.Int32)");
    fn(this, value);
}

int32_t RectOffset::get_right()
{
    LUDRA_ICALL(fn, int32_t (*)(RectOffset*), "LudraEngine.RectOffset::get_right()");
    return fn(this);
}

void RectOffset::set_right(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(RectOffset*, int32_t), "LudraEngine.RectOffset::set_right(System.Int32)");
    fn(this, value);
}

int32_t RectOffset::get_top()
{
    LUDRA_ICALL(fn, int32_t (*)(RectOffset*), "LudraEngine.RectOffset::get_top()");
    return fn(this);
}

void RectOffset::set_top(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(RectOffset*, int32_t), "LudraEngine.RectOffset::set_top(System.Int32)");
    fn(this, value);
}

int32_t RectOffset::get_bottom()
{
    LUDRA_ICALL(fn, int32_t (*)(RectOffset*), "LudraEngine.RectOffset::get_bottom()");
    return fn(this);
}

void RectOffset::set_bottom(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(RectOffset*, int32_t), "LudraEngine.RectOffset::set_bottom(System.Int32)");
    fn(this, value);
}

// The receiver is an explicit argument here, so the signature string names RectOffset as well as
// the rectangle. The result comes back by value.
Rect RectOffset::INTERNAL_CALL_Remove(RectOffset* self, Rect& rect)
{
    LUDRA_ICALL(fn, Rect (*)(RectOffset*, Rect&),
                "LudraEngine.RectOffset::INTERNAL_CALL_Remove(LudraEngine.RectOffset,LudraEngine.Rect&)");
    return fn(self, rect);
}

System::String* RectOffset::ToString()
{
    // Large enough for any values: 24 fixed characters, four numbers of at most 11 characters each
    // (-2147483648) and the terminator make 69.
    char text[96];
    std::snprintf(text, sizeof text, "RectOffset (l:%d r:%d t:%d b:%d)", int(get_left()), int(get_right()),
                  int(get_top()), int(get_bottom()));
    return System::String::FromUTF8(text);
}

// --- GUIStyleState ---

void GUIStyleState::Ctor(GUIStyle* sourceStyle, void* source)
{
    m_SourceStyle = sourceStyle;
    m_Ptr = source;
    // Must follow the m_Ptr assignment, because the engine call receives this object. The field
    // holds the texture found at construction and is not refreshed by the other methods here.
    m_Background = GetBackgroundInternal();
}

void GUIStyleState::Finalize()
{
    // The same ownership rule as for RectOffset: a state that views a style's record leaves the
    // freeing to that style.
    FinalizeAfter(this, [this] {
        if (m_SourceStyle == nullptr)
            Cleanup();
    });
}

void GUIStyleState::Init()
{
    LUDRA_ICALL(fn, void (*)(GUIStyleState*), "LudraEngine.GUIStyleState::Init()");
    fn(this);
}

void GUIStyleState::Cleanup()
{
    LUDRA_ICALL(fn, void (*)(GUIStyleState*), "LudraEngine.GUIStyleState::Cleanup()");
    fn(this);
}

Texture2D* GUIStyleState::GetBackgroundInternal()
{
    LUDRA_ICALL(fn, Texture2D* (*)(GUIStyleState*), "LudraEngine.GUIStyleState::GetBackgroundInternal()");
    return fn(this);
}

// The engine writes the colour through a reference, so a local receives it and is returned by
// value.
Color GUIStyleState::get_textColor()
{
    Color color;
    INTERNAL_get_textColor(this, color);
    return color;
}

// Unlike INTERNAL_CALL_Remove, the signature string lists only the colour: it names an instance
// method, whose receiver is implied, yet the C++ function type must still have the object as its
// first parameter.
void GUIStyleState::INTERNAL_set_textColor(GUIStyleState* self, Color& value)
{
    LUDRA_ICALL(fn, void (*)(GUIStyleState*, Color&),
                "LudraEngine.GUIStyleState::INTERNAL_set_textColor(LudraEngine.Color&)");
    fn(self, value);
}

void GUIStyleState::INTERNAL_get_textColor(GUIStyleState* self, Color& value)
{
    LUDRA_ICALL(fn, void (*)(GUIStyleState*, Color&),
                "LudraEngine.GUIStyleState::INTERNAL_get_textColor(LudraEngine.Color&)");
    fn(self, value);
}

// --- GUIStyle ---

void GUIStyle::Finalize()
{
    // No source-style test here: a style is never a view, so it always releases its record.
    FinalizeAfter(this, [this] { Cleanup(); });
}

// Drops the cached views so that the getters create new ones from fresh pointers. A view that a
// caller already holds keeps its old pointer.
void GUIStyle::InternalOnAfterDeserialize()
{
    m_Normal = nullptr;
    m_Margin = nullptr;
    m_Padding = nullptr;
}

void GUIStyle::Init()
{
    LUDRA_ICALL(fn, void (*)(GUIStyle*), "LudraEngine.GUIStyle::Init()");
    fn(this);
}

void GUIStyle::Cleanup()
{
    LUDRA_ICALL(fn, void (*)(GUIStyle*), "LudraEngine.GUIStyle::Cleanup()");
    fn(this);
}

// For callers whose style may be null: it raises a script exception instead of reading m_Ptr
// through a null pointer.
void* GUIStyle::NativeOf(GUIStyle* style)
{
    if (style == nullptr)
        Kelto::Raise<System::NullReferenceException>("The style is null.");
    return style->m_Ptr;
}

System::String* GUIStyle::get_name()
{
    LUDRA_ICALL(fn, System::String* (*)(GUIStyle*), "LudraEngine.GUIStyle::get_name()");
    return fn(this);
}

// A skin caches styles under the name they have when its cache is built, so a custom style renamed
// afterwards is still found under the old name until the next build.
void GUIStyle::set_name(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(GUIStyle*, System::String*), "LudraEngine.GUIStyle::set_name(System.String)");
    fn(this, value);
}

// The pointer refers to a part of this style and must not be freed by whoever receives it.
void* GUIStyle::GetStyleStatePtr(int32_t index)
{
    LUDRA_ICALL(fn, void* (*)(GUIStyle*, int32_t), "LudraEngine.GUIStyle::GetStyleStatePtr(System.Int32)");
    return fn(this, index);
}

void* GUIStyle::GetRectOffsetPtr(int32_t index)
{
    LUDRA_ICALL(fn, void* (*)(GUIStyle*, int32_t), "LudraEngine.GUIStyle::GetRectOffsetPtr(System.Int32)");
    return fn(this, index);
}

// Created on first use and then reused, so repeated calls return the same object. Passing this as
// the source style makes it a view, and writes such as get_normal()->set_textColor(...) land in
// the style.
GUIStyleState* GUIStyle::get_normal()
{
    if (m_Normal == nullptr)
        m_Normal = Kelto::New<GUIStyleState>(this, GetStyleStatePtr(kNormalState));
    return m_Normal;
}

// Cached and borrowed in the same way as the normal state.
RectOffset* GUIStyle::get_margin()
{
    if (m_Margin == nullptr)
        m_Margin = Kelto::New<RectOffset>(this, GetRectOffsetPtr(kMarginOffset));
    return m_Margin;
}

RectOffset* GUIStyle::get_padding()
{
    if (m_Padding == nullptr)
        m_Padding = Kelto::New<RectOffset>(this, GetRectOffsetPtr(kPaddingOffset));
    return m_Padding;
}

ImagePosition GUIStyle::get_imagePosition()
{
    LUDRA_ICALL(fn, ImagePosition (*)(GUIStyle*), "LudraEngine.GUIStyle::get_imagePosition()");
    return fn(this);
}

bool GUIStyle::get_wordWrap()
{
    LUDRA_ICALL(fn, bool (*)(GUIStyle*), "LudraEngine.GUIStyle::get_wordWrap()");
    return fn(this);
}

float GUIStyle::get_fixedWidth()
{
    LUDRA_ICALL(fn, float (*)(GUIStyle*), "LudraEngine.GUIStyle::get_fixedWidth()");
    return fn(this);
}

// Zero means that no height is fixed, which is how get_isHeightDependantOnWidth reads it.
float GUIStyle::get_fixedHeight()
{
    LUDRA_ICALL(fn, float (*)(GUIStyle*), "LudraEngine.GUIStyle::get_fixedHeight()");
    return fn(this);
}

bool GUIStyle::get_stretchWidth()
{
    LUDRA_ICALL(fn, bool (*)(GUIStyle*), "LudraEngine.GUIStyle::get_stretchWidth()");
    return fn(this);
}

void GUIStyle::set_stretchWidth(bool value)
{
    LUDRA_ICALL(fn, void (*)(GUIStyle*, bool), "LudraEngine.GUIStyle::set_stretchWidth(System.Boolean)");
    fn(this, value);
}

bool GUIStyle::get_stretchHeight()
{
    LUDRA_ICALL(fn, bool (*)(GUIStyle*), "LudraEngine.GUIStyle::get_stretchHeight()");
    return fn(this);
}

void GUIStyle::set_stretchHeight(bool value)
{
    LUDRA_ICALL(fn, void (*)(GUIStyle*, bool), "LudraEngine.GUIStyle::set_stretchHeight(System.Boolean)");
    fn(this, value);
}

// Rounded to a whole number: an engine value of 15.3 gives 15.
float GUIStyle::get_lineHeight()
{
    return Mathf::Round(Internal_GetLineHeight(m_Ptr));
}

// All three conditions must hold. With a fixed height of 20 the answer is false and the other two
// are not even queried; with 0, word wrap on and text shown, a narrower width can mean more lines
// and so a greater height.
bool GUIStyle::get_isHeightDependantOnWidth()
{
    return get_fixedHeight() == 0.0f && get_wordWrap() && get_imagePosition() != ImagePosition::ImageOnly;
}

// Null content is logged and nothing is drawn. The position is a by-value copy, so passing it on
// by reference cannot alter the caller's rectangle.
void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    if (content == nullptr)
    {
        Debug::LogError(System::String::FromUTF8("GUIStyle.Draw was given no content."));
        return;
    }
    INTERNAL_CALL_Internal_Draw2(m_Ptr, position, content, controlID, on);
}

Vector2 GUIStyle::CalcSize(GUIContent* content)
{
    Vector2 size;
    INTERNAL_CALL_Internal_CalcSize(m_Ptr, content, size);
    return size;
}

// The width is an input because wrapped text needs its line length before its height is known;
// get_isHeightDependantOnWidth tells when that matters.
float GUIStyle::CalcHeight(GUIContent* content, float width)
{
    return Internal_CalcHeight(m_Ptr, content, width);
}

// Both results are written straight into the caller's variables by the engine.
void GUIStyle::CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth)
{
    Internal_CalcMinMaxWidth(m_Ptr, content, minWidth, maxWidth);
}

Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex)
{
    Vector2 result;
    INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, position, content, cursorStringIndex, result);
    return result;
}

// One shared instance, made on first use; a change to it is seen by every user of it.
GUIStyle* GUIStyle::get_none()
{
    if (s_None == nullptr)
        s_None = Kelto::New<GUIStyle>();
    return s_None;
}

// Applies to the GUI as a whole, not to one style. GUISkin calls it when a skin becomes current
// and when the current skin's font changes, passing the font field as it is, null included.
void GUIStyle::SetDefaultFont(Font* font)
{
    LUDRA_ICALL(fn, void (*)(Font*), "LudraEngine.GUIStyle::SetDefaultFont(LudraEngine.Font)");
    fn(font);
}

System::String* GUIStyle::ToString()
{
    return System::String::Concat(System::String::Concat(System::String::FromUTF8("GUIStyle '"), get_name()),
                                  System::String::FromUTF8("'"));
}

// The function type must match the signature string parameter by parameter: System.IntPtr is
// void*, System.Int32 is int32_t, System.Boolean is bool, and a trailing & is a reference. The
// compiler cannot check this pairing.
void GUIStyle::INTERNAL_CALL_Internal_Draw2(void* style, Rect& position, GUIContent* content, int32_t controlID,
                                            bool on)
{
    LUDRA_ICALL(fn, void (*)(void*, Rect&, GUIContent*, int32_t, bool),
                "LudraEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,LudraEngine.Rect&,"
                "LudraEngine.GUIContent,System.Int32,System.Boolean)");
    fn(style, position, content, controlID, on);
}

void GUIStyle::INTERNAL_CALL_Internal_CalcSize(void* style, GUIContent* content, Vector2& size)
{
    LUDRA_ICALL(fn, void (*)(void*, GUIContent*, Vector2&),
                "LudraEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSize(System.IntPtr,LudraEngine.GUIContent,"
                "LudraEngine.Vector2&)");
    fn(style, content, size);
}

// Wrappers that pass a Rect or Vector2 carry the INTERNAL_CALL_ prefix and take it by reference;
// this one has only pointers and a float, so it goes without. The name in the string must keep the
// same form.
float GUIStyle::Internal_CalcHeight(void* style, GUIContent* content, float width)
{
    LUDRA_ICALL(fn, float (*)(void*, GUIContent*, float),
                "LudraEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,LudraEngine.GUIContent,System.Single)");
    return fn(style, content, width);
}

void GUIStyle::Internal_CalcMinMaxWidth(void* style, GUIContent* content, float& minWidth, float& maxWidth)
{
    LUDRA_ICALL(fn, void (*)(void*, GUIContent*, float&, float&),
                "LudraEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,LudraEngine.GUIContent,"
                "System.Single&,System.Single&)");
    fn(style, content, minWidth, maxWidth);
}

// The position is input and the result is output, though both are plain references.
void GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(void* style, Rect& position, GUIContent* content,
                                                             int32_t index, Vector2& result)
{
    LUDRA_ICALL(fn, void (*)(void*, Rect&, GUIContent*, int32_t, Vector2&),
                "LudraEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,"
                "LudraEngine.Rect&,LudraEngine.GUIContent,System.Int32,LudraEngine.Vector2&)");
    fn(style, position, content, index, result);
}

// Gives the engine's unrounded height; get_lineHeight does the rounding.
float GUIStyle::Internal_GetLineHeight(void* style)
{
    LUDRA_ICALL(fn, float (*)(void*), "LudraEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)");
    return fn(style);
}

KELTO_DEFINE_ENUM(ImagePosition, "LudraEngine.dll", "LudraEngine", "ImagePosition")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::RectOffset)
KELTO_DEFINE(LudraEngine::GUIStyleState)
KELTO_DEFINE(LudraEngine::GUIStyle)

// Internal calls of the script GUIStyle, GUIStyleState and RectOffset: each
// handle's native record (owned, or a part of a style's), the style's
// drawing and measuring, and the script content's conversion.
#include "Runtime/Export/IMGUI/IMGUIStyleBindings.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
template <class T>
T* NewNative()
{
    void* memory = malloc_internal(sizeof(T), alignof(T), kMemScriptingNativeRuntime, 0, __FILE__, __LINE__);
    return new (memory) T();
}

template <class T>
void FreeNative(ScriptingObject* self)
{
    // The handle keeps its address afterwards: the finaliser is its last use.
    T* native = ScriptingObjectWithIntPtrField<T>(self).GetPtr();
    if (native == nullptr)
        return;
    native->~T();
    free_alloc_internal(native, kMemScriptingNativeRuntime);
}

template <class T>
void InitNative(ScriptingObject* self)
{
    ScriptingObjectWithIntPtrField<T>(self).SetPtr(NewNative<T>());
}

template <class T>
T& NativeOf(ScriptingObject* self)
{
    return *ScriptingObjectWithIntPtrField<T>(self);
}

ScriptingString* StringField(ScriptingObject* object, const char* name)
{
    ScriptingField* field = scripting_class_get_field_from_name(scripting_object_get_class(object), name);
    if (field == nullptr)
        return nullptr;
    return *reinterpret_cast<ScriptingString**>(reinterpret_cast<char*>(object) + scripting_field_get_offset(field));
}

ScriptingObject* ObjectField(ScriptingObject* object, const char* name)
{
    ScriptingField* field = scripting_class_get_field_from_name(scripting_object_get_class(object), name);
    if (field == nullptr)
        return nullptr;
    return *reinterpret_cast<ScriptingObject**>(reinterpret_cast<char*>(object) + scripting_field_get_offset(field));
}

std::u16string TextOf(ScriptingString* string)
{
    return string != nullptr ? std::u16string(string->View()) : std::u16string();
}

// --- RectOffset ---

void RectOffset_CUSTOM_Init(ScriptingObject* self)
{
    InitNative<RectOffset>(self);
}

void RectOffset_CUSTOM_Cleanup(ScriptingObject* self)
{
    FreeNative<RectOffset>(self);
}

#define LUDRA_OFFSET_ACCESSORS(Name_, Field_)                                   \
    int32_t RectOffset_Get_Custom_Prop##Name_(ScriptingObject* self)            \
    {                                                                           \
        return NativeOf<RectOffset>(self).Field_;                               \
    }                                                                           \
    void RectOffset_Set_Custom_Prop##Name_(ScriptingObject* self, int32_t value) \
    {                                                                           \
        NativeOf<RectOffset>(self).Field_ = value;                              \
    }
LUDRA_OFFSET_ACCESSORS(Left, m_Left)
LUDRA_OFFSET_ACCESSORS(Right, m_Right)
LUDRA_OFFSET_ACCESSORS(Top, m_Top)
LUDRA_OFFSET_ACCESSORS(Bottom, m_Bottom)
#undef LUDRA_OFFSET_ACCESSORS

Rectf RectOffset_CUSTOM_INTERNAL_CALL_Remove(ScriptingObject* self, const Rectf& rect)
{
    const RectOffset& offset = NativeOf<RectOffset>(self);
    return Rectf(rect.x + float(offset.m_Left), rect.y + float(offset.m_Top),
                 rect.width - float(offset.m_Left + offset.m_Right), rect.height - float(offset.m_Top + offset.m_Bottom));
}

// --- GUIStyleState ---

void GUIStyleState_CUSTOM_Init(ScriptingObject* self)
{
    InitNative<GUIStyleState>(self);
}

void GUIStyleState_CUSTOM_Cleanup(ScriptingObject* self)
{
    FreeNative<GUIStyleState>(self);
}

ScriptingObject* GUIStyleState_CUSTOM_GetBackgroundInternal(ScriptingObject* self)
{
    Texture* background = IMGUI::GetBackground(NativeOf<GUIStyleState>(self));
    return background != nullptr ? Scripting::ScriptingWrapperFor(reinterpret_cast<Object*>(background)) : nullptr;
}

void GUIStyleState_CUSTOM_INTERNAL_set_textColor(ScriptingObject* self, const ColorRGBAf& value)
{
    NativeOf<GUIStyleState>(self).m_TextColor = value;
}

void GUIStyleState_CUSTOM_INTERNAL_get_textColor(ScriptingObject* self, ColorRGBAf& value)
{
    value = NativeOf<GUIStyleState>(self).m_TextColor;
}

// --- GUIStyle ---

void GUIStyle_CUSTOM_Init(ScriptingObject* self)
{
    InitNative<GUIStyle>(self);
}

void GUIStyle_CUSTOM_Cleanup(ScriptingObject* self)
{
    FreeNative<GUIStyle>(self);
}

ScriptingString* GUIStyle_Get_Custom_PropName(ScriptingObject* self)
{
    return scripting_string_new(NativeOf<GUIStyle>(self).m_Name);
}

void GUIStyle_Set_Custom_PropName(ScriptingObject* self, ScriptingString* value)
{
    NativeOf<GUIStyle>(self).m_Name = ICallString(value).AsUTF8();
}

// Out-of-range indexes are the script side's fault, reported as such.
void* GUIStyle_CUSTOM_GetStyleStatePtr(ScriptingObject* self, int32_t index)
{
    GUIStyle& style = NativeOf<GUIStyle>(self);
    GUIStyleState* states[] = {&style.m_Normal,   &style.m_Hover,   &style.m_Active,   &style.m_Focused,
                               &style.m_OnNormal, &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused};
    if (index < 0 || index >= 8)
        Scripting::RaiseOutOfRangeException("No style state %d", int(index));
    return states[index];
}

void* GUIStyle_CUSTOM_GetRectOffsetPtr(ScriptingObject* self, int32_t index)
{
    GUIStyle& style = NativeOf<GUIStyle>(self);
    RectOffset* offsets[] = {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow};
    if (index < 0 || index >= 4)
        Scripting::RaiseOutOfRangeException("No style offset %d", int(index));
    return offsets[index];
}

int32_t GUIStyle_Get_Custom_PropImagePosition(ScriptingObject* self)
{
    return NativeOf<GUIStyle>(self).m_ImagePosition;
}

bool GUIStyle_Get_Custom_PropWordWrap(ScriptingObject* self)
{
    return NativeOf<GUIStyle>(self).m_WordWrap;
}

float GUIStyle_Get_Custom_PropFixedWidth(ScriptingObject* self)
{
    return NativeOf<GUIStyle>(self).m_FixedWidth;
}

float GUIStyle_Get_Custom_PropFixedHeight(ScriptingObject* self)
{
    return NativeOf<GUIStyle>(self).m_FixedHeight;
}

bool GUIStyle_Get_Custom_PropStretchWidth(ScriptingObject* self)
{
    return NativeOf<GUIStyle>(self).m_StretchWidth;
}

void GUIStyle_Set_Custom_PropStretchWidth(ScriptingObject* self, bool value)
{
    NativeOf<GUIStyle>(self).m_StretchWidth = value;
}

bool GUIStyle_Get_Custom_PropStretchHeight(ScriptingObject* self)
{
    return NativeOf<GUIStyle>(self).m_StretchHeight;
}

void GUIStyle_Set_Custom_PropStretchHeight(ScriptingObject* self, bool value)
{
    NativeOf<GUIStyle>(self).m_StretchHeight = value;
}

float GUIStyle_CUSTOM_Internal_GetLineHeight(void* style)
{
    return IMGUI::GetLineHeight(IMGUIBindings::StyleOf(style));
}

void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_Draw2(void* style, const Rectf& position, ScriptingObject* content,
                                                  int32_t controlID, bool on)
{
    const GUIStyle& native = IMGUIBindings::StyleOf(style);
    IMGUI::Draw(native, IMGUIBindings::RunningState(), position, IMGUIBindings::ContentToNative(content), controlID, on);
}

void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_CalcSize(void* style, ScriptingObject* content, Vector2f& size)
{
    const GUIStyle& native = IMGUIBindings::StyleOf(style);
    size = IMGUI::CalcSize(native, IMGUIBindings::RunningState(), IMGUIBindings::ContentToNative(content));
}

float GUIStyle_CUSTOM_Internal_CalcHeight(void* style, ScriptingObject* content, float width)
{
    const GUIStyle& native = IMGUIBindings::StyleOf(style);
    return IMGUI::CalcHeight(native, IMGUIBindings::RunningState(), IMGUIBindings::ContentToNative(content), width);
}

void GUIStyle_CUSTOM_Internal_CalcMinMaxWidth(void* style, ScriptingObject* content, float& minWidth,
                                              float& maxWidth)
{
    const GUIStyle& native = IMGUIBindings::StyleOf(style);
    IMGUI::CalcMinMaxWidth(native, IMGUIBindings::RunningState(), IMGUIBindings::ContentToNative(content), minWidth, maxWidth);
}

void GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* style, const Rectf& position,
                                                                   ScriptingObject* content, int32_t index,
                                                                   Vector2f& result)
{
    const GUIStyle& native = IMGUIBindings::StyleOf(style);
    result = IMGUI::GetCursorPixelPosition(native, IMGUIBindings::RunningState(), position, IMGUIBindings::ContentToNative(content), index);
}

void GUIStyle_CUSTOM_SetDefaultFont(ScriptingObject* font)
{
    IMGUI::SetDefaultFont(ReadOnlyScriptingObjectOfType<TextRenderingPrivate::Font>(font).GetPtr());
}

#define LUDRA_IMGUI_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

namespace IMGUIBindings
{
IMGUI::GUIContent ContentToNative(ScriptingObject* content)
{
    IMGUI::GUIContent native;
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        return native;
    }
    native.text = TextOf(StringField(content, "m_Text"));
    native.tooltip = TextOf(StringField(content, "m_Tooltip"));
    if (ScriptingObject* image = ObjectField(content, "m_Image"))
        native.image = Scripting::GetInstanceIDFromScriptingWrapper(image);
    return native;
}

const GUIStyle& StyleOf(void* style)
{
    if (style == nullptr)
        Scripting::RaiseNullException("GetRef");
    return *static_cast<const GUIStyle*>(style);
}

GUIState& RunningState()
{
    GUIState* state = GetGUIStatePtr();
    if (state == nullptr)
        Scripting::RaiseNullException("The GUI is not running.");
    return *state;
}

void RegisterStyleInternalCalls()
{
    struct Call
    {
        const char* name;
        const void* function;
    };
    const Call calls[] = {
        {"LudraEngine.RectOffset::Init", LUDRA_IMGUI_FN(RectOffset_CUSTOM_Init)},
        {"LudraEngine.RectOffset::Cleanup", LUDRA_IMGUI_FN(RectOffset_CUSTOM_Cleanup)},
        {"LudraEngine.RectOffset::get_left", LUDRA_IMGUI_FN(RectOffset_Get_Custom_PropLeft)},
        {"LudraEngine.RectOffset::set_left", LUDRA_IMGUI_FN(RectOffset_Set_Custom_PropLeft)},
        {"LudraEngine.RectOffset::get_right", LUDRA_IMGUI_FN(RectOffset_Get_Custom_PropRight)},
        {"LudraEngine.RectOffset::set_right", LUDRA_IMGUI_FN(RectOffset_Set_Custom_PropRight)},
        {"LudraEngine.RectOffset::get_top", LUDRA_IMGUI_FN(RectOffset_Get_Custom_PropTop)},
        {"LudraEngine.RectOffset::set_top", LUDRA_IMGUI_FN(RectOffset_Set_Custom_PropTop)},
        {"LudraEngine.RectOffset::get_bottom", LUDRA_IMGUI_FN(RectOffset_Get_Custom_PropBottom)},
        {"LudraEngine.RectOffset::set_bottom", LUDRA_IMGUI_FN(RectOffset_Set_Custom_PropBottom)},
        {"LudraEngine.RectOffset::INTERNAL_CALL_Remove", LUDRA_IMGUI_FN(RectOffset_CUSTOM_INTERNAL_CALL_Remove)},
        {"LudraEngine.GUIStyleState::Init", LUDRA_IMGUI_FN(GUIStyleState_CUSTOM_Init)},
        {"LudraEngine.GUIStyleState::Cleanup", LUDRA_IMGUI_FN(GUIStyleState_CUSTOM_Cleanup)},
        {"LudraEngine.GUIStyleState::GetBackgroundInternal", LUDRA_IMGUI_FN(GUIStyleState_CUSTOM_GetBackgroundInternal)},
        {"LudraEngine.GUIStyleState::INTERNAL_set_textColor",
         LUDRA_IMGUI_FN(GUIStyleState_CUSTOM_INTERNAL_set_textColor)},
        {"LudraEngine.GUIStyleState::INTERNAL_get_textColor",
         LUDRA_IMGUI_FN(GUIStyleState_CUSTOM_INTERNAL_get_textColor)},
        {"LudraEngine.GUIStyle::Init", LUDRA_IMGUI_FN(GUIStyle_CUSTOM_Init)},
        {"LudraEngine.GUIStyle::Cleanup", LUDRA_IMGUI_FN(GUIStyle_CUSTOM_Cleanup)},
        {"LudraEngine.GUIStyle::get_name", LUDRA_IMGUI_FN(GUIStyle_Get_Custom_PropName)},
        {"LudraEngine.GUIStyle::set_name", LUDRA_IMGUI_FN(GUIStyle_Set_Custom_PropName)},
        {"LudraEngine.GUIStyle::GetStyleStatePtr", LUDRA_IMGUI_FN(GUIStyle_CUSTOM_GetStyleStatePtr)},
        {"LudraEngine.GUIStyle::GetRectOffsetPtr", LUDRA_IMGUI_FN(GUIStyle_CUSTOM_GetRectOffsetPtr)},
        {"LudraEngine.GUIStyle::get_imagePosition", LUDRA_IMGUI_FN(GUIStyle_Get_Custom_PropImagePosition)},
        {"LudraEngine.GUIStyle::get_wordWrap", LUDRA_IMGUI_FN(GUIStyle_Get_Custom_PropWordWrap)},
        {"LudraEngine.GUIStyle::get_fixedWidth", LUDRA_IMGUI_FN(GUIStyle_Get_Custom_PropFixedWidth)},
        {"LudraEngine.GUIStyle::get_fixedHeight", LUDRA_IMGUI_FN(GUIStyle_Get_Custom_PropFixedHeight)},
        {"LudraEngine.GUIStyle::get_stretchWidth", LUDRA_IMGUI_FN(GUIStyle_Get_Custom_PropStretchWidth)},
        {"LudraEngine.GUIStyle::set_stretchWidth", LUDRA_IMGUI_FN(GUIStyle_Set_Custom_PropStretchWidth)},
        {"LudraEngine.GUIStyle::get_stretchHeight", LUDRA_IMGUI_FN(GUIStyle_Get_Custom_PropStretchHeight)},
        {"LudraEngine.GUIStyle::set_stretchHeight", LUDRA_IMGUI_FN(GUIStyle_Set_Custom_PropStretchHeight)},
        {"LudraEngine.GUIStyle::Internal_GetLineHeight", LUDRA_IMGUI_FN(GUIStyle_CUSTOM_Internal_GetLineHeight)},
        {"LudraEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", LUDRA_IMGUI_FN(GUIStyle_CUSTOM_INTERNAL_CALL_Internal_Draw2)},
        {"LudraEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSize",
         LUDRA_IMGUI_FN(GUIStyle_CUSTOM_INTERNAL_CALL_Internal_CalcSize)},
        {"LudraEngine.GUIStyle::Internal_CalcHeight", LUDRA_IMGUI_FN(GUIStyle_CUSTOM_Internal_CalcHeight)},
        {"LudraEngine.GUIStyle::Internal_CalcMinMaxWidth", LUDRA_IMGUI_FN(GUIStyle_CUSTOM_Internal_CalcMinMaxWidth)},
        {"LudraEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
         LUDRA_IMGUI_FN(GUIStyle_CUSTOM_INTERNAL_CALL_Internal_GetCursorPixelPosition)},
        {"LudraEngine.GUIStyle::SetDefaultFont", LUDRA_IMGUI_FN(GUIStyle_CUSTOM_SetDefaultFont)},
    };
    for (const Call& call : calls)
        Kelto::AddInternalCall(call.name, call.function);
}
}  // namespace IMGUIBindings
#undef LUDRA_IMGUI_FN

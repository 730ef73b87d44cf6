// The stored part of the immediate-mode GUI's styles: the four offsets of a
// rectangle's edges, the look of one control state, and the style that holds
// eight states, four offsets, a font and its text and layout settings. Script
// fields of the wrapping script classes store these forms; what the GUI adds
// in memory comes with the GUI itself.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"

// A stored reference to an object of a class under its own type name, which
// holds even before that class is registered here.
template <const char* TypeName>
struct StyleObjectReference
{
    int32_t instanceID = 0;

    static const char* GetTypeString() { return TypeName; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

inline constexpr char kStyleTextureType[] = "PPtr<Texture2D>";
inline constexpr char kStyleFontType[] = "PPtr<Font>";

class RectOffset
{
public:
    int32_t m_Left = 0;
    int32_t m_Right = 0;
    int32_t m_Top = 0;
    int32_t m_Bottom = 0;

    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct GUIStyleState
{
    StyleObjectReference<kStyleTextureType> m_Background;
    ColorRGBAf m_TextColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);

    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class GUIStyle
{
public:
    std::string m_Name;
    GUIStyleState m_Normal;
    GUIStyleState m_Hover;
    GUIStyleState m_Active;
    GUIStyleState m_Focused;
    GUIStyleState m_OnNormal;
    GUIStyleState m_OnHover;
    GUIStyleState m_OnActive;
    GUIStyleState m_OnFocused;
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    StyleObjectReference<kStyleFontType> m_Font;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset;
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;
    // Not stored: how far a control's content is scrolled inside its clip,
    // added to the content offset where the text is clipped and measured.
    Vector2f clipOffset;

    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Internal calls of the script-facing Font, and the engine's notice of a
// rebuilt font texture delivered to scripts.
#include <string>

#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindingsSupport.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"

namespace
{
using graphicsbindings::Entry;
using graphicsbindings::WrapperOrNull;
using TextRenderingPrivate::Font;

// The font calls below turn their self into a native font here. ReadOnlyScriptingObjectOfType
// raises in the script when the native object is gone, so callers use the returned reference
// without a null test of their own.
Font& CheckedFont(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<Font>(self);
}

ScriptingObject* Font_Get_Custom_PropMaterial(ScriptingObject* self)
{
    return WrapperOrNull(static_cast<Ludra::Material*>(CheckedFont(self).GetMaterial()));
}
bool Font_CUSTOM_HasCharacter(ScriptingObject* self, char16_t c)
{
    return CheckedFont(self).HasCharacter(c, 0, 0);
}
ScriptingArray* Font_Get_Custom_PropFontNames(ScriptingObject* self)
{
    return Scripting::StringVectorToScripting(CheckedFont(self).GetFontNames());
}
// A null text asks for nothing.
void Font_CUSTOM_RequestCharactersInTexture(ScriptingObject* self, ScriptingString* characters, int32_t size,
                                            int32_t style)
{
    // Resolving the font ahead of the text test means a destroyed font raises even when the script
    // passes null.
    Font& font = CheckedFont(self);
    if (characters == nullptr)
        return;
    const std::u16string_view text = characters->View();
    // The length counts UTF-16 units, so a character outside the basic plane counts as two.
    font.CacheFontForText(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), size, unsigned(style));
}

// The script's CharacterInfo, field for field.
struct ScriptCharacterInfo
{
    // GetCharacterInfo writes straight into the script's own struct through a pointer, so a change
    // of order or width here would put values into the wrong script fields.
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    bool flipped;
    int32_t ascent;
};

// Answers from the font texture, so the character must already have been rendered at the same size
// and style, as RequestCharactersInTexture does; otherwise it returns false and leaves info
// untouched.
bool Font_CUSTOM_GetCharacterInfo(ScriptingObject* self, char16_t ch, ScriptCharacterInfo* info, int32_t size,
                                  int32_t style)
{
    Font& font = CheckedFont(self);
    if (!font.HasCharacterInTexture(ch, size, unsigned(style)))
        return false;
    info->index = ch;
    // The size is echoed as asked: a request for 0 reads back 0 rather than the font's own size.
    info->size = size;
    info->style = style;
    // Takes the vertex rectangle before the texture one, the reverse of their order in the struct.
    font.GetCharacterRenderInfo(ch, size, unsigned(style), info->vert, info->uv, info->flipped);
    info->width = font.GetCharacterWidth(ch, size, unsigned(style));
    info->ascent = int32_t(font.GetAscent());
    return true;
}
bool Font_Get_Custom_PropDynamic(ScriptingObject* self)
{
    return CheckedFont(self).IsDynamic();
}
int32_t Font_Get_Custom_PropFontSize(ScriptingObject* self)
{
    return CheckedFont(self).GetFontSize();
}

// A null text is the empty one.
void GUIText_Set_Custom_PropText(ScriptingObject* self, ScriptingString* value)
{
    auto& text = *ReadOnlyScriptingObjectOfType<TextRenderingPrivate::GUIText>(self);
    text.SetText(value != nullptr ? scripting_cpp_string_for(value) : std::string());
}

// Only a font scripts already hold hears of its rebuilt texture.
void InvokeTextureRebuilt(Font& font)
{
    if (font.GetCachedScriptingObject() == nullptr)
        return;
    // Looked up at the first notice and kept for later ones; while the lookup yields null, the
    // next notice tries again.
    static ScriptingMethod method;
    if (method.IsNull())
        method = Scripting::GetMethod("LudraEngine.dll", "LudraEngine", "Font", "InvokeTextureRebuilt_Internal");
    Scripting::CallVoidInstanceMethod(method, font);
}

#define LUDRA_FONT_ICALL(Member_, Function_) LUDRA_GRAPHICS_ICALL("LudraEngine.Font::" Member_, Function_)
// Names carry the script's parameter types, and the enum FontStyle arrives as an int32_t. The
// macro erases function types to const void*, so the compiler cannot catch a signature that
// differs from its name.
const Entry kFontInternalCalls[] = {
    LUDRA_FONT_ICALL("get_material()", Font_Get_Custom_PropMaterial),
    LUDRA_FONT_ICALL("HasCharacter(System.Char)", Font_CUSTOM_HasCharacter),
    LUDRA_FONT_ICALL("get_fontNames()", Font_Get_Custom_PropFontNames),
    LUDRA_FONT_ICALL("RequestCharactersInTexture(System.String,System.Int32,LudraEngine.FontStyle)",
                     Font_CUSTOM_RequestCharactersInTexture),
    LUDRA_FONT_ICALL("GetCharacterInfo(System.Char,LudraEngine.CharacterInfo&,System.Int32,LudraEngine.FontStyle)",
                     Font_CUSTOM_GetCharacterInfo),
    LUDRA_FONT_ICALL("get_dynamic()", Font_Get_Custom_PropDynamic),
    LUDRA_FONT_ICALL("get_fontSize()", Font_Get_Custom_PropFontSize),
    LUDRA_GRAPHICS_ICALL("LudraEngine.GUIText::set_text(System.String)", GUIText_Set_Custom_PropText),
};
#undef LUDRA_FONT_ICALL
}  // namespace

void RegisterFontInternalCalls()
{
    graphicsbindings::AddAll(kFontInternalCalls);
    Font::SetTextureRebuiltCallback(&InvokeTextureRebuilt);
}

/*
 * Connects the font methods scripts call to their engine functions and passes texture rebuilds on
 * to listeners. The queries and requests each look up an engine function and forward their
 * arguments unchanged. Rebuild notices travel the other way, from the engine through a listener
 * list shared by all fonts and then to the one font's own callback.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Font.h"

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Material.h"

namespace LudraEngine
{
// Combine hands back the joined delegate, so storing the result is what registers the listener.
void Font::add_textureRebuilt(FontTextureRebuiltListener* value)
{
    textureRebuilt = FontTextureRebuiltListener::Combine(textureRebuilt, value);
}
void Font::remove_textureRebuilt(FontTextureRebuiltListener* value)
{
    textureRebuilt = FontTextureRebuiltListener::Remove(textureRebuilt, value);
}
void Font::InvokeTextureRebuilt_Internal(Font* font)
{
    if (textureRebuilt != nullptr)
        textureRebuilt->Invoke(font);
    // The null test on the font guards only this per-font callback; the shared listeners above are
    // invoked even with a null font.
    if (font != nullptr && font->m_FontTextureRebuildCallback != nullptr)
        font->m_FontTextureRebuildCallback->Invoke();
}

Material* Font::get_material()
{
    // The string spells out the parameter types as well, so a changed signature must be changed in
    // both the pointer type and the string.
    LUDRA_ICALL(fn, Material* (*)(Font*), "LudraEngine.Font::get_material()");
    return fn(this);
}
Kelto::Array<System::String*>* Font::get_fontNames()
{
    LUDRA_ICALL(fn, Kelto::Array<System::String*>* (*)(Font*), "LudraEngine.Font::get_fontNames()");
    return fn(this);
}
bool Font::HasCharacter(char16_t c)
{
    LUDRA_ICALL(fn, bool (*)(Font*, char16_t), "LudraEngine.Font::HasCharacter(System.Char)");
    return fn(this, c);
}
void Font::RequestCharactersInTexture(System::String* characters, int32_t size, FontStyle style)
{
    LUDRA_ICALL(fn, void (*)(Font*, System::String*, int32_t, FontStyle),
                "LudraEngine.Font::RequestCharactersInTexture(System.String,System.Int32,LudraEngine.FontStyle)");
    fn(this, characters, size, style);
}
bool Font::GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size, FontStyle style)
{
    LUDRA_ICALL(fn, bool (*)(Font*, char16_t, CharacterInfo&, int32_t, FontStyle),
                "LudraEngine.Font::GetCharacterInfo(System.Char,LudraEngine.CharacterInfo&,System.Int32,"
                "LudraEngine.FontStyle)");
    return fn(this, ch, info, size, style);
}
bool Font::get_dynamic()
{
    LUDRA_ICALL(fn, bool (*)(Font*), "LudraEngine.Font::get_dynamic()");
    return fn(this);
}
int32_t Font::get_fontSize()
{
    LUDRA_ICALL(fn, int32_t (*)(Font*), "LudraEngine.Font::get_fontSize()");
    return fn(this);
}
KELTO_DEFINE_ENUM(FontStyle, "LudraEngine.dll", "LudraEngine", "FontStyle")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::CharacterInfo)
KELTO_DEFINE(LudraEngine::Font)

/*
 * Turns the fields and references of a data description into setter calls on Font, TextMesh and
 * GUIText objects. RegisterFontDescriptionSetters hands one function per class and field name to
 * the description code; each function parses or checks its input first and changes the object only
 * when that succeeded, and otherwise returns false. TextMesh and GUIText share function templates,
 * so a shared field takes the same range in both. Objects arrive as Object& and are cast down
 * unchecked, so a function must be registered only under the name of the class it casts to.
 */
#include "tools/assetwriter/AssetWriter/FontDescription.h"

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/DynamicFace.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace
{
using TextRenderingPrivate::Font;
using TextRenderingPrivate::GUIText;
using TextRenderingPrivate::TextMesh;

bool SetBuiltinFont(Object& object, const std::string& value)
{
    return MakeBuiltinFont(static_cast<Font&>(object), value.c_str());
}

bool SetFontTexture(Object& object, Object& target)
{
    // A description can refer to an object of another class, and static_cast would not notice, so
    // the class is tested first. IsDerivedFrom accepts subclasses too, which a Texture2D needs.
    if (!target.IsDerivedFrom(ClassID_Texture))
        return false;
    static_cast<Font&>(object).SetTexture(PPtr<Texture>(static_cast<Texture*>(&target)));
    return true;
}
// The material text in the font draws with unless its renderer names one.
bool SetFontMaterial(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Material))
        return false;
    static_cast<Font&>(object).SetMaterial(PPtr<Ludra::Material>(static_cast<Ludra::Material*>(&target)));
    return true;
}

// A description line ends at its new line, and a tab inside one reads as
// blank space: both are written escaped.
bool Unescape(const std::string& value, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] != '\\')
        {
            out += value[i];
            continue;
        }
        // Steps onto the character after the backslash, and the loop's own ++i then moves past the
        // pair. An escaped backslash is thus used up whole: backslash, backslash, n gives a
        // backslash and the letter n, not a new line. A backslash at the very end has no partner
        // and is refused.
        if (++i == value.size())
            return false;
        switch (value[i])
        {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

// The setters both texts share, through their classes' own setters of the
// same names.
template <class T>
bool SetText(Object& object, const std::string& value)
{
    // Unescape may fail after filling part of its output, so it works on a local string and the
    // object keeps its old text.
    std::string text;
    if (!Unescape(value, text))
        return false;
    static_cast<T&>(object).SetText(text);
    return true;
}

// The setter and both limits are template arguments, so each instantiation is a plain function
// with the signature the registration takes. Both limits are inclusive and have to fit an int,
// because the checked value is narrowed to one.
template <class T, void (T::*Set)(int), long long kLow, long long kHigh>
bool SetInt(Object& object, const std::string& value)
{
    long long v = 0;
    if (!ParseDescriptionIntIn(value, kLow, kHigh, v))
        return false;
    (static_cast<T&>(object).*Set)(int(v));
    return true;
}

// Takes exactly four channels, each a whole number from 0 to 255, so "255 0 0" and "1.5 0 0 0"
// both fail before SetColor is reached.
template <class T>
bool SetTextColor(Object& object, const std::string& value)
{
    ColorRGBA32 color;
    if (!ParseDescriptionColor32(value, color))
        return false;
    static_cast<T&>(object).SetColor(color);
    return true;
}

template <class T>
bool SetTextFont(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Font))
        return false;
    static_cast<T&>(object).SetFont(PPtr<Font>(static_cast<Font*>(&target)));
    return true;
}

// className has to be the name of T itself: the functions registered here cast whatever object
// they are given to T.
template <class T>
void RegisterSharedTextSetters(const char* className)
{
    SetDescriptionFieldSetter(className, "text", &SetText<T>);
    SetDescriptionFieldSetter(className, "anchor", &SetInt<T, &T::SetAnchor, 0, 8>);
    SetDescriptionFieldSetter(className, "alignment", &SetInt<T, &T::SetAlignment, 0, 3>);
    // Zero passes as well as 500, while -1 and 501 are refused.
    SetDescriptionFieldSetter(className, "fontSize", &SetInt<T, &T::SetFontSize, 0, 500>);
    SetDescriptionFieldSetter(className, "fontStyle", &SetInt<T, &T::SetFontStyle, 0, 3>);
    SetDescriptionFieldSetter(className, "lineSpacing", &SetDescriptionFloat<T, &T::SetLineSpacing>);
    SetDescriptionFieldSetter(className, "tabSize", &SetDescriptionFloat<T, &T::SetTabSize>);
    SetDescriptionFieldSetter(className, "richText", &SetDescriptionFlag<T, &T::SetRichText>);
    SetDescriptionFieldSetter(className, "color", &SetTextColor<T>);
    SetDescriptionReferenceSetter(className, "font", &SetTextFont<T>);
}

bool SetGUITextPixelOffset(Object& object, const std::string& value)
{
    // The parser wants exactly two finite numbers, so v[0] and v[1] exist once it returns true;
    // "1" and "1 2 3" are both refused.
    std::vector<float> v;
    if (!ParseDescriptionFloats(value, 2, v))
        return false;
    static_cast<GUIText&>(object).SetPixelOffset(Vector2f(v[0], v[1]));
    return true;
}

bool SetGUITextMaterial(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Material))
        return false;
    static_cast<GUIText&>(object).SetMaterial(PPtr<Ludra::Material>(static_cast<Ludra::Material*>(&target)));
    return true;
}
}  // namespace

// Both ways to fail come before the first setter, so a false return leaves the font as it was. The
// name is compared exactly, case included, and must not be null because strcmp reads it.
bool MakeBuiltinFont(Font& font, const char* resourceName)
{
    if (std::strcmp(resourceName, "Arial.ttf") != 0)
        return false;
    const std::vector<uint8_t> face = TextRenderingPrivate::ReadFontFile(kBuiltinFontFile);
    if (face.empty())
        return false;
    font.SetName("Arial");
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontSize(16);
    // Fonts and scripts that ask for "Arial" find it by that name; the
    // family its face names is put first when it loads.
    font.SetFontNames({"Arial"});
    // The bytes are converted one by one from uint8_t to the char vector that SetFontData takes;
    // the whole face file goes into the font.
    font.SetFontData(std::vector<char>(face.begin(), face.end()));
    return true;
}

// Has to run before a description that uses these fields is read, as the tests do.
void RegisterFontDescriptionSetters()
{
    SetDescriptionFieldSetter("Font", "builtin", &SetBuiltinFont);
    SetDescriptionReferenceSetter("Font", "texture", &SetFontTexture);
    SetDescriptionReferenceSetter("Font", "material", &SetFontMaterial);
    RegisterSharedTextSetters<TextMesh>("TextMesh");
    SetDescriptionFieldSetter("TextMesh", "characterSize", &SetDescriptionFloat<TextMesh, &TextMesh::SetCharacterSize>);
    SetDescriptionFieldSetter("TextMesh", "offsetZ", &SetDescriptionFloat<TextMesh, &TextMesh::SetOffsetZ>);
    RegisterSharedTextSetters<GUIText>("GUIText");
    SetDescriptionFieldSetter("GUIText", "pixelOffset", &SetGUITextPixelOffset);
    SetDescriptionFieldSetter("GUIText", "pixelCorrect", &SetDescriptionFlag<GUIText, &GUIText::SetPixelCorrect>);
    SetDescriptionReferenceSetter("GUIText", "material", &SetGUITextMaterial);
}

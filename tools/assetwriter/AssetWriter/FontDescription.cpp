#include "tools/assetwriter/AssetWriter/FontDescription.h"

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/DynamicFace.h"
#include "Runtime/TextRendering/Font.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
using TextRenderingPrivate::Font;

bool SetBuiltinFont(Object& object, const std::string& value)
{
    return MakeBuiltinFont(static_cast<Font&>(object), value.c_str());
}

bool SetFontTexture(Object& object, Object& target)
{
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
}  // namespace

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
    font.SetFontData(std::vector<char>(face.begin(), face.end()));
    return true;
}

void RegisterFontDescriptionSetters()
{
    SetDescriptionFieldSetter("Font", "builtin", &SetBuiltinFont);
    SetDescriptionReferenceSetter("Font", "texture", &SetFontTexture);
    SetDescriptionReferenceSetter("Font", "material", &SetFontMaterial);
}

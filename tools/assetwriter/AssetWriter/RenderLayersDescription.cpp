#include "tools/assetwriter/AssetWriter/RenderLayersDescription.h"

#include <string>
#include <vector>

#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/HaloManager.h"
#include "Runtime/Graphics/Texture.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace
{
GUITexture& AsGUITexture(Object& object)
{
    return static_cast<GUITexture&>(object);
}

bool SetGUITextureColor(Object& object, const std::string& value)
{
    std::vector<float> c;
    if (!ParseDescriptionFloats(value, 4, c))
        return false;
    AsGUITexture(object).SetColor(ColorRGBAf(c[0], c[1], c[2], c[3]));
    return true;
}

bool SetGUITextureInset(Object& object, const std::string& value)
{
    std::vector<float> r;
    if (!ParseDescriptionFloats(value, 4, r))
        return false;
    AsGUITexture(object).SetPixelInset(Rectf(r[0], r[1], r[2], r[3]));
    return true;
}

bool SetGUITextureBorders(Object& object, const std::string& value)
{
    std::vector<float> b;
    if (!ParseDescriptionFloats(value, 4, b))
        return false;
    for (float border : b)
        if (border != float(int(border)) || border < -65536.0f || border > 65536.0f)
            return false;
    AsGUITexture(object).SetBorders(int(b[0]), int(b[1]), int(b[2]), int(b[3]));
    return true;
}

bool SetGUITextureTexture(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Texture))
        return false;
    AsGUITexture(object).SetTexture(&static_cast<Texture&>(target));
    return true;
}
bool SetHaloColor(Object& object, const std::string& value)
{
    std::vector<float> c;
    if (!ParseDescriptionFloats(value, 4, c))
        return false;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
    {
        if (c[size_t(i)] < 0.0f || c[size_t(i)] > 255.0f || c[size_t(i)] != float(int(c[size_t(i)])))
            return false;
        bytes[i] = uint8_t(c[size_t(i)]);
    }
    static_cast<Halo&>(object).SetColor(ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]));
    return true;
}

bool SetHaloSize(Object& object, const std::string& value)
{
    float size = 0.0f;
    if (!ParseDescriptionFloat(value, size))
        return false;
    static_cast<Halo&>(object).SetSize(size);
    return true;
}
}  // namespace

void RegisterRenderLayersDescriptionSetters()
{
    SetDescriptionFieldSetter("Halo", "color", &SetHaloColor);
    SetDescriptionFieldSetter("Halo", "size", &SetHaloSize);
    SetDescriptionFieldSetter("GUITexture", "color", &SetGUITextureColor);
    SetDescriptionFieldSetter("GUITexture", "pixelInset", &SetGUITextureInset);
    SetDescriptionFieldSetter("GUITexture", "borders", &SetGUITextureBorders);
    SetDescriptionReferenceSetter("GUITexture", "texture", &SetGUITextureTexture);
}

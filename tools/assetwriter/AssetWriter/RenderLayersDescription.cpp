/*
 * Lets a text description fill in GUI textures, halos, flares, lens flares, projectors and
 * occlusion boxes. Registration ties a class name and a field name to one small function, which
 * gets the object and either the rest of the line as text or, for a reference, the target object.
 * Each function parses and checks its whole input first and changes the object only afterwards, so
 * a line that returns false leaves the object as it was. The object itself is cast without a
 * check: the class name a function is registered under is what makes its cast valid.
 */
#include "tools/assetwriter/AssetWriter/RenderLayersDescription.h"

#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/HaloManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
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
    // Borders are read as floats but stored as ints, so a fraction is refused instead of being cut
    // off: 12.5 becomes 12 as an int, 12.0 differs from 12.5, and the line fails. Negative whole
    // numbers pass, and both limits are themselves allowed.
    for (float border : b)
        if (border != float(int(border)) || border < -65536.0f || border > 65536.0f)
            return false;
    AsGUITexture(object).SetBorders(int(b[0]), int(b[1]), int(b[2]), int(b[3]));
    return true;
}

bool SetGUITextureTexture(Object& object, Object& target)
{
    // The target can be an object of any class the description names, and static_cast does not
    // check it, so the class is tested first. Classes derived from Texture pass too. The other
    // reference setters follow the same pattern.
    if (!target.IsDerivedFrom(ClassID_Texture))
        return false;
    AsGUITexture(object).SetTexture(&static_cast<Texture&>(target));
    return true;
}
bool SetHaloColor(Object& object, const std::string& value)
{
    // Parsed as a ColorRGBA32, unlike the four floats that the GUITexture and LensFlare colours
    // take, so the same numbers mean different colours here.
    ColorRGBA32 color;
    if (!ParseDescriptionColor32(value, color))
        return false;
    static_cast<Halo&>(object).SetColor(color);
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
// "set element <k> <image> <position> <size> r g b a [useLightColor rotate zoom fade]":
// element k replaces the one there (Reset leaves element 0) or, k being the
// count, is added.
bool SetFlareElement(Object& object, const std::string& value)
{
    std::istringstream in(value);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    // Eight words are the index, the image, the position, the size and four colour channels;
    // twelve add the four flags. The flags come all together or not at all, so nine to eleven
    // words are refused.
    if (words.size() != 8 && words.size() != 12)
        return false;
    auto& elements = static_cast<Flare&>(object).GetElements();
    long long index = 0, image = 0;
    // The upper bound is the count itself, not the last index, which is what allows adding. With
    // one element present, 0 replaces it, 1 adds a second and 2 is refused, so new elements have
    // to be described in order without gaps.
    if (!ParseDescriptionIntIn(words[0], 0, (long long)elements.size(), index) ||
        !ParseDescriptionIntIn(words[1], 0, 1 << 20, image))
        return false;
    // Built apart from the list, so a bad word further on leaves the flare's elements untouched.
    // Without the flag words the flags keep a new FlareElement's defaults, not those of the
    // element being replaced.
    Flare::FlareElement element;
    element.m_ImageIndex = uint32_t(image);
    float numbers[6];
    // Words 2 to 7 land in numbers 0 to 5: "1 3 0.5 2 1 0 0 1" gives element 1, image 3, position
    // 0.5, size 2 and opaque red.
    for (int i = 0; i < 6; ++i)
        if (!ParseDescriptionFloat(words[size_t(2 + i)], numbers[i]))
            return false;
    element.m_Position = numbers[0];
    element.m_Size = numbers[1];
    element.m_Color = ColorRGBAf(numbers[2], numbers[3], numbers[4], numbers[5]);
    if (words.size() == 12)
    {
        // The order of these pointers is the order of words 8 to 11 in the line; changing one
        // without the other would switch the wrong flags.
        bool* flags[4] = {&element.m_UseLightColor, &element.m_Rotate, &element.m_Zoom, &element.m_Fade};
        for (int i = 0; i < 4; ++i)
        {
            long long on = 0;
            if (!ParseDescriptionIntIn(words[size_t(8 + i)], 0, 1, on))
                return false;
            *flags[i] = on == 1;
        }
    }
    // The list is a reference into the flare, so this write changes the flare directly, with no
    // setter call. The range check on the index leaves only these two cases.
    if (size_t(index) == elements.size())
        elements.push_back(element);
    else
        elements[size_t(index)] = element;
    return true;
}

bool SetFlareLayout(Object& object, const std::string& value)
{
    long long layout = 0;
    if (!ParseDescriptionIntIn(value, -1000, 1000, layout))
        return false;
    static_cast<Flare&>(object).SetTextureLayout(int(layout));
    return true;
}

bool SetFlareFog(Object& object, const std::string& value)
{
    long long on = 0;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    static_cast<Flare&>(object).SetUseFog(on == 1);
    return true;
}

bool SetFlareTexture(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Texture))
        return false;
    static_cast<Flare&>(object).SetTexture(&static_cast<Texture&>(target));
    return true;
}

bool SetLensFlareFlare(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Flare))
        return false;
    static_cast<LensFlare&>(object).SetFlare(&static_cast<Flare&>(target));
    return true;
}

bool SetLensFlareColor(Object& object, const std::string& value)
{
    std::vector<float> c;
    if (!ParseDescriptionFloats(value, 4, c))
        return false;
    static_cast<LensFlare&>(object).SetColor(ColorRGBAf(c[0], c[1], c[2], c[3]));
    return true;
}

// The LensFlare method is a template argument, so each use becomes a plain function with the
// signature the registration takes, and one parser serves both brightness and fade speed.
template <void (LensFlare::*Set)(float)>
bool SetLensFlareFloat(Object& object, const std::string& value)
{
    float v = 0.0f;
    if (!ParseDescriptionFloat(value, v))
        return false;
    (static_cast<LensFlare&>(object).*Set)(v);
    return true;
}

bool SetLensFlareDirectional(Object& object, const std::string& value)
{
    long long on = 0;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    static_cast<LensFlare&>(object).SetDirectional(on == 1);
    return true;
}

template <class T>
bool SetIgnoreLayers(Object& object, const std::string& value)
{
    long long bits = 0;
    // The mask is an unsigned 32-bit value read through a 64-bit one, so the top layer's bit fits:
    // all layers are written 4294967295, while -1 is refused.
    if (!ParseDescriptionIntIn(value, 0, 0xFFFFFFFFll, bits))
        return false;
    static_cast<T&>(object).SetIgnoreLayers(uint32_t(bits));
    return true;
}

// Both planes come from one line, so a missing or malformed number changes neither of them.
bool SetProjectorClipPlanes(Object& object, const std::string& value)
{
    std::vector<float> v;
    if (!ParseDescriptionFloats(value, 2, v))
        return false;
    static_cast<Projector&>(object).SetNear(v[0]);
    static_cast<Projector&>(object).SetFar(v[1]);
    return true;
}

template <void (Projector::*Set)(float)>
bool SetProjectorFloat(Object& object, const std::string& value)
{
    float v = 0.0f;
    if (!ParseDescriptionFloat(value, v))
        return false;
    (static_cast<Projector&>(object).*Set)(v);
    return true;
}

bool SetProjectorOrthographic(Object& object, const std::string& value)
{
    long long on = 0;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    static_cast<Projector&>(object).SetOrthographic(on == 1);
    return true;
}

bool SetProjectorMaterial(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Material))
        return false;
    static_cast<Projector&>(object).SetMaterial(&static_cast<Ludra::Material&>(target));
    return true;
}
// T is both the class the object is cast to and the owner of the method, so it has to match the
// class name used at registration.
template <class T, void (T::*Set)(const Vector3f&)>
bool SetVector3(Object& object, const std::string& value)
{
    std::vector<float> v;
    if (!ParseDescriptionFloats(value, 3, v))
        return false;
    (static_cast<T&>(object).*Set)(Vector3f(v[0], v[1], v[2]));
    return true;
}

// Only 0 and 1 are accepted; words such as "true" or a number such as 2 make the line fail.
template <class T, void (T::*Set)(bool)>
bool SetFlag(Object& object, const std::string& value)
{
    long long on = 0;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    (static_cast<T&>(object).*Set)(on == 1);
    return true;
}
}  // namespace

// Has to run before a description that uses these fields is read. When adding a row, keep the
// class name in step with the type its function casts to, since the compiler cannot compare the
// two. Rows whose value is another object go through the reference call, the rest through the
// field call.
void RegisterRenderLayersDescriptionSetters()
{
    SetDescriptionFieldSetter("OcclusionArea", "size", &SetVector3<OcclusionArea, &OcclusionArea::SetSize>);
    SetDescriptionFieldSetter("OcclusionArea", "center", &SetVector3<OcclusionArea, &OcclusionArea::SetCenter>);
    SetDescriptionFieldSetter("OcclusionArea", "viewVolume", &SetFlag<OcclusionArea, &OcclusionArea::SetIsViewVolume>);
    SetDescriptionFieldSetter("OcclusionPortal", "size", &SetVector3<OcclusionPortal, &OcclusionPortal::SetSize>);
    SetDescriptionFieldSetter("OcclusionPortal", "center", &SetVector3<OcclusionPortal, &OcclusionPortal::SetCenter>);
    SetDescriptionFieldSetter("OcclusionPortal", "open", &SetFlag<OcclusionPortal, &OcclusionPortal::SetOpen>);
    SetDescriptionFieldSetter("Flare", "element", &SetFlareElement);
    SetDescriptionFieldSetter("Flare", "layout", &SetFlareLayout);
    SetDescriptionFieldSetter("Flare", "fog", &SetFlareFog);
    SetDescriptionReferenceSetter("Flare", "texture", &SetFlareTexture);
    SetDescriptionReferenceSetter("LensFlare", "flare", &SetLensFlareFlare);
    SetDescriptionFieldSetter("LensFlare", "color", &SetLensFlareColor);
    SetDescriptionFieldSetter("LensFlare", "brightness", &SetLensFlareFloat<&LensFlare::SetBrightness>);
    SetDescriptionFieldSetter("LensFlare", "fadeSpeed", &SetLensFlareFloat<&LensFlare::SetFadeSpeed>);
    SetDescriptionFieldSetter("LensFlare", "directional", &SetLensFlareDirectional);
    SetDescriptionFieldSetter("LensFlare", "ignoreLayers", &SetIgnoreLayers<LensFlare>);
    SetDescriptionFieldSetter("Projector", "clipPlanes", &SetProjectorClipPlanes);
    SetDescriptionFieldSetter("Projector", "fieldOfView", &SetProjectorFloat<&Projector::SetFieldOfView>);
    SetDescriptionFieldSetter("Projector", "aspectRatio", &SetProjectorFloat<&Projector::SetAspectRatio>);
    SetDescriptionFieldSetter("Projector", "orthographicSize", &SetProjectorFloat<&Projector::SetOrthographicSize>);
    SetDescriptionFieldSetter("Projector", "orthographic", &SetProjectorOrthographic);
    SetDescriptionFieldSetter("Projector", "ignoreLayers", &SetIgnoreLayers<Projector>);
    SetDescriptionReferenceSetter("Projector", "material", &SetProjectorMaterial);
    SetDescriptionFieldSetter("Halo", "color", &SetHaloColor);
    SetDescriptionFieldSetter("Halo", "size", &SetHaloSize);
    SetDescriptionFieldSetter("GUITexture", "color", &SetGUITextureColor);
    SetDescriptionFieldSetter("GUITexture", "pixelInset", &SetGUITextureInset);
    SetDescriptionFieldSetter("GUITexture", "borders", &SetGUITextureBorders);
    SetDescriptionReferenceSetter("GUITexture", "texture", &SetGUITextureTexture);
}

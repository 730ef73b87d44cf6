/*
 * Applies the lines of a text description to sprites, sprite renderers and LOD groups.
 * RegisterSpriteDescriptionSetters ties a type and key to a function here: field setters parse the
 * text after the key, reference setters check the class of the target object, and both return
 * false to refuse the line. Checks come before changes, so a refused line leaves its object as it
 * was. The order of lines matters: rect, offset and pixelsToUnits redo the layout and overwrite
 * earlier textureRect, uvTransform and padding results, indices need their vertices, and a lodN
 * reference needs its level.
 */
#include "tools/assetwriter/AssetWriter/SpriteDescription.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/Renderer/SpriteRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/MeshDescription.h"

namespace spritedescription
{
// Exactly `count` finite numbers (any count when count is 0, but at least one).
bool ReadFloats(const std::string& value, size_t count, std::vector<float>& out)
{
    std::istringstream in(value);
    float v = 0;
    // Numbers are appended to out, which is not cleared, so callers pass an empty vector;
    // otherwise the count below would be off.
    while (in >> v)
    {
        if (!std::isfinite(v))
            return false;
        out.push_back(v);
    }
    // The loop ends at the end of the text or at something that is not a number, and eof tells the
    // two apart: "1 2 x" stops at x with text left and is refused, even where two numbers were
    // wanted.
    return in.eof() && !out.empty() && (count == 0 || out.size() == count);
}

// The cast is unchecked. It relies on the setters that use it being registered under "Sprite"
// only.
Sprite& AsSprite(Object& object)
{
    return static_cast<Sprite&>(object);
}

// A rectangle of its texture, as one sprite of an atlas: the mesh covers
// the rectangle, and a position maps to its pixels around the pivot (the
// rectangle's centre and the offset) at pixelsToUnits pixels a unit. Set
// again whenever one of the three changes; a textureRect or uvTransform
// line after them says otherwise.
void LayOutOnItsRectangle(Sprite& sprite)
{
    const Rectf& rect = sprite.GetRect();
    const Vector2f& offset = sprite.GetOffset();
    const float ppu = sprite.GetPixelsToUnits();
    SpriteRenderData& data = sprite.GetRenderData();
    data.textureRect = rect;
    // Clears the offset an earlier padding line left, which is why padding has to follow rect,
    // offset and pixelsToUnits.
    data.textureRectOffset = Vector2f(0, 0);
    // x and z are the scales, y and w the shifts. With rect 64 0 32 32, offset 0 -16 and 32 pixels
    // a unit this gives (32, 80, 32, 0), so position (0.5, 1) lands on pixel (0.5 * 32 + 80, 1 *
    // 32 + 0) = (96, 32).
    data.uvTransform = Vector4f(ppu, rect.x + rect.width / 2 + offset.x, ppu, rect.y + rect.height / 2 + offset.y);
}

bool SetName(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    object.SetName(value.c_str());
    return true;
}

// A negative width or height is refused, while zero is accepted.
bool SetRect(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f) || f[2] < 0 || f[3] < 0)
        return false;
    AsSprite(object).SetRect(Rectf(f[0], f[1], f[2], f[3]));
    LayOutOnItsRectangle(AsSprite(object));
    return true;
}

bool SetOffset(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 2, f))
        return false;
    AsSprite(object).SetOffset(Vector2f(f[0], f[1]));
    LayOutOnItsRectangle(AsSprite(object));
    return true;
}

// The layout does not depend on the border, so nothing is laid out again here.
bool SetBorder(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f))
        return false;
    AsSprite(object).SetBorder(Vector4f(f[0], f[1], f[2], f[3]));
    return true;
}

// Zero is refused along with negatives: as the scale in uvTransform it would map every position to
// the same pixel.
bool SetPixelsToUnits(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 1, f) || f[0] <= 0)
        return false;
    AsSprite(object).SetPixelsToUnits(f[0]);
    LayOutOnItsRectangle(AsSprite(object));
    return true;
}

bool SetVertices(Object& object, const std::string& value)
{
    std::vector<float> f;
    // Whole x y z triples only. The limit of 65536 vertices comes from the 16-bit indices, whose
    // largest value, 65535, names the last of them.
    if (!ReadFloats(value, 0, f) || f.size() % 3 != 0 || f.size() / 3 > 65536)
        return false;
    std::vector<SpriteRenderVertex>& vertices = AsSprite(object).GetRenderData().vertices;
    // A second vertices line replaces the first instead of adding to it.
    vertices.clear();
    for (size_t i = 0; i < f.size(); i += 3)
        vertices.push_back({Vector3f(f[i], f[i + 1], f[i + 2]), Vector2f(0, 0)});
    return true;
}

// After the vertices: every index names one of them.
bool SetIndices(Object& object, const std::string& value)
{
    SpriteRenderData& data = AsSprite(object).GetRenderData();
    std::istringstream in(value);
    std::vector<uint16_t> indices;
    long long index = 0;
    // Read in a wide signed type so that -1 or 70000 reaches the range check as written; read
    // straight into 16 bits, 70000 could not be told from a valid index.
    while (in >> index)
    {
        // With four vertices index 3 passes and 4 is refused. With no vertices yet, any index is
        // refused, hence the order of the two lines.
        if (index < 0 || size_t(index) >= data.vertices.size())
            return false;
        indices.push_back(uint16_t(index));
    }
    if (!in.eof() || indices.empty() || indices.size() % 3 != 0)
        return false;
    // Assigned only after the whole list has passed, so a bad index halfway leaves the old
    // triangles in place.
    data.indices = indices;
    return true;
}

// Replaces only the rectangle; uvTransform and textureRectOffset keep what the layout or a padding
// line gave them.
bool SetTextureRect(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f) || f[2] < 0 || f[3] < 0)
        return false;
    AsSprite(object).GetRenderData().textureRect = Rectf(f[0], f[1], f[2], f[3]);
    return true;
}

// A packed sprite whose transparent edges the atlas cut off: its pixels
// are its rectangle shrunk by the padding (left, bottom, right, top), and it
// keeps the rectangle's size. Rectangle packing, so scripts may ask for the
// texture rectangle.
bool SetPadding(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f))
        return false;
    Sprite& sprite = AsSprite(object);
    const Rectf rect = sprite.GetRect();
    // Opposite edges are checked as a sum: on a rect 16 wide, left 9 and right 8 make 17 and are
    // refused, while 8 and 8 are accepted and leave a width of zero.
    if (f[0] < 0 || f[1] < 0 || f[2] < 0 || f[3] < 0 || f[0] + f[2] > rect.width || f[1] + f[3] > rect.height)
        return false;
    SpriteRenderData& data = sprite.GetRenderData();
    // Rect 32 0 16 16 with padding 1 2 3 4 gives 33 2 12 10: the corner moves by left and bottom,
    // and the size loses both edges on each axis.
    data.textureRect = Rectf(rect.x + f[0], rect.y + f[1], rect.width - f[0] - f[2], rect.height - f[1] - f[3]);
    // Records how far the kept pixels start inside the rect. uvTransform stays as it is, because
    // trimming the edges does not move the remaining pixels in the atlas.
    data.textureRectOffset = Vector2f(f[0], f[1]);
    data.settingsRaw = 3;  // packed, by rectangles
    return true;
}

bool SetUvTransform(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f))
        return false;
    AsSprite(object).GetRenderData().uvTransform = Vector4f(f[0], f[1], f[2], f[3]);
    return true;
}

bool SetTexture(Object& object, Object& target)
{
    // The target can be any object of the description, so its class is checked before the
    // static_cast that depends on it.
    if (!target.IsDerivedFrom(ClassID_Texture2D))
        return false;
    AsSprite(object).GetRenderData().texture = PPtr<Texture2D>(&static_cast<Texture2D&>(target));
    return true;
}

// Components only have to be finite; values below 0 or above 1 are passed on unclamped.
bool SetColor(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f))
        return false;
    static_cast<SpriteRenderer&>(object).SetColor(ColorRGBAf(f[0], f[1], f[2], f[3]));
    return true;
}

bool SetSprite(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Sprite))
        return false;
    static_cast<SpriteRenderer&>(object).SetSprite(PPtr<Sprite>(&static_cast<Sprite&>(target)));
    return true;
}

LODGroup& AsGroup(Object& object)
{
    return static_cast<LODGroup&>(object);
}

// SetLODs takes the complete array, so a change to one level is made on this copy and the whole
// copy is handed back.
std::vector<LODGroup::LOD> Levels(const LODGroup& group)
{
    std::vector<LODGroup::LOD> levels;
    for (int i = 0; i < group.GetLODCount(); ++i)
        levels.push_back(group.GetLOD(i));
    return levels;
}

// A size of zero or less is refused.
bool SetSize(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 1, f) || f[0] <= 0)
        return false;
    AsGroup(object).SetSize(f[0]);
    return true;
}

bool SetReferencePoint(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 3, f))
        return false;
    AsGroup(object).SetLocalReferencePoint(Vector3f(f[0], f[1], f[2]));
    return true;
}

// Heights in (0, 1], each below the one before; fade mode 0, 1 or 2.
bool AddLevel(Object& object, const std::string& value)
{
    LODGroup& group = AsGroup(object);
    std::vector<float> f;
    // ReadFloats accepts only a list with at least one number, so f[0] below exists. A group that
    // already has kMaximumLODLevels levels refuses another.
    if (!ReadFloats(value, 0, f) || f.size() > 3 || group.GetLODCount() >= kMaximumLODLevels)
        return false;
    LODGroup::LOD level;
    level.screenRelativeHeight = f[0];
    // The first level has no predecessor and is measured against 1, the full height. Heights 0.6
    // then 0.3 pass; 0.3 then 0.6 is refused at the second line.
    const float previous = group.GetLODCount() == 0 ? 1.0f : group.GetLOD(group.GetLODCount() - 1).screenRelativeHeight;
    if (!(level.screenRelativeHeight > 0) || level.screenRelativeHeight > previous)
        return false;
    if (f.size() > 1)
    {
        // Compared as floats before the conversion, so 1.5 is refused instead of being cut down to
        // 1. When the number is left out, the level keeps the fade mode LOD starts with.
        if (f[1] != 0 && f[1] != 1 && f[1] != 2)
            return false;
        level.fadeMode = int32_t(f[1]);
    }
    if (f.size() > 2)
    {
        // The transition width is a fraction from 0 to 1, both ends included; without it the
        // default of LOD stays.
        if (f[2] < 0 || f[2] > 1)
            return false;
        level.fadeTransitionWidth = f[2];
    }
    std::vector<LODGroup::LOD> levels = Levels(group);
    levels.push_back(level);
    group.SetLODs(levels.data(), int(levels.size()));
    return true;
}

// The text is compared, not parsed, so "true" or "01" is refused.
bool SetEnabled(Object& object, const std::string& value)
{
    if (value != "0" && value != "1")
        return false;
    AsGroup(object).SetEnabled(value == "1");
    return true;
}

// A reference setter receives only the two objects, not the key that was used, so the level number
// is built into the function: one instance for each of lod0 to lod7.
template <int kLevel>
bool AddLevelRenderer(Object& object, Object& target)
{
    LODGroup& group = AsGroup(object);
    // The level must already have been appended: after two lod lines, lod1 is accepted and lod2
    // refused. Any class derived from Renderer will do as the target.
    if (!target.IsDerivedFrom(ClassID_Renderer) || kLevel >= group.GetLODCount())
        return false;
    std::vector<LODGroup::LOD> levels = Levels(group);
    LODGroup::LODRenderer entry;
    entry.renderer = PPtr<Renderer>(&static_cast<Renderer&>(target));
    // Entries are appended in the order of the lines, and a renderer named twice is listed twice.
    levels[kLevel].renderers.push_back(entry);
    group.SetLODs(levels.data(), int(levels.size()));
    return true;
}

// The fold over the sequence 0 to 7 makes one registration per level, so that "lod3" is paired
// with AddLevelRenderer<3>.
template <int... kLevels>
void RegisterLevelRenderers(std::integer_sequence<int, kLevels...>)
{
    static const char* const kNames[] = {"lod0", "lod1", "lod2", "lod3", "lod4", "lod5", "lod6", "lod7"};
    (SetDescriptionReferenceSetter("LODGroup", kNames[kLevels], &AddLevelRenderer<kLevels>), ...);
}
}  // namespace spritedescription

// Has to run before a description that uses these keys is read. The type name given here is what
// the unchecked casts in the setters depend on.
void RegisterSpriteDescriptionSetters()
{
    using namespace spritedescription;
    SetDescriptionFieldSetter("Sprite", "name", &SetName);
    SetDescriptionFieldSetter("Sprite", "rect", &SetRect);
    SetDescriptionFieldSetter("Sprite", "offset", &SetOffset);
    SetDescriptionFieldSetter("Sprite", "border", &SetBorder);
    SetDescriptionFieldSetter("Sprite", "pixelsToUnits", &SetPixelsToUnits);
    SetDescriptionFieldSetter("Sprite", "vertices", &SetVertices);
    SetDescriptionFieldSetter("Sprite", "indices", &SetIndices);
    SetDescriptionFieldSetter("Sprite", "textureRect", &SetTextureRect);
    SetDescriptionFieldSetter("Sprite", "uvTransform", &SetUvTransform);
    SetDescriptionFieldSetter("Sprite", "padding", &SetPadding);
    SetDescriptionReferenceSetter("Sprite", "texture", &SetTexture);
    SetDescriptionFieldSetter("SpriteRenderer", "color", &SetColor);
    SetDescriptionReferenceSetter("SpriteRenderer", "sprite", &SetSprite);
    SetDescriptionReferenceSetter("SpriteRenderer", "material", &AddDescribedRendererMaterial);
    SetDescriptionFieldSetter("LODGroup", "size", &SetSize);
    SetDescriptionFieldSetter("LODGroup", "referencePoint", &SetReferencePoint);
    SetDescriptionFieldSetter("LODGroup", "lod", &AddLevel);
    SetDescriptionFieldSetter("LODGroup", "enabled", &SetEnabled);
    // kNames holds exactly eight names. With a larger limit the sequence below would index past
    // its end, so a changed limit stops the build until the names are extended.
    static_assert(kMaximumLODLevels == 8);
    RegisterLevelRenderers(std::make_integer_sequence<int, kMaximumLODLevels>());
}

/*
 * Parses the values of billboard lines into a BillboardAsset's record, and links the asset to its
 * material and a renderer to its asset. Registration files each function under a class and field
 * name; the description reader runs the value setters as it meets "set" lines, and the reference
 * setters once the whole description has been read. Each setter checks its input before changing
 * the object, so a false return leaves the object as it was and ends the reading with an error for
 * that line.
 */
#include "tools/assetwriter/AssetWriter/BillboardDescription.h"

#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace billboarddescription
{
// The cast is unchecked: it holds because these setters are registered under "BillboardAsset", so
// the reader finds them only for that class and those derived from it.
Billboard& Record(Object& object)
{
    return static_cast<BillboardAsset&>(object).m_Billboard;
}

size_t WordCount(const std::string& value)
{
    std::istringstream in(value);
    size_t count = 0;
    for (std::string word; in >> word;)
        ++count;
    return count;
}

bool SetSize(Object& object, const std::string& value)
{
    std::vector<float> v;
    if (!ParseDescriptionFloats(value, 3, v))
        return false;
    Billboard& b = Record(object);
    b.width = v[0];
    b.height = v[1];
    b.bottom = v[2];
    return true;
}

bool AddImage(Object& object, const std::string& value)
{
    std::vector<float> v;
    const size_t count = WordCount(value);
    // The fifth number must be exactly 0 or 1, which also refuses NaN. "0 0 0.5 1 1" stores the
    // first four and a rotated entry of 1; without the last word the entry is 0.
    if ((count != 4 && count != 5) || !ParseDescriptionFloats(value, count, v) ||
        (count == 5 && v[4] != 0.0f && v[4] != 1.0f))
        return false;
    Billboard& b = Record(object);
    // Both lists grow together, so that entry i of each describes the same image.
    b.imageTexCoords.push_back(Vector4f(v[0], v[1], v[2], v[3]));
    b.rotated.push_back(count == 5 && v[4] != 0.0f ? 1 : 0);
    return true;
}

bool SetVertices(Object& object, const std::string& value)
{
    std::vector<float> v;
    const size_t count = WordCount(value);
    // An odd count would make the pair loop read past the end of v.
    if (count == 0 || count % 2 != 0 || !ParseDescriptionFloats(value, count, v))
        return false;
    Billboard& b = Record(object);
    b.vertices.clear();
    for (size_t i = 0; i < count; i += 2)
        b.vertices.push_back(Vector2f(v[i], v[i + 1]));
    return true;
}

bool SetIndices(Object& object, const std::string& value)
{
    std::istringstream in(value);
    // Collected apart from the record, so that "0 1 70000" fails at its third word with the old
    // list still whole.
    dynamic_array<uint16_t> indices;
    for (std::string word; in >> word;)
    {
        long long index;
        if (!ParseDescriptionIntIn(word, 0, 65535, index))
            return false;
        indices.push_back(uint16_t(index));
    }
    if (indices.empty())
        return false;
    Record(object).indices = indices;
    return true;
}

bool SetMaterial(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Material))
        return false;
    static_cast<BillboardAsset&>(object).m_Material = &static_cast<Material&>(target);
    return true;
}

bool SetBillboard(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_BillboardAsset))
        return false;
    static_cast<BillboardRenderer&>(object).SetBillboard(PPtr<BillboardAsset>(&static_cast<BillboardAsset&>(target)));
    return true;
}
}  // namespace billboarddescription

void RegisterBillboardDescriptionSetters()
{
    using namespace billboarddescription;
    SetDescriptionFieldSetter("BillboardAsset", "size", &SetSize);
    SetDescriptionFieldSetter("BillboardAsset", "image", &AddImage);
    SetDescriptionFieldSetter("BillboardAsset", "vertices", &SetVertices);
    SetDescriptionFieldSetter("BillboardAsset", "indices", &SetIndices);
    SetDescriptionReferenceSetter("BillboardAsset", "material", &SetMaterial);
    SetDescriptionReferenceSetter("BillboardRenderer", "billboard", &SetBillboard);
}

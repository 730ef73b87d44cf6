/*
 * Turns the value text of description fields into settings on line and trail renderers. The
 * registration function at the end ties a class name and a field name to a function that takes the
 * object as a plain Object, casts it to its renderer class, parses the text and returns false when
 * the text does not fit. The small parsers at the top are shared by both renderers, as is the
 * width setter, since both keep their widths in a LineParameters.
 */
#include "tools/assetwriter/AssetWriter/LineDescription.h"

#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Graphics/CameraFacing/LineRenderer.h"
#include "Runtime/Graphics/CameraFacing/TrailRenderer.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/MeshDescription.h"

namespace linedescription
{
// Every number of the value, as many as there are; false on anything else.
bool ParseFloatList(const std::string& value, std::vector<float>& out)
{
    // ParseDescriptionFloats wants the expected count beforehand, so the words are counted first:
    // "1 2 3" asks for 3 numbers. An empty value counts 0 and is refused.
    std::istringstream in(value);
    std::string word;
    size_t count = 0;
    while (in >> word)
        ++count;
    return count > 0 && ParseDescriptionFloats(value, count, out);
}

// Four bytes 0..255 starting at word `first` of the value.
bool ParseColor(const std::vector<std::string>& words, size_t first, ColorRGBA32& out)
{
    // Collects all four numbers before writing, so a bad one leaves `out` as it was. With `first`
    // 4, words 4 to 7 are read.
    long long c[4];
    for (size_t i = 0; i < 4; ++i)
        if (first + i >= words.size() || !ParseDescriptionIntIn(words[first + i], 0, 255, c[i]))
            return false;
    out = ColorRGBA32(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3]));
    return true;
}

std::vector<std::string> Words(const std::string& value)
{
    std::istringstream in(value);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

LineRenderer& AsLine(Object& object)
{
    return static_cast<LineRenderer&>(object);
}

TrailRenderer& AsTrail(Object& object)
{
    return static_cast<TrailRenderer&>(object);
}

// The numbers are taken in threes: 6 give two points, 7 are refused before the renderer is
// touched.
bool SetPositions(Object& object, const std::string& value)
{
    std::vector<float> v;
    if (!ParseFloatList(value, v) || v.size() % 3 != 0)
        return false;
    std::vector<Vector3f> points;
    for (size_t i = 0; i < v.size(); i += 3)
        points.push_back(Vector3f(v[i], v[i + 1], v[i + 2]));
    AsLine(object).SetPositions(points.data(), int(points.size()));
    return true;
}

bool SetWidths(LineParameters& p, const std::string& value)
{
    std::vector<float> v;
    if (!ParseDescriptionFloats(value, 2, v))
        return false;
    p.startWidth = v[0];
    p.endWidth = v[1];
    return true;
}

bool SetLineWidths(Object& object, const std::string& value)
{
    return SetWidths(AsLine(object).GetParameters(), value);
}

// Exactly eight words: 0 to 3 are the start colour, 4 to 7 the end colour.
bool SetLineColors(Object& object, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    LineParameters& p = AsLine(object).GetParameters();
    return words.size() == 8 && ParseColor(words, 0, p.m_StartColor) && ParseColor(words, 4, p.m_EndColor);
}

bool SetUseWorldSpace(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 1, v))
        return false;
    AsLine(object).SetUseWorldSpace(v != 0);
    return true;
}

// The field is a template argument, so each instance keeps the plain setter signature that
// registration takes, and one body serves several float fields.
template <float TrailRenderer::*Field>
bool SetTrailFloat(Object& object, const std::string& value)
{
    return ParseDescriptionFloat(value, AsTrail(object).*Field);
}

bool SetTrailWidths(Object& object, const std::string& value)
{
    return SetWidths(AsTrail(object).m_LineParameters, value);
}

// "2 255 0 0 255" makes key 2 opaque red. The order of the && matters: `key` is range checked
// before it indexes m_Colors.
bool SetTrailColor(Object& object, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    long long key;
    return words.size() == 5 && ParseDescriptionIntIn(words[0], 0, TrailRenderer::kColorKeys - 1, key) &&
           ParseColor(words, 1, AsTrail(object).m_Colors[key]);
}

bool SetAutodestruct(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 1, v))
        return false;
    AsTrail(object).m_Autodestruct = v != 0;
    return true;
}
}  // namespace linedescription

// Materials go through the function the mesh renderers use too, so repeated "material" lines
// append slots here as well.
void RegisterLineDescriptionSetters()
{
    using namespace linedescription;
    SetDescriptionFieldSetter("LineRenderer", "positions", &SetPositions);
    SetDescriptionFieldSetter("LineRenderer", "widths", &SetLineWidths);
    SetDescriptionFieldSetter("LineRenderer", "colors", &SetLineColors);
    SetDescriptionFieldSetter("LineRenderer", "useWorldSpace", &SetUseWorldSpace);
    SetDescriptionReferenceSetter("LineRenderer", "material", &AddDescribedRendererMaterial);
    SetDescriptionFieldSetter("TrailRenderer", "time", &SetTrailFloat<&TrailRenderer::m_Time>);
    SetDescriptionFieldSetter("TrailRenderer", "minVertexDistance", &SetTrailFloat<&TrailRenderer::m_MinVertexDistance>);
    SetDescriptionFieldSetter("TrailRenderer", "widths", &SetTrailWidths);
    SetDescriptionFieldSetter("TrailRenderer", "color", &SetTrailColor);
    SetDescriptionFieldSetter("TrailRenderer", "autodestruct", &SetAutodestruct);
    SetDescriptionReferenceSetter("TrailRenderer", "material", &AddDescribedRendererMaterial);
}

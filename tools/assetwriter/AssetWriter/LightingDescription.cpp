/*
 * Applies description lines to render, quality and lightmap settings, cameras, transforms, lights,
 * light probes, reflection probes and renderers. A setter parses its text with ReadFloats,
 * ReadFloat, ReadInt or its own stream, checks count and range, casts the object to the expected
 * class and calls that class's own setter. Returning false refuses the line. The casts are
 * unchecked and rely on the class names used in the registration at the end, whereas referenced
 * targets are checked by class first. Lightmaps and light probes are lists that grow line by line,
 * so there the order of lines matters.
 */
#include "tools/assetwriter/AssetWriter/LightingDescription.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace lightingdescription
{
// Exactly count finite numbers.
bool ReadFloats(const std::string& value, size_t count, std::vector<float>& out)
{
    // Reading stops at the end of the text or at a word that is no number, and eof() tells the two
    // apart: "1 2 x" ends without it and is refused. Values are appended, so callers pass an empty
    // vector.
    std::istringstream in(value);
    float v;
    while (in >> v)
    {
        if (!std::isfinite(v))
            return false;
        out.push_back(v);
    }
    return in.eof() && out.size() == count;
}

// Both limits are inclusive. Trailing spaces are allowed but "3 x" is refused. out may already be
// changed when this returns false, so callers read into a local and apply it only on success.
bool ReadInt(const std::string& value, int low, int high, int& out)
{
    std::istringstream in(value);
    if (!(in >> out) || !(in >> std::ws).eof())
        return false;
    return out >= low && out <= high;
}

// One finite number and nothing else; out is written only on success.
bool ReadFloat(const std::string& value, float& out)
{
    std::vector<float> f;
    if (!ReadFloats(value, 1, f))
        return false;
    out = f[0];
    return true;
}

// Takes four floats in a row starting at i, so the caller must have checked that i + 3 is within
// the vector.
ColorRGBAf ColorAt(const std::vector<float>& f, size_t i)
{
    return ColorRGBAf(f[i], f[i + 1], f[i + 2], f[i + 3]);
}

// An unchecked cast; it holds because the setters using it are registered for "RenderSettings"
// only.
RenderSettings& AsSettings(Object& object)
{
    return static_cast<RenderSettings&>(object);
}

bool SetFog(Object& object, const std::string& value)
{
    int on;
    if (!ReadInt(value, 0, 1, on))
        return false;
    AsSettings(object).SetUseFog(on == 1);
    return true;
}

// Modes start at 1, so 0 is refused here; switching fog off is the "fog" line's task.
bool SetFogMode(Object& object, const std::string& value)
{
    int mode;
    if (!ReadInt(value, 1, 3, mode))
        return false;
    AsSettings(object).SetFogMode(mode);
    return true;
}

// Limited only to finite numbers; a negative density is passed on as it is.
bool SetFogDensity(Object& object, const std::string& value)
{
    float density;
    if (!ReadFloat(value, density))
        return false;
    AsSettings(object).SetFogDensity(density);
    return true;
}

// Both numbers are required and handed over in one call, so the pair cannot be set by halves.
bool SetLinearFog(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 2, f))
        return false;
    AsSettings(object).SetLinearFog(f[0], f[1]);
    return true;
}

bool SetFogColor(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f))
        return false;
    AsSettings(object).SetFogColor(ColorAt(f, 0));
    return true;
}

// Accepts 0, 1, 3 and 4; the value 2 lies inside the range but is refused separately.
bool SetAmbientMode(Object& object, const std::string& value)
{
    int mode;
    if (!ReadInt(value, 0, 4, mode) || mode == 2)
        return false;
    AsSettings(object).SetAmbientMode(mode);
    return true;
}

// Twelve floats make three colours of four, starting at 0, 4 and 8, in the argument order of
// SetAmbientColors. A line with eleven sets none of them.
bool SetAmbientColors(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 12, f))
        return false;
    AsSettings(object).SetAmbientColors(ColorAt(f, 0), ColorAt(f, 4), ColorAt(f, 8));
    return true;
}

bool SetCurrentQuality(Object& object, const std::string& value)
{
    QualitySettings& quality = static_cast<QualitySettings&>(object);
    int index;
    // The upper limit comes from the levels the object holds at this moment: three levels allow 0
    // to 2. With no levels the range is 0 to -1 and every index is refused.
    if (!ReadInt(value, 0, int(quality.GetQualitySettings().size()) - 1, index))
        return false;
    quality.SetCurrentIndex(index, false);
    return true;
}

// Changes every quality level, not just the current one, so the result does not depend on which
// level is selected.
bool SetQualityAntiAliasing(Object& object, const std::string& value)
{
    int samples;
    // ReadInt only bounds the number; the second test leaves 0, 2, 4 and 8, so 3 or 6 is refused.
    if (!ReadInt(value, 0, 8, samples) || (samples != 0 && samples != 2 && samples != 4 && samples != 8))
        return false;
    for (QualitySetting& level : static_cast<QualitySettings&>(object).GetQualitySettingsForEditing())
        level.antiAliasing = samples;
    return true;
}

bool SetCameraDepth(Object& object, const std::string& value)
{
    float depth;
    if (!ReadFloat(value, depth))
        return false;
    static_cast<Camera&>(object).SetDepth(depth);
    return true;
}

// Only checks that the number is finite; no angle limits are applied here.
bool SetCameraFieldOfView(Object& object, const std::string& value)
{
    float fov;
    if (!ReadFloat(value, fov))
        return false;
    static_cast<Camera&>(object).SetFov(fov);
    return true;
}

bool SetCameraOrthographic(Object& object, const std::string& value)
{
    int on;
    if (!ReadInt(value, 0, 1, on))
        return false;
    static_cast<Camera&>(object).SetOrthographic(on == 1);
    return true;
}

bool SetCameraOrthographicSize(Object& object, const std::string& value)
{
    float size;
    // Written as a negated comparison with zero: an orthographic size of 0 or less is refused.
    if (!ReadFloat(value, size) || !(size > 0))
        return false;
    static_cast<Camera&>(object).SetOrthographicSize(size);
    return true;
}

// "near far": the clip planes' distances (an orthographic camera's near one
// may lie behind it).
bool SetCameraClipPlanes(Object& object, const std::string& value)
{
    float nearPlane = 0, farPlane = 0;
    std::istringstream in(value);
    // Only the order is checked: far must be greater than near, so equal planes are refused while
    // "-5 10" is accepted.
    if (!(in >> nearPlane >> farPlane) || !(farPlane > nearPlane))
        return false;
    static_cast<Camera&>(object).SetNear(nearPlane);
    static_cast<Camera&>(object).SetFar(farPlane);
    return true;
}

bool SetCameraClearFlags(Object& object, const std::string& value)
{
    int flags;
    // The limits are the camera's own constants, so the accepted numbers follow that enumeration.
    if (!ReadInt(value, Camera::kSkybox, Camera::kDontClear, flags))
        return false;
    static_cast<Camera&>(object).SetClearFlags(uint32_t(flags));
    return true;
}

// -1 (the project's), 0 vertex-lit, 1 forward, 2 light pre-pass, 3 deferred shading.
bool SetCameraRenderingPath(Object& object, const std::string& value)
{
    int path;
    if (!ReadInt(value, Camera::kRenderPathUsePlayerSettings, Camera::kRenderPathDeferred, path))
        return false;
    static_cast<Camera&>(object).SetRenderingPath(path);
    return true;
}

// The layers the camera draws, as the mask's unsigned decimal value.
bool SetCameraCullingMask(Object& object, const std::string& value)
{
    // Parsed as a long long because a mask with every layer set, 4294967295, does not fit the int
    // that ReadInt fills.
    long long mask = 0;
    if (!ParseDescriptionIntIn(value, 0, 0xFFFFFFFFll, mask))
        return false;
    static_cast<Camera&>(object).SetCullingMask(uint32_t(mask));
    return true;
}

bool SetCameraBackgroundColor(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f))
        return false;
    static_cast<Camera&>(object).SetBackgroundColor(ColorAt(f, 0));
    return true;
}

// The position is local, so it is relative to the parent if the transform has one.
bool SetTransformPosition(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 3, f))
        return false;
    static_cast<Transform&>(object).SetLocalPositionOnCompareWithoutNotification(Vector3f(f[0], f[1], f[2]));
    return true;
}

// A unit quaternion (x y z w); anything else would skew what it turns.
bool SetTransformRotation(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f))
        return false;
    // The length may be off by up to 0.001, which leaves room for rounded decimals: "0 0.7071 0
    // 0.7071" has a length just under 1 and passes, while "0 0 0 2" is refused. An all-zero line
    // fails the same test, so the division below never divides by zero.
    const float length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3]);
    if (std::fabs(length - 1.0f) > 1e-3f)
        return false;
    // Dividing by the length removes the rounding error that the tolerance let through.
    static_cast<Transform&>(object).SetLocalRotationOnCompareWithoutNotification(Quaternionf(f[0] / length, f[1] / length, f[2] / length,
                                                                 f[3] / length));
    return true;
}

// Accepts the type numbers 0 to 3 and passes them on unchanged.
bool SetLightType(Object& object, const std::string& value)
{
    int type;
    if (!ReadInt(value, 0, 3, type))
        return false;
    static_cast<Light&>(object).SetType(type);
    return true;
}

bool SetLightColor(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f))
        return false;
    static_cast<Light&>(object).SetColor(ColorAt(f, 0));
    return true;
}

// Any finite intensity is passed on, including zero and negative ones.
bool SetLightIntensity(Object& object, const std::string& value)
{
    float intensity;
    if (!ReadFloat(value, intensity))
        return false;
    static_cast<Light&>(object).SetIntensity(intensity);
    return true;
}

bool SetLightRange(Object& object, const std::string& value)
{
    float range;
    if (!ReadFloat(value, range))
        return false;
    static_cast<Light&>(object).SetRange(range);
    return true;
}

// The angle is passed on without limits of its own.
bool SetLightSpotAngle(Object& object, const std::string& value)
{
    float angle;
    if (!ReadFloat(value, angle))
        return false;
    static_cast<Light&>(object).SetSpotAngle(angle);
    return true;
}

// --- Baked lighting ---

LightmapSettings& AsLightmapSettings(Object& object)
{
    return static_cast<LightmapSettings&>(object);
}

// Three modes, 0 to 2; other numbers refuse the line.
bool SetLightmapsMode(Object& object, const std::string& value)
{
    int mode;
    if (!ReadInt(value, 0, 2, mode))
        return false;
    AsLightmapSettings(object).SetLightmapsMode(mode);
    return true;
}

bool SetLightmapSettingsProbes(Object& object, Object& target)
{
    // Compares the exact class, unlike the texture references below, which also accept derived
    // classes.
    if (target.GetClassID() != ClassID_LightProbes)
        return false;
    AsLightmapSettings(object).SetLightProbes(&static_cast<LightProbes&>(target));
    return true;
}

// Each "lightmap" line adds an entry; "indirectLightmap" fills the last one's.
bool AddLightmap(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Texture2D))
        return false;
    LightmapSettings& settings = AsLightmapSettings(object);
    // Works on a copy and hands the whole list back through SetLightmaps. The first "lightmap"
    // line therefore makes entry 0, the second entry 1.
    dynamic_array<LightmapData> lightmaps = settings.GetLightmaps();
    LightmapData entry;
    entry.m_Lightmap = &static_cast<Texture2D&>(target);
    lightmaps.push_back(entry);
    settings.SetLightmaps(lightmaps);
    return true;
}

bool SetIndirectLightmap(Object& object, Object& target)
{
    LightmapSettings& settings = AsLightmapSettings(object);
    // An indirect lightmap needs an entry to go into; without an earlier "lightmap" line, back()
    // below would be undefined.
    if (!target.IsDerivedFrom(ClassID_Texture2D) || settings.GetLightmaps().empty())
        return false;
    dynamic_array<LightmapData> lightmaps = settings.GetLightmaps();
    // Only the last entry changes, so a second such line before the next "lightmap" replaces the
    // first one's texture.
    lightmaps.back().m_IndirectLightmap = &static_cast<Texture2D&>(target);
    settings.SetLightmaps(lightmaps);
    return true;
}

// Light probes grow a line at a time and are checked after each: positions
// (with their coefficients) first, then hull rays, then the cells that name
// them, all on one line.
bool UpdateProbes(LightProbes& probes, LightProbeData data, dynamic_array<SphericalHarmonicsL2> coefficients)
{
    // The result of SetBakedData becomes the setter's result, so data it turns down refuses the
    // description line. Data and coefficients arrive by value because callers pass edited copies
    // that can be moved on.
    return probes.SetBakedData(std::move(data), std::move(coefficients));
}

// "x y z" and the 27 coefficients.
bool AddProbe(Object& object, const std::string& value)
{
    std::vector<float> f;
    // 3 position values plus 27 coefficients: the line must hold exactly 30 numbers.
    if (!ReadFloats(value, 3 + SphericalHarmonicsL2::kFloatCount, f))
        return false;
    LightProbes& probes = static_cast<LightProbes&>(object);
    // Positions and coefficients are copied, extended by one entry each and stored together, so
    // index i in one list belongs to index i in the other.
    LightProbeData data = probes.GetData();
    dynamic_array<SphericalHarmonicsL2> coefficients = probes.GetBakedCoefficients();
    data.m_Positions.push_back(Vector3f(f[0], f[1], f[2]));
    SphericalHarmonicsL2 sh;
    // Skips the three position values; the 27 floats that remain are copied in the order given.
    std::copy(f.begin() + 3, f.end(), sh.sh);
    coefficients.push_back(sh);
    return UpdateProbes(probes, std::move(data), std::move(coefficients));
}

// Adds one ray to a copy of the data and passes the positions, cells and coefficients along
// unchanged.
bool AddHullRay(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 3, f))
        return false;
    LightProbes& probes = static_cast<LightProbes&>(object);
    LightProbeData data = probes.GetData();
    data.m_Tetrahedralization.m_HullRays.push_back(Vector3f(f[0], f[1], f[2]));
    return UpdateProbes(probes, std::move(data), probes.GetBakedCoefficients());
}

// Every cell on one line (cells name each other): per cell four corner
// indices, four neighbour indices, then the twelve matrix elements row by row.
bool SetCells(Object& object, const std::string& value)
{
    std::vector<float> f;
    {
        // ReadFloats wants a fixed count, but the number of cells is open here, so the values are
        // collected by a similar loop.
        std::istringstream in(value);
        float v;
        while (in >> v)
        {
            if (!std::isfinite(v))
                return false;
            f.push_back(v);
        }
        // One cell takes 4 + 4 + 12 = 20 numbers, so 40 numbers describe two cells. An empty line,
        // a word that is no number or an incomplete cell refuses everything.
        if (!in.eof() || f.empty() || f.size() % 20 != 0)
            return false;
    }
    LightProbes& probes = static_cast<LightProbes&>(object);
    LightProbeData data = probes.GetData();
    // Replaces the cells instead of adding to them, so a later "cells" line wins over an earlier
    // one. This happens on a copy; a refusal further down leaves the probes as they were.
    data.m_Tetrahedralization.m_Tetrahedra.clear();
    for (size_t at = 0; at < f.size(); at += 20)
    {
        Tetrahedron cell{};
        for (int i = 0; i < 8; ++i)
        {
            const float index = f[at + size_t(i)];
            // Indices arrive as floats, so they must be whole numbers: 1.5 is refused. The limit
            // of 1e9 keeps the cast within int32_t. Negative values pass, which a neighbour index
            // may need. A float holds whole numbers exactly only up to 16777216.
            if (index != std::floor(index) || std::fabs(index) > 1e9f)
                return false;
            (i < 4 ? cell.indices[i] : cell.neighbors[i - 4]) = int32_t(index);
        }
        // Spreads twelve values over three rows of four: e = 5 reads f[at + 13] and lands in row
        // 1, column 1.
        for (int e = 0; e < 12; ++e)
            cell.matrix.m[e / 4][e % 4] = f[at + 8 + size_t(e)];
        data.m_Tetrahedralization.m_Tetrahedra.push_back(cell);
    }
    // Reached only after the whole line has been parsed, so all cells are stored at once and can
    // name each other in either direction.
    return UpdateProbes(probes, std::move(data), probes.GetBakedCoefficients());
}

BaseRenderer& AsRenderer(Object& object)
{
    // Casts down to Renderer and lets the result convert to its BaseRenderer part, through which
    // the lightmap and probe values are set.
    return static_cast<Renderer&>(object);
}

// "<static> <realtime>", each 0 to 65535 (65534 and 65535 mean none).
bool SetLightmapIndex(Object& object, const std::string& value)
{
    std::istringstream in(value);
    // Read as plain ints so that 65536 or -1 is noticed and refused instead of wrapping into the
    // 16-bit range.
    int indices[2];
    if (!(in >> indices[0] >> indices[1]) || !(in >> std::ws).eof())
        return false;
    // Both indices are checked before either is stored, so a refused line cannot change just one
    // of them.
    for (int index : indices)
    {
        if (index < 0 || index > 0xFFFF)
            return false;
    }
    AsRenderer(object).SetLightmapIndexIntNoDirty(indices[0], kStaticLightmap);
    AsRenderer(object).SetLightmapIndexIntNoDirty(indices[1], kDynamicLightmap);
    return true;
}

bool SetLightmapTilingOffset(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 4, f))
        return false;
    // Applies to the static lightmap only; the line has no counterpart for the realtime one.
    AsRenderer(object).SetLightmapSTNoDirty(Vector4f(f[0], f[1], f[2], f[3]), kStaticLightmap);
    return true;
}

// Stored as a flag: interpolated probes or none.
bool SetLightProbeUsage(Object& object, const std::string& value)
{
    int usage;
    if (!ReadInt(value, 0, 1, usage))
        return false;
    AsRenderer(object).SetLightProbeUsage(usage);
    return true;
}

// Unlike the light probe setting, which is only on or off, this one has four values, 0 to 3.
bool SetReflectionProbeUsage(Object& object, const std::string& value)
{
    int usage;
    if (!ReadInt(value, 0, 3, usage))
        return false;
    AsRenderer(object).SetReflectionProbeUsage(usage);
    return true;
}

bool SetProbeAnchor(Object& object, Object& target)
{
    // An exact class test: an object of a class derived from Transform is refused as an anchor.
    if (target.GetClassID() != ClassID_Transform)
        return false;
    AsRenderer(object).SetProbeAnchor(PPtr<Transform>(&static_cast<Transform&>(target)));
    return true;
}

// --- Reflection probes ---

ReflectionProbe& AsProbe(Object& object)
{
    return static_cast<ReflectionProbe&>(object);
}

// The setter and its inclusive limits are template arguments, so each registration below gets a
// function of the plain signature the table needs. With the limits 0 and 2, the line "mode 3" is
// refused.
template <void (ReflectionProbe::*Setter)(int), int Low, int High>
bool SetProbeInt(Object& object, const std::string& value)
{
    int v;
    if (!ReadInt(value, Low, High, v))
        return false;
    (AsProbe(object).*Setter)(v);
    return true;
}

// The same approach for vectors. Three finite numbers are required, and their sign is not checked,
// so a negative box size reaches the setter.
template <void (ReflectionProbe::*Setter)(const Vector3f&)>
bool SetProbeVector(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadFloats(value, 3, f))
        return false;
    (AsProbe(object).*Setter)(Vector3f(f[0], f[1], f[2]));
    return true;
}

bool SetProbeIntensity(Object& object, const std::string& value)
{
    float intensity;
    // Zero is allowed and negative values are refused; ReadFloat has already ruled out infinity
    // and NaN.
    if (!ReadFloat(value, intensity) || intensity < 0.0f)
        return false;
    AsProbe(object).SetIntensityMultiplier(intensity);
    return true;
}

bool SetProbeBoxProjection(Object& object, const std::string& value)
{
    int on;
    if (!ReadInt(value, 0, 1, on))
        return false;
    AsProbe(object).SetBoxProjection(on == 1);
    return true;
}

bool SetProbeHDR(Object& object, const std::string& value)
{
    int on;
    if (!ReadInt(value, 0, 1, on))
        return false;
    AsProbe(object).SetHDR(on == 1);
    return true;
}

// Accepts every class derived from Texture, where the lightmap references above insist on a
// Texture2D.
bool SetProbeBakedTexture(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Texture))
        return false;
    AsProbe(object).SetBakedTexture(PPtr<Texture>(&static_cast<Texture&>(target)));
    return true;
}

// Stored apart from the baked texture, so a probe can be given both.
bool SetProbeCustomTexture(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Texture))
        return false;
    AsProbe(object).SetCustomBakedTexture(PPtr<Texture>(&static_cast<Texture&>(target)));
    return true;
}
}  // namespace lightingdescription

// Must run before a description that uses these fields is written. The strings are the names a
// description spells, and each class name has to match the cast inside its setters.
void RegisterLightingDescriptionSetters()
{
    using namespace lightingdescription;
    SetDescriptionFieldSetter("RenderSettings", "fog", &SetFog);
    SetDescriptionFieldSetter("RenderSettings", "fogMode", &SetFogMode);
    SetDescriptionFieldSetter("RenderSettings", "fogDensity", &SetFogDensity);
    SetDescriptionFieldSetter("RenderSettings", "linearFog", &SetLinearFog);
    SetDescriptionFieldSetter("RenderSettings", "fogColor", &SetFogColor);
    SetDescriptionFieldSetter("RenderSettings", "ambientMode", &SetAmbientMode);
    SetDescriptionFieldSetter("RenderSettings", "ambientColors", &SetAmbientColors);
    // The quality lines act on levels already present in the object; none of the setters here adds
    // one.
    SetDescriptionFieldSetter("QualitySettings", "currentQuality", &SetCurrentQuality);
    SetDescriptionFieldSetter("QualitySettings", "antiAliasing", &SetQualityAntiAliasing);
    SetDescriptionFieldSetter("Camera", "depth", &SetCameraDepth);
    SetDescriptionFieldSetter("Camera", "fieldOfView", &SetCameraFieldOfView);
    SetDescriptionFieldSetter("Camera", "orthographic", &SetCameraOrthographic);
    SetDescriptionFieldSetter("Camera", "orthographicSize", &SetCameraOrthographicSize);
    SetDescriptionFieldSetter("Camera", "clipPlanes", &SetCameraClipPlanes);
    SetDescriptionFieldSetter("Camera", "clearFlags", &SetCameraClearFlags);
    SetDescriptionFieldSetter("Camera", "backgroundColor", &SetCameraBackgroundColor);
    SetDescriptionFieldSetter("Camera", "cullingMask", &SetCameraCullingMask);
    SetDescriptionFieldSetter("Camera", "renderingPath", &SetCameraRenderingPath);
    SetDescriptionFieldSetter("Transform", "position", &SetTransformPosition);
    SetDescriptionFieldSetter("Transform", "rotation", &SetTransformRotation);
    SetDescriptionFieldSetter("Light", "type", &SetLightType);
    SetDescriptionFieldSetter("Light", "color", &SetLightColor);
    SetDescriptionFieldSetter("Light", "intensity", &SetLightIntensity);
    SetDescriptionFieldSetter("Light", "range", &SetLightRange);
    SetDescriptionFieldSetter("Light", "spotAngle", &SetLightSpotAngle);
    SetDescriptionFieldSetter("LightmapSettings", "lightmapsMode", &SetLightmapsMode);
    // Lines registered as references receive another object of the description, while the field
    // setters around them receive text.
    SetDescriptionReferenceSetter("LightmapSettings", "lightProbes", &SetLightmapSettingsProbes);
    SetDescriptionReferenceSetter("LightmapSettings", "lightmap", &AddLightmap);
    SetDescriptionReferenceSetter("LightmapSettings", "indirectLightmap", &SetIndirectLightmap);
    SetDescriptionFieldSetter("LightProbes", "probe", &AddProbe);
    SetDescriptionFieldSetter("LightProbes", "hullRay", &AddHullRay);
    SetDescriptionFieldSetter("LightProbes", "cells", &SetCells);
    // The numbers after each setter are the inclusive limits of the accepted values.
    SetDescriptionFieldSetter("ReflectionProbe", "type", &SetProbeInt<&ReflectionProbe::SetType, 0, 1>);
    SetDescriptionFieldSetter("ReflectionProbe", "mode", &SetProbeInt<&ReflectionProbe::SetMode, 0, 2>);
    SetDescriptionFieldSetter("ReflectionProbe", "refreshMode", &SetProbeInt<&ReflectionProbe::SetRefreshMode, 0, 2>);
    SetDescriptionFieldSetter("ReflectionProbe", "timeSlicing",
                              &SetProbeInt<&ReflectionProbe::SetTimeSlicingMode, 0, 2>);
    // Sizes from 2 to 2048 are let through, both ends included.
    SetDescriptionFieldSetter("ReflectionProbe", "resolution",
                              &SetProbeInt<&ReflectionProbe::SetResolution, 2, 2048>);
    // Importance may be negative; the limits bound it to a million either way.
    SetDescriptionFieldSetter("ReflectionProbe", "importance",
                              &SetProbeInt<&ReflectionProbe::SetImportance, -1000000, 1000000>);
    SetDescriptionFieldSetter("ReflectionProbe", "boxSize", &SetProbeVector<&ReflectionProbe::SetBoxSize>);
    SetDescriptionFieldSetter("ReflectionProbe", "boxOffset", &SetProbeVector<&ReflectionProbe::SetBoxOffset>);
    SetDescriptionFieldSetter("ReflectionProbe", "boxProjection", &SetProbeBoxProjection);
    SetDescriptionFieldSetter("ReflectionProbe", "intensity", &SetProbeIntensity);
    SetDescriptionFieldSetter("ReflectionProbe", "hdr", &SetProbeHDR);
    SetDescriptionReferenceSetter("ReflectionProbe", "bakedTexture", &SetProbeBakedTexture);
    SetDescriptionReferenceSetter("ReflectionProbe", "customTexture", &SetProbeCustomTexture);
    // Registers the same five fields for both classes by name. Another renderer class would have
    // to be added to this list to accept them from here.
    for (const char* renderer : {"MeshRenderer", "SpriteRenderer"})
    {
        SetDescriptionFieldSetter(renderer, "lightmapIndex", &SetLightmapIndex);
        SetDescriptionFieldSetter(renderer, "lightmapTilingOffset", &SetLightmapTilingOffset);
        SetDescriptionFieldSetter(renderer, "lightProbeUsage", &SetLightProbeUsage);
        SetDescriptionFieldSetter(renderer, "reflectionProbeUsage", &SetReflectionProbeUsage);
        SetDescriptionReferenceSetter(renderer, "probeAnchor", &SetProbeAnchor);
    }
}

/*
 * Keeps the linked list of lights and, for an object about to be drawn, decides which lights reach
 * it by which path: one main light, additive lights, up to four vertex lights, and spherical
 * harmonics for the rest. The result is a block in a shared byte buffer, a header followed
 * directly by light pointers, and callers get its offset. Selection takes culled candidates in
 * order of falling score, and the fades between paths rely on that order. The set-up methods later
 * turn a block, or a single light, into device parameters and shader keywords, and do nothing when
 * there is no device.
 */
#include "Runtime/Camera/LightManager.h"

#include <algorithm>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
LightManager gTheLightManager;
// Holds the built-in id until InitializeClass replaces it with the created keyword;
// SetupForwardBaseLights reads whichever is current.
int gVertexLightKeyword = kKeywordVertexLightOn;

constexpr int kMaxForwardVertexLights = 4;
// The render-mode bias: scores closer than this belong to lights of one mode.
constexpr float kSameModeScoreSpan = 1000.0f;

int MaxFixedFunctionLights()
{
    return std::min(gGraphicsCaps.maxLights, 8);
}

// Offset of a new block: pointer-aligned, so its light pointers are too.
size_t AppendBlockStorage(ForwardLightsBuffer& buffer, size_t bytes)
{
    // Rounds up to the next multiple of the pointer alignment: with 8-byte pointers a size of 13
    // gives (13 + 7) & ~7 = 16.
    const size_t offset = (buffer.size() + alignof(void*) - 1) & ~(alignof(void*) - 1);
    // Growing can move the storage, so callers get an offset and compute addresses from begin()
    // after this call.
    buffer.resize_uninitialized(static_cast<uint32_t>(offset + bytes), true);
    return offset;
}

// The slots start right behind the header, so headerSize has to be a multiple of the pointer
// alignment for them to be aligned as well.
const ActiveLight** LightSlots(ForwardLightsBuffer& buffer, size_t blockOffset, size_t headerSize)
{
    return reinterpret_cast<const ActiveLight**>(buffer.begin() + blockOffset + headerSize);
}

// The direction a light shines along in the world: its local -z.
Vector3f LightWorldBackDirection(const Light& light)
{
    // Row 2 of the world-to-local matrix is the light's z axis in world space, so no inverse is
    // needed. The result is not normalized. Callers use it where other light types supply a vector
    // from the object to the light.
    const Matrix4x4f& m = light.GetWorldToLocalMatrix();
    return Vector3f(-m.Get(2, 0), -m.Get(2, 1), -m.Get(2, 2));
}

ColorRGBAf ScaledColor(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}

// Adds the light as if it were directional. For a non-directional light, direction and strength
// are taken once, at the centre of the node's world bounds, so the whole object gets the same
// value.
void AddLightToSH(SphericalHarmonicsL2& sh, const ActiveLight& active, const VisibleNode& node, float weight)
{
    const Light& light = *active.light;
    if (active.lightType == Light::kDirectional)
    {
        sh.AddDirectionalLight(LightWorldBackDirection(light), ScaledColor(light.GetFinalColor(), weight));
        return;
    }
    const Vector3f toLight = light.GetWorldPosition() - node.worldAABB.GetCenter();
    const float d2 = SqrMagnitude(toLight);
    const float length = std::sqrt(d2);
    // A light sitting at the centre has no direction; the zero vector avoids a division by zero.
    const Vector3f direction = length > Vector3f::epsilon ? toLight / length : Vector3f(0.0f, 0.0f, 0.0f);
    const float e2 = SqrMagnitude(node.localAABB.GetExtent());
    // The distance is never taken as less than the object's extent, so a light inside the bounds
    // does not become extremely bright.
    float atten = light.AttenuateApprox(std::max(d2, e2));
    const float range2 = light.GetRange() * light.GetRange();
    // An object larger than the light's range is lit only in part, so the light is weakened
    // further: range 2 and extent length 4 give a factor of 4 / 16 = 0.25.
    if (e2 > range2)
        atten *= range2 / e2;
    sh.AddDirectionalLight(direction, ScaledColor(light.GetFinalColor(), atten * weight));
}

// Places entry at between its neighbours: 0 when it ties with the next one, near 1 when it ties
// with the previous one. Scores 10, 7, 6 give 1 / 4.001, about 0.25. The 0.001 keeps three equal
// scores from dividing by zero; they give 0.
float CrossFade(const CulledLight* s, int at)
{
    const float fade = (s[at].score - s[at + 1].score) / (s[at - 1].score - s[at + 1].score + 0.001f);
    return std::clamp(fade, 0.0f, 1.0f);
}

// Both neighbours must exist, and the index tests come first so that no score outside the array is
// read. An at of -1, meaning no cut, fails here too.
bool CanCrossFadeAt(const CulledLight* s, int at, int count)
{
    return at >= 1 && at < count - 1 && s[at - 1].score - s[at + 1].score < kSameModeScoreSpan;
}

void SetBuiltinVectorByName(GfxDevice& device, const char* name, const Vector4f& value)
{
    // A name that is not a built-in vector parameter is ignored without an error.
    int index = -1;
    if (IsVectorBuiltinParam(name, &index))
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

int LightMatrixParamIndex()
{
    // The name is looked up on the first call only; a failed lookup is kept as well, and
    // SetLightMatrix then does nothing.
    static const int index = [] {
        int found = -1;
        IsMatrixBuiltinParam("_LightMatrix0", &found);
        return found;
    }();
    return index;
}

void SetLightMatrix(GfxDevice& device, const Light& light)
{
    const int index = LightMatrixParamIndex();
    if (index < 0)
        return;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // A directional light without cookie leaves the matrix as it is.
    Matrix4x4f matrix = values.GetMatrixParam(index);
    light.GetMatrix(light.GetWorldToLocalMatrix(), matrix);
    values.SetMatrixParam(index, matrix);
}
}  // namespace

// --- The list ---

void LightManager::InitializeClass()
{
    gVertexLightKeyword = keywords::Create("VERTEXLIGHT_ON");
}

void LightManager::CleanupClass()
{
    // Unlinking changes the list, so the loop takes the first node afresh each time instead of
    // advancing an iterator. The lights are unlinked here, not deleted.
    while (!gTheLightManager.m_Lights.empty())
        gTheLightManager.m_Lights.begin()->RemoveFromList();
}

void LightManager::AddLight(Light* light)
{
    ListNode<Light>& node = light->GetListNode();
    // The node belongs to the light and can be in one list at a time. Unlinking first means that
    // adding a light twice moves it to the end instead of listing it twice.
    node.RemoveFromList();
    node.SetData(light);
    m_Lights.push_back(node);
}

void LightManager::RemoveLight(Light* light)
{
    light->GetListNode().RemoveFromList();
}

std::vector<Light*> LightManager::GetLights(int32_t type, int layer)
{
    std::vector<Light*> out;
    // A layer outside 0..31 gives an empty mask, so no light matches and the result is empty; it
    // also avoids an invalid shift. Layer 5 gives bit 32.
    const uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    for (ListNode<Light>& node : m_Lights)
    {
        Light* light = node.GetData();
        if (light->GetType() == type && (light->GetCullingMask() & layerBit) != 0)
            out.push_back(light);
    }
    return out;
}

size_t LightManager::GetLightCount() const
{
    // Walks the whole list, so the cost grows with the number of lights. The casts are there only
    // to iterate from a const method; nothing is modified.
    size_t count = 0;
    for (auto it = const_cast<List<ListNode<Light>>&>(m_Lights).begin();
         it != const_cast<List<ListNode<Light>>&>(m_Lights).end(); ++it)
        ++count;
    return count;
}

LightManager& GetLightManager()
{
    return gTheLightManager;
}

// --- Selection ---

size_t LightManager::FindVertexLightsForObject(ForwardLightsBuffer& buffer, const CulledLight* culledLights,
                                               int count, const ActiveLights& active)
{
    // Keeps the first n candidates in their given order. A negative count becomes 0 and yields a
    // block with a header alone.
    const int n = std::max(0, std::min(MaxFixedFunctionLights(), count));
    const size_t offset = AppendBlockStorage(buffer, sizeof(VertexLightsBlock) + n * sizeof(void*));
    auto* block = reinterpret_cast<VertexLightsBlock*>(buffer.begin() + offset);
    block->lightCount = n;
    block->padding = 0;
    const ActiveLight** slots = LightSlots(buffer, offset, sizeof(VertexLightsBlock));
    // The slots point into active.lights, so the block is usable only while that array stays in
    // place.
    for (int i = 0; i < n; ++i)
        slots[i] = &active.lights[culledLights[i].activeLightIndex];
    return offset;
}

namespace
{
// The candidate list: without its near-view entries when the object has any.
const CulledLight* ForwardCandidates(const CulledLight* culled, int count, const ActiveLights& active,
                                     bool filterOffscreen, dynamic_array<CulledLight>& scratch, int& outCount)
{
    outCount = count;
    if (!filterOffscreen)
        return culled;
    // Entries are copied in order, so scores still fall along the filtered list. The returned
    // pointer refers to scratch, which must outlive its use.
    scratch.reserve(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i)
    {
        if (!active.lights[culled[i].activeLightIndex].isOffscreen)
            scratch.push_back(culled[i]);
    }
    outCount = static_cast<int>(scratch.size());
    return scratch.begin();
}

// Relies on the main light being stored at index 0 of active.lights. A null result is not final:
// SelectForwardLights may then promote another directional light.
const ActiveLight* ChooseMainLightOfTheView(const ActiveLights& active, uint32_t layerBit, bool probeSkipsMixed)
{
    if (!active.hasMainLight || active.lights.empty())
        return nullptr;
    const ActiveLight& main = active.lights[0];
    if ((main.cullingMask & layerBit) == 0 || main.hasCookie)
        return nullptr;
    if (probeSkipsMixed && main.bakedState == kLightBakedMixed)
        return nullptr;
    return &main;
}

// Working state for one object. Vertex lights are held apart because their final slots follow the
// additive ones, whose number is known only after selection.
struct ForwardSelection
{
    ForwardLightsBlock header;
    // Additive lights go straight into the block's slots in the buffer.
    const ActiveLight** addLights = nullptr;
    // The spare slot takes the light pushed out when CrossFadeAtTheCut inserts into a full list.
    const ActiveLight* vertexLights[kMaxForwardVertexLights + 1] = {};
    // Index into the candidates, not into addLights; -1 means that no light filled the pixel-light
    // limit in a way that needs a fade.
    int cut = -1;
};

void SelectForwardLights(ForwardSelection& out, const CulledLight* candidates, int n, const ActiveLights& active,
                         const VisibleNode& node, const FindForwardLightsParams& params)
{
    const bool lightmapped = (params.flags & kForwardLightsLightmapped) != 0;
    const bool noAddPass = (params.flags & kForwardLightsNoAddPass) != 0;
    ForwardLightsBlock& block = out.header;
    for (int i = 0; i < n; ++i)
    {
        const uint32_t index = candidates[i].activeLightIndex;
        const ActiveLight& light = active.lights[index];
        const int mode = light.lightRenderMode;
        const bool realtimeOnLightmapped = lightmapped && light.bakedState == kLightRealtime;
        if (index == 0 && block.mainLight != nullptr && !realtimeOnLightmapped)
            continue;
        if (block.mainLight == nullptr && light.lightType == Light::kDirectional && mode != 2 && !light.hasCookie &&
            !realtimeOnLightmapped)
        {
            block.mainLight = &light;
            continue;
        }
        // Mode 1 is per-pixel regardless of the limit, yet still uses it up; mode 0 is per-pixel
        // while there is room; other modes take the cheaper path. With a limit of 2 and modes 1,
        // 0, 0, 0, the first two become additive, cut is 1, and the other two go on below.
        const bool perPixel = mode == 1 ? !noAddPass
                                        : mode == 0 && block.addLightCount < params.pixelLightCount && !noAddPass;
        if (perPixel)
        {
            out.addLights[block.addLightCount++] = &light;
            // A mode 1 light does not lose its place to a better score, so only a light that won
            // the last place by score marks the cut.
            if (block.addLightCount == params.pixelLightCount && mode != 1)
                out.cut = i;
            continue;
        }
        // Lightmapped objects get no vertex or harmonics light from this loop; what is not
        // per-pixel is dropped.
        if (lightmapped)
            continue;
        // Vertex slots are set up from a world position, which a directional light lacks, so it
        // goes to the harmonics. So do lights beyond the fourth vertex light.
        if (light.lightType == Light::kDirectional || block.vertexLightCount == kMaxForwardVertexLights)
            AddLightToSH(block.sh, light, node, 1.0f);
        else
            out.vertexLights[block.vertexLightCount++] = &light;
    }
}

// The last additive light also feeds the cheaper path, so that lights
// crossing the pixel-light limit fade instead of popping.
void CrossFadeAtTheCut(ForwardSelection& out, const CulledLight* candidates, int n, const ActiveLights& active,
                       const VisibleNode& node, bool lightmapped)
{
    ForwardLightsBlock& block = out.header;
    // Taken before the insertion, because the inserted light is already counted among the additive
    // ones.
    const int verticesBefore = block.vertexLightCount;
    bool insertedIntoFull = false;
    const int cut = out.cut;
    if (CanCrossFadeAt(candidates, cut, n))
    {
        const float fade = CrossFade(candidates, cut);
        // The two paths share the light: at a fade of 0.25 the additive pass gets a quarter and
        // the cheaper path the remaining 0.75.
        block.lastAddLightFade = fade;
        if (!lightmapped)
        {
            const ActiveLight& light = active.lights[candidates[cut].activeLightIndex];
            if (light.lightType == Light::kDirectional)
                AddLightToSH(block.sh, light, node, 1.0f - fade);
            else
            {
                insertedIntoFull = block.vertexLightCount == kMaxForwardVertexLights;
                // Shifts from the back so that nothing is overwritten before it is moved. With
                // four lights the last one lands in the spare slot and the clamp below drops it.
                for (int k = block.vertexLightCount; k > 0; --k)
                    out.vertexLights[k] = out.vertexLights[k - 1];
                // Must be slot 0: SetupForwardBaseLights applies 1 - lastAddLightFade to that
                // slot.
                out.vertexLights[0] = &light;
                block.vertexLightCount = std::min(block.vertexLightCount + 1, kMaxForwardVertexLights);
            }
        }
    }
    if (block.vertexLightCount >= 1)
    {
        const int v = block.addLightCount + verticesBefore - (insertedIntoFull ? 2 : 1);
        block.lastVertexLightFade = CanCrossFadeAt(candidates, v, n) ? CrossFade(candidates, v) : 1.0f;
    }
}
}  // namespace

size_t LightManager::FindForwardLightsForObject(ForwardLightsBuffer& buffer, const CulledLight* culledLights,
                                                int count, const ActiveLights& active, const VisibleNode& node,
                                                const FindForwardLightsParams& params)
{
    BaseRenderer& renderer = *node.renderer;
    // The mask keeps the shift within 32 bits.
    const uint32_t layerBit = 1u << (renderer.GetLayer() & 31u);
    const bool probesBaked = AreLightProbesBaked();
    const bool probeLit = IsUsingLightProbesForRendering(renderer, probesBaked && HasLightProbeTetrahedra(),
                                                         probesBaked);
    const bool probeSkipsMixed = probeLit && (params.flags & kForwardLightsDualLightmaps) == 0;
    const bool vertexLitOnly = (params.flags & kForwardLightsVertexLitOnly) != 0;

    // Declared at this level because candidates may point into it until the method ends.
    dynamic_array<CulledLight> scratch(kMemTempAlloc);
    int n = 0;
    const CulledLight* candidates =
        ForwardCandidates(culledLights, count, active, !vertexLitOnly && node.hasOffscreenLights, scratch, n);

    // The header is built locally and copied into the buffer once selection and probes have
    // settled its values.
    ForwardSelection selection;
    ForwardLightsBlock& block = selection.header;
    block.sh.SetZero();
    block.mainLight = nullptr;
    block.addLightCount = 0;
    block.vertexLightCount = 0;
    block.lastAddLightFade = 1.0f;
    block.lastVertexLightFade = 1.0f;

    if (vertexLitOnly)
    {
        // This path skips sorting lights into main, additive and harmonics: the first lights are
        // stored as they come, fades stay at 1 and the harmonics stay zero.
        block.vertexLightCount = std::max(0, std::min(MaxFixedFunctionLights(), n));
        const size_t offset =
            AppendBlockStorage(buffer, sizeof(ForwardLightsBlock) + block.vertexLightCount * sizeof(void*));
        *reinterpret_cast<ForwardLightsBlock*>(buffer.begin() + offset) = block;
        const ActiveLight** slots = LightSlots(buffer, offset, sizeof(ForwardLightsBlock));
        for (int i = 0; i < block.vertexLightCount; ++i)
            slots[i] = &active.lights[candidates[i].activeLightIndex];
        return offset;
    }

    // Room for every candidate as an additive light plus the vertex lights;
    // trimmed to what was chosen at the end.
    const size_t offset =
        AppendBlockStorage(buffer, sizeof(ForwardLightsBlock) + (n + kMaxForwardVertexLights) * sizeof(void*));
    // This pointer into the buffer stays valid because nothing appends to the buffer until
    // selection is finished.
    selection.addLights = LightSlots(buffer, offset, sizeof(ForwardLightsBlock));
    // Has to be settled before SelectForwardLights, which skips the entry at index 0 when a main
    // light is set and otherwise looks for one itself.
    block.mainLight = ChooseMainLightOfTheView(active, layerBit, probeSkipsMixed);
    // An assignment, so it must precede selection, which adds lights to the same harmonics. The
    // probe is added with += and can come later.
    if (!probeLit)
        block.sh = params.ambientSH;
    SelectForwardLights(selection, candidates, n, active, node, params);
    CrossFadeAtTheCut(selection, candidates, n, active, node, (params.flags & kForwardLightsLightmapped) != 0);

    if (probeLit)
    {
        ILightmapSettings* settings = GetILightmapSettings();
        SphericalHarmonicsL2 probe;
        if (settings != nullptr && settings->GetLightProbeCoefficients(renderer, node.worldAABB, probe))
            block.sh += probe;
    }

    *reinterpret_cast<ForwardLightsBlock*>(buffer.begin() + offset) = block;
    // Vertex lights go directly behind the additive ones, over slots left unused.
    for (int i = 0; i < block.vertexLightCount; ++i)
        selection.addLights[block.addLightCount + i] = selection.vertexLights[i];
    const int total = block.addLightCount + block.vertexLightCount;
    // Gives back the unused room. Three candidates reserve 3 + 4 = 7 slots; with two additive
    // lights, one vertex light and the cut light repeated as a vertex light, 4 remain.
    buffer.resize_uninitialized(static_cast<uint32_t>(offset + sizeof(ForwardLightsBlock) + total * sizeof(void*)));
    return offset;
}

// With no active lights the counts match at zero, so only the use of probes decides.
bool LightManager::ForwardLightsIgnorePosition(const ActiveLights& active, const BaseRenderer& renderer)
{
    // Directional lights add to the block what does not depend on the node;
    // other lights and probes read its bounds.
    if (active.numDirLights != static_cast<int>(active.lights.size()))
        return false;
    const bool probesBaked = AreLightProbesBaked();
    return !IsUsingLightProbesForRendering(renderer, probesBaked && HasLightProbeTetrahedra(), probesBaked);
}

// --- Shader set-up ---

void LightManager::SetupForwardBaseLights(const ForwardLightsBlock& block)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    float x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0}, atten[4] = {1, 1, 1, 1};
    Vector4f colors[4];
    const ActiveLight* const* vertexLights = block.GetVertexLights();
    const int count = std::min(block.vertexLightCount, kMaxForwardVertexLights);
    for (int i = 0; i < count; ++i)
    {
        const Light& light = *vertexLights[i]->light;
        float fade = 1.0f;
        // The first vertex light may be the one shared with the additive pass, so it gets the
        // complement: 0.25 there becomes 0.75 here. This test comes first, so it also wins when
        // that light is the only one.
        if (i == 0 && block.lastAddLightFade != 1.0f)
            fade = 1.0f - block.lastAddLightFade;
        else if (i == count - 1)
            fade = block.lastVertexLightFade;
        const Vector3f& p = light.GetWorldPosition();
        x[i] = p.x;
        y[i] = p.y;
        z[i] = p.z;
        const ColorRGBAf c = ScaledColor(light.GetFinalColor(), fade);
        colors[i] = Vector4f(c.r, c.g, c.b, c.a);
        atten[i] = Light::CalcQuadFac(light.GetRange());
    }
    // The keyword set is shared and keeps its state between objects, so the vertex-light keyword
    // is switched off as well as on.
    ShaderKeywordSet& keywordSet = Vendra::GetSharedPassContext().keywords;
    if (count > 0)
    {
        // Each vector holds one coordinate of all four lights. Lights at (1, 2, 3) and (4, 5, 6)
        // give X = (1, 4, 0, 0), Y = (2, 5, 0, 0) and Z = (3, 6, 0, 0).
        SetBuiltinVectorByName(*device, "ludra_4LightPosX0", Vector4f(x[0], x[1], x[2], x[3]));
        SetBuiltinVectorByName(*device, "ludra_4LightPosY0", Vector4f(y[0], y[1], y[2], y[3]));
        SetBuiltinVectorByName(*device, "ludra_4LightPosZ0", Vector4f(z[0], z[1], z[2], z[3]));
        SetBuiltinVectorByName(*device, "ludra_4LightAtten0", Vector4f(atten[0], atten[1], atten[2], atten[3]));
        for (int i = 0; i < kMaxForwardVertexLights; ++i)
            device->GetBuiltinParamValues().SetVectorParam(kShaderVecLightColor0 + i, colors[i]);
        keywordSet.Enable(gVertexLightKeyword);
    }
    else
        keywordSet.Disable(gVertexLightKeyword);

    // Without a main light the colour is set to black, since the value from an earlier object
    // would otherwise stay in effect; position and matrix are left as they were.
    if (block.mainLight != nullptr)
    {
        const Light& light = *block.mainLight->light;
        SetBuiltinVectorByName(*device, "_WorldSpaceLightPos0", Vector4f(LightWorldBackDirection(light), 0.0f));
        SetLightMatrix(*device, light);
        light.SetLightKeyword();
        light.SetPropsToVendra(1.0f);
    }
    else
        SetBuiltinVectorByName(*device, "_LightColor0", Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

void LightManager::SetupForwardAddLight(const Light& light, float fade)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    // The w component tells the two cases apart: 0 for a direction, 1 for a position.
    const Vector4f position = light.GetType() == Light::kDirectional
                                  ? Vector4f(LightWorldBackDirection(light), 0.0f)
                                  : Vector4f(light.GetWorldPosition(), 1.0f);
    SetBuiltinVectorByName(*device, "_WorldSpaceLightPos0", position);
    SetLightMatrix(*device, light);
    light.SetLightKeyword();
    light.SetPropsToVendra(fade);
}

void LightManager::SetupVertexLights(int count, const ActiveLight* const* lights)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    const int n = std::max(0, std::min(gGraphicsCaps.maxLights, count));
    for (int i = 0; i < n; ++i)
        lights[i]->light->SetupVertexLight(i, lights[i]->intensityFade);
    // Also reached when n is 0, so an object without lights does not skip this step after one that
    // had some.
    device->DisableLights(n);
}

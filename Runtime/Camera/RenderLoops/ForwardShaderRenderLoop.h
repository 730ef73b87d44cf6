// The forward loop's pass records and the rules that choose and order them;
// the loop itself is DoForwardShaderRenderLoop (RenderLoopPrivate.h).
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

namespace Vendra
{
class Pass;
class SubShader;
}

// One pass of one object. passData: bits 0-7 the pass index, bits 8-15 the
// pass's light mode, bit 24 the object's first suitable pass, bit 25 the
// object has more than one.
struct RenderPassData
{
    int32_t objectIndex = 0;
    uint32_t passData = 0;
};

inline constexpr uint32_t kPassFirstBit = 1u << 24;
inline constexpr uint32_t kPassMultiBit = 1u << 25;
// Set by the drawing on passes that only joined the batch: the state, the
// queue and the per-object values were those of the pass before. A frame
// drawn again from the same passes adds them to the batch straight away.
inline constexpr uint32_t kPassJoinsBit = 1u << 26;
// Set on passes whose object then went into the batch with nothing drawn or
// sent first: drawn again, such a joining pass appends it straight away.
inline constexpr uint32_t kPassAppendsBit = 1u << 27;
// Set on passes after which the batch held their object alone.
inline constexpr uint32_t kPassCollectsBit = 1u << 28;
// Set, for one frame drawn again, on passes whose object moved or whose
// predecessor is not the one they were drawn after: drawn in full, as in a
// frame built anew, and what they decide kept for the next frame.
inline constexpr uint32_t kPassRedoBit = 1u << 29;

// Where each run of appending passes ends, for drawing them again, by the
// run's first pass (runEnds[p] for a p that starts one); a pass to redo, or
// one that does not append, belongs to none.
void FindAppendingRuns(const dynamic_array<RenderPassData>& passes, dynamic_array<uint32_t>& runEnds);

// The light-block offset of an object the loop skips (its shader has no
// sub-shader for it): it has no block and no passes.
inline constexpr uint32_t kNoForwardLightsBlock = 0xFFFFFFFFu;

inline int PassIndexOf(uint32_t passData)
{
    return int(passData & 0xFFu);
}
inline int PassTypeOf(uint32_t passData)
{
    return int((passData >> 8) & 0xFFu);
}

// Whether a pass of lightMode (0 ALWAYS ... 11 META) is drawn by the forward
// loop for an object in that state; passOptions are the pass's required
// render-option bits.
bool IsForwardPassSuitable(uint32_t currentOptions, uint32_t passOptions, int lightMode, bool lightmapped, bool rgbm,
                           bool vertexLitSubShader, bool hasAdditionalLights);

// The vertex-lit rule alone: ALWAYS always, VERTEX unlightmapped, VERTEXLM
// lightmapped without RGBM, VERTEXLMRGBM lightmapped with it, nothing else.
bool IsVertexLitPassSuitable(uint32_t currentOptions, uint32_t passOptions, int lightMode, bool lightmapped, bool rgbm);
uint32_t GetPassRenderOptions(const Vendra::Pass& pass);

// Appends a record for every suitable pass of sub, the first marked, all
// marked as several when more than one is suitable.
void AppendForwardPasses(int objectIndex, const Vendra::SubShader& sub, uint32_t currentOptions, bool lightmapped,
                         bool rgbm, bool vertexLitSubShader, bool hasAdditionalLights,
                         dynamic_array<RenderPassData>& passes);

// Orders passes for drawing: opaque nearest-first within state groups,
// transparent farthest first.
void SortForwardPasses(const RenderObjectDataContainer& objects, dynamic_array<RenderPassData>& passes, bool opaque);
// The same, telling common which sort words the passes share.
void SortForwardPassesNotingKeys(const RenderObjectDataContainer& objects, dynamic_array<RenderPassData>& passes,
                                 bool opaque, LoopPassKeyCommon& common);

// The order SortForwardPasses gives passes sorted before the objects marked
// in moved (one byte per object) changed their keys, as pieces of the old
// order (in store). common is what the sort (or the last merge) found the
// keys share. movedPassesAtMost bounds how many passes the marked objects
// have, when the caller knows (see MergeMovedLoopPasses).
void MergeMovedForwardPasses(const RenderObjectDataContainer& objects, const dynamic_array<RenderPassData>& passes,
                             const uint8_t* moved, bool opaque, LoopPassKeyCommon& common, LoopPassMergeStore& store,
                             size_t movedPassesAtMost = SIZE_MAX);

// The device reads RGBM lightmap passes for vertex-lit shaders.
bool UseRGBMLightmapPasses();

class ILightmapSettings;

// What the forward loop reads, besides the records and the lights, to choose
// each object's lights and passes.
struct ForwardCollectSettings
{
    uint32_t renderOptions = 0;
    int32_t pixelLightCount = 0;
    bool rgbm = false;
    bool dualLightmaps = false;
    bool probesBaked = false;
    bool probeTetrahedra = false;
    const ILightmapSettings* lightmapSettings = nullptr;
    SphericalHarmonicsL2 ambientSH{};

    bool operator==(const ForwardCollectSettings& other) const;
};
ForwardCollectSettings GetForwardCollectSettings();

// A stage drawn again after the objects marked in moved (one byte per
// object; movedObjects lists them in order) moved, their records already
// holding their new sort distances: their light blocks are chosen again in
// place (unless they cannot change) and their passes placed where a sort puts
// them, marked to be drawn in full with the passes that follow another pass
// than before.
// False when a block would change its size or its additional lights: the
// stage must then be collected anew.
bool RedoForwardStageMoves(ForwardStageCache& stage, RenderObjectDataContainer& objects, const uint8_t* moved,
                           const int32_t* movedObjects, size_t movedCount, bool opaque, const ActiveLights& lights,
                           CullResults& results, const ForwardCollectSettings& settings);

// The lightmap state of the objects the forward and vertex-lit loops draw:
// the lightmap keywords and the built-in lightmap textures of one object,
// and the decode values every lightmapped object shares. Without lightmap
// settings nothing is lightmapped: the textures bind as zero.
#pragma once

#include <cstdint>

class GfxDevice;
class ILightmapSettings;
struct ShaderKeywordSet;

// lightmapIndices: the static index in the low half, the realtime one in the
// high half (65534 and 65535: no static lightmap; 65535: no realtime one).
// Sets exactly one keyword of each group and, for the lightmaps named, the
// built-in textures (an index past the tables binds the zero textures).
void SetupObjectLightmaps(const ILightmapSettings* settings, uint32_t lightmapIndices, ShaderKeywordSet& keywords);
// "ludra_Lightmap_HDR" and "ludra_DynamicLightmap_HDR".
void SetupLightmaps(const ILightmapSettings* settings, GfxDevice& device);
// The vertex-lit loops' test: the static index names an entry of the table
// that has a lightmap texture.
bool IsLightmappedForVertexLit(const ILightmapSettings* settings, uint16_t staticLightmapIndex);

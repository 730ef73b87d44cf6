// Writes a scene's precomputed realtime GI folder in the GI kit's block
// layouts: per system its input workspace, visibility, radiosity core,
// albedo workspace, normal texture and chart mask, all named by one content
// hash under its first two hex digits; per probe set its core.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Runtime/Utilities/Hash128.h"

struct GISystemFixture
{
    Geo::GeoGuid guid;
    int32_t outputWidth = 4, outputHeight = 4;
    int32_t environmentResolution = 8;
    int32_t albedoWidth = 4, albedoHeight = 4;
    uint32_t outputFlags = 0;
    std::vector<Enlighten::RadSample> samples;
    std::vector<Enlighten::PointSample> points;  // the input workspace's
    std::vector<Geo::GeoGuid> instances;         // objects of the albedo workspace
    std::vector<int32_t> texelInstances;         // albedo texels, -1 for none
    int32_t chartMaskWidth = 0, chartMaskHeight = 0;
    bool writeNormalTexture = true;
    // Fills samples and points: one upward sample per output texel on the
    // plane y = 0 (texel centres at x, z in 0..1), and every albedo texel
    // belonging to the first instance, if any.
    void MakeFlatPlane();
};

// The folder a scene's GI data is looked for in: the scene's directory,
// "GI", its file name without extension.
std::string GIFolderForScene(const std::string& scenePath);
std::vector<uint8_t> RadSystemCoreBytes(const GISystemFixture& system);
// Returns the hash the files are named by (of the radiosity core's bytes).
Hash128 WriteGISystem(const std::string& folder, const GISystemFixture& system);
std::vector<uint8_t> RadProbeSetCoreBytes(const Geo::GeoGuid& guid, int32_t environmentResolution,
                                          const std::vector<float>& positions);
Hash128 WriteGIProbeSet(const std::string& folder, const Geo::GeoGuid& guid, int32_t environmentResolution,
                        const std::vector<float>& positions);
// The relative path of a hash-named file ("ab/ab….ext").
std::string GIHashFilePath(const Hash128& hash, const std::string& extension);

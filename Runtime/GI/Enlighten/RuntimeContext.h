// What the runtime's files read of the scene: the lightmap settings' GI
// settings, scene mapping and light probes, each null-safe.
#pragma once

#include <cstring>

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"

namespace giruntime
{
inline const GISettings* Settings()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? &settings->GetGISettings() : nullptr;
}

inline bool RealtimeOn()
{
    const GISettings* settings = Settings();
    return settings != nullptr && settings->m_EnableRealtimeLightmaps;
}

inline const EnlightenSceneMapping* Mapping()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? &settings->GetEnlightenSceneMapping() : nullptr;
}

inline LightProbes* Probes()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}

// A kit core's first 16 bytes are its object's GUID.
template <class Core>
Geo::GeoGuid CoreGuid(const Core* core)
{
    Geo::GeoGuid guid;
    std::memcpy(static_cast<void*>(&guid), static_cast<const void*>(core), sizeof(guid));
    return guid;
}
}  // namespace giruntime

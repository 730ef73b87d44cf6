// Helpers every part of realtime GI shares: objects by instance
// identifier, the lights that take part and their content hash, and the
// material's emission flags and property hash.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Utilities/Hash128.h"

class Object;
class Light;
class MeshRenderer;
class Terrain;
namespace Ludra
{
class Material;
}

Object* GetObjectFromInstanceId(int32_t id);
// That object when its class is exactly the one named, else null.
MeshRenderer* GetRendererFromInstanceId(int32_t id);
// As the terrain module tells (this library cannot see the class): null
// without the module.
Terrain* GetTerrainFromInstanceId(int32_t id);
Light* GetLightFromInstanceId(int32_t id);

// Appends every light of the light manager that is not persistent, is
// enabled on an active game object and whose bake mode lies in the mask.
int ExtractLights(dynamic_array<Light*>& out, int32_t mask);
Hash128 ComputeHashForLight(const Light& light);

namespace gi
{
// Bit 1 realtime, bit 2 baked, bit 4 "emission is black" (overrides both).
bool HasBakedEmissive(const Ludra::Material& material);
bool HasRealtimeEmissive(const Ludra::Material& material);
// Every saved property hashed on its own, sorted, hashed as one block,
// then the lightmap flags and the keyword text; zero for null.
Hash128 ComputeAllPropsHash(const Ludra::Material* material);
}  // namespace gi

// Particles drawn as copies of the renderer's meshes, posed by each
// particle's position, axis and angle of rotation and size, tinted by its
// colour and baked into the dynamic buffer in batches within 16-bit indexing.
#pragma once

#include <cstdint>

class ChannelAssigns;
class GfxDevice;
class Matrix4x4f;
class ParticleSystemRenderer;
struct ParticleSystemGeomConstInputData;
struct ParticleSystemParticles;
struct ParticleSystemParticlesTempData;

// Batches end before a particle whose mesh would pass either total.
inline constexpr uint32_t kMeshParticleMaxVertices = 65536;
inline constexpr uint32_t kMeshParticleMaxIndices = 32000;

// Which of `meshCount` meshes a particle with this seed draws: the first
// whose share of [0, 1] holds the seed's value x (ends included).
int ChooseParticleMesh(uint32_t randomSeed, int meshCount);
int ChooseParticleMeshByValue(float x, int meshCount);

// Draws every particle of ps with the renderer's usable meshes, with the
// world matrix `localToWorld`.
void DrawMeshParticles(GfxDevice& device, const ParticleSystemRenderer& renderer, const ChannelAssigns& channels,
                       const ParticleSystemGeomConstInputData& constants, const ParticleSystemParticles& ps,
                       const ParticleSystemParticlesTempData& temp, const Matrix4x4f& localToWorld);

// Quads of particles: the 52-byte corner every generator writes, the
// per-draw constants they read, and the four generators (camera-facing,
// stretched, horizontal and vertical), each writing four corners per
// particle in view space with world-space normals.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class ChannelAssigns;
class ParticleSystemRenderer;
class VertexDeclaration;
struct ParticleSystemParticles;
struct ParticleSystemParticlesTempData;
struct ParticleSystemRendererData;

struct ParticleSystemVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    float tangent[4];
};
static_assert(sizeof(ParticleSystemVertex) == 52);

struct ParticleSystemGeomConstInputData
{
    Matrix4x4f viewMatrix;
    Vector3f cameraVelocity;
    const ParticleSystemRenderer* renderer = nullptr;
    const uint16_t* meshIndexBuffers[4] = {};
    int meshIndexCounts[4] = {};
    int tilesX = 1;
    int tilesY = 1;
    float maxSizePerDepth = 0.0f;
    float maxSizeOrtho = 0.0f;
    float tileCount = 1.0f;
    float tileUScale = 1.0f;
    float tileVScale = 1.0f;
    Vector3f spanX;
    Vector3f spanY;
    bool usesSheetIndex = false;
    float cornerNormalFactor = 0.0f;
    Vector3f baseNormal;
};

// The declaration of the corner's channels a shader pass reads.
VertexDeclaration* GetParticleVertexDeclaration(const ChannelAssigns& channels);

// Fills the spans and normal constants of `mode` from the constants' view
// matrix and the renderer's normal bending; viewToWorld is its inverse.
void SetupParticleGeometryConstants(ParticleSystemGeomConstInputData& constants, int mode, float normalDirection,
                                    const Matrix4x4f& viewToWorld);

// Writes particles [begin, end) of ps as four corners each, from out on;
// modes past the four quad kinds are drawn camera-facing.
void GenerateParticleGeometry(int mode, ParticleSystemVertex* out, const ParticleSystemGeomConstInputData& constants,
                              const ParticleSystemRendererData& data, const ParticleSystemParticles& ps,
                              const ParticleSystemParticlesTempData& temp, size_t begin, size_t end,
                              const Matrix4x4f& worldView, const Matrix4x4f& viewToWorld);

// Skinning on the GPU (OpenGL ES 3): a generated vertex shader moves each
// source vertex by its weighted bones and transform feedback writes the
// skinned positions, normals and tangents into the destination buffer with
// rasterisation off. A pose buffer keeps the bones as three rows each in one
// of three places the device can hold them: a uniform array, a uniform
// block, or a floating-point texture. Requests wait in a queue grouped by
// program until one asks to run them all.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"

class DataBufferGLES;

namespace gles
{
// How the bones reach the shader; kinds 0 uniform array, 1 uniform block,
// 2 texture.
class TFMethod
{
public:
    explicit TFMethod(int kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    virtual float* MapBoneBuffer(int floatCount) = 0;
    virtual void UnmapBoneBuffer() = 0;
    virtual void BindForRendering(int location) = 0;
    virtual void DoneRendering() {}
    virtual bool IsBoneCountSupported(int boneCount) const = 0;
    int GetKind() const { return m_Kind; }

private:
    int m_Kind;
};
}  // namespace gles

class TransformFeedbackSkinPoseBuffer final : public GPUSkinPoseBuffer
{
public:
    int GetBoneCount() const override { return m_BoneCount; }
    // Keeps the first three rows of each matrix (column-major 4x4).
    void Update(const Matrix4x4f* bones, int boneCount);
    gles::TFMethod* GetMethod() const { return m_Method.get(); }

private:
    int m_BoneCount = 0;  // rounded up to a multiple of 8
    std::unique_ptr<gles::TFMethod> m_Method;
};

namespace TransformFeedbackSkinning
{
struct SkinSource
{
    DataBufferGLES* buffer = nullptr;
    uint32_t stride = 0;
};
// Channel mask: bit 0 position, bit 1 normal, bit 7 tangent; the source
// holds them in that order (3, 3 and 4 floats), the destination receives
// them interleaved. The influences hold per vertex 4 weights and 4 indices,
// 2 and 2, or 1 index. A request whose shader fails is dropped (logged).
void SkinMesh(const SkinSource& source, DataBufferGLES* destination, TransformFeedbackSkinPoseBuffer& pose,
              DataBufferGLES* boneInfluences, int vertexCount, int bonesPerVertex, uint32_t channelMask,
              bool runNow);
void CleanupTransformFeedbackShaders();
// Programs the cache holds (a measure for tests).
size_t GetCachedProgramCount();
}  // namespace TransformFeedbackSkinning

// The background a camera with the skybox clear mode draws behind the scene:
// a material on a mesh centred on the camera, scaled out to the far distance
// and projected just in front of the far plane. A six-pass material draws one
// cube face per pass; any other draws its passes on a generated sphere whose
// texture coordinates are the view directions.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"

class Camera;
class GfxDevice;
class Matrix4x4f;
class MeshVertexFormat;
class VertexBuffer;
namespace Ludra
{
class Material;
}

// A camera's own skybox material, used instead of the scene's.
class Skybox final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Skybox;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<Skybox> kTransferRedirects;

    Skybox(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AddToManager() override {}
    void RemoveFromManager() override {}

    Ludra::Material* GetMaterial() const;
    void SetMaterial(PPtr<Ludra::Material> material) { m_CustomSkybox = material; }

    // Nothing without a material; the device's matrices are as they were afterwards.
    static void RenderSkybox(Ludra::Material* material, const Camera& camera);
    // Draw with the current matrices.
    static void RenderSingleFace(Ludra::Material* material, int face);
    static void RenderAllFaces(Ludra::Material* material);
    // The projection (just in front of the far plane) and the world matrix
    // (far x 10 around the camera) the skybox is drawn with.
    static void CalculateSkyboxMatrices(const Camera& camera, Matrix4x4f& projection, Matrix4x4f& world);
    // The sun's direction and colour as the main light, no vertex lights,
    // zero ambient probe; while m_DisableSun is above zero (reflection
    // probes render), a black sun.
    static void SetupSun(const Camera& camera, GfxDevice& device);

    static inline int m_DisableSun = 0;

private:
    PPtr<Ludra::Material> m_CustomSkybox;
};

void RegisterClass_Skybox();

// What the sphere's vertices hold: position, white, and the position again as
// the direction a cubemap is sampled with.
struct CubemapSkyboxVertex
{
    float position[3];
    uint8_t color[4];
    float texCoord[3];
};
static_assert(sizeof(CubemapSkyboxVertex) == 28);

namespace SkyboxGenerator
{
// The 36 six-face vertices (24 bytes each: position, colour, uv), made on first use.
VertexBuffer* GetSixFaceSkyboxVB();
MeshVertexFormat* GetSixFaceSkyboxVertexFormat();
// The sphere, made on first use.
VertexBuffer* GetCubemapSkyboxVB();
MeshVertexFormat* GetCubemapSkyboxVertexFormat();
int GetCubemapSkyboxVertexCount();
// The engine's shutdown deletes both buffers while a device exists.
void ReleaseSkyboxVertexBuffers();

// The sphere's triangles after the three uniform passes and the first
// `refinements` of the two banded refinements (2 for the drawn sphere).
void BuildCubemapSkyboxVertices(std::vector<CubemapSkyboxVertex>& out, int refinements = 2);
}  // namespace SkyboxGenerator

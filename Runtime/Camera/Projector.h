// A slide projector: draws its material onto the visible renderers inside
// its frustum, giving the shader three matrices that take a receiver's
// vertices into the projector's space (blob shadows, decals, cookies on the
// ground). While enabled it is a camera renderable at its material's queue.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/BitField.h"

class Shader;
namespace Ludra
{
class Material;
}

struct ProjectorRenderSettings
{
    Matrix4x4f projectorMatrix;
    Matrix4x4f distanceMatrix;
    Matrix4x4f clipMatrix;
    Matrix4x4f frustumMatrix;
    Ludra::Material* material = nullptr;
    Shader* shader = nullptr;
    int32_t subShaderIndex = 0;
    int32_t passCount = 0;
};

class Projector final : public Behaviour, public Renderable
{
public:
    static constexpr int32_t kClassID = ClassID_Projector;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<Projector> kTransferRedirects;

    Projector(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    ~Projector() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    // Repairs degenerate frustum values instead of refusing them.
    void CheckConsistency() override;
    // Joins the camera renderables at the material's queue (2000 draws at
    // 2501, after the opaque objects it falls on; 2501 without a material).
    void AddToManager() override;
    void RemoveFromManager() override;

    Matrix4x4f CalculateProjectionMatrix() const;
    void SetupProjectorSettings(Ludra::Material* material, ProjectorRenderSettings& settings) const;
    void RenderRenderable(const CullResults& results, Vendra::ShaderPassContext& context) override;
    // The queue key it joined with.
    int GetRenderQueueKey() const { return m_QueueKey; }

    float GetNear() const { return m_NearClipPlane; }
    float GetFar() const { return m_FarClipPlane; }
    float GetFieldOfView() const { return m_FieldOfView; }
    float GetAspectRatio() const { return m_AspectRatio; }
    bool GetOrthographic() const { return m_Orthographic; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetNear(float value) { m_NearClipPlane = value; }
    void SetFar(float value) { m_FarClipPlane = value; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    void SetMaterial(Ludra::Material* material);
    Ludra::Material* GetMaterial() const;

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    BitField m_IgnoreLayers;
    PPtr<Ludra::Material> m_Material;
    int m_QueueKey = -1;  // -1 while not a camera renderable
};

void RegisterClass_Projector();

/*
 * Redraws the projector's material over culled renderers whose bounds meet its frustum.
 * AddToManager picks a queue key and joins the render manager; m_QueueKey is -1 outside that
 * membership. When the projector is drawn, RenderRenderable has SetupProjectorSettings turn the
 * frustum values and the transform into matrices and a pass count, then combines the matrices with
 * each receiver's world matrix and draws it pass by pass. The matrices divide by far and by far
 * minus near, which is why CheckConsistency keeps near and far apart.
 */
#include "Runtime/Camera/Projector.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

namespace
{
constexpr uint32_t kProjectorHideMeta = 2048;
constexpr int kGeometryQueue = 2000;
constexpr int kAfterOpaqueQueue = 2501;
// The device's built-in projector matrices ("_Projector", "_ProjectorDistance", "_ProjectorClip").
constexpr int kProjectorMatrix = 10;
constexpr int kProjectorDistanceMatrix = 11;
constexpr int kProjectorClipMatrix = 12;

// Keeps the sign while pushing a tiny value out to 1e-8, so that later divisions do not meet zero:
// -1e-9 becomes -1e-8, and 0 becomes +1e-8.
float AwayFromZero(float value)
{
    if (std::fabs(value) >= 1e-8f)
        return value;
    return value < 0.0f ? -1e-8f : 1e-8f;
}

Matrix4x4f ProjectorScale(float x, float y, float z)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.SetScale(Vector3f(x, y, z));
    return m;
}

Matrix4x4f ProjectorTranslation(float x, float y, float z)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// Takes a by value, so the caller's matrix is unchanged. This overload also ends the recursion of
// the variadic one below.
Matrix4x4f ProjectorProduct(Matrix4x4f a, const Matrix4x4f& b)
{
    a *= b;
    return a;
}

// Multiplies from left to right, so the rightmost matrix is the first to act on a point; in the
// calls below that is the world-to-projector or the receiver's world matrix.
template <class... Rest>
Matrix4x4f ProjectorProduct(Matrix4x4f a, const Matrix4x4f& b, const Rest&... rest)
{
    a *= b;
    return ProjectorProduct(a, rest...);
}

// Slot m draws unless its material's shader asks to be left out of projections.
bool SlotReceivesProjection(const BaseRenderer& renderer, int slot)
{
    const Ludra::Material* material = renderer.GetMaterial(slot);
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Vendra::IntShader* runtime = shader != nullptr ? shader->GetIntShader() : nullptr;
    // A slot with no material, shader or runtime shader still receives the projection; only an
    // explicit flag leaves it out.
    return runtime == nullptr || !runtime->GetIgnoreProjector();
}
}  // namespace

const ObjectTransferRedirects<Projector> Projector::kTransferRedirects;

// The streamed forms hold the values in the order of these calls, so moving a line changes the
// stored layout.
template <class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    const TransferMetaFlags hidden = TransferMetaFlags(kProjectorHideMeta);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", hidden);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", hidden);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", hidden);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    // Pads after the one-byte bool so that the float behind it starts aligned.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material", hidden);
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}
// Transfer's body exists only here, so these instantiations are what other code links against.
template void Projector::Transfer(StreamedBinaryWrite<false>&);
template void Projector::Transfer(StreamedBinaryRead<false>&);

void Projector::RegisterClass()
{
    RegisterObjectClass<Projector>("Projector", false);
}

// Maps two older field spellings to the present ones, so data stored under m_OrthoGraphicSize
// still reaches m_OrthographicSize when fields are matched by name.
void Projector::InitializeClass()
{
    RegisterAllowNameConversion("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterAllowNameConversion("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

void RegisterClass_Projector()
{
    RegisterInitializeClassCallback(ClassID_Projector, &Projector::RegisterClass, &Projector::InitializeClass, nullptr,
                                    nullptr);
}

Projector::~Projector()
{
    // A key of 0 or more means the manager may still hold this pointer, which must not outlive the
    // object. The manager itself can already be gone, hence the null check.
    if (m_QueueKey >= 0)
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RemoveCameraRenderable(this);
}

// These values repeat the initialisers in the header; change both together.
void Projector::Reset()
{
    Super::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
}

void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    if (!m_Orthographic)
    {
        // Near is settled first because the far limit is built on it: 0 and 0 become 0.01 and
        // 0.02.
        if (m_NearClipPlane < 0.01f)
            m_NearClipPlane = 0.01f;
        if (m_FarClipPlane < m_NearClipPlane + 0.01f)
            m_FarClipPlane = m_NearClipPlane + 0.01f;
    }
    else if (std::fabs(m_FarClipPlane - m_NearClipPlane) < 0.01f)
        m_FarClipPlane = m_FarClipPlane - m_NearClipPlane < 0.0f ? m_NearClipPlane - 0.01f : m_NearClipPlane + 0.01f;
    // These three may be negative in either mode; only values next to zero are changed.
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

void Projector::SetMaterial(Ludra::Material* material)
{
    m_Material = material;
}

Ludra::Material* Projector::GetMaterial() const
{
    return m_Material;
}

void Projector::AddToManager()
{
    RenderManager& manager = GetRenderManager();
    // Leaving first means that joining twice cannot leave two entries for one projector.
    manager.RemoveCameraRenderable(this);
    const Ludra::Material* material = m_Material;
    int queue = material != nullptr ? material->GetActualRenderQueue() : kAfterOpaqueQueue;
    // Only the exact value 2000 is moved; a material at 2450 keeps its place.
    if (queue == kGeometryQueue)
        queue = kAfterOpaqueQueue;
    m_QueueKey = queue;
    manager.AddCameraRenderable(this, queue);
}

void Projector::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(this);
    m_QueueKey = -1;
}

// The orthographic size is half the height, and the aspect ratio widens it: size 10 with aspect
// 1.5 spans -15 to 15 across and -10 to 10 up.
Matrix4x4f Projector::CalculateProjectionMatrix() const
{
    Matrix4x4f projection;
    if (m_Orthographic)
    {
        const float s = m_OrthographicSize, a = m_AspectRatio;
        projection.SetOrtho(-s * a, s * a, -s, s, m_NearClipPlane, m_FarClipPlane);
    }
    else
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return projection;
}

// Accepts a null material: the matrices are still filled in, and the pass count is 0. Without a
// transform the projector sits at the world origin.
void Projector::SetupProjectorSettings(Ludra::Material* material, ProjectorRenderSettings& settings) const
{
    const Matrix4x4f p = CalculateProjectionMatrix();
    // The projector looks along its positive z axis while the projection expects negative z ahead,
    // so z is flipped between the two.
    const Matrix4x4f f = ProjectorScale(1.0f, 1.0f, -1.0f);
    const GameObject* go = GetGameObjectPtr();
    const Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr;
    // Scale is left out so that near, far and the distances along the axis stay in world units.
    const Matrix4x4f w = transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
    // Halving x and y and then adding 0.5 times w turns the range -1 to 1 into texture coordinates
    // 0 to 1 after the divide by w.
    const Matrix4x4f h = ProjectorScale(0.5f, 0.5f, 1.0f);
    const Matrix4x4f t = ProjectorTranslation(0.5f, 0.5f, 0.0f);
    // Copies z into x, so the shader reads the distance along the axis from the first coordinate.
    Matrix4x4f r = Matrix4x4f::identity;
    r.Get(0, 0) = 0.0f;
    r.Get(0, 2) = 1.0f;
    const float farPlane = m_FarClipPlane, nearPlane = m_NearClipPlane;
    const float range = 1.0f / (farPlane - nearPlane);
    settings.projectorMatrix = ProjectorProduct(t, p, f, h, w);
    settings.distanceMatrix = ProjectorProduct(r, ProjectorScale(1.0f / farPlane, 1.0f / farPlane, 1.0f / farPlane), w);
    // Near is subtracted before scaling: with near 2 and far 50, a point at depth 10 gives 8 / 48.
    settings.clipMatrix = ProjectorProduct(r, ProjectorScale(range, range, range),
                                           ProjectorTranslation(-nearPlane, -nearPlane, -nearPlane), w);
    // World to clip space without the shift to texture coordinates, as plane extraction needs.
    settings.frustumMatrix = ProjectorProduct(p, f, w);
    settings.material = material;
    settings.shader = material != nullptr ? material->GetShader() : nullptr;
    settings.subShaderIndex = 0;
    const Vendra::IntShader* runtime = settings.shader != nullptr ? settings.shader->GetIntShader() : nullptr;
    // Counts the passes of subshader 0, so it must agree with the index set above.
    settings.passCount = runtime != nullptr && runtime->GetSubShaderCount() > 0
                             ? runtime->GetSubShader(0).GetPassCount()
                             : 0;
}

void Projector::RenderRenderable(const CullResults& results, Vendra::ShaderPassContext& context)
{
    Ludra::Material* material = m_Material;
    const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    const GameObject* go = GetGameObjectPtr();
    // The camera's culling mask is tested against the projector's own layer; the receivers' layers
    // are tested in the loop.
    if (material == nullptr || results.shaderReplaceData.replacementShader != nullptr || camera == nullptr ||
        go == nullptr || (camera->GetCullingMask() & (1u << go->GetLayer())) == 0 || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    ProjectorRenderSettings settings;
    SetupProjectorSettings(material, settings);
    Plane planes[6];
    // The planes are in world space, like the nodes' boxes they are tested against.
    ExtractProjectionPlanes(settings.frustumMatrix, planes);
    BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    for (const VisibleNode& node : results.nodes)
    {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr || !IntersectAABBFrustumFull(node.worldAABB, planes) ||
            (m_IgnoreLayers.m_Bits & (1u << renderer->GetLayer())) != 0)
            continue;
        // Refreshes stale transform data before the world matrix is read, or the projection would
        // land on the receiver's former place.
        if (renderer->IsTransformDirty() || renderer->IsBoundsDirty())
        {
            renderer->UpdateTransformInfo();
            renderer->ClearDirtyFlags();
        }
        const TransformInfo& info = renderer->GetTransformInfo();
        // Shader vertices arrive in the receiver's local space, so each matrix is multiplied by
        // its world matrix and set anew per receiver.
        builtins.SetMatrixParam(kProjectorMatrix, ProjectorProduct(settings.projectorMatrix, info.worldMatrix));
        builtins.SetMatrixParam(kProjectorDistanceMatrix, ProjectorProduct(settings.distanceMatrix, info.worldMatrix));
        builtins.SetMatrixParam(kProjectorClipMatrix, ProjectorProduct(settings.clipMatrix, info.worldMatrix));
        device.SetWorldMatrixAndType(info.worldMatrix, info.transformType);
        for (int pass = 0; pass < settings.passCount; ++pass)
        {
            const ChannelAssigns* channels =
                material->SetPassWithShader(pass, settings.shader, context, settings.subShaderIndex);
            if (channels == nullptr)
                continue;
            // One pass covers all receiving slots before the next pass is set, which saves setting
            // a pass again for each slot.
            for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
                if (SlotReceivesProjection(*renderer, slot))
                    renderer->Render(renderer->GetSubsetIndex(slot), *channels);
        }
    }
    // The loop replaced the world matrix, so what is drawn next gets the earlier state back. The
    // projector matrices keep the last receiver's values.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

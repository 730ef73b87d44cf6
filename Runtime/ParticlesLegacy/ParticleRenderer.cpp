/*
 * Turns the particles of the emitter on the same game object into one batch of quads, four
 * vertices each, rebuilt at every draw. Between draws the update hides the renderer when the
 * particle list is empty and otherwise marks the bounds dirty, so the world and local boxes are
 * worked out again from the emitter's own bounds. A draw collects the view matrix and camera
 * values, computes the corners in view space straight into a dynamic vertex chunk, and submits
 * them under an identity view matrix. The frame count of the texture sheet is derived from the
 * tile counts and must be regenerated whenever those change.
 */
#include "Runtime/ParticlesLegacy/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticlesLegacy/ParticleEmitter.h"

// Two vectors of 12 bytes, a 4-byte colour and two floats, with no padding. The size is also the
// stride requested for the vertex chunk.
static_assert(sizeof(ParticleRenderer::Vertex) == 36);

namespace
{
// Names the channels Vertex holds: position, normal, colour and one texture coordinate. Render
// picks the vertex format by this mask, so a change to Vertex needs the same change here.
constexpr ShaderChannelMask kVertexChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                              (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Distance from the centre of a unit square to its corner. A quad of side 2 reaches 1.414 from its
// centre at whatever angle it is turned.
constexpr float kHalfDiagonal = 0.70710677f;

// The sorted mode's depths, shared by every renderer and only ever grown.
dynamic_array<float>& SortDepths()
{
    // Only the capacity carries over between draws: the entries a sort uses are written before it
    // reads them.
    static dynamic_array<float> depths(kMemParticles);
    return depths;
}

// The size limit at a view depth: none without a camera.
struct SizeLimit
{
    bool limited = false;
    bool orthographic = false;
    float width = 0.0f;
    float farClip = 1.0f;

    float At(float z) const
    {
        // Infinity makes the callers' std::min return the particle's own size.
        if (!limited)
            return std::numeric_limits<float>::infinity();
        // The view looks down -z, so -z is the distance ahead of the eye. With width 25 and far
        // clip 100, a particle at z = -2 is limited to 0.5. An orthographic view has the same
        // limit at every depth.
        return orthographic ? width : -z * width / farClip;
    }
};

// Takes the cosine and sine of the angle. A positive angle turns the offset clockwise with x right
// and y up: at a quarter turn (0, 1) becomes (1, 0). The zero z keeps the quad parallel to the
// view plane.
Vector3f Rotated(float x, float y, float c, float s)
{
    return Vector3f(x * c + y * s, -x * s + y * c, 0.0f);
}
}  // namespace

template <class TransferFunction>
void ParticleRenderer::UVAnimation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(xTile, "x Tile", 0x800);
    transfer.Transfer(yTile, "y Tile", 0x800);
    transfer.Transfer(cycles, "cycles", 0x800);
}

ParticleRenderer::ParticleRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererLegacyParticles, label, mode)
{
    // Stays hidden until an update finds particles in the emitter.
    SetVisible(false);
}

void RegisterClass_ParticleRenderer()
{
    RegisterInitializeClassCallback(ClassID_ParticleRenderer, &ParticleRenderer::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

void ParticleRenderer::Reset()
{
    Super::Reset();
    // These repeat the member initialisers in the header, so a new default has to be set in both
    // places.
    m_StretchParticles = kRenderBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = UVAnimation();
    m_CameraVelocityScale = 0.0f;
}

void ParticleRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The frame count is not part of the stored data, so it is derived again from the loaded tile
    // counts.
    GenerateUVFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written so that NaN lands on the bound as well.
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    // GetUVFrame divides by both tile counts, so neither may be zero.
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    // Zero cycles holds every particle on the first frame for its whole life.
    if (!(m_UVAnimation.cycles > 0.0f))
        m_UVAnimation.cycles = 0.0f;
}

void ParticleRenderer::GenerateUVFrames()
{
    // Repeated here because the tile counts can also be changed through GetUVAnimation without a
    // consistency check.
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    // Multiplied in 64 bits: 65536 x 65536 is 2^32, which 32 bits cannot hold, while the largest
    // tile counts still give a product below 2^62.
    const int64_t count = int64_t(m_UVAnimation.xTile) * int64_t(m_UVAnimation.yTile);
    AllocateUVFrames(count == 1 ? 0 : count);
}

void ParticleRenderer::AllocateUVFrames(int64_t count)
{
    // A table of 16-byte rectangles that would pass 32 bits of bytes is none.
    m_NumUVFrames = count > 0 && count <= int64_t(UINT32_MAX) / 16 ? int32_t(count) : 0;
}

// Frames run left to right from the top row down, while v grows upwards, hence the subtraction
// from 1. In a 4 x 2 sheet, index 4 is column 0 of row 1, giving x 0, y 0, width 0.25 and height
// 0.5.
Rectf ParticleRenderer::GetUVFrame(int32_t index) const
{
    const int32_t x = m_UVAnimation.xTile, y = m_UVAnimation.yTile;
    const int32_t column = index % x, row = index / x;
    return Rectf(float(column) / float(x), 1.0f - float(row + 1) / float(y), 1.0f / float(x), 1.0f / float(y));
}

void ParticleRenderer::UpdateParticleRenderer()
{
    UpdateManagerState(true);
}

void ParticleRenderer::UpdateRenderer()
{
    if (const ParticleEmitter* emitter = QueryComponent<ParticleEmitter>())
    {
        // The cast is needed because GetParticles has no const form; the list is only read here.
        const bool visible = !const_cast<ParticleEmitter*>(emitter)->GetParticles().empty();
        SetVisible(visible);
        if (visible)
            BoundsChanged();
    }
    else
        UpdateManagerState(false);
    Super::UpdateRenderer();
}

void ParticleRenderer::AdjustBoundsForStretch(const ParticleEmitter& emitter, MinMaxAABB& box) const
{
    for (const Particle& p : const_cast<ParticleEmitter&>(emitter).GetParticles())
    {
        const float speedSq = SqrMagnitude(p.velocity);
        // Skips particles nearly at rest, whose tail falls on the head, and keeps the division
        // below away from zero. A NaN speed is skipped too.
        if (!(speedSq > Vector3f::epsilon))
            continue;
        const float speed = std::sqrt(speedSq);
        // Adds the tail end of the streak. At speed 3, size 1, length scale 2 and velocity scale 0
        // it lies 2 units behind the particle.
        box.Encapsulate(p.position - p.velocity * (m_LengthScale * p.size / speed + m_VelocityScale));
    }
}

void ParticleRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    const Transform* transform = QueryComponent<Transform>();
    // The matrix and the bounds have separate dirty flags: moving particles need new boxes even
    // when the transform stands still.
    if (m_TransformDirty)
    {
        if (transform != nullptr)
            info.transformType = transform->CalculateTransformMatrix(info.worldMatrix);
        else
        {
            info.worldMatrix = Matrix4x4f::identity;
            info.transformType = 0;
        }
    }
    if (!m_BoundsDirty)
        return;
    ParticleEmitter* emitter = QueryComponent<ParticleEmitter>();
    if (emitter == nullptr)
    {
        info.worldAABB = info.localAABB = AABB::zero;
        return;
    }
    const PrivateParticleInfo& particles = emitter->GetPrivateInfo();
    MinMaxAABB box = particles.bounds;
    if (m_StretchParticles == kRenderStretch)
        AdjustBoundsForStretch(*emitter, box);
    // No particle was ever placed: a point box at the origin, not infinities.
    if (!box.IsValid())
        box = MinMaxAABB(Vector3f::zero, Vector3f::zero);
    // The emitter's bounds enclose positions, not quads, so the box grows on every side by the
    // reach of the largest particle's corner.
    const float grow = particles.maxParticleSize * kHalfDiagonal;
    box.m_Min -= Vector3f(grow, grow, grow);
    box.m_Max += Vector3f(grow, grow, grow);
    const AABB centred(box);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    // The box is in the space the particles are simulated in, and the other box is derived from
    // it. Only position and rotation take part, matching the scale-free matrix used for the
    // vertices.
    if (particles.useWorldSpace)
    {
        info.worldAABB = centred;
        InverseTransformAABB(centred, position, rotation, info.localAABB);
    }
    else
    {
        info.localAABB = centred;
        TransformAABB(centred, position, rotation, info.worldAABB);
    }
}

// The caller provides room for four vertices per particle. Corners go out as top left, top right,
// bottom right, bottom left for an unrotated billboard, and the texture coordinates follow that
// order. Although the method is const, the sorted mode changes the emitter's list.
void ParticleRenderer::GenerateVertices(ParticleEmitter& emitter, const View& view, Vertex* out) const
{
    ParticleArray& particles = emitter.GetParticles();
    const size_t n = particles.size();
    const int mode = m_StretchParticles;
    const Transform* transform = emitter.QueryComponent<Transform>();

    Vector3f R = Vector3f::zero, U = Vector3f::zero;
    if (mode == kRenderHorizontalBillboard)
    {
        // The axes are in the particles' own space, since these corners are built there before
        // they go through MV.
        R = Vector3f(1.0f, 0.0f, 0.0f);
        U = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else if (mode == kRenderVerticalBillboard)
    {
        const Vector3f f = view.forward;
        // The level direction to the right of the view: forward (0, 0, 1) gives (1, 0, 0). Looking
        // straight up or down leaves no such direction, so R becomes zero and the quads lose their
        // width.
        const Vector3f r(f.z, 0.0f, -f.x);
        const float length = Magnitude(r);
        R = length > Vector3f::epsilon ? r / length : Vector3f::zero;
        U = Vector3f(0.0f, 1.0f, 0.0f);
    }

    Matrix4x4f MV = view.view;
    Vector3f cv = view.velocity;
    if (!emitter.GetPrivateInfo().useWorldSpace && transform != nullptr)
    {
        MV *= transform->GetLocalToWorldMatrixNoScale();
        // Particle velocities of a local-space emitter are local, so the camera's velocity must be
        // turned into the same space before it is subtracted from them.
        cv = transform->InverseTransformDirection(cv);
    }
    SizeLimit limit;
    if (view.hasCamera)
    {
        limit.limited = true;
        limit.orthographic = view.orthographic;
        limit.width = view.farPlaneWidth * m_MaxParticleSize;
        limit.farClip = view.farClip;
    }

    if (mode == kRenderSortedBillboard && n > 1)
    {
        dynamic_array<float>& depths = SortDepths();
        if (depths.size() < n)
            depths.resize_uninitialized(n);
        for (size_t i = 0; i < n; ++i)
        {
            const Vector3f& p = particles[i].position;
            // The matrix's translation is left out because it shifts all depths alike and cannot
            // change their order.
            depths[i] = MV.Get(2, 0) * p.x + MV.Get(2, 1) * p.y + MV.Get(2, 2) * p.z;
        }
        // Ascending z puts the farthest particle first. After a swap the index steps back to test
        // the moved particle against its new neighbour: 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3.
        // The order stays in the emitter's list, so a later draw with little change needs close to
        // one pass.
        for (size_t i = 0; i + 1 < n;)
        {
            if (depths[i + 1] < depths[i])
            {
                std::swap(particles[i], particles[i + 1]);
                std::swap(depths[i], depths[i + 1]);
                i = i == 0 ? 1 : i - 1;
            }
            else
                ++i;
        }
    }

    // A sorted list is drawn as plain billboards, and the vertical mode shares the horizontal code
    // with other axes.
    const int working = mode == kRenderSortedBillboard ? kRenderBillboard
                        : mode == kRenderVerticalBillboard ? kRenderHorizontalBillboard
                                                           : mode;
    float frames = 0.0f;
    if (m_NumUVFrames >= 1)
    {
        // In single precision: 10 x 0.7f is 7, not the 6.99999988 of double.
        const float total = float(m_NumUVFrames) * m_UVAnimation.cycles;
        // The whole number of frames shown over a life. The cap is the largest float below 2^31,
        // which keeps the conversion to int32_t defined; totals below 1 and NaN give 0.
        frames = total >= 1.0f ? float(int32_t(std::min(total, 2147483520.0f))) : 0.0f;
    }
    bool rotated = false;
    for (size_t i = 0; i < n; ++i, out += 4)
    {
        const Particle& p = particles[i];
        Vector3f K[4] = {Vector3f::zero, Vector3f::zero, Vector3f::zero, Vector3f::zero};
        float uv[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
        if (m_NumUVFrames >= 1)
        {
            float life = p.energy / p.startEnergy;
            life = life >= 0.0f ? std::min(life, 1.0f) : 0.0f;  // NaN as 0 too
            // Energy runs down, so life goes from 1 to 0 and the frame position rises: 8 tiles
            // over 2 cycles are 16 frames, and at a quarter of life left this is 12. The remainder
            // below wraps that to tile 4.
            const float at = frames * (1.0f - life);
            const uint32_t step = at >= 4294967040.0f ? 4294967040u : uint32_t(at);
            const Rectf r = GetUVFrame(int32_t(step % uint32_t(m_NumUVFrames)));
            const float frame[4][2] = {{r.x, r.y + r.height},
                                       {r.x + r.width, r.y + r.height},
                                       {r.x + r.width, r.y},
                                       {r.x, r.y}};
            std::copy(&frame[0][0], &frame[0][0] + 8, &uv[0][0]);
        }
        const Vector3f c = MV.MultiplyPoint3(p.position);
        const float theta = p.rotation;
        if (working == kRenderBillboard)
        {
            const float h = std::min(p.size, limit.At(c.z)) * 0.5f;
            rotated = rotated || theta != 0.0f;
            const float offsets[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
            // No trigonometry is done until the first turned particle; after that an angle of 0
            // gives cosine 1 and sine 0, hence the same corners.
            const float cs = rotated ? std::cos(theta) : 1.0f, sn = rotated ? std::sin(theta) : 0.0f;
            for (int k = 0; k < 4; ++k)
                K[k] = c + Rotated(offsets[k][0], offsets[k][1], cs, sn);
        }
        else if (working == kRenderHorizontalBillboard)
        {
            rotated = rotated || theta != 0.0f;
            const Vector3f& P = p.position;
            if (!rotated)
            {
                const float h = std::min(p.size, limit.At(c.z - kHalfDiagonal * p.size)) * 0.5f;
                K[0] = P - R * h + U * h;
                K[1] = P + R * h + U * h;
                K[2] = P + R * h - U * h;
                K[3] = P - R * h - U * h;
            }
            else
            {
                const float h = std::min(p.size, limit.At(c.z)) * 0.5f;
                const float cs = std::cos(theta), sn = std::sin(theta);
                K[0] = P + (R * cs + U * sn) * h;
                K[1] = P + (R * -sn + U * cs) * h;
                K[2] = P - (R * cs + U * sn) * h;
                K[3] = P + (R * sn - U * cs) * h;
            }
            // The corners above are in the particles' space and still need to be taken into view
            // space.
            for (Vector3f& k : K)
                k = MV.MultiplyPoint3(k);
        }
        else if (working == kRenderStretch || working == kRenderForwardStretch)
        {
            const Vector3f rv = p.velocity - cv * m_CameraVelocityScale;
            const float speedSq = SqrMagnitude(rv);
            Vector3f reach = Vector3f::zero;
            // The streak's length comes to speed times velocity scale plus size times length
            // scale. Near rest it stays zero, which also avoids dividing by a vanishing speed.
            if (speedSq > Vector3f::epsilon)
                reach = rv * (m_VelocityScale + p.size * m_LengthScale / std::sqrt(speedSq));
            const Vector3f H = c;
            if (working == kRenderStretch)
            {
                const Vector3f T = MV.MultiplyPoint3(p.position - reach);
                // The eye is the origin of view space, so this is the normal of the plane through
                // eye, head and tail. Its x-y part widens the streak across its direction on
                // screen. It vanishes when the particle is at rest or the streak points at the
                // eye, and the quad then has no width.
                const Vector3f x = Cross(H, H - T);
                const float length = std::sqrt(x.x * x.x + x.y * x.y);
                const Vector3f side = length > 0.0f ? Vector3f(x.x / length, x.y / length, 0.0f) : Vector3f::zero;
                const Vector3f w = side * (std::min(p.size, limit.At(T.z)) * 0.5f);
                K[0] = H + w;
                K[1] = T + w;
                K[2] = T - w;
                K[3] = H - w;
            }
            else
            {
                // This mode reaches ahead of the particle instead of trailing behind it.
                const Vector3f E = MV.MultiplyPoint3(p.position + reach);
                const float dx = E.x - H.x, dy = E.y - H.y;
                const float lengthSq = dx * dx + dy * dy;
                // Used when head and end nearly coincide on screen and give no direction to turn
                // by a right angle.
                Vector3f side(0.0f, 1.0f, 0.0f);
                if (!(lengthSq < Vector3f::epsilon))
                {
                    const float length = std::sqrt(lengthSq);
                    side = Vector3f(-dy / length, dx / length, 0.0f);
                }
                const Vector3f w = side * (std::min(p.size, limit.At(E.z)) * 0.5f);
                K[0] = H + w;
                K[1] = E + w;
                K[2] = E - w;
                K[3] = H - w;
            }
        }
        // Any other mode leaves the four corners at the view's origin.
        for (int k = 0; k < 4; ++k)
        {
            out[k].position = K[k];
            // In view space +z points back at the viewer.
            out[k].normal = Vector3f(0.0f, 0.0f, 1.0f);
            out[k].color = p.color;
            out[k].u = uv[k][0];
            out[k].v = uv[k][1];
        }
    }
}

void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* emitter = QueryComponent<ParticleEmitter>();
    if (emitter == nullptr || emitter->GetParticles().empty())
        return;
    GfxDevice& device = GetGfxDevice();
    View view;
    view.view = device.GetViewMatrix();
    const RenderManager* manager = GetRenderManagerPtr();
    // Without a current camera the View defaults stand: no size limit, no camera velocity and a
    // forward of +z.
    if (const Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr)
    {
        view.hasCamera = true;
        view.orthographic = camera->GetOrthographic();
        view.farPlaneWidth = camera->CalculateFarPlaneWorldSpaceLength();
        view.farClip = camera->GetFar();
        view.velocity = camera->GetVelocity();
        if (const Transform* eye = camera->QueryComponent<Transform>())
            view.forward = RotateVectorByQuat(eye->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
    }
    const uint32_t vertices = uint32_t(emitter->GetParticles().size()) * 4;
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* chunk = nullptr;
    // A failed request leaves before the device's view matrix has been touched, so there is
    // nothing to restore.
    if (!vbo.GetChunk(sizeof(Vertex), vertices, 0, kPrimitiveQuads, &chunk, nullptr))
        return;
    GenerateVertices(*emitter, view, static_cast<Vertex*>(chunk));
    vbo.ReleaseChunk(vertices, 0);
    const Matrix4x4f saved = device.GetViewMatrix();
    // The vertices are already in view space, so the device's own view matrix would transform them
    // a second time. It is put back after the draw for whatever is drawn next.
    device.SetViewMatrix(Matrix4x4f::identity);
    if (m_CustomProperties != nullptr)
        device.SetMaterialProperties(*m_CustomProperties);
    // Looked up per draw: the format registry can be made again (a device
    // restart, a test), which would leave a kept declaration dangling.
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetDefault(kVertexChannels);
    vbo.DrawChunk(channels, format != nullptr ? format->GetVertexDeclaration(channels.GetSourceMap(), nullptr) : nullptr);
    device.SetViewMatrix(saved);
}

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", 0x800);
    transfer.Transfer(m_LengthScale, "m_LengthScale", 0x800);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    // Version 1 stored a sheet of a single row, so its count becomes xTile and yTile keeps its
    // value: a stored 4 reads as 4 x 1 on a new renderer.
    if (transfer.IsOldVersion(1))
        transfer.Transfer(m_UVAnimation.xTile, "m_AnimatedTextureCount");
    else
        transfer.Transfer(m_UVAnimation, "UV Animation");
}
const ObjectTransferRedirects<ParticleRenderer> ParticleRenderer::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void ParticleRenderer::Transfer(StreamedBinaryWrite<false>&);
// The template's body is in this source file, so code elsewhere that calls it directly relies on
// these instantiations; another transfer type used that way needs its own line.
template void ParticleRenderer::Transfer(StreamedBinaryRead<false>&);
template void ParticleRenderer::Transfer(RemapPPtrTransfer&);
template void ParticleRenderer::Transfer(ProxyTransfer&);
template void ParticleRenderer::Transfer(StreamedBinaryRead<true>&);
template void ParticleRenderer::Transfer(SafeBinaryRead&);

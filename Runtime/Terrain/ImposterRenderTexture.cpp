/*
 * Pictures each tree prototype from the current view angle into a strip of one shared texture, for
 * drawing distant trees as billboards. The constructor lays out the strips and makes two textures
 * of equal size, one with mipmaps, and a hidden camera. UpdateImposters compares the viewer's
 * angles with those of the last picture: a turn redraws into the plain texture, and after enough
 * still passes the trees are drawn once into the mipmapped one. UpdateImposter then draws a single
 * tree, moving the shared camera each time, so whole-texture settings have to be restored before
 * the next round.
 */
#include "Runtime/Terrain/ImposterRenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

namespace
{
constexpr int kImposterHideFlags = Object::kHideFlagsHideAndDontSave;
constexpr float kRadiansToDegrees = 57.29578f;
// A tenth of a degree: less turn than this keeps the pictures.
constexpr float kStillAngle = 0.001745329f;
constexpr float kTwoPi = 6.2831853f;

float AngleMoved(float from, float to)
{
    // Takes the shorter way round the circle. From 0.01 to 6.28 the difference is 6.27, more than
    // half a turn, so it becomes -0.013 and the result is 0.013.
    float delta = to - from;
    delta -= kTwoPi * std::floor(delta / kTwoPi);
    if (delta > kTwoPi * 0.5f)
        delta -= kTwoPi;
    return std::fabs(delta);
}

Vector3f WorldEulerAngles(const Camera& camera)
{
    // The angles are in radians; a camera without a transform counts as unturned.
    const Transform* transform = camera.QueryComponent<Transform>();
    return transform != nullptr ? QuaternionToEuler(transform->GetRotation()) : Vector3f(0, 0, 0);
}
}  // namespace

RenderTexture* CreateImposterRT(int width, int height, bool mipMaps)
{
    auto* texture = static_cast<RenderTexture*>(
        Object::Produce(ClassID_RenderTexture, 0, kMemBaseObject, kCreateAndRegister));
    if (texture == nullptr)
        return nullptr;
    // Defaults come first, then the settings, and Create() last, since the surfaces are made from
    // the size and formats set here.
    texture->Reset();
    texture->SetHideFlags(kImposterHideFlags);
    texture->SetName("Tree Imposter Texture");
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    texture->SetMipMap(mipMaps);
    // A bias of -1 samples one mip level finer than the distance asks for, which keeps the small
    // pictures sharper.
    texture->SetMipMapBias(-1.0f);
    texture->SetSRGBReadWrite(false);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Render textures are otherwise made on first use; the pictures'
    // up-to-date check reads the surfaces before the first rendering.
    texture->Create();
    return texture;
}

int ImposterRenderTexture::ComputeLayout(const std::vector<TreeDatabase::Prototype>& prototypes,
                                         std::vector<Rectf>& areas)
{
    // A prototype narrower than it is tall takes a share by its aspect
    // ratio; a wider one is squeezed into a square share.
    float sum = 0.0f;
    // Each prototype adds one texel beyond its own width, so the shares computed below add up to
    // slightly less than 1.
    for (const TreeDatabase::Prototype& p : prototypes)
        sum += float(kImposterHeight) * std::min(p.aspectRatio, 1.0f) + 1.0f;
    const unsigned d = unsigned(sum + 0.5f);
    unsigned e = 1;
    while (e < d)
        e <<= 1;
    // The nearer power of two; on a tie the larger.
    unsigned width = (d - e / 2 < e - d) ? e / 2 : e;
    // Without prototypes the step above yields 0; the lower limit makes it 1, so the division
    // below stays finite.
    width = std::clamp(width, 1u, unsigned(kMaxTextureWidth));
    areas.clear();
    const float texel = 1.0f / float(width);
    float total = 0.0f;
    for (const TreeDatabase::Prototype& p : prototypes)
    {
        const float share = float(kImposterHeight) * std::min(p.aspectRatio, 1.0f) / sum;
        // One texel is left free on either side so that filtering does not mix neighbouring trees.
        // At width 256 a share of 0.5 starting at 0 becomes x 0.0039, width 0.4922. Units are
        // fractions of the texture, as a viewport rectangle expects.
        areas.emplace_back(total + texel, 0.0f, share - 2.0f * texel, 1.0f);
        total += share;
    }
    return int(width);
}

ImposterRenderTexture::ImposterRenderTexture(const TreeDatabase& database)
    : m_Database(database), m_AngleX(std::numeric_limits<float>::infinity()),
      m_AngleY(std::numeric_limits<float>::infinity())
{
    // The areas are in prototype order and are computed just this once; UpdateImposters pairs them
    // with the prototypes by index.
    const int width = ComputeLayout(database.GetPrototypes(), m_Areas);
    m_Texture = CreateImposterRT(width, kImposterHeight, false);
    m_MipmappedTexture = CreateImposterRT(width, kImposterHeight, true);
    Ludra::GameObject& go =
        CreateGameObjectWithHideFlags("Imposter Camera", true, kImposterHideFlags, "Camera", nullptr);
    m_Camera = go.QueryComponent<Camera>();
    if (m_Camera != nullptr)
    {
        m_Camera->SetTargetTexture(GetTexture());
        m_Camera->SetClearFlags(2);
        m_Camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.2f, 0.2f, 0.0f));
        m_Camera->SetOrthographic(true);
        // An empty culling mask and a disabled component keep the camera from rendering scene
        // objects by itself; the trees are drawn by hand.
        m_Camera->SetCullingMask(0);
        m_Camera->SetEnabled(false);
    }
}

ImposterRenderTexture::~ImposterRenderTexture()
{
    // The camera goes before the textures because one of them is its target.
    if (m_Camera != nullptr)
        DestroyObjectHighLevel(&m_Camera->GetGameObject());
    DestroySingleObject(m_Texture);
    DestroySingleObject(m_MipmappedTexture);
}

// Returns true when GetTexture() now gives the other texture, so that a caller can rebind it; a
// redraw into the same texture returns false.
bool ImposterRenderTexture::UpdateImposters(const Camera& camera)
{
    if (m_Camera == nullptr || m_Texture == nullptr || m_MipmappedTexture == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    bool changed = false;
    Vector3f angles;
    // Taken while still passes are being counted, and again once the mipmapped texture is in use,
    // where it watches for the next turn.
    if (m_StillFrames < kStillPasses || m_UseMipmappedTexture)
    {
        angles = WorldEulerAngles(camera);
        const RenderTexture* current = GetTexture();
        // Lost surfaces are pictured again, without a change of texture.
        if (current->GetColorSurface() != nullptr || current->GetDepthSurface() != nullptr)
        {
            // The stored angles are those of the last picture, not of the last call, so slow
            // turning adds up: at 0.06 degrees a call, the second call reaches 0.12 and redraws.
            // The infinite starting angles fail the finite test, which forces the first picture.
            if (std::isfinite(m_AngleX) && AngleMoved(m_AngleX, angles.x) < kStillAngle && std::isfinite(m_AngleY) &&
                AngleMoved(m_AngleY, angles.y) < kStillAngle)
            {
                ++m_StillFrames;
                return false;
            }
            m_StillFrames = 0;
            if (m_UseMipmappedTexture)
            {
                m_UseMipmappedTexture = false;
                m_Camera->SetTargetTexture(m_Texture);
                changed = true;
            }
        }
    }
    else
    {
        // The view has not turned, but this texture still lacks the current picture, so the
        // drawing below runs once more.
        m_UseMipmappedTexture = true;
        m_Camera->SetTargetTexture(m_MipmappedTexture);
        angles = WorldEulerAngles(camera);
        changed = true;
    }

    m_AngleX = angles.x;
    m_AngleY = angles.y;
    Transform* transform = m_Camera->QueryComponent<Transform>();
    if (transform != nullptr)
        transform->SetLocalEulerAngles(Vector3f(angles.x, angles.y, 0.0f) * kRadiansToDegrees);
    // Read after the turn but before UpdateImposter moves the camera to each tree, so it does not
    // carry one tree's position.
    m_CameraMatrix = m_Camera->GetCameraToWorldMatrix();

    RenderManager& renderManager = GetRenderManager();
    Camera* previous = renderManager.GetCurrentCameraPtr();
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    // UpdateImposter left the last tree's strip and clear flags on the camera. Both are reset
    // before the clear, or just that strip would be cleared.
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    m_Camera->SetClearFlags(2);
    renderManager.SetCurrentCamera(m_Camera);
    m_Camera->SetupRender(context, Camera::kRenderSetTarget);
    m_Camera->ClearNoSkybox(false);
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient();
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Database.GetPrototypes();
    // The second bound matters if the database has gained prototypes since the layout: those have
    // no strip and are skipped.
    for (size_t i = 0; i < prototypes.size() && i < m_Areas.size(); ++i)
        UpdateImposter(m_Areas[i], prototypes[i]);
    // Puts the interrupted camera back, including its render target, so that rendering can go on
    // where it was.
    renderManager.SetCurrentCamera(previous);
    if (previous != nullptr)
        previous->SetupRender(context, Camera::kRenderSetTarget);
    return changed;
}

void ImposterRenderTexture::UpdateImposter(const Rectf& area, const TreeDatabase::Prototype& prototype)
{
    Mesh* mesh = prototype.mesh;
    // The strip then keeps the background of the clear, whose alpha is 0.
    if (prototype.imposterMaterials.empty() || mesh == nullptr)
        return;
    Transform* transform = m_Camera->QueryComponent<Transform>();
    if (transform != nullptr)
    {
        // At the box's vertical centre, backed off along the view so that the
        // whole tree lies in front of the near plane.
        const Vector3f centre(0.0f, prototype.visibleHeight - prototype.height * 0.5f, 0.0f);
        const Vector3f forward = transform->TransformDirection(Vector3f(0, 0, 1));
        // For a tree 10 high and 6 wide this is 32 units back. The projection is orthographic, so
        // the distance does not alter the tree's size in the picture.
        transform->SetPosition(centre - forward * (2.0f * (prototype.height + prototype.width)));
    }
    m_Camera->SetClearFlags(4);
    m_Camera->SetNormalizedViewportRect(area);
    m_Camera->SetAspect(std::min(prototype.aspectRatio, 1.0f));
    // Half the larger side is the half-height of the view. A tree 20 wide and 10 high gets 10 with
    // aspect 1, a view of 20 by 20 that holds its full width.
    m_Camera->SetOrthographicSize(std::max(prototype.height, prototype.width) * 0.5f);
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    // Applies the viewport, aspect and position set above; it has to precede SetPass and the
    // draws.
    m_Camera->SetupRender(context, Camera::kRenderSetTarget);
    for (size_t j = 0; j < prototype.imposterMaterials.size(); ++j)
    {
        // The index also goes to DrawMesh, so a null material is passed over without shifting the
        // later ones.
        Ludra::Material* material = prototype.imposterMaterials[j];
        if (material == nullptr)
            continue;
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
        {
            const ChannelAssigns* channels = material->SetPass(pass, context, 0);
            if (channels != nullptr)
                DrawUtil::DrawMesh(*channels, *mesh, Vector3f(0, 0, 0), Quaternionf::identity(), int(j));
        }
    }
}

void ImposterRenderTexture::GetBillboardParams(float& p1, float& p2) const
{
    BillboardParamsForPitch(m_AngleX, p1, p2);
}

void ImposterRenderTexture::BillboardParamsForPitch(float pitch, float& p1, float& p2)
{
    float degrees = pitch * kRadiansToDegrees;
    // Brings a pitch from the upper part of 0 to 360 to its negative equivalent: 350 degrees
    // becomes -10, and p1 about -0.028.
    if (degrees > 90.0f)
        degrees -= 360.0f;
    p1 = degrees / 360.0f;
    float s = 0.0f;
    if (std::fabs(degrees) >= 40.0f)
    {
        // A smooth step from 40 to 90 degrees of tilt, up or down. At 65, t is 0.5 and s is 0.5;
        // at 45, s is 0.028 and the lower limit of 0.1 applies.
        const float t = std::clamp((std::fabs(degrees) - 40.0f) / 50.0f, 0.0f, 1.0f);
        s = t * t * (3.0f - 2.0f * t);
    }
    p2 = std::max(s, 0.1f);
}

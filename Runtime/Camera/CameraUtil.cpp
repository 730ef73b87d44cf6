/*
 * Converts points between world and screen, turns float rectangles into device viewports, and
 * loads the matrices that go with them. Rectangles count from the bottom left; they are rounded to
 * pixels first and then flipped for devices that count rows from the top, while the pixel matrices
 * are built from the unflipped rectangle. Several functions read the device's active render
 * texture or viewport, so those must be set beforehand. The two state classes restore saved
 * matrices at the end of a scope and then recompute the clip plane shader values derived from
 * them.
 */
#include "Runtime/Camera/CameraUtil.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Math/Vector4.h"

namespace
{
int RoundToInt(float value)
{
    float v = value + 0.5f;
    // The cast cuts toward zero, so negative values are first pushed down by almost one. For -1.8
    // the sum is -1.3, which becomes about -2.3 and then -2; the cast alone would give -1.
    if (v < 0.0f)
        v -= 0.99999994f;
    return static_cast<int>(v);
}

// Truncation toward zero; below zero (and NaN) is 0.
unsigned ToUnsignedClamped(float value)
{
    // Written as a negation so that NaN, which fails every comparison, takes this branch as well.
    if (!(value > 0.0f))
        return 0u;
    // 4294967040 is the largest float below 2^32. Converting anything from 2^32 up to a 32-bit
    // unsigned is undefined, so larger values stop here.
    if (value >= 4294967040.0f)
        return 4294967040u;
    return static_cast<unsigned>(value);
}

// The OpenGL ES framebuffer counts rows from the bottom like our rectangles.
bool DeviceNeedsNoFlip(const GfxDevice& device)
{
    const GfxDeviceRenderer renderer = device.GetRenderer();
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x;
}

}  // namespace

// Treats v as a column vector, with Get taking row and column. The result isn't divided by w;
// callers do that after checking that w is usable.
Vector4f MultiplyVector4(const Matrix4x4f& m, const Vector4f& v)
{
    Vector4f r;
    r.x = m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z + m.Get(0, 3) * v.w;
    r.y = m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z + m.Get(1, 3) * v.w;
    r.z = m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z + m.Get(2, 3) * v.w;
    r.w = m.Get(3, 0) * v.x + m.Get(3, 1) * v.y + m.Get(3, 2) * v.z + m.Get(3, 3) * v.w;
    return r;
}

// The names are initialized before the lookup. A name that isn't a vector parameter gives -1,
// which callers have to test before using it as an index.
int FindBuiltinVectorParam(const char* name)
{
    int index = -1;
    InitializeBuiltinShaderParamNames();
    return IsVectorBuiltinParam(name, &index) ? index : -1;
}

// Rounds the edges and derives the size from them, so neighbouring rectangles meet without a gap:
// 0 to 10.4 becomes 0 to 10, and 10.4 to 20.8 becomes 10 to 21. Right and top stop at zero,
// whereas left and bottom may be negative.
RectInt RectfToRectInt(const Rectf& rect)
{
    const int left = RoundToInt(rect.x);
    const int bottom = RoundToInt(rect.y);
    const int right = static_cast<int>(ToUnsignedClamped(rect.x + rect.width + 0.5f));
    const int top = static_cast<int>(ToUnsignedClamped(rect.y + rect.height + 0.5f));
    return RectInt(left, bottom, right - left, top - bottom);
}

void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect)
{
    if ((DeviceNeedsNoFlip(device) && !device.GetInvertProjectionMatrix()) || device.GetActiveRenderTexture() != nullptr)
        return;
    const GfxDeviceRenderer renderer = device.GetRenderer();
    int height = 0;
    if (renderer == 1 || renderer == 2 || renderer == kGfxRendererMetal)
        height = device.GetCurrentTargetHeight();
    else if (ScreenManager* screen = GetScreenManagerPtr())
        height = screen->GetHeight();
    // Mirrors both edges and sorts them, then cuts at zero. With a height of 100, y = 10 and
    // height 30 give edges 90 and 60, so y becomes 60 and the height stays 30. With y = 80 and
    // height 40 the edges are 20 and -20, leaving y = 0 and height 20.
    const int a = height - rect.y;
    const int b = a - rect.height;
    const int low = a < b ? a : b;
    const int high = a < b ? b : a;
    rect.y = low > 0 ? low : 0;
    rect.height = high - rect.y > 0 ? high - rect.y : 0;
}

void SetGLViewport(GfxDevice& device, const Rectf& rect)
{
    RectInt viewport = RectfToRectInt(rect);
    FlipScreenRectIfNeeded(device, viewport);
    device.SetViewport(viewport);
}

Matrix4x4f CalcPixelMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    // One unit equals one pixel of the rectangle. The near value of -1 keeps geometry drawn at z =
    // 0 inside the depth range.
    m.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return m;
}

void GetHalfTexelOffsets(const GfxDevice& device, float& x, float& y)
{
    x = y = 0.0f;
    if (!device.UsesHalfTexelOffset())
        return;
    x = 0.5f;
    // The sign depends on whether a render texture is active, so the target has to be bound before
    // this is asked.
    y = device.GetActiveRenderTexture() != nullptr ? 0.5f : -0.5f;
}

void ApplyTexelOffsetsToPixelMatrix(const GfxDevice& device, bool invertY, Matrix4x4f& matrix)
{
    float ox, oy;
    GetHalfTexelOffsets(device, ox, oy);
    if (invertY)
        oy = -oy;
    // The diagonal element is the clip size of one pixel, so this turns pixels into clip units: at
    // a width of 200 it is 0.01, and half a pixel shifts by 0.005. It holds only for matrices
    // without rotation or skew.
    matrix.Get(0, 3) -= ox * matrix.Get(0, 0);
    matrix.Get(1, 3) -= oy * matrix.Get(1, 1);
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity, bool invertY)
{
    Matrix4x4f m = CalcPixelMatrix(rect);
    ApplyTexelOffsetsToPixelMatrix(device, invertY, m);
    device.SetProjectionMatrix(m);
    if (setViewIdentity)
        device.SetViewMatrix(Matrix4x4f::identity);
}

void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, bool noTexelOffset, GfxDevice& device)
{
    float ox = 0.0f, oy = 0.0f;
    if (device.UsesHalfTexelOffset() && !noTexelOffset)
    {
        // The coordinates run from 0 to 1, so half a pixel is 0.5 / 200 = 0.0025 for a viewport
        // 200 wide. The viewport must already be set, and an empty one gives no offset instead of
        // a division by zero.
        const RectInt viewport = device.GetViewport();
        ox = viewport.width != 0 ? 0.5f / static_cast<float>(viewport.width) : 0.0f;
        oy = viewport.height != 0 ? -0.5f / static_cast<float>(viewport.height) : 0.0f;
    }
    Matrix4x4f m;
    m.SetOrtho(ox, 1.0f + ox, oy, 1.0f + oy, nearPlane, farPlane);
    device.SetProjectionMatrix(m);
    device.SetViewMatrix(Matrix4x4f::identity);
}

void SetupPixelCorrectCoordinates(GfxDevice& device)
{
    const Rectf window = GetRenderManager().GetWindowRect();
    RectInt viewport = RectfToRectInt(window);
    FlipScreenRectIfNeeded(device, viewport);
    device.SetViewport(viewport);
    LoadPixelMatrix(window, device, true, false);
}

bool CameraProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& out)
{
    const Vector4f c = MultiplyVector4(worldToClip, Vector4f(p, 1.0f));
    // In a perspective view w is zero on the plane through the camera. Points behind it have a
    // negative w and still succeed, so callers tell them apart by a negative out.z.
    if (std::fabs(c.w) <= 0.0000001f)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    out.x = static_cast<float>(viewport.x) + (c.x / c.w + 1.0f) * static_cast<float>(viewport.width) * 0.5f;
    out.y = static_cast<float>(viewport.y) + (c.y / c.w + 1.0f) * static_cast<float>(viewport.height) * 0.5f;
    out.z = -Dot(p - cameraToWorld.GetPosition(), cameraToWorld.GetAxisZ());
    return true;
}

bool CameraUnProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out)
{
    // Maps the pixel to -1..1 and picks a depth inside the clip volume. That depth only has to
    // give some point on the pixel's ray, since p.z sets the final distance below.
    const Vector3f n(2.0f * (p.x - static_cast<float>(viewport.x)) / static_cast<float>(viewport.width) - 1.0f,
                     2.0f * (p.y - static_cast<float>(viewport.y)) / static_cast<float>(viewport.height) - 1.0f, 0.95f);
    Vector4f q = MultiplyVector4(clipToWorld, Vector4f(n, 1.0f));
    if (!(std::fabs(q.w) > 0.0000001f))
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    const Vector3f point(q.x / q.w, q.y / q.w, q.z / q.w);
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f forward = cameraToWorld.GetAxisZ();
    const Vector3f d = point - position;
    // The camera looks along its negative z axis, hence the minus. A point with almost no depth
    // would make the division by f below blow up, and the negated test also rejects NaN.
    const float f = -Dot(d, forward);
    if (!(std::fabs(f) >= 0.000001f))
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    // A last row of 0, 0, 0, 1 leaves w unchanged, which means there is no perspective and the
    // rays are parallel. Scaling from the camera position would then bend them.
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f &&
                              clipToWorld.Get(3, 2) == 0.0f && clipToWorld.Get(3, 3) == 1.0f;
    if (orthographic)
    {
        // Slide along the viewing direction (-forward) to the asked distance.
        const float forwardLength = Magnitude(forward);
        const Vector3f viewing = forwardLength > 0.0f ? -forward / forwardLength : Vector3f(0.0f, 0.0f, 1.0f);
        // f still contains the length of the axis. With an axis of length 2, a point 10 units
        // ahead gives f = 20, and dividing restores 10.
        const float distance = forwardLength > 0.0f ? f / forwardLength : f;
        out = point + viewing * (p.z - distance);
    }
    else
    {
        // Scales along the ray from the camera: if the point lies at depth 20 and 10 is asked for,
        // the result is halfway to it.
        out = position + d * (p.z / f);
    }
    return true;
}

// A point is inside when each of x, y and z lies between -w and w, so adding a row to the last
// row, or subtracting it, gives one inward-facing plane. The order is left, right, bottom, top,
// near, far.
void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    auto row = [&](int i) { return Vector4f(m.Get(i, 0), m.Get(i, 1), m.Get(i, 2), m.Get(i, 3)); };
    const Vector4f r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4f sums[6] = {
        Vector4f(r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w),
        Vector4f(r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w),
        Vector4f(r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w),
        Vector4f(r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w),
        Vector4f(r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w),
        Vector4f(r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w),
    };
    for (int i = 0; i < 6; ++i)
    {
        const Vector3f normal(sums[i].x, sums[i].y, sums[i].z);
        const float length = Magnitude(normal);
        // Normal and distance are scaled alike, so plane distances come out in real units. A zero
        // normal gives a zero plane instead of a division by zero.
        const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
        planes[i] = Plane(normal * inverse, sums[i].w * inverse);
    }
}

void SetClippingPlaneShaderProps(GfxDevice& device)
{
    // Looked up once and then kept, a failed lookup included. The six planes are written to
    // consecutive indices starting here.
    static const int first = FindBuiltinVectorParam("ludra_CameraWorldClipPlanes0");
    if (first < 0)
        return;
    Matrix4x4f viewProjection = device.GetDeviceProjectionMatrix();
    // Projection times view takes world positions to clip space, so the extracted planes are in
    // world space.
    viewProjection *= device.GetViewMatrix();
    Plane planes[6];
    ExtractProjectionPlanes(viewProjection, planes);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
        values.SetVectorParam(first + i, Vector4f(planes[i].normal, planes[i].distance));
}

DeviceMVPMatricesState::DeviceMVPMatricesState(GfxDevice& device)
    : m_Device(device),
      m_World(device.GetWorldMatrix()),
      m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

DeviceMVPMatricesState::~DeviceMVPMatricesState()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    // Has to follow the restored projection and view, because the planes are computed from what
    // the device holds at that moment.
    SetClippingPlaneShaderProps(m_Device);
}

DeviceViewProjMatricesState::DeviceViewProjMatricesState(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

// Restores view and projection only; a world matrix changed inside the scope stays changed.
DeviceViewProjMatricesState::~DeviceViewProjMatricesState()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    SetClippingPlaneShaderProps(m_Device);
}

Matrix4x4f InverseOrIdentity(const Matrix4x4f& m)
{
    constexpr int kKept = 4;
    struct Kept
    {
        Matrix4x4f matrix, inverse;
        bool used = false;
    };
    thread_local Kept kept[kKept];
    thread_local int next = 0;
    // The match is on the exact bytes, so 0 and -0 count as different and merely cost another
    // inversion. The kept inverses belong to one thread, so no lock is needed.
    for (const Kept& k : kept)
        if (k.used && std::memcmp(k.matrix.GetPtr(), m.GetPtr(), sizeof(Matrix4x4f)) == 0)
            return k.inverse;
    Kept& k = kept[next];
    // The slots are reused in turn, so a fifth distinct matrix replaces the first.
    next = (next + 1) % kKept;
    k.matrix = m;
    // A matrix that can't be inverted yields identity, and that answer is kept too, so asking
    // again doesn't repeat the failed attempt.
    if (!InvertMatrix4x4_Full(m.GetPtr(), k.inverse.GetPtr()))
        k.inverse.SetIdentity();
    k.used = true;
    return k.inverse;
}

// Free functions shared by cameras, culling and whatever draws in pixels:
// integer pixel rectangles, flipping them for framebuffers whose origin is at
// the top, pixel and full-screen orthographic projections with half-texel
// offsets, projecting points through a camera, frustum planes, and saving the
// device's matrices around a temporary change.
#pragma once

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class GfxDevice;

// Rounds the corners to the nearest pixel; a right or top edge below zero becomes 0.
RectInt RectfToRectInt(const Rectf& rect);
// Mirrors the rectangle vertically on devices whose framebuffer origin is at the top.
void FlipScreenRectIfNeeded(const GfxDevice& device, RectInt& rect);
void SetGLViewport(GfxDevice& device, const Rectf& rect);

Matrix4x4f CalcPixelMatrix(const Rectf& rect);
void GetHalfTexelOffsets(const GfxDevice& device, float& x, float& y);
void ApplyTexelOffsetsToPixelMatrix(const GfxDevice& device, bool invertY, Matrix4x4f& matrix);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity, bool invertY);
void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane, bool noTexelOffset, GfxDevice& device);
// Viewport and pixel projection over the render manager's window rectangle.
void SetupPixelCorrectCoordinates(GfxDevice& device);

// The inverse of m, or the identity when m has none. A camera's frame asks
// for the inverses of the same few matrices (its view, its projection and
// their product, for the frustum, the shadow culling and the shader values)
// six times over, and a full inversion takes about 580 instructions: the
// last few inverted on each thread are kept and given again for the same
// matrix, bit for bit.
Matrix4x4f InverseOrIdentity(const Matrix4x4f& m);

// m × v with the homogeneous w, no divide.
Vector4f MultiplyVector4(const Matrix4x4f& m, const Vector4f& v);
bool CameraProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& out);
bool CameraUnProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out);

// Left, right, bottom, top, near, far; normals face inward.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6]);
void SetClippingPlaneShaderProps(GfxDevice& device);
// The index of a built-in vector value by its shader name, -1 when there is none.
int FindBuiltinVectorParam(const char* name);

// Saves the device's world, view and projection matrices; puts them back
// (and the clip planes derived from them) when it goes.
class DeviceMVPMatricesState
{
public:
    explicit DeviceMVPMatricesState(GfxDevice& device);
    ~DeviceMVPMatricesState();
    DeviceMVPMatricesState(const DeviceMVPMatricesState&) = delete;
    DeviceMVPMatricesState& operator=(const DeviceMVPMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

// The same for the view and projection only.
class DeviceViewProjMatricesState
{
public:
    explicit DeviceViewProjMatricesState(GfxDevice& device);
    ~DeviceViewProjMatricesState();
    DeviceViewProjMatricesState(const DeviceViewProjMatricesState&) = delete;
    DeviceViewProjMatricesState& operator=(const DeviceViewProjMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View, m_Projection;
};

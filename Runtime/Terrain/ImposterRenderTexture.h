// The imposter texture of one tree renderer: every mesh prototype pictured
// side by side from the camera's pitch and yaw, by a hidden camera, for the
// billboards of the far trees to sample. The pictures are taken again only
// when the camera turns; once it has been still for a while they are taken
// once more into a texture with mip maps.
#pragma once

#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Camera;
class RenderTexture;

class ImposterRenderTexture
{
public:
    static constexpr int kImposterHeight = 256;
    static constexpr int kMaxTextureWidth = 2048;
    // Passes the camera must be still before the mip-mapped pictures are taken.
    static constexpr int kStillPasses = 16;

    explicit ImposterRenderTexture(const TreeDatabase& database);
    ~ImposterRenderTexture();
    ImposterRenderTexture(const ImposterRenderTexture&) = delete;
    ImposterRenderTexture& operator=(const ImposterRenderTexture&) = delete;

    // True when the texture to sample changed.
    bool UpdateImposters(const Camera& camera);
    void GetBillboardParams(float& p1, float& p2) const;
    // p1 the pitch in turns (a camera looking slightly up is slightly
    // negative), p2 how far the billboards lie down towards a steep view.
    static void BillboardParamsForPitch(float pitch, float& p1, float& p2);

    RenderTexture* GetTexture() const { return m_UseMipmappedTexture ? m_MipmappedTexture : m_Texture; }
    RenderTexture* GetPlainTexture() const { return m_Texture; }
    RenderTexture* GetMipmappedTexture() const { return m_MipmappedTexture; }
    const std::vector<Rectf>& GetAreas() const { return m_Areas; }
    const Matrix4x4f& GetCameraMatrix() const { return m_CameraMatrix; }
    Camera* GetCamera() const { return m_Camera; }

    // The texture's width and each prototype's area in it (normalised).
    static int ComputeLayout(const std::vector<TreeDatabase::Prototype>& prototypes, std::vector<Rectf>& areas);

private:
    void UpdateImposter(const Rectf& area, const TreeDatabase::Prototype& prototype);

    const TreeDatabase& m_Database;
    std::vector<Rectf> m_Areas;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Texture = nullptr;
    RenderTexture* m_MipmappedTexture = nullptr;
    float m_AngleX;
    float m_AngleY;
    bool m_UseMipmappedTexture = true;
    int m_StillFrames = 0;
    Matrix4x4f m_CameraMatrix = Matrix4x4f::identity;
};

RenderTexture* CreateImposterRT(int width, int height, bool mipMaps);

// A terrain's texture layers and their blend (alpha) maps: layer k's weight
// is channel k mod 4 (R, G, B, A) of alpha map k / 4, one byte a texel.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class TerrainData;
class Texture2D;

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    // World size of one repetition and its offset, x along the terrain's x axis, y along its z axis.
    Vector2f tileSize{15, 15};
    Vector2f tileOffset{0, 0};
    // x, y, z: the specular colour; w: the metallic value.
    Vector4f specularMetallic{0, 0, 0, 0};
    float smoothness = 0.0f;

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class SplatDatabase
{
public:
    // Alpha-map and base-map sizes a loaded database may have; others are clamped into it.
    static constexpr int32_t kSmallestResolution = 16;
    static constexpr int32_t kLargestResolution = 4096;
    // A new database's alpha-map and base-map size.
    static constexpr int32_t kDefaultResolution = 512;
    // Eight alpha maps' worth, as many as the splat materials draw: the
    // weights of every layer are held at once (resolution² bytes a layer).
    static constexpr size_t kLargestLayerCount = 32;

    explicit SplatDatabase(TerrainData* owner) : m_Owner(owner) {}
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    std::vector<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int32_t GetAlphamapResolution() const { return m_AlphamapResolution; }
    int32_t GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetAlphamapResolution(int32_t resolution) { m_AlphamapResolution = resolution; }
    void SetBaseMapResolution(int32_t resolution) { m_BaseMapResolution = resolution; }
    int32_t GetColorSpace() const { return m_ColorSpace; }
    bool GetMaterialRequiresMetallic() const { return m_MaterialRequiresMetallic; }
    bool GetMaterialRequiresSmoothness() const { return m_MaterialRequiresSmoothness; }
    // The number of alpha maps the layers need: ceil(layers / 4).
    size_t GetNeededAlphaTextureCount() const { return (m_Splats.size() + 3) / 4; }

    // Store the flag; a changed value makes the derived maps dirty.
    void SetMaterialRequiresMetallic(bool value);
    void SetMaterialRequiresSmoothness(bool value);
    bool IsBasemapDirty() const { return m_BasemapDirty; }

    // Missing alpha maps made anew (the first filled with layer 0), so that
    // the list holds one per four layers; marks the maps dirty.
    void CheckConsistency();
    void AwakeFromLoad(int mode);
    // On the loading thread, before the asset is published: the derived maps
    // are computed when every texture is at hand, and left unregistered and
    // not uploaded until the main-thread awake.
    void AwakeFromLoadThreaded();
    // Every layer texture and alpha map can be had without loading anything.
    bool CheckResourcesAvailable() const;
    // Every alpha map resolves to a texture; without `loadOnDemand` only what
    // is at hand without loading counts.
    bool CheckAlphamaps(bool loadOnDemand) const;
    // The derived maps go; the alpha maps are assets of their own.
    void MainThreadCleanup();
    // An alpha map of the resolution filled with the colour, not yet in the list.
    Texture2D* AllocateAlphamap(const ColorRGBAf& fill);
    // Every weight: texels row by row, one byte a layer in layer order.
    // `mainThread`: textures may be loaded on demand; else only those at hand.
    void GetAlphamaps(std::vector<uint8_t>& out, bool mainThread = true);
    void RecalculateBasemap(bool loadingThread = false);
    void RecalculateBasemapIfDirty();
    void UploadBasemap();
    // Recomputed first when the colour space changed since; null until the
    // maps are registered and uploaded.
    Texture2D* GetBasemap();
    Texture2D* GetSpecularMetallicMap() const;
    // Null past the list or for an entry that does not resolve.
    Texture2D* GetAlphaTexture(int index) const;

private:
    void ClampResolutions();
    void LimitLayers();
    void SizeLostAlphamaps();
    int32_t OwnerID() const;
    bool PrepareDerived(Texture2D*& texture, int size, bool loadingThread);
    void WriteSpecularMetallic(const std::vector<uint8_t>& weights);

    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    Texture2D* m_BaseMap = nullptr;
    Texture2D* m_SpecularMetallicMap = nullptr;
    TerrainData* m_Owner;
    int32_t m_AlphamapResolution = kDefaultResolution;
    int32_t m_BaseMapResolution = kDefaultResolution;
    int32_t m_ColorSpace = -1;
    bool m_MaterialRequiresMetallic = true;
    bool m_MaterialRequiresSmoothness = true;
    bool m_BasemapDirty = true;
};

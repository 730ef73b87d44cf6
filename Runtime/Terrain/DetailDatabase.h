// A terrain's detail (grass and small mesh) layers: per-patch instance
// counts by layer, the prototypes and the waving-grass settings. It also
// carries the tree database's arrays in its stored form. From the counts it
// builds one mesh per patch and render mode on request, every instance
// placed from a per-cell seed; all prototypes' textures share one atlas.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Mesh;
class TerrainData;
class Texture2D;
class TreeDatabase;

// A prototype's renderMode and the mode asked of a patch mesh.
enum DetailRenderMode : int32_t
{
    kDetailBillboard = 0,
    kDetailMeshLit = 1,
    kDetailWavingGrass = 2,
    kDetailRenderModeCount = 3
};

struct DetailPatch
{
    AABB bounds;
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects;
    // Set when the contents changed; the renderers drop their meshes of it.
    bool dirty = false;

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct DetailPrototype
{
    PPtr<Ludra::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor{0.263f, 0.976f, 0.165f, 1.0f};
    ColorRGBAf dryColor{0.804f, 0.737f, 0.102f, 1.0f};
    float lightmapFactor = 1.0f;
    int32_t renderMode = 0;
    int32_t usePrototypeMesh = 0;

    // One instance's template, rebuilt by RefreshPrototypes (never stored);
    // empty draws nothing. Texture coordinates lie in the atlas.
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class DetailDatabase
{
public:
    DetailDatabase(TerrainData* owner, TreeDatabase* trees) : m_Owner(owner), m_TreeDatabase(trees) {}
    // Cells a side of a patch, as new terrain data has them.
    static constexpr int32_t kDefaultPatchSamples = 8;

    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<DetailPatch>& GetPatches() { return m_Patches; }
    std::vector<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    int32_t GetPatchCount() const { return m_PatchCount; }
    int32_t GetPatchSamples() const { return m_PatchSamples; }
    void SetPatchCount(int32_t count) { m_PatchCount = count; }
    void SetPatchSamples(int32_t samples) { m_PatchSamples = samples; }
    std::vector<Vector3f>& GetRandomRotations() { return m_RandomRotations; }
    std::vector<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    ColorRGBAf& GetWavingGrassTint() { return m_WavingGrassTint; }
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;

    // On the loading thread: the prototypes are stale, and the atlas is
    // packed there from the preload textures when all are at hand, left
    // unregistered until the main thread's refresh registers and uploads it.
    void AwakeFromLoadThreaded();
    void GenerateTextureAtlasThreaded();
    // Packs the textures (null ones get an empty rectangle) into the atlas,
    // which is sRGB when any of them is.
    bool CreateTextureAtlas(Texture2D* const* textures, Rectf* rects, size_t count, bool upload);
    void AwakeFromLoad(int mode);
    void MainThreadCleanup();
    void UpdateDetailPrototypesIfDirty();
    void RefreshPrototypes();
    // The templates, and per prototype the texture that goes into the atlas.
    void RefreshPrototypesStep1(std::vector<Texture2D*>& textures);
    static void CleanupPrototype(DetailPrototype& prototype);
    void RelocateProtoUVFromRects(const Rectf* rects);
    // Layers naming missing prototypes go, each missing index reported once;
    // stored patches that do not add up read as empty, reported once.
    void ValidateDetails();
    Texture2D* GetAtlas() const { return m_Atlas; }

    // x and z below the patch count.
    bool IsPatchEmpty(int x, int z) const;
    bool IsPatchDirty(int x, int z) const;
    void ComputeVertexAndTriangleCount(const DetailPatch& patch, int mode, float density, int* vertexCount,
                                       int* indexCount) const;
    // A new mesh owned by the caller, or null when the patch has nothing of
    // that mode at that density. Size is the terrain's (Heightmap::GetSize).
    Mesh* BuildMesh(int x, int z, const Vector3f& size, int mode, float density);
    void GenerateMesh(Mesh& mesh, int x, int z, const Vector3f& size, int mode, float density, int vertexCount,
                      int indexCount);
    // The 8 x 8 ordered-dither matrix, B[row][column], 0 to 63.
    static int GetDitherValue(int row, int column);

private:
    void CheckPatches();
    const DetailPrototype* LayerPrototype(const DetailPatch& patch, size_t layer, int mode) const;

    bool m_PrototypesDirty = true;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = kDefaultPatchSamples;
    std::vector<Vector3f> m_RandomRotations;
    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    TerrainData* m_Owner;
    TreeDatabase* m_TreeDatabase;
    Texture2D* m_Atlas = nullptr;
    // Rectangles the loading thread packed, one a prototype, awaiting the
    // main thread.
    std::vector<Rectf> m_PendingAtlasRects;
    Rand m_Random{0};
};

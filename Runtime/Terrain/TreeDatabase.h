// A terrain's trees: the prototypes (prefabs) and the instances placed on
// the terrain in normalised coordinates, and the prepared prototypes the
// tree renderer and the imposters draw from (each prefab inspected once).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class TerrainData;
class LODGroup;
class BillboardRenderer;
class Mesh;
class Renderer;
namespace Ludra
{
class Material;
}

struct TreeInstance
{
    // Normalised terrain coordinates, each 0..1 once validated.
    Vector3f position{0, 0, 0};
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    // Radians about the vertical; LOD trees only.
    float rotation = 0.0f;
    ColorRGBA32 color{255, 255, 255, 255};
    ColorRGBA32 lightmapColor{255, 255, 255, 255};
    // The prototype's index; checked by every reader.
    int32_t index = 0;
    // Not stored: the tree renderer's squared horizontal distance to the
    // camera of its current pass.
    float cameraDistanceSqr = 0.0f;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct TreePrototype
{
    PPtr<Ludra::GameObject> prefab;
    float bendFactor = 0.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

enum TreePrototypeKind : int32_t
{
    kTreePrototypeNone = 0,
    kTreePrototypeMesh = 1,
    kTreePrototypeLODGroup = 2,
};

class TreeDatabase
{
public:
    // One per tree prototype. The material copies are owned here and live
    // until MainThreadCleanup (or SetMaterial replaces them).
    struct Prototype
    {
        PPtr<Ludra::GameObject> prefab;
        int32_t kind = kTreePrototypeNone;
        PPtr<LODGroup> lodGroup;
        PPtr<BillboardRenderer> billboardRenderer;
        PPtr<Mesh> mesh;
        std::vector<float> halfOverCutoff;
        std::vector<Ludra::Material*> drawMaterials;
        std::vector<ColorRGBAf> originalColors;
        std::vector<Ludra::Material*> imposterMaterials;
        float height = 1.0f;
        float visibleHeight = 1.0f;
        float width = 1.0f;
        float aspectRatio = 1.0f;
        AABB bounds = AABB::zero;
        float bendFactor = 0.0f;

        // False (and kind none) when the prefab cannot make a tree; the
        // reason is logged.
        bool Set(const PPtr<Ludra::GameObject>& source, float bend, TerrainData& data);
        // False when the material's shader names no billboard shader; the
        // copies are made either way.
        bool SetMaterial(int index, Ludra::Material* source);
        void GetTreeInstanceMatrix(Matrix4x4f& out, const Vector3f& worldPosition,
                                   const TreeInstance& instance) const;
        void MainThreadCleanup();
    };

    explicit TreeDatabase(TerrainData* owner) : m_Owner(owner) {}
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    std::vector<TreeInstance>& GetInstances() { return m_Instances; }
    const std::vector<TreeInstance>& GetInstances() const { return m_Instances; }
    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    const std::vector<Prototype>& GetPrototypes() const { return m_Prototypes; }
    TerrainData* GetOwner() const { return m_Owner; }
    bool HasUsablePrototype() const;

    // Prepares every prototype again, then has the terrains flush their
    // renderers.
    void RefreshPrototypes();
    // Clamps positions into the terrain and removes trees of no prototype.
    void ValidateTrees();
    void MainThreadCleanup();

private:
    std::vector<TreeInstance> m_Instances;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<Prototype> m_Prototypes;
    TerrainData* m_Owner;
};

// Whether the list holds materials and every one resolves; logs the reason
// otherwise.
bool CheckMaterialsNotNull(const Renderer& renderer, Ludra::GameObject& prefab);

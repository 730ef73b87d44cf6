// Renderer records placed by hand for culling tests: culling reads only
// their nodes, bounds and transform data.
#pragma once

#include <vector>

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

namespace cullingtest
{
// A renderer record without a component: culling reads only its node, its
// bounds and its transform data.
class PlacedRenderer : public BaseRenderer
{
public:
    PlacedRenderer() : BaseRenderer(0) {}
    void Render(int, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
    void SetLightmapped(int index) { SetLightmapIndexIntNoDirty(index, kStaticLightmap); }
    // Writes the transform data directly, since no Transform stands behind this record. The matrix
    // has no rotation or scale, so the same extent serves both boxes, and clearing the dirty flags
    // last marks the data as current.
    void Place(const Vector3f& center, float extent)
    {
        m_TransformInfo.worldMatrix = Matrix4x4f::identity;
        m_TransformInfo.worldMatrix.Get(0, 3) = center.x;
        m_TransformInfo.worldMatrix.Get(1, 3) = center.y;
        m_TransformInfo.worldMatrix.Get(2, 3) = center.z;
        m_TransformInfo.worldAABB = AABB(center, Vector3f(extent, extent, extent));
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(extent, extent, extent));
        ClearDirtyFlags();
    }
};

// One renderer list of placed renderers, culled as the dynamic list.
struct Placed
{
    // Members are initialised in the order they are declared, so renderers has to stay declared
    // before nodes, and nodes before bounds. The nodes keep addresses into renderers, which must
    // therefore not be resized afterwards.
    explicit Placed(int count) : renderers(static_cast<size_t>(count)), nodes(renderers.size()), bounds(nodes.size())
    {
        for (size_t i = 0; i < renderers.size(); ++i)
            nodes[i].renderer = &renderers[i];
    }
    void Place(int i, const Vector3f& center, float extent = 0.01f, uint32_t layer = 0)
    {
        renderers[i].Place(center, extent);
        bounds[i] = renderers[i].GetTransformInfo().worldAABB;
        nodes[i].layer = layer;
    }
    // The parameters point into this object's vectors, so it has to outlive the culling call. The
    // packed columns are a snapshot: a Place after Fill changes bounds and nodes but not the
    // columns, so Fill has to run again.
    void Fill(SceneCullingParameters& parameters)
    {
        parameters.renderers[kDynamicRenderers] = {bounds.data(), nodes.data(), static_cast<int32_t>(nodes.size())};
        if (withColumns)
            parameters.renderers[kDynamicRenderers].packed = Columns();
    }
    // The columns the scene keeps for its own nodes, made from these.
    PackedCullColumns Columns()
    {
        for (int c = 0; c < 6; ++c)
            columns[c].clear();
        keys.clear();
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            for (int c = 0; c < 3; ++c)
            {
                // Columns 0 to 2 hold the centre and 3 to 5 the extent: for c = 1, centre y goes
                // to column 1 and extent y to column 4.
                columns[c].push_back(bounds[i].m_Center[c]);
                columns[3 + c].push_back(bounds[i].m_Extent[c]);
            }
            // The layer sits in the low bits and flags are added to it. A node without a renderer,
            // or one pending removal, still gets a key, just without the present flag, so key i
            // keeps matching node i.
            uint8_t key = uint8_t(nodes[i].layer & kPackedNodeLayerMask);
            if (nodes[i].renderer != nullptr && !nodes[i].pendingRemoval)
                key |= kPackedNodePresent;
            if (nodes[i].lodMask != 0)
                key |= kPackedNodeInLODGroup;
            keys.push_back(key);
        }
        // Addresses are taken after all pushes, because a growing vector may move its data.
        PackedCullColumns packed;
        for (int c = 0; c < 3; ++c)
        {
            packed.center[c] = columns[c].data();
            packed.extent[c] = columns[3 + c].data();
        }
        packed.keys = keys.data();
        return packed;
    }
    bool withColumns = false;
    std::vector<float> columns[6];
    std::vector<uint8_t> keys;
    std::vector<PlacedRenderer> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
};
}  // namespace cullingtest

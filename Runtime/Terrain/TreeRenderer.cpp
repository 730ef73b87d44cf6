/*
 * Draws a terrain's trees for a camera. Render walks a binary tree of mesh trees: far leaves
 * become prepared billboard meshes, trees in between single billboards, and near ones full meshes
 * whose properties it writes last. LOD trees bypass that walk and are selected by culling.
 * PopulateRenderers builds the per-tree renderers in a linear allocator, and ClearRenderers
 * destroys them in place. Render must run before CollectTreeRenderers, which hands nodes and boxes
 * to the culling; WillRenderTrees then updates wind on visible trees.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRequests.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Graphics/CameraFacing/BillboardBatchManager.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeInstanceRenderers.h"
#include "Runtime/Utilities/CpuFeatures.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Wind/WindManager.h"

namespace
{
constexpr int kBillboardHideFlags = Object::kHideFlagsHideAndDontSave;
constexpr size_t kRendererBlockSize = 8192;
constexpr float kDegreesToRadians = 0.017453292f;

// Towards the far side of a leaf from each of the nine camera cells around
// it (cell 4: the camera above or inside, no order).
const Vector3f kSortDirections[9] = {{-1, 0, 1}, {0, 0, 1},  {1, 0, 1},  {-1, 0, 0}, {0, 0, 0},
                                     {1, 0, 0},  {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};

Shader* FindShaderByName(const char* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// Height is left out, so a camera rising straight up keeps its distance to the trees. The result
// stays squared and must be compared with squared limits.
float HorizontalDistanceSqr(const Vector3f& a, const Vector3f& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The squared horizontal gap from the point to the box (0 above or inside).
float HorizontalDistanceSqr(const Vector3f& p, const AABB& box)
{
    const Vector3f lo = box.GetMin(), hi = box.GetMax();
    float d = 0.0f;
    for (int axis : {0, 2})
    {
        // An axis on which the point lies between the sides adds nothing. For a box from 0 to 10
        // on x and a point at x 13 inside its z range, the result is 9.
        if (p[axis] < lo[axis])
            d += (lo[axis] - p[axis]) * (lo[axis] - p[axis]);
        else if (p[axis] > hi[axis])
            d += (p[axis] - hi[axis]) * (p[axis] - hi[axis]);
    }
    return d;
}

const TreeDatabase::Prototype* PrototypeOf(const TreeDatabase& database, const TreeInstance& instance)
{
    const std::vector<TreeDatabase::Prototype>& prototypes = database.GetPrototypes();
    // Tree indices come from data and may point past the prototype list, so a null result means
    // the tree has no prototype and callers leave it out.
    if (instance.index < 0 || size_t(instance.index) >= prototypes.size())
        return nullptr;
    return &prototypes[size_t(instance.index)];
}

// A 32-bit billboard vertex: the tree's base, its tint, where its picture
// lies in the imposter texture and how the shader spreads the corners.
struct TreeBillboardVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
};
static_assert(sizeof(TreeBillboardVertex) == 32, "a billboard vertex is 32 bytes");

uint8_t ToByte(float v)
{
    // Written as a negated test so that NaN also gives 0; converting NaN to an integer is
    // undefined. Inside the range it rounds to nearest, so 0.5 gives 128.
    if (!(v > 0.0f))
        return 0;
    return v > 1.0f ? 255 : uint8_t(v * 255.0f + 0.5f);
}

// Every product of two channels, rounded as one would be on its own: a
// leaf's mesh would otherwise divide eight times a tree.
struct TintProducts
{
    uint8_t of[256][256];
    // Fills 65536 products once. For 200 and 128 the entry is 200/255 times 128/255, about 0.3937,
    // which ToByte rounds to 100.
    TintProducts()
    {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                of[a][b] = ToByte((float(a) / 255.0f) * (float(b) / 255.0f));
    }
    static const TintProducts& Get()
    {
        // A local static is built on first use, and the language guards that against several
        // threads. Later calls just return the table.
        static const TintProducts kProducts;
        return kProducts;
    }
    ColorRGBA32 Tint(const TreeInstance& instance) const
    {
        const ColorRGBA32& c = instance.color;
        const ColorRGBA32& l = instance.lightmapColor;
        return ColorRGBA32(of[c.r][l.r], of[c.g][l.g], of[c.b][l.b], of[c.a][l.a]);
    }
};

Mesh* NewBillboardMesh()
{
    // The caller owns the mesh and has to free it with DestroySingleObject, as DestroyMeshList and
    // FillBillboardMeshes do.
    auto* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    mesh->SetHideFlags(kBillboardHideFlags);
    mesh->SetName("tree billboard");
    return mesh;
}

void DestroyMeshList(std::vector<Mesh*>& meshes)
{
    for (Mesh* mesh : meshes)
        DestroySingleObject(mesh);
    meshes.clear();
}

void SetQuadIndices(Mesh& mesh, const std::vector<uint16_t>& indices)
{
    // One triangle list over every vertex, keeping the mesh's bounds.
    mesh.SetIndicesComplex(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles,
                           k16BitIndices | kDontSupportSubMeshVertexRanges);
}

// Six indices at out: the two triangles of the quad in the slot.
void WriteQuad(uint16_t* out, int slot)
{
    // Slot 2 uses vertices 8 to 11 and writes 8, 9, 10, 10, 9, 11. The last slot that 16 bits can
    // hold is 16383, with vertices 65532 to 65535, so callers clamp their tree count first.
    const uint16_t v = uint16_t(4 * slot);
    out[0] = v;
    out[1] = uint16_t(v + 1);
    out[2] = uint16_t(v + 2);
    out[3] = uint16_t(v + 2);
    out[4] = uint16_t(v + 1);
    out[5] = uint16_t(v + 3);
}
}  // namespace

// Writes an index list that draws the quads back to front for one camera cell. The vertices stay
// where they are, and just the order in which the index list visits them changes, so a moving
// camera costs no vertex upload.
void WriteSortedBillboardIndices(const Vector3f* positions, int count, int cell, std::vector<uint16_t>& out)
{
    struct BatchItem
    {
        int position;
        float key;
    };
    count = std::clamp(count, 0, TreeRenderer::kMaxTreesPerBillboardMesh);
    const Vector3f& direction = kSortDirections[std::clamp(cell, 0, 8)];
    std::vector<BatchItem> items;
    items.reserve(size_t(count));
    // The key is the position along the cell's direction, and small keys are drawn first. In cell
    // 5 the camera lies beyond the high x side and the direction is (1, 0, 0), so a tree at x 2
    // comes before one at x 9, which is nearer to the camera.
    for (int k = 0; k < count; ++k)
        items.push_back({k, Dot(direction, positions[k])});
    // Cell 4 has a zero direction and so no useful keys; its trees keep list order. The stable
    // sort keeps trees with equal keys in that order too, so they do not swap between sorts.
    if (cell != 4)
        std::stable_sort(items.begin(), items.end(),
                         [](const BatchItem& a, const BatchItem& b) { return a.key < b.key; });
    out.resize(size_t(count) * 6);
    for (size_t k = 0; k < items.size(); ++k)
        WriteQuad(&out[k * 6], items[k].position);
}

// --- The spatial tree ---

TreeBinaryTree::~TreeBinaryTree()
{
    DestroyMeshes();
}

void TreeBinaryTree::DestroyMeshes()
{
    // The pointer is cleared after the mesh goes, so a later call, such as the one from the
    // destructor, does not free it twice.
    DestroySingleObject(mesh);
    mesh = nullptr;
    DestroyMeshList(moreMeshes);
}

// Grows the box by one tree. A stored position is a fraction of the terrain: 0.5 on a terrain 1000
// wide that starts at 100 gives 600. The prototype index is used unchecked, so callers must pass
// trees with a valid one.
void TreeBinaryTreeBuilder::EncapsulateBounds(MinMaxAABB& box, const TreeInstance& instance,
                                              const std::vector<TreeDatabase::Prototype>& prototypes,
                                              const Vector3f& position, const Vector3f& size)
{
    const TreeDatabase::Prototype& p = prototypes[size_t(instance.index)];
    const Vector3f scale(instance.widthScale, instance.heightScale, instance.widthScale);
    const Vector3f world = position + Scale(instance.position, size);
    const Vector3f centre = world + Scale(p.bounds.GetCenter(), scale);
    const Vector3f e = Scale(p.bounds.GetExtent(), scale);
    // A negative scale would give a negative extent and swap the two corners, so the extent is
    // made positive before it is used.
    const Vector3f extent(std::fabs(e.x), std::fabs(e.y), std::fabs(e.z));
    box.Encapsulate(centre - extent);
    box.Encapsulate(centre + extent);
}

AABB TreeBinaryTreeBuilder::CalculateBounds(const std::vector<TreeInstance>& instances,
                                            const std::vector<int32_t>& indices,
                                            const std::vector<TreeDatabase::Prototype>& prototypes,
                                            const Vector3f& position, const Vector3f& size)
{
    if (indices.empty())
        return AABB::zero;
    // The box starts as a point at the first tree's base. Starting from zero would stretch it to
    // the world origin.
    const Vector3f first = position + Scale(instances[size_t(indices[0])].position, size);
    MinMaxAABB box(first, first);
    for (int32_t i : indices)
        EncapsulateBounds(box, instances[size_t(i)], prototypes, position, size);
    return AABB(box);
}

AABB TreeBinaryTreeBuilder::CalculatePosBounds(const std::vector<TreeInstance>& instances,
                                               const std::vector<int32_t>& indices, const Vector3f& position,
                                               const Vector3f& size)
{
    // Measures tree bases without their crowns, unlike CalculateBounds. Split picks its plane from
    // this box, so a single wide crown does not pull the plane away from where the trees stand.
    if (indices.empty())
        return AABB::zero;
    const Vector3f first = position + Scale(instances[size_t(indices[0])].position, size);
    MinMaxAABB box(first, first);
    for (int32_t i : indices)
        box.Encapsulate(position + Scale(instances[size_t(i)].position, size));
    return AABB(box);
}

// Takes the trees whose prototype is a plain mesh; LOD trees and trees without a prototype stay
// out. The result is null when none qualify, and Render then skips the billboard and near-tree
// work.
std::unique_ptr<TreeBinaryTree> TreeBinaryTreeBuilder::Build(TreeDatabase& database, const Vector3f& position,
                                                             const Vector3f& size, int leafSize)
{
    std::vector<int32_t> indices;
    const std::vector<TreeInstance>& instances = database.GetInstances();
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const TreeDatabase::Prototype* p = PrototypeOf(database, instances[i]);
        if (p != nullptr && p->kind == kTreePrototypeMesh)
            indices.push_back(int32_t(i));
    }
    if (indices.empty())
        return nullptr;
    auto root = std::make_unique<TreeBinaryTree>(&database);
    root->instances = std::move(indices);
    Split(*root, position, size, leafSize);
    return root;
}

void TreeBinaryTreeBuilder::Split(TreeBinaryTree& node, const Vector3f& position, const Vector3f& size,
                                  int leafSize)
{
    const TreeDatabase& database = *node.database;
    const std::vector<TreeInstance>& instances = database.GetInstances();
    // Bounds are set before any early return because inner nodes need them as well: the walk drops
    // a whole branch by its box.
    node.bounds = CalculateBounds(instances, node.instances, database.GetPrototypes(), position, size);
    if (int(node.instances.size()) <= leafSize)
        return;
    const AABB p = CalculatePosBounds(instances, node.instances, position, size);
    // Trees on one vertical line cannot be split.
    if (std::fabs(p.GetExtent().x) <= 1e-6f && std::fabs(p.GetExtent().z) <= 1e-6f)
        return;
    // Cuts across the longer horizontal side, with z winning a tie. Height plays no part, which is
    // why trees on one vertical line cannot be parted.
    const Vector3f axis = p.GetExtent().x > p.GetExtent().z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    // The plane passes through the middle of the tree bases. With a centre of x 50, a tree at x 60
    // has distance 10 and goes left, and one at x 40 has -10 and goes right. A tree exactly on the
    // plane goes right.
    node.splittingPlane = Plane(axis, -Dot(axis, p.GetCenter()));
    std::vector<int32_t> positive, other;
    for (int32_t i : node.instances)
    {
        const Vector3f world = position + Scale(instances[size_t(i)].position, size);
        (node.splittingPlane.GetDistanceToPoint(world) > 0.0f ? positive : other).push_back(i);
    }
    // When rounding puts all trees on one side, the node stays a leaf above the leaf size.
    // Splitting on would repeat the same step without end.
    if (positive.empty() || other.empty())
        return;
    // An inner node gives its list away, so a tree index sits in exactly one leaf and the walk
    // meets it once.
    node.instances.clear();
    node.left = std::make_unique<TreeBinaryTree>(node.database);
    node.left->instances = std::move(positive);
    node.right = std::make_unique<TreeBinaryTree>(node.database);
    node.right->instances = std::move(other);
    Split(*node.left, position, size, leafSize);
    Split(*node.right, position, size, leafSize);
}

// --- The renderer ---

TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& position)
    : m_RendererAllocator(kRendererBlockSize, kMemTerrain)
{
    // Leaving here keeps the database pointer unset, and Render and ReloadTrees do nothing without
    // it.
    if (!database.HasUsablePrototype())
        return;
    m_Database = &database;
    m_TerrainSize = database.GetOwner()->GetHeightmap().GetSize();
    m_Position = position;
    // Made before the billboard material, which takes its texture from it.
    m_ImposterRenderTexture = std::make_unique<ImposterRenderTexture>(database);
    Shader* shader = FindShaderByName("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr)
    {
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                    "in Graphics settings.");
        shader = FindShaderByName("Diffuse");
        if (shader == nullptr)
            shader = Shader::GetDefault();
    }
    if (shader != nullptr)
    {
        m_BillboardMaterial = Ludra::Material::CreateMaterial(*shader, kBillboardHideFlags);
        static const Vendra::FastPropertyName mainTex("_MainTex");
        // The fallback shaders may not have this property, so it is tested before the texture is
        // set.
        if (m_BillboardMaterial->HasProperty(mainTex))
            m_BillboardMaterial->SetTexture(mainTex, m_ImposterRenderTexture->GetTexture());
    }
    // Needs the position and size set above, because the tree stores world-space boxes and planes.
    // The instance count is noted right after, so Render can tell when the trees have changed.
    m_TreeBinaryTree = TreeBinaryTreeBuilder::Build(database, m_Position, m_TerrainSize, kDefaultLeafSize);
    m_BuiltInstanceCount = database.GetInstances().size();
    PopulateRenderers();
}

TreeRenderer::~TreeRenderer()
{
    // The order matters. The billboard cleanup follows pointers into the leaves, so it must come
    // before the spatial tree goes, and the material that shows the imposter texture goes before
    // that texture.
    ClearRenderers();
    CleanupBillboardMeshes();
    m_TreeBinaryTree.reset();
    DestroySingleObject(m_BillboardMaterial);
    m_ImposterRenderTexture.reset();
}

Vector3f TreeRenderer::GetWorldPosition(const TreeInstance& instance) const
{
    return m_Position + Scale(instance.position, m_TerrainSize);
}

AABB TreeRenderer::TreeWorldBox(int instance) const
{
    // The renderer's box is the same box, kept from when it was made.
    const int32_t node = m_TreeIndexToSceneNode.size() > size_t(instance) ? m_TreeIndexToSceneNode[size_t(instance)] : -1;
    // The node number is used for the mesh-tree boxes without looking at the prototype's kind.
    // Indices must therefore come from the spatial tree's leaves, which were filled with mesh
    // trees; an LOD tree's number belongs to another list.
    if (node >= 0 && size_t(node) < m_MeshTreeBounds.size())
        return m_MeshTreeBounds[size_t(node)];
    return InstanceWorldBox(m_Database->GetInstances()[size_t(instance)]);
}

AABB TreeRenderer::InstanceWorldBox(const TreeInstance& instance) const
{
    // Starts from the tree's base, so the box covers that point even when the prototype's bounds
    // lie away from it.
    MinMaxAABB box(GetWorldPosition(instance), GetWorldPosition(instance));
    TreeBinaryTreeBuilder::EncapsulateBounds(box, instance, m_Database->GetPrototypes(), m_Position, m_TerrainSize);
    return AABB(box);
}

void TreeRenderer::ReloadTrees(int leafSize)
{
    if (m_Database == nullptr)
        return;
    m_TerrainSize = m_Database->GetOwner()->GetHeightmap().GetSize();
    // Replacing the tree frees the old leaves together with their meshes, so the list of drawn
    // leaves below has to be emptied or it would point at freed nodes. The renderers are just
    // flagged here, and the next Render rebuilds them.
    m_TreeBinaryTree = TreeBinaryTreeBuilder::Build(*m_Database, m_Position, m_TerrainSize, leafSize);
    m_BuiltInstanceCount = m_Database->GetInstances().size();
    m_RenderedBatches.clear();
    m_FullTrees.clear();
    m_ReloadRenderers = true;
}

void TreeRenderer::CleanupBillboardMeshes()
{
    for (TreeBinaryTree* leaf : m_RenderedBatches)
    {
        // Setting the visibility back to 0 together with freeing the meshes makes RenderBatch
        // build them again the next time the leaf is drawn.
        leaf->DestroyMeshes();
        leaf->visibility = 0;
    }
    m_RenderedBatches.clear();
    DestroyMeshList(m_BillboardMeshes);
}

void TreeRenderer::Render(Camera& camera, const std::vector<Light*>& lights, float treeDistance,
                          float billboardDistance, float crossFade, int /*maxFullLOD*/, int layer)
{
    if (m_Database == nullptr)
        return;
    // Trees added or removed without telling the terrain: the spatial tree
    // and the renderers are built again before anything reads them.
    if (m_Database->GetInstances().size() != m_BuiltInstanceCount)
        ReloadTrees();
    // A rebuild resolves the wind assets afresh, so the cheaper pointer update is needed just when
    // there was no rebuild.
    if (m_ReloadRenderers)
    {
        ClearRenderers();
        PopulateRenderers();
        m_ReloadRenderers = false;
    }
    else
        UpdateWindAssetPointers();
    // Must run before the current layer is stored below, because it compares the new layer with
    // the old one to see whether the nodes need updating.
    RenderLODTrees(camera, layer);
    m_CurrentLayer = layer;
    Plane frustum[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), frustum);
    // Laid out four planes a group, as the box test of every tree wants them.
    Vector4f planes[8];
    PrepareOptimizedPlanes(frustum, 6, planes);
    m_SingleBillboardCount = 0;
    // Without mesh trees there are no billboards to draw here. The LOD trees were already dealt
    // with above.
    if (m_TreeBinaryTree == nullptr)
    {
        m_FullTrees.clear();
        return;
    }
    // Keeps the billboard distance plus the fade within the tree distance. With a tree distance of
    // 100, a billboard distance of 90 and a fade of 20, the fade becomes 10 and the near distance
    // 100.
    billboardDistance = std::min(billboardDistance, treeDistance);
    crossFade = crossFade < 0.0f ? 0.0f : std::min(crossFade, treeDistance - billboardDistance);
    m_LastBillboardDistance = billboardDistance;
    m_LastCrossFade = crossFade;
    const float nearDistance = billboardDistance + crossFade;
    const Vector3f cameraPosition = camera.GetPosition();

    // Kept between passes so that a pass allocates nothing once warm.
    std::vector<TreeBinaryTree*>& previous = m_PreviousBatches;
    // After the swap the rendered list holds the leaves of an older pass. They are not read and
    // are cleared below.
    previous.swap(m_RenderedBatches);
    // Marks leaves from the last pass as pending with -1. RenderBatch sets them back to 1 with
    // their meshes kept, and those still at -1 after the walk lose them. A value of 0 means there
    // are no meshes.
    for (TreeBinaryTree* leaf : previous)
        if (leaf->visibility == 1)
            leaf->visibility = -1;
    m_RenderedBatches.clear();
    m_FullTrees.clear();
    std::vector<int32_t>& singles = m_Singles;
    singles.clear();
    m_SingleKeys.clear();
    RenderRecurse(*m_TreeBinaryTree, planes, singles, cameraPosition, nearDistance * nearDistance,
                  treeDistance * treeDistance);
    // Leaves not drawn in this pass give up their meshes at once.
    for (TreeBinaryTree* leaf : previous)
        if (leaf->visibility == -1)
        {
            leaf->DestroyMeshes();
            leaf->visibility = 0;
        }
    // Far to near, trees at one distance kept in walk order: a stable sort
    // of the keys the walk made (std::stable_sort would take a buffer from
    // the heap every pass).
    std::sort(m_SingleKeys.begin(), m_SingleKeys.end());
    // The low half of a key is the tree's slot in walk order and the high half its inverted
    // distance. The cast to 32 bits drops the distance, and the slot then picks the tree.
    m_SortedSingles.resize(singles.size());
    for (size_t k = 0; k < singles.size(); ++k)
        m_SortedSingles[k] = singles[uint32_t(m_SingleKeys[k])];
    singles.swap(m_SortedSingles);

    Vendra::PropertySheet& globals = *Vendra::GetSharedPassContext().properties;
    // Name look-ups take the registry's lock and search it: once a process.
    static const struct LightNames
    {
        Vendra::FastPropertyName directions[4], colors[4];
        LightNames()
        {
            for (int i = 0; i < 4; ++i)
            {
                const std::string n = std::to_string(i);
                directions[i] = Vendra::FastPropertyName(("_TerrainTreeLightDirections" + n).c_str());
                colors[i] = Vendra::FastPropertyName(("_TerrainTreeLightColors" + n).c_str());
            }
        }
    } kLightNames;
    // At most four lights are used, in list order; further ones are ignored.
    const size_t lit = std::min<size_t>(lights.size(), 4);
    for (size_t i = 0; i < 4; ++i)
    {
        if (i < lit && lights[i] != nullptr)
        {
            const Transform* transform = lights[i]->QueryComponent<Transform>();
            const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
            // The light shines along its local z axis, so the negated vector points from the tree
            // back to the light. Without a transform the rotation is the identity and the result
            // is (0, 0, -1).
            const Vector3f direction = -RotateVectorByQuat(rotation, Vector3f(0, 0, 1));
            globals.SetVector(kLightNames.directions[i], Vector4f(direction, 0.0f));
            const ColorRGBAf& c = lights[i]->GetFinalColor();
            globals.SetVector(kLightNames.colors[i], Vector4f(c.r, c.g, c.b, c.a));
        }
        else
            globals.SetVector(kLightNames.colors[i], Vector4f(0, 0, 0, 0));
    }

    // Comes before the shader properties are written, since both UpdateShaderProps and
    // SetFullTreeProperties read the imposter camera's matrix or parameters afterwards.
    if (m_ImposterRenderTexture->UpdateImposters(camera) && m_BillboardMaterial != nullptr)
    {
        static const Vendra::FastPropertyName mainTex("_MainTex");
        if (m_BillboardMaterial->HasProperty(mainTex))
            m_BillboardMaterial->SetTexture(mainTex, m_ImposterRenderTexture->GetTexture());
    }
    // Has to precede the billboard draws, because DrawBillboardMesh copies these properties into
    // the renderers it adds.
    UpdateShaderProps(camera, billboardDistance);
    // The walk visited the far half first, so the leaves are added roughly back to front. The
    // single billboards lie nearer and follow after them.
    for (TreeBinaryTree* leaf : m_RenderedBatches)
    {
        if (leaf->mesh != nullptr)
            DrawBillboardMesh(*leaf->mesh, camera);
        for (Mesh* more : leaf->moreMeshes)
            DrawBillboardMesh(*more, camera);
    }
    m_SingleBillboardCount = int(singles.size());
    if (!singles.empty())
    {
        // The trees were sorted far to near above, so the quads can be written in list order and
        // the index list needs no sorting. The meshes are reused from pass to pass and are marked
        // dynamic for that.
        FillBillboardMeshes(m_BillboardMeshes, singles.data(), int(singles.size()), true, true);
        for (Mesh* mesh : m_BillboardMeshes)
            DrawBillboardMesh(*mesh, camera);
    }
    // Runs last and works on the near trees found by the walk, using the distances stored on them.
    SetFullTreeProperties(camera, billboardDistance, crossFade, layer);
}

void TreeRenderer::RenderRecurse(TreeBinaryTree& node, const Vector4f planes[8], std::vector<int32_t>& singles,
                                 const Vector3f& cameraPosition, float nearSqr, float farSqr)
{
    // The distance to the box is never more than the distance to any point in it, so a branch
    // beyond the tree distance can be dropped whole.
    const float d = HorizontalDistanceSqr(cameraPosition, node.bounds);
    if (d > farSqr)
        return;
    if (node.left != nullptr)
    {
        // The half away from the camera first: leaves come back to front.
        if (node.splittingPlane.GetDistanceToPoint(cameraPosition) > 0.0f)
        {
            // The left child holds the positive side of the plane. A camera on that side visits
            // the right child first.
            RenderRecurse(*node.right, planes, singles, cameraPosition, nearSqr, farSqr);
            RenderRecurse(*node.left, planes, singles, cameraPosition, nearSqr, farSqr);
        }
        else
        {
            RenderRecurse(*node.left, planes, singles, cameraPosition, nearSqr, farSqr);
            RenderRecurse(*node.right, planes, singles, cameraPosition, nearSqr, farSqr);
        }
        return;
    }
    std::vector<TreeInstance>& instances = m_Database->GetInstances();
    // The leaf reaches into the near range, so its trees are sorted one by one. With a near
    // distance of 60 and a tree distance of 100, a tree at 40 becomes a full mesh, one at 80 a
    // single billboard and one at 120 nothing.
    if (d <= nearSqr)
    {
        // Trees past the near distance draw as single billboards when in
        // view and not at all otherwise; a leaf wholly out of view (its box
        // grown a hair so rounding never drops a tree on its edge) spares
        // each of them the test.
        const AABB grown(node.bounds.GetCenter(), node.bounds.GetExtent() * 1.0001f + Vector3f(1e-3f, 1e-3f, 1e-3f));
        const bool leafInView = IntersectAABBPlaneBoundsOptimized(grown, planes, 8);
        for (int32_t i : node.instances)
        {
            TreeInstance& tree = instances[size_t(i)];
            // The distance is kept on the instance itself, since SetFullTreeProperties takes the
            // fade from it after the walk.
            tree.cameraDistanceSqr = HorizontalDistanceSqr(cameraPosition, GetWorldPosition(tree));
            // Written so a tree whose distance is NaN (a NaN position) is
            // dropped too: the keys below order only real distances.
            if (!(tree.cameraDistanceSqr < farSqr))
                continue;
            // Near trees are listed without a view test. CollectTreeRenderers passes them on to
            // the culling, which needs them all.
            if (tree.cameraDistanceSqr < nearSqr)
                m_FullTrees.push_back(i);
            else if (leafInView && IntersectAABBPlaneBoundsOptimized(TreeWorldBox(i), planes, 8))
            {
                // A distance is never negative, so its bits order as it
                // does; inverted, the far trees come first.
                uint32_t bits;
                std::memcpy(&bits, &tree.cameraDistanceSqr, sizeof(bits));
                // Squared distances 4 and 9 have the bits 0x40800000 and 0x41100000, inverted
                // 0xBF7FFFFF and 0xBEEFFFFF, so the tree at 9 sorts first. The slot in the low
                // half settles ties by walk order.
                m_SingleKeys.push_back(uint64_t(~bits) << 32 | uint32_t(singles.size()));
                singles.push_back(i);
            }
        }
        return;
    }
    // A leaf fully past the near distance is drawn whole or not at all. No tree in it is measured,
    // so some may stand a little beyond the tree distance.
    if (!IntersectAABBPlaneBoundsOptimized(node.bounds, planes, 8))
        return;
    const Vector3f lo = node.bounds.GetMin(), hi = node.bounds.GetMax();
    // Numbers the nine cells around the leaf. The column is 0, 1 or 2 from low to high x, and the
    // row adds 0 for high z, 3 for the middle and 6 for low z. A camera beyond high x and below
    // low z is in cell 8.
    const int x = cameraPosition.x > hi.x ? 2 : cameraPosition.x > lo.x ? 1 : 0;
    const int z = cameraPosition.z > hi.z ? 0 : cameraPosition.z > lo.z ? 3 : 6;
    node.sortCell = x + z;
    // Must come before the test below. Newly built meshes have no indices, and RenderBatch resets
    // the last cell to -1 so that SortLeaf is sure to write them.
    RenderBatch(node);
    // The draw order depends on the cell alone, so the indices are left as they are while the
    // camera stays in the same one.
    if (node.sortCell != node.lastSortCell)
    {
        node.lastSortCell = node.sortCell;
        SortLeaf(node, cameraPosition);
    }
}

void TreeRenderer::SortLeaf(TreeBinaryTree& leaf, const Vector3f& /*cameraPosition*/)
{
    const std::vector<TreeInstance>& instances = m_Database->GetInstances();
    const int count = int(leaf.instances.size());
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    // Walks the leaf's trees in the same chunks as FillBillboardMeshes, so quad k of a chunk is
    // the k-th tree of that mesh. Sorting is done within a mesh, and the order between meshes
    // stays fixed.
    for (int first = 0, chunk = 0; first < count; first += kMaxTreesPerBillboardMesh, ++chunk)
    {
        const int n = std::min(kMaxTreesPerBillboardMesh, count - first);
        positions.clear();
        for (int k = 0; k < n; ++k)
            positions.push_back(GetWorldPosition(instances[size_t(leaf.instances[size_t(first + k)])]));
        WriteSortedBillboardIndices(positions.data(), n, leaf.sortCell, indices);
        // The first chunk lives in the leaf itself and the rest in its extra list, so chunk 1 is
        // at position 0 there.
        Mesh* mesh = chunk == 0 ? leaf.mesh : leaf.moreMeshes[size_t(chunk - 1)];
        if (mesh != nullptr)
            SetQuadIndices(*mesh, indices);
    }
}

void TreeRenderer::RenderBatch(TreeBinaryTree& leaf)
{
    // Builds meshes just for a leaf that has none. A leaf marked -1 was drawn in the last pass and
    // keeps its meshes and index order.
    if (leaf.visibility == 0)
    {
        leaf.DestroyMeshes();
        std::vector<Mesh*> meshes;
        // Asks for no indices, since SortLeaf writes them for the camera's cell straight
        // afterwards.
        FillBillboardMeshes(meshes, leaf.instances.data(), int(leaf.instances.size()), false, false);
        if (!meshes.empty())
        {
            leaf.mesh = meshes[0];
            leaf.moreMeshes.assign(meshes.begin() + 1, meshes.end());
        }
        leaf.lastSortCell = -1;
    }
    leaf.visibility = 1;
    m_RenderedBatches.push_back(&leaf);
}

// Consecutive meshes of at most a 16-bit mesh's worth of trees, in list
// order; spare meshes of a longer earlier list go.
void TreeRenderer::FillBillboardMeshes(std::vector<Mesh*>& meshes, const int32_t* indices, int count,
                                       bool withIndices, bool dynamic) const
{
    // Rounds up, so one tree past a full mesh needs a second one, and a count of 0 needs none and
    // frees what the list held.
    const size_t needed = size_t((count + kMaxTreesPerBillboardMesh - 1) / kMaxTreesPerBillboardMesh);
    while (meshes.size() > needed)
    {
        DestroySingleObject(meshes.back());
        meshes.pop_back();
    }
    while (meshes.size() < needed)
    {
        meshes.push_back(NewBillboardMesh());
        // The mark is set once, when a mesh is made. A list must therefore be used with the same
        // setting throughout.
        if (dynamic)
            meshes.back()->MarkDynamic();
    }
    for (size_t m = 0; m < needed; ++m)
    {
        // Full meshes come first and the last one takes the remainder. SortLeaf relies on this
        // split.
        const int first = int(m) * kMaxTreesPerBillboardMesh;
        GenerateBillboardMesh(*meshes[m], indices + first, std::min(kMaxTreesPerBillboardMesh, count - first),
                              withIndices);
    }
}

// Works out once per mesh what depends on the prototype alone, so the vertex loops just multiply
// by the tree's scales. It runs before each mesh is filled and so picks up changed prototypes.
void TreeRenderer::PrepareBillboardShapes() const
{
    // A tree whose prototype changed since the tree was built draws as
    // nothing until the next rebuild: the last entry, for an index past
    // both lists, is a prototype of no size without a picture.
    static const TreeDatabase::Prototype kNone = [] {
        TreeDatabase::Prototype none;
        none.height = none.visibleHeight = none.width = 0.0f;
        return none;
    }();
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Database->GetPrototypes();
    const std::vector<Rectf>& areas = m_ImposterRenderTexture->GetAreas();
    // The prototype list and the picture list can differ in length. The table covers the longer
    // one plus the empty entry at the end.
    const size_t count = std::max(prototypes.size(), areas.size());
    m_BillboardShapes.resize(count + 1);
    for (size_t i = 0; i <= count; ++i)
    {
        const TreeDatabase::Prototype& p = i < prototypes.size() ? prototypes[i] : kNone;
        const Rectf area = i < areas.size() ? areas[i] : Rectf(0, 0, 0, 0);
        // The quad is a square with the longer side. For height 10, visible height 8 and width 12
        // the side is 12, of which 3 lie below the base and 9 above, again 12 in total.
        const float m = std::max(p.height, p.width);
        BillboardShape& s = m_BillboardShapes[i];
        s.size = m;
        // The packed writer loads four floats starting at size and four starting at boxWidth, so
        // the order of the fields in the struct must match its lanes.
        s.width = s.boxWidth = s.boxDepth = p.width;
        s.below = (p.height - p.visibleHeight) + (m - p.height) * 0.5f;
        s.above = p.visibleHeight + (m - p.height) * 0.5f;
        s.height = p.height;
        // Fills the fourth lane of the box load. The packed writer computes with it but drops the
        // result.
        s.unused = 0.0f;
        s.left = area.x;
        s.right = area.x + area.width;
        // The middle of the trunk and crown above the base, for the bounds. With height 10 and
        // visible height 8 it is 3, so the box runs from -2 to 8.
        s.centre = p.visibleHeight - p.height * 0.5f;
    }
}

namespace
{
// One mesh's worth of trees and what their billboards need.
struct BillboardJob
{
    // Borrows its pointers from the database, the caller's list and the shape table. None of them
    // may be resized while a job is running.
    const TreeInstance* instances;
    const int32_t* indices;
    int count;
    const TreeRenderer::BillboardShape* shapes;
    size_t none;  // the entry of an index past every prototype
    Vector3f origin, size;

    const TreeRenderer::BillboardShape& ShapeOf(const TreeInstance& tree) const
    {
        const size_t index = size_t(tree.index);  // a negative index lands past the end too
        return shapes[index < none ? index : none];
    }
};

// Any vertex layout, channel by channel; the bounds into lo and hi.
void WriteBillboardsPlain(const BillboardJob& job, Mesh& mesh, float lo[3], float hi[3])
{
    // The slower path for meshes whose layout does not match TreeBillboardVertex. It has to give
    // the same values as the packed form, so a change to one must be made in the other too.
    StrideIterator<Vector3f> position = mesh.GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    StrideIterator<ColorRGBA32> color =
        mesh.GetChannelBegin<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4);
    StrideIterator<Vector2f> uv0 = mesh.GetChannelBegin<Vector2f>(kShaderChannelTexCoord0, kChannelFormatFloat, 2);
    StrideIterator<Vector2f> uv1 = mesh.GetChannelBegin<Vector2f>(kShaderChannelTexCoord1, kChannelFormatFloat, 2);
    const TintProducts& products = TintProducts::Get();
    for (int k = 0; k < job.count; ++k)
    {
        const TreeInstance& tree = job.instances[size_t(job.indices[k])];
        const TreeRenderer::BillboardShape& s = job.ShapeOf(tree);
        const float w = tree.widthScale, h = tree.heightScale;
        const Vector3f q(job.origin.x + tree.position.x * job.size.x, job.origin.y + tree.position.y * job.size.y,
                         job.origin.z + tree.position.z * job.size.z);
        const ColorRGBA32 tint = products.Tint(tree);
        // Halving is exact, so the corners are these values or their negations.
        const float across = 0.5f * w * s.size, wide = 0.5f * w * s.width;
        const float below = -h * s.below, above = h * s.above;
        // Corners go lower left, lower right, upper left, upper right, which fits the two
        // triangles of WriteQuad. The first pair holds the picture column and the sideways spread,
        // the second the offsets across and up.
        const Vector2f corners0[4] = {{s.left, -across}, {s.right, -across}, {s.left, across}, {s.right, across}};
        const Vector2f corners1[4] = {{-wide, below}, {wide, below}, {-wide, above}, {wide, above}};
        for (int v = 0; v < 4; ++v, ++position, ++color, ++uv0, ++uv1)
        {
            *position = q;
            *color = tint;
            *uv0 = corners0[v];
            *uv1 = corners1[v];
        }
        // The half width is used on x and z alike, so the box holds the quad whichever way it
        // turns about the vertical axis.
        const float centre[3] = {q.x, q.y + h * s.centre, q.z};
        const float halfWidth = std::fabs(wide);
        const float half[3] = {halfWidth, std::fabs(0.5f * h * s.height), halfWidth};
        for (int axis = 0; axis < 3; ++axis)
        {
            // Written so that a NaN fails both comparisons below and leaves the bounds as they
            // were. The packed form gets the same effect from its operand order.
            const float a = centre[axis] - half[axis], b = centre[axis] + half[axis];
            lo[axis] = a < lo[axis] ? a : lo[axis];
            hi[axis] = b > hi[axis] ? b : hi[axis];
        }
    }
}

#if defined(__SSE2__)
// The same values as the plain form, lane by lane in the same operations,
// a quad as eight 16-byte writes into vertices laid out as
// TreeBillboardVertex.
__attribute__((always_inline)) inline void WriteBillboardsPackedBody(const BillboardJob& job, uint8_t* out,
                                                                     float lo[3], float hi[3])
{
    // Both loads below read across neighbouring fields: position with the width scale behind it,
    // then the two scales. Moving these fields in TreeInstance would feed wrong values to the
    // lanes, so the build stops instead.
    static_assert(offsetof(TreeInstance, widthScale) == 12 && offsetof(TreeInstance, heightScale) == 16,
                  "the scales follow the position");
    const __m128 origin = _mm_setr_ps(job.origin.x, job.origin.y, job.origin.z, 0.0f);
    const __m128 size = _mm_setr_ps(job.size.x, job.size.y, job.size.z, 0.0f);
    const __m128 absolute = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    // Clears the fourth lane of the position, where the tint bits are put in afterwards.
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 onlyY = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
    const __m128 halves = _mm_setr_ps(0.5f, 0.5f, 1.0f, 1.0f);
    // An exclusive or with -0.0 flips a lane's sign. The three masks turn the shared corner values
    // into the lower left, lower right and upper left vertices; the upper right one needs no flip.
    const __m128 flip0 = _mm_setr_ps(0.0f, -0.0f, -0.0f, 0.0f), flip1 = _mm_setr_ps(0.0f, -0.0f, 0.0f, 0.0f),
                 flip2 = _mm_setr_ps(0.0f, 0.0f, -0.0f, 0.0f);
    __m128 low = _mm_set1_ps(INFINITY), high = _mm_set1_ps(-INFINITY);
    const TintProducts& products = TintProducts::Get();
    // A tree takes 128 bytes, four vertices of 32. The output has to have room for that many per
    // tree.
    for (int k = 0; k < job.count; ++k, out += 4 * sizeof(TreeBillboardVertex))
    {
        const TreeInstance& tree = job.instances[size_t(job.indices[k])];
        const TreeRenderer::BillboardShape& s = job.ShapeOf(tree);
        const __m128 place = _mm_loadu_ps(&tree.position.x);  // x, y, z, width scale
        const __m128 scales = _mm_loadu_ps(&tree.widthScale);  // width scale, height scale, ...
        // The same order of operations as in the plain form, first the product and then the sum,
        // so both round alike.
        const __m128 q = _mm_add_ps(origin, _mm_mul_ps(place, size));
        const ColorRGBA32 tint = products.Tint(tree);
        // The copy takes the colour's bytes unchanged. They land in bytes 12 to 15 of the vertex,
        // where the colour field sits behind the position.
        uint32_t tintBits;
        std::memcpy(&tintBits, &tint, sizeof(tintBits));
        const __m128 first = _mm_or_ps(_mm_and_ps(q, xyz),
                                       _mm_castsi128_ps(_mm_slli_si128(_mm_cvtsi32_si128(int(tintBits)), 12)));
        // across, wide, below, above: (0.5 w) M, (0.5 w) width, (-h) below, h above;
        // -h is a sign flip (flip2), as the plain form's is: a product by -1
        // would keep a NaN's sign.
        const __m128 corner = _mm_mul_ps(
            _mm_mul_ps(_mm_xor_ps(_mm_shuffle_ps(scales, scales, _MM_SHUFFLE(1, 1, 0, 0)), flip2), halves),
            _mm_loadu_ps(&s.size));
        // Lane 0 is a filler that the picture's left or right edge replaces when the vertex is
        // stored.
        const __m128 lower = _mm_shuffle_ps(corner, corner, _MM_SHUFFLE(2, 1, 0, 0));  // -, across, wide, below
        const __m128 upper = _mm_shuffle_ps(corner, corner, _MM_SHUFFLE(3, 1, 0, 0));  // -, across, wide, above
        const __m128 left = _mm_load_ss(&s.left), right = _mm_load_ss(&s.right);
        // The first 16 bytes, position and tint, are the same for all four corners. Just the
        // second half differs from vertex to vertex.
        _mm_storeu_ps(reinterpret_cast<float*>(out), first);
        // Gives left, -across, -wide, below, which matches corner 0 of the plain form.
        _mm_storeu_ps(reinterpret_cast<float*>(out + 16), _mm_xor_ps(_mm_move_ss(lower, left), flip0));
        _mm_storeu_ps(reinterpret_cast<float*>(out + 32), first);
        _mm_storeu_ps(reinterpret_cast<float*>(out + 48), _mm_xor_ps(_mm_move_ss(lower, right), flip1));
        _mm_storeu_ps(reinterpret_cast<float*>(out + 64), first);
        _mm_storeu_ps(reinterpret_cast<float*>(out + 80), _mm_xor_ps(_mm_move_ss(upper, left), flip2));
        _mm_storeu_ps(reinterpret_cast<float*>(out + 96), first);
        _mm_storeu_ps(reinterpret_cast<float*>(out + 112), _mm_move_ss(upper, right));
        // The box: centre (q.x, q.y + h centre, q.z), half (|wide|, |(0.5 h) height|, |wide|).
        const __m128 raised = _mm_add_ps(_mm_shuffle_ps(q, q, _MM_SHUFFLE(1, 1, 1, 1)),
                                         _mm_mul_ps(_mm_shuffle_ps(scales, scales, _MM_SHUFFLE(1, 1, 1, 1)),
                                                    _mm_load_ss(&s.centre)));
        // Keeps x and z of the base and takes the raised middle for y alone.
        const __m128 centre = _mm_or_ps(_mm_andnot_ps(onlyY, q),
                                        _mm_and_ps(onlyY, _mm_shuffle_ps(raised, raised, _MM_SHUFFLE(0, 0, 0, 0))));
        // Multiplies by half the scale first and then by the size, as the plain form does.
        // Clearing the sign bit then gives the absolute value, so negative scales still make a
        // proper box.
        const __m128 half = _mm_and_ps(
            absolute, _mm_mul_ps(_mm_mul_ps(_mm_shuffle_ps(scales, scales, _MM_SHUFFLE(0, 0, 1, 0)), _mm_set1_ps(0.5f)),
                                 _mm_loadu_ps(&s.boxWidth)));
        // The order of the operands matters: these instructions return the second one when either
        // is NaN, so a tree with a NaN position leaves the bounds gathered so far intact.
        low = _mm_min_ps(_mm_sub_ps(centre, half), low);
        high = _mm_max_ps(_mm_add_ps(centre, half), high);
    }
    // The aligned stores need 16-byte alignment. The results replace lo and hi without merging, so
    // the caller has to start from infinities for both forms to agree.
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, low);
    _mm_store_ps(h, high);
    for (int axis = 0; axis < 3; ++axis)
    {
        lo[axis] = l[axis];
        hi[axis] = h[axis];
    }
}

void WriteBillboardsPackedSse2(const BillboardJob& job, uint8_t* out, float lo[3], float hi[3])
{
    // The shared body is forced inline, so this copy uses the build's base instruction set and the
    // one below is compiled for AVX2 from the same source.
    WriteBillboardsPackedBody(job, out, lo, hi);
}

// The same operations in the three-operand encoding (no fused multiply-add:
// the sums must round as the plain form's do).
__attribute__((target("avx2"))) void WriteBillboardsPackedAvx2(const BillboardJob& job, uint8_t* out, float lo[3],
                                                               float hi[3])
{
    WriteBillboardsPackedBody(job, out, lo, hi);
}

void WriteBillboardsPacked(const BillboardJob& job, uint8_t* out, float lo[3], float hi[3])
{
    // Chosen at run time, since the AVX2 copy would stop with an illegal instruction on a
    // processor without it.
    if (CpuHasAvx2())
        WriteBillboardsPackedAvx2(job, out, lo, hi);
    else
        WriteBillboardsPackedSse2(job, out, lo, hi);
}
#endif
}  // namespace

void TreeRenderer::GenerateBillboardMesh(Mesh& mesh, const int32_t* indices, int count, bool withIndices) const
{
    // Keeps the four vertices per tree within reach of 16-bit indices. Trees past the limit must
    // go into another mesh, which FillBillboardMeshes arranges.
    count = std::clamp(count, 0, kMaxTreesPerBillboardMesh);
    const ShaderChannelMask channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                       (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    mesh.ResizeVertices(uint32_t(count) * 4, channels);
    PrepareBillboardShapes();
    // The last entry of the shape table is the empty prototype, so its position serves both as the
    // bound and as the fallback.
    const BillboardJob job{m_Database->GetInstances().data(), indices, count, m_BillboardShapes.data(),
                           m_BillboardShapes.size() - 1, m_Position, m_TerrainSize};
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
#if defined(__SSE2__)
    // The usual layout, one stream in the order of TreeBillboardVertex.
    const VertexData& vertices = mesh.GetVertexData();
    // The layout belongs to the mesh, so it is checked field by field before any raw write. A
    // single mismatch in stream, format, dimension, offset or stride leads to the plain writer.
    const ChannelInfo* c = vertices.GetChannels();
    auto at = [&](ShaderChannel channel, uint8_t format, uint8_t dimension, size_t offset) {
        return c[channel].stream == 0 && c[channel].format == format && c[channel].dimension == dimension &&
               c[channel].offset == offset;
    };
    const bool packed = vertices.GetDataPtr() != nullptr && vertices.GetStream(0).offset == 0 &&
                        vertices.GetStream(0).stride == sizeof(TreeBillboardVertex) &&
                        at(kShaderChannelVertex, kChannelFormatFloat, 3, offsetof(TreeBillboardVertex, position)) &&
                        at(kShaderChannelColor, kChannelFormatColor, 4, offsetof(TreeBillboardVertex, color)) &&
                        at(kShaderChannelTexCoord0, kChannelFormatFloat, 2, offsetof(TreeBillboardVertex, uv0)) &&
                        at(kShaderChannelTexCoord1, kChannelFormatFloat, 2, offsetof(TreeBillboardVertex, uv1));
    if (packed)
        WriteBillboardsPacked(job, vertices.GetDataPtr(), lo, hi);
    else
#endif
        WriteBillboardsPlain(job, mesh, lo, hi);
    const Vector3f boxMin(lo[0], lo[1], lo[2]), boxMax(hi[0], hi[1], hi[2]);
    // Without trees the bounds are still inverted infinities, so an empty mesh gets a zero box.
    mesh.SetBounds(count > 0 ? AABB(MinMaxAABB(boxMin, boxMax)) : AABB::zero);
    mesh.SetChannelsDirty(channels, false);
    if (withIndices)
    {
        // A scratch list kept between calls to save allocations. Its contents mean nothing once
        // the indices are set on the mesh.
        std::vector<uint16_t>& list = m_QuadIndices;
        list.resize(size_t(count) * 6);
        for (int k = 0; k < count; ++k)
            WriteQuad(&list[size_t(k) * 6], k);
        SetQuadIndices(mesh, list);
    }
}

void TreeRenderer::DrawBillboardMesh(Mesh& mesh, Camera& camera)
{
    // The vertices already hold world positions, so the mesh is drawn with the identity matrix.
    MeshIntermediateRenderer* renderer = AddMeshIntermediateRenderer(
        Matrix4x4f::identity, &mesh, PPtr<Ludra::Material>(m_BillboardMaterial), m_CurrentLayer, 1, true, 0, &camera);
    if (renderer == nullptr)
        return;
    // The properties are copied into the renderer and the pointer is set to that copy. The shared
    // block is cleared and refilled in the next pass, so pointing at it directly would tie the
    // draw to later values.
    renderer->GetProperties() = m_BillboardProperties;
    renderer->SetCustomProperties(&renderer->GetProperties());
}

void TreeRenderer::UpdateShaderProps(const Camera& camera, float billboardDistance)
{
    m_BillboardProperties.Clear();
    static const Vendra::FastPropertyName kCameraRight("_TreeBillboardCameraRight");
    static const Vendra::FastPropertyName kCameraUp("_TreeBillboardCameraUp");
    static const Vendra::FastPropertyName kCameraFront("_TreeBillboardCameraFront");
    static const Vendra::FastPropertyName kCameraPos("_TreeBillboardCameraPos");
    static const Vendra::FastPropertyName kDistances("_TreeBillboardDistances");
    // The first three columns of the imposter camera's matrix go out as right, up and front.
    // Taking them from the imposter camera keeps the quads in line with the pictures on them.
    const Matrix4x4f& m = m_ImposterRenderTexture->GetCameraMatrix();
    float p1, p2;
    m_ImposterRenderTexture->GetBillboardParams(p1, p2);
    const Vector3f position = camera.GetPosition();
    m_BillboardProperties.AddPropertyVector(kCameraRight,
                                            Vector4f(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0.0f));
    // The two imposter parameters travel in spare fourth components: p2 with the up vector here,
    // and p1 with the camera position below.
    m_BillboardProperties.AddPropertyVector(kCameraUp,
                                            Vector4f(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), p2));
    m_BillboardProperties.AddPropertyVector(kCameraFront,
                                            Vector4f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0.0f));
    m_BillboardProperties.AddPropertyVector(kCameraPos,
                                            Vector4f(position, p1));
    m_BillboardProperties.AddPropertyVector(kDistances,
                                            Vector4f(billboardDistance, 0.0f, 0.0f, 0.0f));
    // The hash has to be computed after the last property is added, because it covers the block's
    // contents.
    m_BillboardProperties.ComputeHash();
}

void TreeRenderer::SetFullTreeProperties(const Camera& camera, float billboardDistance, float crossFade, int layer)
{
    std::vector<TreeInstance>& instances = m_Database->GetInstances();
    const float nearDistance = billboardDistance + crossFade;
    // Drops trees that got no renderer, for instance because their prototype has no mesh, and
    // trees at or past the near distance. The list is changed in place, so CollectTreeRenderers
    // sees the shortened one.
    m_FullTrees.erase(std::remove_if(m_FullTrees.begin(), m_FullTrees.end(),
                                     [&](int32_t i) {
                                         return m_TreeIndexToSceneNode[size_t(i)] < 0 ||
                                                instances[size_t(i)].cameraDistanceSqr >= nearDistance * nearDistance;
                                     }),
                      m_FullTrees.end());
    const TimeManager* time = GetTimeManagerPtr();
    const float t = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    float p1, p2;
    m_ImposterRenderTexture->GetBillboardParams(p1, p2);
    const Transform* cameraTransform = camera.QueryComponent<Transform>();
    // Without a transform the view direction falls back to the world z axis, so the squash plane
    // still has a normal.
    const Vector3f forward =
        cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    WindManager& wind = WindManager::GetInstance();
    static const Vendra::FastPropertyName kBendTree("_TerrainEngineBendTree");
    static const Vendra::FastPropertyName kInstanceColor("_TreeInstanceColor");
    static const Vendra::FastPropertyName kInstanceScale("_TreeInstanceScale");
    static const Vendra::FastPropertyName kSquashPlaneNormal("_SquashPlaneNormal");
    static const Vendra::FastPropertyName kSquashAmount("_SquashAmount");
    static const Vendra::FastPropertyName kWind("_Wind");
    for (int32_t i : m_FullTrees)
    {
        const TreeInstance& tree = instances[size_t(i)];
        const TreeDatabase::Prototype& p = m_Database->GetPrototypes()[size_t(tree.index)];
        const Vector3f q = GetWorldPosition(tree);
        const float w = tree.widthScale, h = tree.heightScale;
        float fade = 1.0f;
        if (crossFade > 1e-6f)
        {
            // Eases from 0 at the near distance to 1 at the billboard distance. With a near
            // distance of 60, a fade of 10 and a tree at 52.5, f is 0.75 and the fade 0.84375. The
            // test above avoids dividing by a zero fade.
            const float f = std::clamp((nearDistance - std::sqrt(tree.cameraDistanceSqr)) / crossFade, 0.0f, 1.0f);
            fade = f * f * (3.0f - 2.0f * f);
        }
        const Vector4f force = wind.ComputeWindForce(AABB(q, Scale(p.bounds.GetExtent(), Vector3f(w, h, w))));
        // The noise is read at a place that depends on the tree's position and drifts with time,
        // so neighbouring trees sway out of step.
        const float a = (PerlinNoise::Noise(0.22f * q.x - 4.7f * t, 9.005f * q.x) + 0.69f) / 1.483f;
        const float b = (PerlinNoise::Noise(0.22f * q.z - 4.3f * t, 9.005f * q.z) + 0.69f) / 1.483f;
        // The fade scales the sway as well, so a tree comes to rest by the time it changes into
        // its still billboard.
        const float k = fade * p.bendFactor * force.w;
        const Quaternionf gust =
            EulerToQuaternion(Vector3f(0.7f * a * k, 0.0f, 0.5f * b * k) * kDegreesToRadians);
        Quaternionf bend = Quaternionf::identity();
        const float m = std::sqrt(force.x * force.x + force.z * force.z);
        // Without horizontal force there is no direction to lean in, and the division would fail.
        // Otherwise the axis is horizontal and at right angles to the force: force (1, 0, 0) gives
        // axis (0, 0, -1) and, with fade and bend factor 1, 7 degrees.
        if (m > 1e-5f)
            bend = AxisAngleToQuaternion(Vector3f(force.z / m, 0.0f, -force.x / m),
                                         7.0f * fade * p.bendFactor * m * kDegreesToRadians);
        Matrix4x4f bendMatrix;
        // The quick gust is applied first and the steady lean second, as the right-hand rotation
        // of the product acts first.
        QuaternionToMatrix(bend * gust, bendMatrix);
        // Whole-number tinting that keeps full light exact. A colour of 200 with light 255 stays
        // 200, and with light 127 it becomes 200 times 128 shifted down by 8, which is 100.
        auto channel = [](uint8_t c, uint8_t l) { return float((int(c) * (int(l) + 1)) >> 8) / 255.0f; };
        const ColorRGBA32& c = tree.color;
        const ColorRGBA32& l = tree.lightmapColor;

        // Relies on the removal above, which dropped the trees without a node. The block is owned
        // by the renderer, so refilling it here changes what the next draw binds.
        LegacyTreeInstanceRenderer& renderer = *GetMeshTreeRenderer(i);
        MaterialPropertyBlock& block = renderer.GetTreeProperties();
        block.Clear();
        block.AddPropertyMatrix(kBendTree, bendMatrix);
        block.AddPropertyVector(kInstanceColor,
                                Vector4f(channel(c.r, l.r), channel(c.g, l.g), channel(c.b, l.b), channel(c.a, l.a)));
        block.AddPropertyVector(kInstanceScale, Vector4f(w, h, w, 1.0f));
        block.AddPropertyVector(kSquashPlaneNormal,
                                Vector4f(forward, 0.5f * p.width * w * p2));
        // Runs from 1 for a full tree down to 0.04 at the near distance, with 0.52 halfway. The
        // mesh is thus nearly flat when the billboard takes over, and still not quite zero thick.
        block.AddPropertyFloat(kSquashAmount, fade + (1.0f - fade) * 0.04f);
        block.AddPropertyVector(kWind, force);
        block.ComputeHash();
        // The exact comparison works because f is clamped to 1, and 1 times 1 times (3 - 2) is
        // exactly 1.
        renderer.Update(fade == 1.0f);
        // The node is copied out by CollectTreeRenderers, so the layer has to be written before
        // that.
        m_MeshTreeSceneNodes[size_t(m_TreeIndexToSceneNode[size_t(i)])].layer = uint32_t(layer);
    }
}

// --- The renderer set ---

int TreeRenderer::GetMeshTreeSceneNode(int instance) const
{
    if (instance < 0 || size_t(instance) >= m_TreeIndexToSceneNode.size())
        return -1;
    const TreeDatabase::Prototype* p = PrototypeOf(*m_Database, m_Database->GetInstances()[size_t(instance)]);
    // Node numbers of mesh trees and LOD trees index two different lists but share one table. The
    // check of the kind keeps a number from being used on the wrong list.
    return p != nullptr && p->kind == kTreePrototypeMesh ? m_TreeIndexToSceneNode[size_t(instance)] : -1;
}

LegacyTreeInstanceRenderer* TreeRenderer::GetMeshTreeRenderer(int instance) const
{
    const int node = GetMeshTreeSceneNode(instance);
    if (node < 0 || size_t(node) >= m_MeshTreeSceneNodes.size())
        return nullptr;
    // The cast needs no check, since CreateMeshTreeRendererForTree is what fills this list and it
    // makes this one type.
    return static_cast<LegacyTreeInstanceRenderer*>(m_MeshTreeSceneNodes[size_t(node)].renderer);
}

void TreeRenderer::PopulateRenderers()
{
    if (m_Database == nullptr || !m_Database->HasUsablePrototype())
        return;
    // Has to come before the trees are created, because CreateLODRenderersForTree reads the wind
    // asset and level masks prepared here.
    InitializePrototypeInfos();
    BillboardBatchManager& batches = GetBillboardBatchManager();
    for (const TreeDatabase::Prototype& p : m_Database->GetPrototypes())
    {
        BillboardRenderer* billboard = p.billboardRenderer;
        if (billboard == nullptr || static_cast<BillboardAsset*>(billboard->GetBillboard()) == nullptr)
            continue;
        const PPtr<BillboardAsset> asset = billboard->GetBillboard();
        // One registration per prototype, even when two share an asset. ClearRenderers unregisters
        // once per entry, so the two stay in balance.
        batches.Register(asset);
        BillboardRenderers entry;
        entry.asset = asset;
        Ludra::Material* material = batches.GetMaterialIntermediate(asset);
        Mesh* mesh = batches.GetMesh(asset);
        // Stores object IDs and not pointers, so RenderLODTrees can notice a replaced object
        // without touching one that may be gone. An ID of 0 stands for none.
        entry.material = material != nullptr ? material->GetInstanceID() : 0;
        entry.mesh = mesh != nullptr ? mesh->GetInstanceID() : 0;
        m_BillboardRenderers.push_back(entry);
    }
    const std::vector<TreeInstance>& instances = m_Database->GetInstances();
    m_LODGroupManager.ReserveInternalArray(int(instances.size()) + 1);
    // Starts with -1 for all trees. Those without a prototype, mesh or LOD group keep it, and the
    // lookups report them as having no node.
    m_TreeIndexToSceneNode.assign(instances.size(), -1);
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const TreeDatabase::Prototype* p = PrototypeOf(*m_Database, instances[i]);
        if (p == nullptr)
            continue;
        if (p->kind == kTreePrototypeLODGroup && static_cast<LODGroup*>(p->lodGroup) != nullptr)
            CreateLODRenderersForTree(int(i));
        else if (p->kind == kTreePrototypeMesh && static_cast<Mesh*>(p->mesh) != nullptr)
            CreateMeshTreeRendererForTree(int(i));
    }
}

void TreeRenderer::InitializePrototypeInfos()
{
    m_PrototypeInfos.assign(m_Database->GetPrototypes().size(), PrototypeInfo());
    for (size_t i = 0; i < m_PrototypeInfos.size(); ++i)
    {
        const TreeDatabase::Prototype& p = m_Database->GetPrototypes()[i];
        LODGroup* group = p.lodGroup;
        // Prototypes of another kind keep a default entry, so the list can still be indexed by
        // prototype.
        if (p.kind != kTreePrototypeLODGroup || group == nullptr)
            continue;
        PrototypeInfo& info = m_PrototypeInfos[i];
        for (int l = 0; l < group->GetLODCount(); ++l)
            for (const LODGroup::LODRenderer& entry : group->GetLOD(l).renderers)
            {
                auto* renderer = dynamic_pptr_cast<MeshRenderer*>(static_cast<Renderer*>(entry.renderer));
                if (renderer == nullptr)
                    continue;
                auto found = info.renderers.find(renderer->GetInstanceID());
                if (found == info.renderers.end())
                {
                    RendererLODInfo lod;
                    // Takes the renderer's own local placement. CreateLODRenderersForTree
                    // multiplies it behind the tree's matrix.
                    if (const Transform* t = renderer->GetGameObject().QueryComponentTransform())
                        lod.localMatrix.SetTRS(t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale());
                    found = info.renderers.emplace(renderer->GetInstanceID(), lod).first;
                }
                // Sets one bit per level that lists the renderer. One listed in levels 0 and 2
                // ends up with 1 + 4 = 5.
                found->second.lodMask |= 1u << uint32_t(l);
            }
        // The first level whose first tree-carrying renderer names an asset decides.
        for (int l = 0; l < group->GetLODCount() && info.windAsset.GetInstanceID() == 0; ++l)
            for (const LODGroup::LODRenderer& entry : group->GetLOD(l).renderers)
            {
                Renderer* renderer = entry.renderer;
                const Tree* tree = renderer != nullptr ? renderer->GetGameObject().QueryComponent<Tree>() : nullptr;
                if (tree == nullptr)
                    continue;
                info.windAsset = tree->GetSpeedTreeWindAsset();
                break;
            }
        // The resolved pointer is kept beside the reference, so UpdateWindAssetPointers can
        // compare the two later and see a change.
        info.windAssetPointer = info.windAsset;
        if (const Transform* t = group->GetGameObject().QueryComponentTransform())
            info.worldScale = t->GetWorldScaleLossy();
    }
}

void TreeRenderer::SetProbeIndex(TreeIntermediateRenderer& renderer) const
{
    // A renderer that uses no probes is left alone, so this can be called on all LOD tree nodes.
    if (renderer.GetLightProbeUsage() == 0)
        return;
    const int instance = renderer.GetInstanceIndex();
    // Each tree owns probe (offset + its index) of the terrain's range.
    if (m_LightProbeOffset >= 0 && instance < m_LightProbeCount)
    {
        // With an offset of 100 the tree at index 7 reads probe 107. A tree past the count, or a
        // terrain with a negative offset, falls back to usage 1 without an index, which also
        // undoes an earlier assignment.
        renderer.SetLightProbeUsage(2);
        renderer.SetLightProbeIndex(m_LightProbeOffset + instance);
    }
    else
    {
        renderer.SetLightProbeUsage(1);
        renderer.SetLightProbeIndex(-1);
    }
}

// Makes the nodes of one LOD tree: first its mesh levels, then its billboard. The caller must have
// checked the prototype and its LOD group, as both are used here without a test.
void TreeRenderer::CreateLODRenderersForTree(int i)
{
    const TreeInstance& tree = m_Database->GetInstances()[size_t(i)];
    const TreeDatabase::Prototype& p = m_Database->GetPrototypes()[size_t(tree.index)];
    LODGroup& group = *static_cast<LODGroup*>(p.lodGroup);
    const PrototypeInfo& info = m_PrototypeInfos[size_t(tree.index)];
    // Taken before any node is added, so it is the number of the tree's first node.
    m_TreeIndexToSceneNode[size_t(i)] = int32_t(m_LODTreeSceneNodes.size());
    const Vector3f q = GetWorldPosition(tree);
    Matrix4x4f matrix;
    p.GetTreeInstanceMatrix(matrix, q, tree);
    BillboardRenderer* billboard = p.billboardRenderer;
    const bool hasBillboard =
        billboard != nullptr && static_cast<BillboardAsset*>(billboard->GetBillboard()) != nullptr;
    // A billboard renderer takes the last level, so a group of four levels leaves three for
    // meshes. This holds even if that renderer has no billboard asset.
    const int meshLODs = group.GetLODCount() - (billboard != nullptr ? 1 : 0);
    int data = -1;
    if (info.windAsset.GetInstanceID() != 0)
    {
        // The number and not the address goes to the renderers, because this list may move its
        // entries as it grows.
        data = int(m_LODTreeInstanceData.size());
        m_LODTreeInstanceData.emplace_back();
        LODTreeInstanceData& d = m_LODTreeInstanceData.back();
        d.prototypeIndex = uint16_t(tree.index);
        TransformAABB(p.bounds, matrix, d.bounds);
        d.windAsset = info.windAssetPointer;
        // A block is prepared just when a renderer will use it. ComputeWindProperties later fills
        // those that are not empty.
        if (meshLODs >= 1)
            SpeedTreeWindManager::PrepareWindProperties(d.meshProperties, false);
        if (hasBillboard)
            SpeedTreeWindManager::PrepareWindProperties(d.billboardProperties, true);
    }
    const float w = tree.widthScale, h = tree.heightScale;
    // The group's size grows with the largest scaled side. With a group size of 5, a world scale
    // of 1, a width scale of 1.2 and a height scale of 1.5, it becomes 7.5, so larger trees keep
    // their detail further out.
    const float size = group.GetSize() * std::max(std::max(info.worldScale.x, info.worldScale.z) * w,
                                                  info.worldScale.y * h);
    const int groupIndex = m_LODGroupManager.AddLODGroup(group, q, size);
    const bool disabled = w == 0.0f || h == 0.0f;
    // Node and box are added together, so both lists stay the same length and one number serves
    // both. CollectTreeRenderers depends on that.
    auto addNode = [&](TreeIntermediateRenderer& renderer, uint32_t mask) {
        SceneNode node;
        node.renderer = &renderer;
        node.layer = renderer.GetLayer();
        node.lodDataSet = uint16_t(m_LODGroupManager.GetPoolIndex());
        node.lodGroupIndex = uint16_t(groupIndex);
        node.lodMask = mask;
        // A tree scaled to zero keeps its node, so numbering stays intact, but is flagged as
        // pending removal.
        node.pendingRemoval = disabled;
        m_LODTreeSceneNodes.push_back(node);
        m_LODTreeBounds.push_back(renderer.GetWorldAABB());
    };
    for (int l = 0; l < meshLODs; ++l)
        for (const LODGroup::LODRenderer& entry : group.GetLOD(l).renderers)
        {
            auto* source = dynamic_pptr_cast<MeshRenderer*>(static_cast<Renderer*>(entry.renderer));
            if (source == nullptr || static_cast<Mesh*>(source->GetSharedMesh()) == nullptr)
                continue;
            // A renderer missing from the prepared map gets default values, so creation still goes
            // on.
            const auto found = info.renderers.find(source->GetInstanceID());
            const RendererLODInfo lod = found != info.renderers.end() ? found->second : RendererLODInfo();
            // The local matrix is multiplied on the right, so a part is first placed within the
            // tree and then with the tree in the world.
            Matrix4x4f placed = matrix;
            placed *= lod.localMatrix;
            // The memory comes from the linear allocator and is not freed one by one.
            // ClearRenderers has to run the destructor by hand.
            void* memory =
                m_RendererAllocator.allocate(sizeof(LODTreeInstanceRenderer), alignof(LODTreeInstanceRenderer));
            auto* renderer = new (memory) LODTreeInstanceRenderer(*this, i, *source, placed, data);
            SetProbeIndex(*renderer);
            addNode(*renderer, lod.lodMask);
        }
    if (!hasBillboard)
        return;
    const PPtr<BillboardAsset> asset = billboard->GetBillboard();
    BillboardRenderers* entry = nullptr;
    // Takes the first entry with this asset. When two prototypes share one, the trees of both are
    // gathered there and are updated together.
    for (BillboardRenderers& candidate : m_BillboardRenderers)
        if (candidate.asset == asset)
        {
            entry = &candidate;
            break;
        }
    if (entry == nullptr)
        return;
    void* memory =
        m_RendererAllocator.allocate(sizeof(BillboardTreeInstanceRenderer), alignof(BillboardTreeInstanceRenderer));
    auto* renderer = new (memory)
        BillboardTreeInstanceRenderer(*this, i, data, asset.GetInstanceID(), billboard->GetLightProbeUsage() == 1);
    Matrix4x4f translation;
    // Holds the position alone. Width, height and rotation reach the shader as instance data, so
    // putting them in the matrix too would apply them twice.
    translation.SetTranslate(q);
    const Vector3f scale(w, h, w);
    const Vector3f e = Scale(p.bounds.GetExtent(), scale);
    // The matrix has no scale, so the local box has to carry it. The extent is made positive for
    // negative scales.
    renderer->Initialize(translation,
                         AABB(Scale(p.bounds.GetCenter(), scale), Vector3f(std::fabs(e.x), std::fabs(e.y), std::fabs(e.z))),
                         PPtr<Material>(), 0, 0, false);
    // Looks the objects up again by ID, which gives null if they are gone. The renderer then stays
    // without a mesh and does not draw until RenderLODTrees sees new objects.
    auto* material = dynamic_pptr_cast<Ludra::Material*>(Object::IDToPointer(entry->material));
    auto* mesh = dynamic_pptr_cast<Mesh*>(Object::IDToPointer(entry->mesh));
    if (material != nullptr && mesh != nullptr)
        renderer->UpdateMaterialAndMesh(material, mesh);
    SetProbeIndex(*renderer);
    // Read before addNode, so it is the number of the node added below.
    entry->sceneNodes.push_back(int32_t(m_LODTreeSceneNodes.size()));
    // The billboard is the last level; with four levels its mask is 8.
    addNode(*renderer, 1u << uint32_t(group.GetLODCount() - 1));
}

void TreeRenderer::RenderLODTrees(const Camera&, int layer)
{
    // The trees keep their own LOD group manager, so the global bias and maximum level are copied
    // over on each call to make them follow the same settings.
    if (const LODGroupManager* global = GetLODGroupManagerPtr())
    {
        m_LODGroupManager.SetLODBias(global->GetLODBias());
        m_LODGroupManager.SetMaximumLODLevel(global->GetMaximumLODLevel());
    }
    if (layer != m_CurrentLayer)
        for (SceneNode& node : m_LODTreeSceneNodes)
            node.layer = uint32_t(layer);
    BillboardBatchManager& batches = GetBillboardBatchManager();
    for (BillboardRenderers& entry : m_BillboardRenderers)
    {
        Ludra::Material* material = batches.GetMaterialIntermediate(entry.asset);
        Mesh* mesh = batches.GetMesh(entry.asset);
        const int32_t materialID = material != nullptr ? material->GetInstanceID() : 0;
        const int32_t meshID = mesh != nullptr ? mesh->GetInstanceID() : 0;
        // The nodes are visited just when the material or mesh was replaced, so an ordinary pass
        // costs one comparison per entry.
        if (materialID == entry.material && meshID == entry.mesh)
            continue;
        entry.material = materialID;
        entry.mesh = meshID;
        for (int32_t n : entry.sceneNodes)
        {
            SceneNode& node = m_LODTreeSceneNodes[size_t(n)];
            const TreeInstance& tree = m_Database->GetInstances()[size_t(
                static_cast<TreeIntermediateRenderer*>(node.renderer)->GetInstanceIndex())];
            // Repeats the zero-scale rule from creation. Testing the assets alone would bring a
            // tree scaled to zero back when its billboard is replaced.
            node.pendingRemoval =
                material == nullptr || mesh == nullptr || tree.widthScale == 0.0f || tree.heightScale == 0.0f;
            static_cast<BillboardTreeInstanceRenderer*>(node.renderer)->UpdateMaterialAndMesh(material, mesh);
        }
    }
}

void TreeRenderer::UpdateWindAssetPointers()
{
    bool changed = false;
    for (PrototypeInfo& info : m_PrototypeInfos)
    {
        // The conversion resolves the reference again, so a destroyed or reloaded asset shows up
        // as a different pointer.
        SpeedTreeWindAsset* resolved = info.windAsset;
        changed = changed || resolved != info.windAssetPointer;
        info.windAssetPointer = resolved;
    }
    // The trees hold copies of the pointer, so they are updated before ComputeWindProperties can
    // read a stale one.
    if (changed)
        for (LODTreeInstanceData& data : m_LODTreeInstanceData)
            data.windAsset = m_PrototypeInfos[data.prototypeIndex].windAssetPointer;
}

MaterialPropertyBlock* TreeRenderer::ComputeWindProperties(int d, bool billboard, bool& hasWindData,
                                                          float& windValue)
{
    // Both results are set before the early return, so a caller without wind data reads false and
    // 0.
    hasWindData = false;
    windValue = 0.0f;
    if (d < 0 || size_t(d) >= m_LODTreeInstanceData.size() || m_LODTreeInstanceData[size_t(d)].windAsset == nullptr)
        return nullptr;
    LODTreeInstanceData& data = m_LODTreeInstanceData[size_t(d)];
    // The mesh parts and billboard of a tree share one entry. The first to ask advances the wind
    // and fills both blocks, and the rest reuse them until CollectTreeRenderers clears the flags.
    if ((data.flags & LODTreeInstanceData::kWindComputed) == 0)
    {
        const SpeedTreeWindManager::WindData* wind =
            SpeedTreeWindManager::GetInstance().TickWind(data.windInstance, data.bounds, *data.windAsset);
        if (wind != nullptr)
            data.flags |= LODTreeInstanceData::kHasWindData;
        data.flags |= LODTreeInstanceData::kWindComputed;
        // An empty block was not prepared for this tree and is passed over. The filling also runs
        // when the wind result is null, so a prepared block is refreshed either way.
        if (!data.meshProperties.IsEmpty())
        {
            SpeedTreeWindManager::FillWindProperties(data.meshProperties, true, false, wind, data.windInstance);
            data.meshProperties.ComputeHash();
        }
        if (!data.billboardProperties.IsEmpty())
        {
            SpeedTreeWindManager::FillWindProperties(data.billboardProperties, true, true, wind, data.windInstance);
            data.billboardProperties.ComputeHash();
        }
    }
    hasWindData = (data.flags & LODTreeInstanceData::kHasWindData) != 0;
    windValue = data.windInstance.clocks[0];
    // Points into the instance list, so it holds until that list grows or is cleared. Both happen
    // when the renderers are rebuilt.
    return billboard ? &data.billboardProperties : &data.meshProperties;
}

// Called with the culling's result. The node list may mix several terrains, so each tree renderer
// handles its own nodes and leaves the rest unmarked for their owners. Nodes have to hold tree
// renderers or null, because the cast below is unchecked.
void TreeRenderer::WillRenderTrees(const IndexList& visible, const SceneNode* nodes, bool* processed, int nodeCount)
{
    for (int32_t k = 0; k < visible.size; ++k)
    {
        const int32_t index = visible.indices[k];
        // The flag also stops a node that is visible more than once from being handled again.
        if (index < 0 || index >= nodeCount || processed[index])
            continue;
        auto* renderer = static_cast<TreeIntermediateRenderer*>(nodes[index].renderer);
        // Only this renderer's own nodes: another terrain's share the list.
        if (renderer != nullptr && &renderer->GetOwner() == this)
        {
            if (renderer->GetKind() == TreeIntermediateRenderer::kBillboard)
                static_cast<BillboardTreeInstanceRenderer*>(renderer)->UpdateWind();
            else if (renderer->GetKind() == TreeIntermediateRenderer::kLODMesh)
                static_cast<LODTreeInstanceRenderer*>(renderer)->UpdateWind();
            // Near mesh trees are marked too, though they need no work here: SetFullTreeProperties
            // already wrote their wind.
            processed[index] = true;
        }
    }
}

int TreeRenderer::GetLODTreeSceneNode(int instance) const
{
    // The counterpart of GetMeshTreeSceneNode. The number returned is the tree's first node in the
    // LOD list.
    if (instance < 0 || size_t(instance) >= m_TreeIndexToSceneNode.size())
        return -1;
    const TreeInstance& tree = m_Database->GetInstances()[size_t(instance)];
    const TreeDatabase::Prototype* p = PrototypeOf(*m_Database, tree);
    return p != nullptr && p->kind == kTreePrototypeLODGroup ? m_TreeIndexToSceneNode[size_t(instance)] : -1;
}

void TreeRenderer::CreateMeshTreeRendererForTree(int i)
{
    const TreeInstance& tree = m_Database->GetInstances()[size_t(i)];
    const TreeDatabase::Prototype& p = m_Database->GetPrototypes()[size_t(tree.index)];
    m_TreeIndexToSceneNode[size_t(i)] = int32_t(m_MeshTreeSceneNodes.size());
    Matrix4x4f matrix;
    // Position alone, as for billboards. The scale goes to the shader through the tree's
    // properties, and the box below is scaled by hand to match.
    matrix.SetTranslate(GetWorldPosition(tree));
    const Vector3f scale(tree.widthScale, tree.heightScale, tree.widthScale);
    const Vector3f e = Scale(p.bounds.GetExtent(), scale);
    const AABB local(Scale(p.bounds.GetCenter(), scale), Vector3f(std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)));
    void* memory =
        m_RendererAllocator.allocate(sizeof(LegacyTreeInstanceRenderer), alignof(LegacyTreeInstanceRenderer));
    // The renderer keeps a reference to the prototype's material list, so the prototypes must stay
    // in place until ClearRenderers has run.
    auto* renderer = new (memory) LegacyTreeInstanceRenderer(*this, i, p.mesh, p.drawMaterials, matrix, local);
    SceneNode node;
    node.renderer = renderer;
    node.layer = renderer->GetLayer();
    node.pendingRemoval = tree.widthScale == 0.0f || tree.heightScale == 0.0f;
    m_MeshTreeSceneNodes.push_back(node);
    // The box is stored in step with the node. TreeWorldBox reads it in place of working it out
    // again.
    m_MeshTreeBounds.push_back(renderer->GetWorldAABB());
}

void TreeRenderer::ClearRenderers()
{
    // Emptied first, so no tree number leads to a renderer that is about to go.
    m_TreeIndexToSceneNode.clear();
    // The renderers were made with placement new, so their destructors have to be called by hand
    // before the allocator gives up the memory.
    for (SceneNode& node : m_MeshTreeSceneNodes)
        static_cast<TreeIntermediateRenderer*>(node.renderer)->~TreeIntermediateRenderer();
    m_MeshTreeSceneNodes.clear();
    m_MeshTreeBounds.clear();
    m_FullTrees.clear();
    m_LODGroupManager.ClearInternalArray();
    for (SceneNode& node : m_LODTreeSceneNodes)
        static_cast<TreeIntermediateRenderer*>(node.renderer)->~TreeIntermediateRenderer();
    m_LODTreeSceneNodes.clear();
    m_LODTreeBounds.clear();
    // The billboard manager may already be gone, so it is fetched through the pointer form and the
    // unregistering is left out then.
    if (BillboardBatchManager* batches = GetBillboardBatchManagerPtr())
        for (const BillboardRenderers& entry : m_BillboardRenderers)
            batches->Unregister(entry.asset);
    m_BillboardRenderers.clear();
    // LOD renderers may hold pointers to the wind blocks in here, so this goes after their
    // destructors have run.
    m_LODTreeInstanceData.clear();
    m_PrototypeInfos.clear();
    // Comes last, since the renderers destroyed above lived in this memory.
    m_RendererAllocator.purge(true);
}

void TreeRenderer::UpdateProbeIndex(int offset, int count)
{
    // Leaves when nothing changed, as otherwise all LOD nodes are visited. New renderers get their
    // index at creation from the stored values.
    if (offset == m_LightProbeOffset && count == m_LightProbeCount)
        return;
    m_LightProbeOffset = offset;
    m_LightProbeCount = count;
    // Mesh-tree renderers use no light probes.
    for (SceneNode& node : m_LODTreeSceneNodes)
        SetProbeIndex(*static_cast<TreeIntermediateRenderer*>(node.renderer));
}

// Appends to both lists in step, so a box and its node have the same position. The nodes are
// copied, and later changes to the originals show up in the next collection.
void TreeRenderer::CollectTreeRenderers(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& boxes)
{
    for (int32_t i : m_FullTrees)
    {
        const int node = GetMeshTreeSceneNode(i);
        // Skips a tree whose prototype is gone or is no longer a mesh tree.
        if (node < 0)
            continue;
        nodes.push_back(m_MeshTreeSceneNodes[size_t(node)]);
        boxes.push_back(m_MeshTreeBounds[size_t(node)]);
    }
    // LOD trees reach the culling whatever the tree distance.
    for (size_t n = 0; n < m_LODTreeSceneNodes.size(); ++n)
    {
        nodes.push_back(m_LODTreeSceneNodes[n]);
        boxes.push_back(m_LODTreeBounds[n]);
    }
    // Clears the computed mark, so the first wind query after this collection advances the wind
    // again and later ones reuse the result.
    for (LODTreeInstanceData& data : m_LODTreeInstanceData)
        data.flags = 0;
}

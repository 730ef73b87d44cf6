// The detail database's run-time side: the prototypes' instance templates,
// the checks of stored patches, and the patch meshes built from per-cell
// counts, a per-cell seed and ordered dithering.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Geometry/TextureAtlas/TextureAtlas.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The cap on one patch mesh. It stays below 65536, so every vertex index fits the 16-bit index
// lists of templates and meshes.
constexpr int kMaxPatchVertices = 50000;
// Limits for stored values, enforced by CheckPatches; together they keep the patch and cell
// arithmetic within a 32-bit int.
constexpr int kMaxPatchCount = 1024;
constexpr int kMaxPatchSamples = 64;

// The 8 x 8 Bayer matrix, B[row][column].
struct DitherTable
{
    int b[8][8];
    DitherTable()
    {
        b[0][0] = 0;
        // Each pass doubles the filled square: an entry m becomes 4m, and its copies to the right,
        // below and diagonally get 4m + 2, 4m + 3 and 4m + 1. The first pass gives rows 0 2 and 3
        // 1; in the second the 2 becomes 8, with 10, 11 and 9 as its copies.
        for (int size = 1; size < 8; size *= 2)
            for (int r = 0; r < size; ++r)
                for (int c = 0; c < size; ++c)
                {
                    // Read before the entry is overwritten, as all four results derive from the
                    // old value.
                    const int m = b[r][c] * 4;
                    b[r][c] = m;
                    b[r][c + size] = m + 2;
                    b[r + size][c] = m + 3;
                    b[r + size][c + size] = m + 1;
                }
    }
};
const DitherTable kDither;

// What a cell's dither adds before truncation: below 1 everywhere.
float DitherOffset(int i, int j)
{
    // Runs from 0.5/64 to 63.5/64. A count of 1 at density 0.5 therefore yields an instance just
    // where the matrix value is 32 or more, in half of the cells, while density 1 gives back each
    // count unchanged.
    return (float(kDither.b[j & 7][i & 7]) + 0.5f) / 64.0f;
}

// Scales one colour channel by another without a division. Adding 1 to the instance channel makes
// 255 neutral: 160 with 255 is 160 * 256 >> 8 = 160, and 160 with 127 is 80. A white template
// channel likewise passes the instance channel through unchanged.
uint8_t Modulate(uint8_t templateChannel, uint8_t instanceChannel)
{
    return uint8_t((uint32_t(templateChannel) * (uint32_t(instanceChannel) + 1u)) >> 8);
}
}  // namespace

// Brings stored data into use on the main thread. Layers that name a missing prototype stay in
// place here, as ValidateDetails is what removes them; LayerPrototype skips them until then.
void DetailDatabase::AwakeFromLoad(int)
{
    CheckPatches();
    RefreshPrototypes();
}

// The pending rectangles describe the atlas being destroyed, so they go with it. With the pointer
// null, the next RefreshPrototypes makes a new atlas.
void DetailDatabase::MainThreadCleanup()
{
    if (m_Atlas != nullptr)
        DestroySingleObject(m_Atlas);
    m_Atlas = nullptr;
    m_PendingAtlasRects.clear();
}

void DetailDatabase::AwakeFromLoadThreaded()
{
    // Makes the next UpdateDetailPrototypesIfDirty rebuild the templates, should no direct refresh
    // come first.
    m_PrototypesDirty = true;
    GenerateTextureAtlasThreaded();
}

// Only textures at hand are used (nothing is loaded from here); the atlas
// gets no instance identifier, so nothing else sees it before the main
// thread registers it.
void DetailDatabase::GenerateTextureAtlasThreaded()
{
    // Rectangles are handed out by prototype index, so there must be exactly one texture a
    // prototype. An atlas that already exists is kept.
    if (m_PreloadTextureAtlasData.empty() || m_Atlas != nullptr ||
        m_PreloadTextureAtlasData.size() != m_DetailPrototypes.size())
        return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& entry : m_PreloadTextureAtlasData)
    {
        Object* object = InstanceIDToObjectPartiallyLoadedThreadSafe(entry.GetInstanceID(), true);
        // A single entry without a texture at hand abandons the early packing. Nothing has been
        // created yet, so there is nothing to undo, and RefreshPrototypes packs instead.
        if (object == nullptr || !object->IsDerivedFrom(ClassID_Texture2D))
            return;
        textures.push_back(static_cast<Texture2D*>(object));
    }
    Texture2D* atlas = ProduceUnregisteredTexture2D();
    if (atlas == nullptr)
        return;
    atlas->Reset();
    atlas->AwakeFromLoadThreaded();
    atlas->SetHideFlags(Object::kHideFlagsHideAndDontSave);
    // Set before packing because CreateTextureAtlas writes into m_Atlas. Its instance identifier
    // of 0 is how RefreshPrototypes later recognises an atlas that came from this thread.
    m_Atlas = atlas;
    m_PendingAtlasRects.assign(textures.size(), Rectf(0, 0, 0, 0));
    if (!CreateTextureAtlas(textures.data(), m_PendingAtlasRects.data(), textures.size(), false))
    {
        // The main thread makes and packs an atlas of its own.
        DestroySingleObject(m_Atlas);
        m_Atlas = nullptr;
        m_PendingAtlasRects.clear();
    }
}

bool DetailDatabase::CreateTextureAtlas(Texture2D* const* textures, Rectf* rects, size_t count, bool upload)
{
    // One colour space has to serve the whole atlas, so it is settled from all textures before any
    // is packed. Null entries have no say.
    int colorSpace = 0;
    for (size_t i = 0; i < count; ++i)
        if (textures[i] != nullptr && textures[i]->GetStoredColorSpace() != 0)
            colorSpace = 1;
    m_Atlas->SetStoredColorSpaceNoDirtyNoApply(colorSpace);
    return PackTextureAtlasSimple(m_Atlas, 2048, int(count), textures, rects, 0, upload, false);
}

void DetailDatabase::UpdateDetailPrototypesIfDirty()
{
    if (m_PrototypesDirty)
        RefreshPrototypes();
}

// Rebuilds templates and atlas together. Step 1 restores each template's own texture coordinates,
// and RelocateProtoUVFromRects may then map them just once: a second mapping without a new step 1
// would shrink them into a rectangle within the rectangle.
void DetailDatabase::RefreshPrototypes()
{
    std::vector<Texture2D*> textures;
    RefreshPrototypesStep1(textures);
    m_PrototypesDirty = false;
    // Packed on the loading thread: registered and uploaded here, and the
    // prototypes take its rectangles.
    if (m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0)
    {
        Object::AllocateAndAssignInstanceID(m_Atlas);
        m_Atlas->SetWrapMode(1);
        // The early packing counts only if there is still one rectangle for each prototype.
        // Otherwise the same atlas, now registered, is packed again below.
        if (m_PendingAtlasRects.size() == m_DetailPrototypes.size())
        {
            RelocateProtoUVFromRects(m_PendingAtlasRects.data());
            m_PendingAtlasRects.clear();
            UploadTextureAtlas(m_Atlas, false);
            return;
        }
        m_PendingAtlasRects.clear();
    }
    // The atlas is made even with nothing to pack: the detail materials
    // bind it as their main texture whatever the prototypes are.
    if (m_Atlas == nullptr)
    {
        m_Atlas = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
        m_Atlas->Reset();
        m_Atlas->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // A small valid texture to start from, so that the materials have something to bind even
        // when there are no prototypes.
        m_Atlas->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipmapMask, 1);
        m_Atlas->SetHideFlags(Object::kHideFlagsHideAndDontSave);
        m_Atlas->SetWrapMode(1);
    }
    // Entry p belongs to prototype p in both lists, including prototypes that have no texture.
    std::vector<Rectf> rects(textures.size(), Rectf(0, 0, 0, 0));
    CreateTextureAtlas(textures.data(), rects.data(), textures.size(), true);
    RelocateProtoUVFromRects(rects.data());
}

int DetailDatabase::GetDitherValue(int row, int column)
{
    // The masks wrap any cell coordinate into the matrix: row 9 reads row 1.
    return kDither.b[row & 7][column & 7];
}

// Leaves the template empty, which LayerPrototype takes as nothing to draw. The stored settings
// are untouched.
void DetailDatabase::CleanupPrototype(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.normals.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// Builds each template in its own space with texture coordinates still relative to its own
// texture. Prototypes come either from a game object's mesh or, as a single quad, from a texture.
void DetailDatabase::RefreshPrototypesStep1(std::vector<Texture2D*>& textures)
{
    textures.assign(m_DetailPrototypes.size(), nullptr);
    for (size_t p = 0; p < m_DetailPrototypes.size(); ++p)
    {
        DetailPrototype& prototype = m_DetailPrototypes[p];
        // Cleared before any check, so each early continue below leaves a prototype that draws
        // nothing instead of one with an old template.
        CleanupPrototype(prototype);
        if (prototype.usePrototypeMesh != 0)
        {
            Ludra::GameObject* go = prototype.prototype;
            if (go == nullptr)
                continue;
            Renderer* renderer = go->QueryComponent<Renderer>();
            // The atlas takes one texture a prototype, so a renderer with several materials can't
            // be represented.
            if (renderer == nullptr || renderer->GetMaterialCount() != 1)
                continue;
            Ludra::Material* material = renderer->GetMaterial(0);
            MeshFilter* filter = go->QueryComponent<MeshFilter>();
            Mesh* mesh = filter != nullptr ? static_cast<Mesh*>(filter->GetSharedMesh()) : nullptr;
            if (material == nullptr || mesh == nullptr)
                continue;
            const uint32_t count = mesh->GetVertexCount();
            // A template above the cap could not be placed even once in a patch mesh.
            if (count == 0 || count > uint32_t(kMaxPatchVertices) || !mesh->HasVertexData())
                continue;
            const ShaderChannelMask channels = mesh->GetAvailableChannels();
            auto has = [channels](ShaderChannel channel) { return (channels & (1u << channel)) != 0; };
            std::vector<uint32_t> triangles;
            mesh->GetTriangles(triangles);
            if (!has(kShaderChannelTexCoord0) || triangles.empty())
                continue;
            prototype.vertices.resize(count);
            mesh->ExtractVertexArray(prototype.vertices.data());
            // White is neutral in Modulate, so a mesh without vertex colours shows the instance
            // colour alone.
            prototype.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
            if (has(kShaderChannelColor))
                mesh->ExtractColorArray(prototype.colors.data());
            // Straight up where the mesh has no normals, which keeps this list as long as the
            // vertices.
            prototype.normals.assign(count, Vector3f(0, 1, 0));
            if (has(kShaderChannelNormal))
            {
                StrideIterator<Vector3f> normal =
                    mesh->GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
                for (uint32_t v = 0; v < count; ++v, ++normal)
                    prototype.normals[v] = *normal;
            }
            std::vector<float> uvs(size_t(count) * 2);
            mesh->ExtractUvArray(0, uvs.data(), 2);
            prototype.uvs.resize(count);
            for (uint32_t v = 0; v < count; ++v)
                prototype.uvs[v] = Vector2f(uvs[v * 2], uvs[v * 2 + 1]);
            // Indices naming no vertex would reach past the template.
            if (*std::max_element(triangles.begin(), triangles.end()) >= count)
            {
                // The vertex lists are already filled here, so they must be emptied again before
                // the prototype is skipped.
                CleanupPrototype(prototype);
                continue;
            }
            // Narrowing to 16 bits loses nothing: each index is below count, and count is at most
            // kMaxPatchVertices.
            prototype.triangles.assign(triangles.begin(), triangles.end());
            Texture* main = material->GetTexture(Vendra::FastPropertyName("_MainTex"));
            // A main texture of another kind goes in as null; the template stays, and its colours
            // still apply.
            textures[p] = main != nullptr && main->IsDerivedFrom(ClassID_Texture2D) ? static_cast<Texture2D*>(main)
                                                                                     : nullptr;
            continue;
        }
        Texture2D* texture = prototype.prototypeTexture;
        if (texture == nullptr)
            continue;
        // A quad one unit wide and high, standing on the origin so that scaling keeps its foot on
        // the ground. The corner order, bottom left, top left, top right, bottom right, must match
        // the corners list in GenerateMesh. Normals stay empty, and GenerateMesh uses the
        // terrain's.
        prototype.vertices = {{-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}};
        prototype.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // The two bottom corners are darker and have alpha 0, the two top ones are white with
        // alpha 255. Modulate carries both through to every instance.
        prototype.colors = {{160, 160, 160, 0}, {255, 255, 255, 255}, {255, 255, 255, 255}, {160, 160, 160, 0}};
        prototype.triangles = {0, 1, 2, 2, 3, 0};
        textures[p] = texture;
    }
}

void DetailDatabase::RelocateProtoUVFromRects(const Rectf* rects)
{
    for (size_t p = 0; p < m_DetailPrototypes.size(); ++p)
    {
        const Rectf& rect = rects[p];
        for (Vector2f& uv : m_DetailPrototypes[p].uvs)
            uv = Vector2f(rect.x + rect.width * uv.x, rect.y + rect.height * uv.y);
    }
}

void DetailDatabase::ValidateDetails()
{
    // Must come first: it ensures that each patch holds exactly samples counts a layer, without
    // which the erase below could run past the end.
    CheckPatches();
    const std::ptrdiff_t samples = std::ptrdiff_t(m_PatchSamples) * m_PatchSamples;
    std::set<int> removed;
    for (DetailPatch& patch : m_Patches)
    {
        // The index advances only when a layer is kept, since an erase moves the next layer into
        // the same place.
        for (size_t i = 0; i < patch.layerIndices.size();)
        {
            const int index = patch.layerIndices[i];
            if (index < int(m_DetailPrototypes.size()))
            {
                ++i;
                continue;
            }
            removed.insert(index);
            patch.layerIndices.erase(patch.layerIndices.begin() + std::ptrdiff_t(i));
            // The layer's block of counts goes along with its index, so later blocks still line
            // up. At 8 samples a side, layer 1 owns entries 64 to 127.
            patch.numberOfObjects.erase(patch.numberOfObjects.begin() + std::ptrdiff_t(i) * samples,
                                        patch.numberOfObjects.begin() + std::ptrdiff_t(i + 1) * samples);
        }
    }
    const int32_t context = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    for (int index : removed)
        ErrorStringObject("Detail removed: invalid detail layer " + std::to_string(index), context);
}

// Stored data that does not add up reads as empty there, reported once. A
// patch resolution out of range goes back to the default, so that nothing
// after sizes a patch by it.
void DetailDatabase::CheckPatches()
{
    bool damaged = false;
    // The range tests come before the product, so a negative count is never converted to an
    // unsigned size. A failure here drops all patches, since their grid can't be relied on.
    if (m_PatchCount < 0 || m_PatchCount > kMaxPatchCount || m_PatchSamples < 1 || m_PatchSamples > kMaxPatchSamples ||
        m_Patches.size() != size_t(m_PatchCount) * size_t(m_PatchCount))
    {
        // Data without any patches is no damage, even if its resolution is out of range; that is
        // corrected below without a report.
        damaged = m_PatchCount != 0 || !m_Patches.empty();
        m_PatchCount = 0;
        m_Patches.clear();
    }
    // Done after the test above, which has to see the stored resolution in order to drop patches
    // that were sized by it.
    if (m_PatchSamples < 1 || m_PatchSamples > kMaxPatchSamples)
        m_PatchSamples = kDefaultPatchSamples;
    const size_t samples = size_t(m_PatchSamples) * size_t(m_PatchSamples);
    for (DetailPatch& patch : m_Patches)
    {
        // One count a cell and layer: three layers at 8 samples a side need 192 entries. A
        // mismatch empties this patch alone and leaves its neighbours as they are.
        if (patch.numberOfObjects.size() != patch.layerIndices.size() * samples)
        {
            patch.layerIndices.clear();
            patch.numberOfObjects.clear();
            damaged = true;
        }
    }
    if (damaged)
        ErrorString("Terrain data '" + std::string(m_Owner != nullptr ? m_Owner->GetName() : "") +
                    "' has damaged detail patches");
}

bool DetailDatabase::IsPatchEmpty(int x, int z) const
{
    // Patches lie row by row along x. Only the layer list is looked at, so a patch whose counts
    // are all zero does not read as empty.
    return m_Patches[size_t(x + z * m_PatchCount)].layerIndices.empty();
}

bool DetailDatabase::IsPatchDirty(int x, int z) const
{
    return m_Patches[size_t(x + z * m_PatchCount)].dirty;
}

// The filter shared by counting and building, so both see the same layers. Null means a missing
// prototype, another render mode or an empty template; callers may therefore divide by the
// template's vertex count. The pointer holds only as long as the prototype list is not changed.
const DetailPrototype* DetailDatabase::LayerPrototype(const DetailPatch& patch, size_t layer, int mode) const
{
    const int index = patch.layerIndices[layer];
    if (index >= int(m_DetailPrototypes.size()))
        return nullptr;
    const DetailPrototype& prototype = m_DetailPrototypes[size_t(index)];
    return prototype.renderMode == mode && !prototype.vertices.empty() ? &prototype : nullptr;
}

// Sizes a patch mesh in advance. It rounds each cell with the same dither as GenerateMesh, so that
// a thinned patch loses instances evenly instead of cell by cell at one threshold.
void DetailDatabase::ComputeVertexAndTriangleCount(const DetailPatch& patch, int mode, float density, int* vertexCount,
                                                   int* indexCount) const
{
    *vertexCount = 0;
    *indexCount = 0;
    const int s = m_PatchSamples;
    for (size_t l = 0; l < patch.layerIndices.size(); ++l)
    {
        const DetailPrototype* prototype = LayerPrototype(patch, l, mode);
        if (prototype == nullptr)
            continue;
        const uint8_t* counts = patch.numberOfObjects.data() + l * size_t(s) * size_t(s);
        // Sums rounded cells: a count of 3 at density 0.5 adds 1 where the matrix holds 0 (1.5 +
        // 0.008) and 2 where it holds 32 (1.5 + 0.508).
        int n = 0;
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i)
                if (const uint8_t c = counts[j * s + i]; c != 0)
                    n += int(float(c) * density + DitherOffset(i, j));
        const int templateVertices = int(prototype->vertices.size());
        // Only whole instances fit. A quad layer can have at most 12500, and later layers share
        // what earlier ones left.
        n = std::min(n, (kMaxPatchVertices - *vertexCount) / templateVertices);
        *vertexCount += n * templateVertices;
        *indexCount += n * int(prototype->triangles.size());
    }
}

Mesh* DetailDatabase::BuildMesh(int x, int z, const Vector3f& size, int mode, float density)
{
    if (x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return nullptr;
    int vertices = 0, indices = 0;
    ComputeVertexAndTriangleCount(m_Patches[size_t(x + z * m_PatchCount)], mode, density, &vertices, &indices);
    // Decided before an object is created, so an empty result leaves nothing to destroy.
    if (vertices == 0 || indices == 0)
        return nullptr;
    auto* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    mesh->Reset();
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(Object::kHideFlagsHideAndDontSave);
    GenerateMesh(*mesh, x, z, size, mode, density, vertices, indices);
    return mesh;
}

void DetailDatabase::GenerateMesh(Mesh& mesh, int x, int z, const Vector3f& size, int mode, float density,
                                  int vertexCount, int indexCount)
{
    const DetailPatch& patch = m_Patches[size_t(x + z * m_PatchCount)];
    // The owner must be set by now, as every height and normal is read from its heightmap.
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    const int s = m_PatchSamples;
    const int p = m_PatchCount;
    // The count reserves; what is written decides the mesh's size.
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uv0, uv1;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector4f> tangents;
    std::vector<uint16_t> indices;
    positions.reserve(size_t(vertexCount));
    normals.reserve(size_t(vertexCount));
    uv0.reserve(size_t(vertexCount));
    uv1.reserve(size_t(vertexCount));
    colors.reserve(size_t(vertexCount));
    if (mode == kDetailBillboard)
        tangents.reserve(size_t(vertexCount));
    indices.reserve(size_t(indexCount));
    float maxHeight = 0.0f, maxHalfWidth = 0.0f;
    // A cell's side as a fraction of the terrain: 16 patches of 8 samples give 1/128.
    const float cellSize = 1.0f / float(p * s);

    for (size_t l = 0; l < patch.layerIndices.size() && s >= 1; ++l)
    {
        const DetailPrototype* prototype = LayerPrototype(patch, l, mode);
        if (prototype == nullptr)
            continue;
        const int templateVertices = int(prototype->vertices.size());
        const uint8_t* counts = patch.numberOfObjects.data() + l * size_t(s) * size_t(s);
        for (int j = 0; j < s; ++j)
        {
            for (int i = 0; i < s; ++i)
            {
                const int d = counts[j * s + i];
                if (d == 0)
                    continue;
                const int cell = int(l) * s * s + j * s + i;
                // Seeding by cell makes placement repeatable and independent of what other cells
                // drew. Patch (2, 3) of 16 a side, layer 1, column 5 of row 0 gives 35 * 1013 + 69
                // = 35524. The layer's position in the patch is part of the seed, so removing an
                // earlier layer moves the instances of later ones.
                m_Random.SetSeed(uint32_t((x * p + z) * 1013 + cell));
                const int room = (kMaxPatchVertices - int(positions.size())) / templateVertices;
                // Lower densities take a shorter run of the same random sequence, so the instances
                // that remain stay where they were. With no room left this is the dither alone,
                // which truncates to 0.
                const int k = int(float(std::min(d, room)) * density + DitherOffset(i, j));
                for (int instance = 0; instance < k; ++instance)
                {
                    // Reached only for a density above 1, where k can exceed the room computed
                    // above.
                    if (int(positions.size()) + templateVertices > kMaxPatchVertices)
                        break;
                    // The order of the draws is part of the placement: changing it, or drawing
                    // another number in between, would move existing details.
                    const float r1 = m_Random.GetFloat();
                    const float r2 = m_Random.GetFloat();
                    // Patch origin, plus cell origin, plus a random offset within the cell. Patch
                    // 1 of 16 and column 4 of 8 start at 0.0625 + 0.03125 = 0.09375.
                    const float u = (float(x) / float(p) + float(i) / float(p * s)) + r1 * cellSize;
                    const float v = (float(z) / float(p) + float(j) / float(p * s)) + r2 * cellSize;
                    // Relative to the terrain's corner; DetailRenderer adds the terrain's position
                    // through the matrix.
                    const Vector3f position(u * size.x, heightmap.GetInterpolatedHeight(u, v), v * size.z);
                    // Sampled by position and not by random number, so colour and size vary
                    // smoothly and carry on across patch borders.
                    const float noise = PerlinNoise::Noise(position.x * prototype->noiseSpread,
                                                           position.z * prototype->noiseSpread);
                    // Maps noise from -0.69 to 0.793 onto 0 to 1. At 0 an instance is dry and of
                    // minimum size, at 1 healthy and of maximum size.
                    const float t = (noise + 0.69f) / 1.483f;
                    const ColorRGBA32 color =
                        ToColorRGBA32(prototype->healthyColor * t + prototype->dryColor * (1.0f - t));
                    const uint16_t base = uint16_t(positions.size());
                    if (mode == kDetailBillboard)
                    {
                        const float h = prototype->minHeight + (prototype->maxHeight - prototype->minHeight) * t;
                        // Half the width, as the corners reach out to both sides: widths from 1 to
                        // 2 at t = 0.5 give 0.75, a quad 1.5 wide.
                        const float w =
                            prototype->minWidth * 0.5f + (prototype->maxWidth - prototype->minWidth) * 0.5f * t;
                        maxHeight = std::max(maxHeight, h);
                        maxHalfWidth = std::max(maxHalfWidth, w);
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, v);
                        // All corners of a billboard share one position, and the tangent carries
                        // each corner's offset. The order follows the template's, so the texture
                        // coordinates added below match.
                        const Vector4f corners[4] = {{-w, 0, 0, 0}, {-w, h, 0, 0}, {w, h, 0, 0}, {w, 0, 0, 0}};
                        for (int vertex = 0; vertex < templateVertices; ++vertex)
                        {
                            positions.push_back(position);
                            normals.push_back(normal);
                            tangents.push_back(corners[vertex & 3]);
                        }
                    }
                    else
                    {
                        const float r3 = m_Random.GetFloat();
                        // A turn about the vertical axis. The quaternion takes half the angle, so
                        // r3 from 0 to 1 covers a full circle; 0.25 is a quarter turn.
                        const Quaternionf rotation(0.0f, std::sin(r3 * 3.1415927f), 0.0f, std::cos(r3 * 3.1415927f));
                        const float w = prototype->minWidth * (1.0f - t) + prototype->maxWidth * t;
                        const float h = prototype->minHeight * (1.0f - t) + prototype->maxHeight * t;
                        Matrix4x4f matrix;
                        matrix.SetTRS(position, rotation, Vector3f(w, h, w));
                        const Vector3f terrainNormal = heightmap.GetInterpolatedNormal(u, v);
                        for (int vertex = 0; vertex < templateVertices; ++vertex)
                        {
                            positions.push_back(matrix.MultiplyPoint3(prototype->vertices[size_t(vertex)]));
                            // Waving grass is lit like the ground below it. Quads have no normals
                            // of their own and must take this branch in mesh mode too.
                            normals.push_back(mode == kDetailWavingGrass || prototype->normals.empty()
                                                  ? terrainNormal
                                                  : RotateVectorByQuat(rotation, prototype->normals[size_t(vertex)]));
                        }
                    }
                    for (int vertex = 0; vertex < templateVertices; ++vertex)
                    {
                        const ColorRGBA32& c = prototype->colors[size_t(vertex)];
                        colors.push_back(ColorRGBA32(Modulate(c.r, color.r), Modulate(c.g, color.g),
                                                     Modulate(c.b, color.b), Modulate(c.a, color.a)));
                        uv0.push_back(prototype->uvs[size_t(vertex)]);
                        // The instance's place on the terrain, equal for all its vertices.
                        uv1.push_back(Vector2f(u, v));
                    }
                    // Template indices start at 0 and are shifted to this instance's first vertex;
                    // the vertex cap keeps the sum within 16 bits.
                    for (uint16_t index : prototype->triangles)
                        indices.push_back(uint16_t(base + index));
                }
            }
        }
    }

    const uint32_t count = uint32_t(positions.size());
    mesh.Clear(false);
    mesh.SetVertices(positions.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetColors(colors.data(), count);
    mesh.SetUv(0, uv0.data(), count);
    mesh.SetUv(1, uv1.data(), count);
    if (mode == kDetailBillboard)
        mesh.SetTangents(tangents.data(), count);
    mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    mesh.RecalculateBounds();
    if (mode == kDetailBillboard)
    {
        // Room for the quads the shader builds around each point.
        const AABB bounds = mesh.GetLocalAABB();
        // Billboard positions are bare points, so the bounds computed from them miss the quads.
        // Sideways they grow by the larger of the widest half width and the greatest height.
        const float grow = std::max(maxHalfWidth, maxHeight);
        // Raising the centre and the extent by half the height moves only the top: the lower edge
        // stays and the upper one rises by maxHeight.
        mesh.SetBounds(AABB(bounds.GetCenter() + Vector3f(0, maxHeight * 0.5f, 0),
                            bounds.GetExtent() + Vector3f(grow, maxHeight * 0.5f, grow)));
    }
}

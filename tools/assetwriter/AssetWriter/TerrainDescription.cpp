/*
 * Turns the text values and references of a data description into changes on terrain data,
 * terrains, colliders, wind zones and trees. RegisterTerrainDescriptionSetters ties each setter to
 * a class and field name, and a setter answers false when it cannot take its value or target. Both
 * heightmap fields end in ApplyHeightmap, which computes the patch tables before handing
 * everything to the Heightmap. Layers and prototypes are first appended by field setters, then
 * completed by reference setters that fill the first free slot, so their order in the description
 * decides which reference goes where.
 */
#include "tools/assetwriter/AssetWriter/TerrainDescription.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"
#include "Runtime/Wind/WindZone.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace terraindescription
{
// The sample value of full height. Dividing by it turns a sample into a fraction of the height
// range.
constexpr float kFull = Heightmap::kMaxHeight;

// Samples along one side: one more than the cells, because neighbouring cells share their edge
// samples. One level gives (16 << 1) + 1 = 33. Callers check the range of levels first, since it
// is used as a shift count.
int Side(int levels)
{
    return (Heightmap::kPatchCells << levels) + 1;
}

// The cast is unchecked. It relies on the setters that use it being registered under "TerrainData"
// only.
TerrainData& AsTerrain(Object& object)
{
    return static_cast<TerrainData&>(object);
}

// The level's surface at a full-resolution sample of the patch whose corner is (x0, y0).
float Surface(const std::vector<int16_t>& h, int side, int step, int x0, int y0, int x, int y)
{
    // A sample on the patch's far edge would fall in cell 16, whose far corner lies beyond the
    // patch. Clamping puts it in cell 15 with dx = 1, which gives the same edge height.
    const int cx = std::min((x - x0) / step, Heightmap::kPatchCells - 1);
    const int cy = std::min((y - y0) / step, Heightmap::kPatchCells - 1);
    const int ax = x0 + cx * step, ay = y0 + cy * step;
    const float dx = float(x - ax) / float(step), dy = float(y - ay) / float(step);
    // Samples are stored x after x with y running fastest, the layout shared by the rest of this
    // code.
    auto at = [&](int i, int j) { return float(h[size_t(i) * size_t(side) + size_t(j)]); };
    const float h00 = at(ax, ay), h11 = at(ax + step, ay + step);
    // The diagonal from (0, 0) to (1, 1) splits the cell; dx > dy picks the triangle with corner
    // (1, 0). With h00 = 0, h10 = h11 = 10, dx = 0.5 and dy = 0.25 the height is 5. On the
    // diagonal itself both formulas give the same height, so the strict comparison leaves no seam.
    if (dx > dy)
    {
        const float h10 = at(ax + step, ay);
        return h00 + dx * (h10 - h00) + dy * (h11 - h10);
    }
    const float h01 = at(ax, ay + step);
    return h00 + dx * (h11 - h01) + dy * (h01 - h00);
}

// Common end of the "heightmap" and "heights" fields. The sample count must be exactly the square
// of the side, since the table computation indexes without checking. The present thickness is
// carried over, so replacing the samples does not reset it.
bool ApplyHeightmap(Object& object, int levels, const Vector3f& scale, std::vector<int16_t> heights)
{
    Heightmap& heightmap = AsTerrain(object).GetHeightmap();
    std::vector<float> errors, minMax;
    // The range test on levels comes first, so Side is not called with a bad shift count.
    if (levels < 0 || levels > Heightmap::kLargestLevels || heights.size() != size_t(Side(levels)) * Side(levels))
        return false;
    // The tables are computed while heights is still filled; the call below moves it away.
    ComputeHeightmapTables(levels, heights, scale.y, errors, minMax);
    return heightmap.SetData(Side(levels), levels, scale, heightmap.GetThickness(), std::move(heights),
                             std::move(errors), std::move(minMax));
}

// "<levels> <x> <y> <z>" first; the rest stays in `in`.
bool ReadShape(std::istringstream& in, int& levels, Vector3f& scale)
{
    // The level count is read as a word first so that the integer parser can check the whole of it
    // against the allowed range.
    long long l;
    std::string text;
    if (!(in >> text) || !ParseDescriptionIntIn(text, 0, Heightmap::kLargestLevels, l))
        return false;
    levels = int(l);
    // A scale that is not finite is refused, as its y would spread into the patch errors.
    return bool(in >> scale.x >> scale.y >> scale.z) && std::isfinite(scale.x) && std::isfinite(scale.y) &&
           std::isfinite(scale.z);
}

bool SetHeightmap(Object& object, const std::string& value)
{
    std::istringstream in(value);
    std::string formula;
    int levels;
    Vector3f scale;
    // Skipping trailing blanks and then asking for the end of the text refuses anything left after
    // the scale.
    if (!(in >> formula) || !ReadShape(in, levels, scale) || !(in >> std::ws).eof())
        return false;
    std::vector<int16_t> heights = MakeHeightmapSamples(formula, levels);
    // An empty result means the formula's name is unknown; the level count has already passed
    // ReadShape.
    return !heights.empty() && ApplyHeightmap(object, levels, scale, std::move(heights));
}

bool SetHeights(Object& object, const std::string& value)
{
    std::istringstream in(value);
    int levels;
    Vector3f scale;
    if (!ReadShape(in, levels, scale))
        return false;
    std::vector<int16_t> heights;
    long long sample;
    // The loop stops at the end of the text and also at a word that is no number. The eof test
    // after it tells the two apart: "1 2 x" stops before the end and is refused.
    while (in >> sample)
    {
        // With this range checked first, the narrowing to int16_t below loses nothing.
        if (sample < 0 || sample > 32766)
            return false;
        heights.push_back(int16_t(sample));
    }
    return in.eof() && ApplyHeightmap(object, levels, scale, std::move(heights));
}

bool SetThickness(Object& object, const std::string& value)
{
    float thickness;
    if (!ParseDescriptionFloat(value, thickness))
        return false;
    Heightmap& h = AsTerrain(object).GetHeightmap();
    // There must already be samples, so a "thickness" field has to come after the heightmap in the
    // description.
    if (h.IsEmpty())
        return false;
    // SetData replaces everything at once, so the present samples and tables are copied and passed
    // back. The tables do not depend on the thickness and need no new computation.
    std::vector<int16_t> heights = h.GetHeights();
    std::vector<float> errors = h.GetPrecomputedError(), minMax = h.GetMinMaxPatchHeights();
    return h.SetData(h.GetWidth(), h.GetLevels(), h.GetScale(), thickness, std::move(heights), std::move(errors),
                     std::move(minMax));
}

// One body serves both resolution fields; the template argument names the SplatDatabase method
// that receives the number. The upper limit is the largest int32_t, so the cast keeps the value.
template <void (SplatDatabase::*Set)(int32_t)>
bool SetResolution(Object& object, const std::string& value)
{
    long long resolution;
    if (!ParseDescriptionIntIn(value, 0, 0x7FFFFFFF, resolution))
        return false;
    (AsTerrain(object).GetSplatDatabase().*Set)(int32_t(resolution));
    return true;
}

bool AddLayer(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 5, f))
        return false;
    // The layer starts without textures. SetLayerTexture later recognises the open slots by their
    // instance identifier of 0.
    SplatPrototype layer;
    layer.tileSize = Vector2f(f[0], f[1]);
    layer.tileOffset = Vector2f(f[2], f[3]);
    layer.smoothness = f[4];
    AsTerrain(object).GetSplatDatabase().GetSplatPrototypes().push_back(layer);
    return true;
}

// Accepts classes derived from Texture2D too, unlike the setters below that compare the class
// identifier exactly. Null tells the caller to refuse the reference.
Texture2D* AsTexture(Object& target)
{
    return target.IsDerivedFrom(ClassID_Texture2D) ? static_cast<Texture2D*>(&target) : nullptr;
}

// Fills the chosen texture field of the first layer where it is empty. The two fields are searched
// separately, so with two layers the first "layerNormalMap" goes to layer 0 and the second to
// layer 1, whatever textures they have. A third finds no free layer and is refused. A layer cannot
// be skipped.
template <PPtr<Texture2D> SplatPrototype::*Field>
bool SetLayerTexture(Object& object, Object& target)
{
    Texture2D* texture = AsTexture(target);
    if (texture == nullptr)
        return false;
    for (SplatPrototype& layer : AsTerrain(object).GetSplatDatabase().GetSplatPrototypes())
    {
        if ((layer.*Field).GetInstanceID() == 0)
        {
            layer.*Field = texture;
            return true;
        }
    }
    return false;
}

bool AddAlphaTexture(Object& object, Object& target)
{
    Texture2D* texture = AsTexture(target);
    if (texture == nullptr)
        return false;
    // Appended without matching it to a layer; the order of the references becomes the order of
    // the alpha maps.
    AsTerrain(object).GetSplatDatabase().GetAlphaTextures().push_back(texture);
    return true;
}

bool AddTreePrototype(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_GameObject)
        return false;
    TreePrototype prototype;
    prototype.prefab = static_cast<Ludra::GameObject*>(&target);
    // The position in this list is the prototype number that a "tree" value gives last, so the
    // order of these references matters.
    AsTerrain(object).GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    return true;
}

bool AddTree(Object& object, const std::string& value)
{
    std::istringstream in(value);
    TreeInstance tree;
    // Numbers as given, unchecked: a test may place a tree the data cannot hold.
    if (!(in >> tree.position.x >> tree.position.y >> tree.position.z >> tree.widthScale >> tree.heightScale >>
          tree.index) ||
        !(in >> std::ws).eof())
        return false;
    AsTerrain(object).GetTreeDatabase().GetInstances().push_back(tree);
    return true;
}

// The textures the loading thread packs the detail atlas from, one a
// prototype in prototype order: a texture prototype's texture, none for a
// mesh prototype (its material is read on the main thread).
void SyncDetailPreloadTextures(DetailDatabase& details)
{
    std::vector<PPtr<Texture2D>>& preload = details.GetPreloadTextureAtlasData();
    // Rebuilt from scratch, which keeps entry i in step with prototype i. Prototypes with texture
    // 30, a mesh and texture 31 give 30, an empty reference and 31; leaving out the empty one
    // would shift the last.
    preload.clear();
    for (const DetailPrototype& prototype : details.GetDetailPrototypes())
        preload.push_back(prototype.usePrototypeMesh == 0 ? prototype.prototypeTexture : PPtr<Texture2D>());
}

bool AddDetailPrototype(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 4, f))
        return false;
    // The mesh flag keeps its default, which makes this a texture prototype.
    // AddDetailMeshPrototype starts from the same result and then changes it.
    DetailPrototype prototype;
    prototype.minWidth = f[0];
    prototype.maxWidth = f[1];
    prototype.minHeight = f[2];
    prototype.maxHeight = f[3];
    AsTerrain(object).GetDetailDatabase().GetDetailPrototypes().push_back(prototype);
    // Adds an empty entry for the new prototype; SetDetailTexture fills it once the reference is
    // known.
    SyncDetailPreloadTextures(AsTerrain(object).GetDetailDatabase());
    return true;
}

bool SetDetailTexture(Object& object, Object& target)
{
    // References are set after the fields: each goes to the first texture
    // prototype still without one.
    std::vector<DetailPrototype>& prototypes = AsTerrain(object).GetDetailDatabase().GetDetailPrototypes();
    Texture2D* texture = AsTexture(target);
    if (texture == nullptr)
        return false;
    for (DetailPrototype& prototype : prototypes)
    {
        if (prototype.usePrototypeMesh == 0 && prototype.prototypeTexture.GetInstanceID() == 0)
        {
            prototype.prototypeTexture = texture;
            // The preload list holds its own copies of the references, so it must be rebuilt after
            // this change.
            SyncDetailPreloadTextures(AsTerrain(object).GetDetailDatabase());
            return true;
        }
    }
    return false;
}

bool AddDetailPatch(Object& object, const std::string& value)
{
    long long layer, count;
    std::istringstream in(value);
    std::string a, b;
    // Both numbers end up in bytes, hence the limit of 255. They are read as words because the
    // parser checks the range, and anything after the second is refused.
    if (!(in >> a >> b) || !(in >> std::ws).eof() || !ParseDescriptionIntIn(a, 0, 255, layer) ||
        !ParseDescriptionIntIn(b, 0, 255, count))
        return false;
    // One patch over the whole terrain; each layer fills all its cells.
    DetailDatabase& details = AsTerrain(object).GetDetailDatabase();
    // The first call creates the patch. Later calls find it there and keep the layers it already
    // has.
    details.GetPatches().resize(1);
    details.SetPatchCount(1);
    DetailPatch& patch = details.GetPatches()[0];
    const size_t cells = size_t(details.GetPatchSamples()) * size_t(details.GetPatchSamples());
    patch.layerIndices.push_back(uint8_t(layer));
    // Counts lie layer after layer, one block of cells for each entry of layerIndices. After two
    // calls there are two indices and 2 * cells counts, the second layer's starting at position
    // cells. The two lists must grow together, or a layer would read another's counts. Naming the
    // same layer twice appends a second block; nothing is merged.
    patch.numberOfObjects.insert(patch.numberOfObjects.end(), cells, uint8_t(count));
    return true;
}

bool SetDetailMode(Object& object, const std::string& value)
{
    std::vector<DetailPrototype>& prototypes = AsTerrain(object).GetDetailDatabase().GetDetailPrototypes();
    long long mode;
    // The mode applies to the latest prototype, so it is refused while there is none.
    if (prototypes.empty() || !ParseDescriptionIntIn(value, 0, 2, mode))
        return false;
    prototypes.back().renderMode = int32_t(mode);
    return true;
}

// Parses and appends through AddDetailPrototype, then turns the new entry into a mesh prototype.
// The flag makes SetDetailTexture pass it over and SetDetailObject find it.
bool AddDetailMeshPrototype(Object& object, const std::string& value)
{
    if (!AddDetailPrototype(object, value))
        return false;
    // The reference is taken only after the append, which may move the vector's elements.
    DetailPrototype& prototype = AsTerrain(object).GetDetailDatabase().GetDetailPrototypes().back();
    prototype.usePrototypeMesh = 1;
    prototype.renderMode = kDetailMeshLit;
    SyncDetailPreloadTextures(AsTerrain(object).GetDetailDatabase());
    return true;
}

// The first mesh prototype still without its game object.
bool SetDetailObject(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_GameObject)
        return false;
    for (DetailPrototype& prototype : AsTerrain(object).GetDetailDatabase().GetDetailPrototypes())
    {
        if (prototype.usePrototypeMesh != 0 && prototype.prototype.GetInstanceID() == 0)
        {
            // The preload list needs no rebuild here: a mesh prototype's entry is empty with or
            // without its object.
            prototype.prototype = static_cast<GameObject*>(&target);
            return true;
        }
    }
    return false;
}

// For the Terrain component; SetTerrainData further down does the same for the collider. Both
// answer to the field name "terrainData", and the class they are registered under decides which
// one runs.
bool SetComponentTerrainData(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_TerrainData)
        return false;
    static_cast<Terrain&>(object).SetTerrainData(static_cast<TerrainData*>(&target));
    return true;
}

bool SetMaterialTemplate(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_Material)
        return false;
    Terrain& terrain = static_cast<Terrain&>(object);
    // Type 3 is the custom one, which takes its shader from the template. Naming a template
    // therefore selects it without a "materialType" field, and replaces a type set earlier.
    terrain.SetMaterialType(3);
    terrain.SetMaterialTemplate(static_cast<Ludra::Material*>(&target));
    return true;
}

// 0 standard, 1 diffuse, 2 specular, 3 custom (the template's shader).
bool SetMaterialType(Object& object, const std::string& value)
{
    long long type;
    if (!ParseDescriptionIntIn(value, 0, 3, type))
        return false;
    static_cast<Terrain&>(object).SetMaterialType(int32_t(type));
    return true;
}

bool SetWindMode(Object& object, const std::string& value)
{
    long long mode;
    // Only the range is checked here, not whether WindZone has a meaning for the number.
    if (!ParseDescriptionIntIn(value, 0, 1 << 30, mode))
        return false;
    static_cast<WindZone&>(object).m_Mode = int32_t(mode);
    return true;
}

bool SetWindMain(Object& object, const std::string& value)
{
    return ParseDescriptionFloat(value, static_cast<WindZone&>(object).m_WindMain);
}

bool SetTreeWindAsset(Object& object, Object& target)
{
    // The exact class is required before the cast; another object, such as a GameObject, is
    // refused.
    if (target.GetClassID() != ClassID_SpeedTreeWindAsset)
        return false;
    static_cast<Tree&>(object).SetSpeedTreeWindAsset(PPtr<SpeedTreeWindAsset>(static_cast<SpeedTreeWindAsset*>(&target)));
    return true;
}

bool SetTerrainData(Object& object, Object& target)
{
    if (target.GetClassID() != ClassID_TerrainData)
        return false;
    static_cast<TerrainCollider&>(object).SetTerrainData(static_cast<TerrainData*>(&target));
    return true;
}
}  // namespace terraindescription

// Evaluates the formula over the unit square and scales it to samples. Levels out of range give an
// empty result, as an unknown name does, so a caller needs just one test.
std::vector<int16_t> MakeHeightmapSamples(const std::string& formula, int levels)
{
    using namespace terraindescription;
    if (levels < 0 || levels > Heightmap::kLargestLevels || (formula != "flat" && formula != "slope" && formula != "hill"))
        return {};
    const int side = Side(levels);
    std::vector<int16_t> heights(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
    {
        for (int y = 0; y < side; ++y)
        {
            // Dividing by side - 1 makes the first sample 0 and the last exactly 1, so both
            // borders are reached. The smallest side is 17, so the divisor is not zero.
            const float u = float(x) / float(side - 1), v = float(y) / float(side - 1);
            float h = 0.0f;
            if (formula == "slope")
                h = u;
            else if (formula == "hill")
            {
                // Distance from the middle, at which the cosine falls from full height to 0 at r =
                // 0.5. The clamp keeps the corners, which lie farther out, at 0 instead of letting
                // them rise again. At one level, sample (16, 16) has r = 0 and height 1, while (0,
                // 16) has r = 0.5 and height 0.
                const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
                h = 0.5f * (1.0f + std::cos(float(M_PI) * std::min(1.0f, r * 2.0f)));
            }
            // Rounded to the nearest sample: half height becomes 16383. The heights stay within 0
            // to 1, so the product fits an int16_t.
            heights[size_t(x) * size_t(side) + size_t(y)] = int16_t(std::lround(h * kFull));
        }
    }
    return heights;
}

// Visits the patches level by level from the finest to the root, and within a level row by row
// with px fastest; index follows that order in both tables. One level gives indices 0 to 3 for the
// fine patches and 4 for the root. The samples must fill the whole square of Side(levels), which
// is not checked here.
void ComputeHeightmapTables(int levels, const std::vector<int16_t>& heights, float scaleY, std::vector<float>& errors,
                            std::vector<float>& minMax)
{
    using namespace terraindescription;
    const int side = Side(levels);
    Heightmap layout(nullptr);
    // Both outputs are resized and overwritten, so vectors from an earlier call can be passed
    // again.
    errors.assign(size_t(Heightmap::GetPatchCount(levels)), 0.0f);
    minMax.assign(2 * errors.size(), 0.0f);
    int index = 0;
    for (int level = 0; level <= levels; ++level)
    {
        // A patch has the same number of cells at each level, but they grow wider. With two
        // levels, level 1 has step 2, patches 32 samples wide and 2 patches a side.
        const int step = 1 << level, cells = Heightmap::kPatchCells * step, count = 1 << (levels - level);
        for (int py = 0; py < count; ++py)
        {
            for (int px = 0; px < count; ++px, ++index)
            {
                const int x0 = px * cells, y0 = py * cells;
                // Starting from the opposite extremes lets the first sample set both low and high.
                float low = kFull, high = 0.0f, worst = 0.0f;
                // The far edge is included, so a sample on a shared border counts for the patches
                // on both sides.
                for (int x = x0; x <= x0 + cells; ++x)
                {
                    for (int y = y0; y <= y0 + cells; ++y)
                    {
                        const float s = float(heights[size_t(x) * size_t(side) + size_t(y)]);
                        low = std::min(low, s);
                        high = std::max(high, s);
                        // At level 0 the surface passes through the samples themselves, so the
                        // error is 0 without computing it.
                        if (level > 0)
                            worst = std::max(worst, std::fabs(s - Surface(heights, side, step, x0, y0, x, y)));
                    }
                }
                // From sample units to world units: a gap of 16383 with a scale of 10 gives an
                // error of 5.
                errors[size_t(index)] = worst * scaleY / kFull;
                minMax[2 * size_t(index)] = low / kFull;
                minMax[2 * size_t(index) + 1] = high / kFull;
            }
        }
    }
}

// The class and field names here are the words a description uses. The class name also guarantees
// the casts inside the setters, so a setter must not be registered under another class. Field
// setters receive the text of a value, reference setters the object it names.
void RegisterTerrainDescriptionSetters()
{
    using namespace terraindescription;
    SetDescriptionFieldSetter("TerrainData", "heightmap", &SetHeightmap);
    SetDescriptionFieldSetter("TerrainData", "heights", &SetHeights);
    SetDescriptionFieldSetter("TerrainData", "thickness", &SetThickness);
    SetDescriptionFieldSetter("TerrainData", "alphamapResolution",
                              &SetResolution<&SplatDatabase::SetAlphamapResolution>);
    SetDescriptionFieldSetter("TerrainData", "baseMapResolution", &SetResolution<&SplatDatabase::SetBaseMapResolution>);
    SetDescriptionFieldSetter("TerrainData", "layer", &AddLayer);
    SetDescriptionReferenceSetter("TerrainData", "layerTexture", &SetLayerTexture<&SplatPrototype::texture>);
    SetDescriptionReferenceSetter("TerrainData", "layerNormalMap", &SetLayerTexture<&SplatPrototype::normalMap>);
    SetDescriptionReferenceSetter("TerrainData", "alphaTexture", &AddAlphaTexture);
    SetDescriptionReferenceSetter("TerrainData", "treePrototype", &AddTreePrototype);
    SetDescriptionFieldSetter("TerrainData", "tree", &AddTree);
    SetDescriptionFieldSetter("TerrainData", "detailPrototype", &AddDetailPrototype);
    SetDescriptionReferenceSetter("TerrainData", "detailTexture", &SetDetailTexture);
    SetDescriptionFieldSetter("TerrainData", "detailPatch", &AddDetailPatch);
    SetDescriptionFieldSetter("TerrainData", "detailMode", &SetDetailMode);
    SetDescriptionFieldSetter("TerrainData", "detailMeshPrototype", &AddDetailMeshPrototype);
    SetDescriptionReferenceSetter("TerrainData", "detailObject", &SetDetailObject);
    SetDescriptionReferenceSetter("Terrain", "terrainData", &SetComponentTerrainData);
    SetDescriptionReferenceSetter("Terrain", "materialTemplate", &SetMaterialTemplate);
    SetDescriptionFieldSetter("Terrain", "materialType", &SetMaterialType);
    SetDescriptionFieldSetter("WindZone", "mode", &SetWindMode);
    SetDescriptionFieldSetter("WindZone", "windMain", &SetWindMain);
    SetDescriptionReferenceSetter("Tree", "speedTreeWindAsset", &SetTreeWindAsset);
    SetDescriptionReferenceSetter("TerrainCollider", "terrainData", &SetTerrainData);
    // A plain 0 or 1 switch needs no setter of its own; the shared template calls the collider's
    // method.
    SetDescriptionFieldSetter("TerrainCollider", "enableTreeColliders",
                              &SetDescriptionFlag<TerrainCollider, &TerrainCollider::SetEnableTreeColliders>);
}

// Separate from the setters, which only tie names to functions. The physics module is installed as
// well because descriptions can hold a TerrainCollider.
void RegisterTerrainDescriptionClasses()
{
    InstallTerrainModule();
    InstallTerrainPhysicsModule();
}

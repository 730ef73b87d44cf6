/*
 * Fills meshes, mesh filters and renderers from description lines, and generates the built-in
 * meshes from code. Field setters parse a value text and reference setters check the class of the
 * target object; both return false on input they refuse. Per-vertex data is checked against the
 * mesh's current vertex count, so a mesh's vertices have to be described before its normals, uv,
 * colours and bone weights. The built-in shapes are gathered in a BuiltinGeometry, turned to face
 * outwards, and then copied into the mesh in one go.
 */
#include "tools/assetwriter/AssetWriter/MeshDescription.h"

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/CRC.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace meshdescription
{
// Reads numbers until one fails to parse. In "1 2 x 3" the loop stops at x with text still left,
// so eof() is false and the value is refused; an empty value is refused too. Numbers are appended
// to `out`, so callers pass an empty vector.
template <class T>
bool ReadAll(const std::string& value, std::vector<T>& out)
{
    std::istringstream in(value);
    T v;
    while (in >> v)
        out.push_back(v);
    return in.eof() && !out.empty();
}

// The cast is unchecked. It holds because the setters that use it are registered for "Mesh" alone;
// keep it that way when adding one.
Mesh& AsMesh(Object& object)
{
    return static_cast<Mesh&>(object);
}

bool SetName(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    object.SetName(value.c_str());
    return true;
}

// Three numbers make a vertex, so 9 numbers give 3 vertices and 10 are refused. The limit is
// tested in vertices, before the mesh is touched.
bool SetVertices(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadAll(value, f) || f.size() % 3 != 0 || f.size() / 3 > Mesh::kMaxVertexCount)
        return false;
    std::vector<Vector3f> p;
    for (size_t i = 0; i < f.size(); i += 3)
        p.emplace_back(f[i], f[i + 1], f[i + 2]);
    AsMesh(object).SetVertices(p.data(), uint32_t(p.size()));
    // The count is read back, so the line fails if the mesh did not end up with the vertices
    // given.
    return AsMesh(object).GetVertexCount() == p.size();
}

// One normal for each vertex already in the mesh: with 4 vertices, exactly 12 numbers. On a mesh
// without vertices this fails, as the expected count is then 0 and ReadAll refuses an empty list.
bool SetNormals(Object& object, const std::string& value)
{
    std::vector<float> f;
    Mesh& mesh = AsMesh(object);
    if (!ReadAll(value, f) || f.size() != size_t(mesh.GetVertexCount()) * 3)
        return false;
    std::vector<Vector3f> n;
    for (size_t i = 0; i < f.size(); i += 3)
        n.emplace_back(f[i], f[i + 1], f[i + 2]);
    mesh.SetNormals(n.data(), uint32_t(n.size()));
    return true;
}

// Two numbers per vertex, stored in uv channel 0.
bool SetUv(Object& object, const std::string& value)
{
    std::vector<float> f;
    Mesh& mesh = AsMesh(object);
    if (!ReadAll(value, f) || f.size() != size_t(mesh.GetVertexCount()) * 2)
        return false;
    mesh.SetUv(0, f.data(), 2, mesh.GetVertexCount());
    return true;
}

bool SetColors(Object& object, const std::string& value)
{
    // Read as unsigned rather than uint8_t, because a stream reads a uint8_t as a single
    // character: "255" would arrive as '2', '5', '5'.
    std::vector<unsigned> b;
    Mesh& mesh = AsMesh(object);
    if (!ReadAll(value, b) || b.size() != size_t(mesh.GetVertexCount()) * 4)
        return false;
    std::vector<ColorRGBA32> c;
    for (size_t i = 0; i < b.size(); i += 4)
    {
        // Checked before the narrowing below, which would turn 256 into 0. The mesh gets its
        // colours only after the whole list has passed.
        if (b[i] > 255 || b[i + 1] > 255 || b[i + 2] > 255 || b[i + 3] > 255)
            return false;
        c.emplace_back(uint8_t(b[i]), uint8_t(b[i + 1]), uint8_t(b[i + 2]), uint8_t(b[i + 3]));
    }
    mesh.SetColors(c.data(), uint32_t(c.size()));
    return true;
}

// Puts all indices into submesh 0 as a triangle list. SetIndices has the last word on whether they
// are accepted.
bool SetTriangles(Object& object, const std::string& value)
{
    std::vector<uint32_t> indices;
    if (!ReadAll(value, indices))
        return false;
    Mesh& mesh = AsMesh(object);
    mesh.SetSubMeshCount(1, true);
    return mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
}

// The built-in meshes the engine loads by name. Every face is turned so that
// its normal (the cross product of its first two edges) points away from
// `inside`, as the sample meshes' faces are.
struct BuiltinGeometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<uint32_t> triangles;
};

// Works on triangles only and leaves the normals alone. The dot product is negative when the
// face's normal points towards `inside`; swapping the last two corners reverses the winding and so
// the normal. If `inside` lies in the face's own plane the product is zero and the face stays as
// it is, so choose a point strictly within the shape.
void OrientFaces(BuiltinGeometry& g, const Vector3f& inside)
{
    for (size_t t = 0; t + 2 < g.triangles.size(); t += 3)
    {
        const Vector3f& a = g.positions[g.triangles[t]];
        const Vector3f& b = g.positions[g.triangles[t + 1]];
        const Vector3f& c = g.positions[g.triangles[t + 2]];
        const Vector3f centre = (a + b + c) / 3.0f;
        if (Dot(Cross(b - a, c - a), centre - inside) < 0.0f)
            std::swap(g.triangles[t + 1], g.triangles[t + 2]);
    }
}

// An icosahedron split `levels` times, its points on a sphere so large that
// every face lies outside the unit sphere: a light volume scaled by the
// light's range covers all the light reaches.
BuiltinGeometry MakeSphere(int levels)
{
    // The golden ratio: the twelve corners of an icosahedron are the cyclic arrangements of (0,
    // ±1, ±p). They are normalized below to lie on the unit sphere.
    const float p = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const float corners[12][3] = {{-1, p, 0}, {1, p, 0}, {-1, -p, 0}, {1, -p, 0}, {0, -1, p}, {0, 1, p},
                                  {0, -1, -p}, {0, 1, -p}, {p, 0, -1}, {p, 0, 1}, {-p, 0, -1}, {-p, 0, 1}};
    const uint32_t faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                   {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                   {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                   {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    BuiltinGeometry g;
    for (const auto& c : corners)
        g.positions.push_back(Normalize(Vector3f(c[0], c[1], c[2])));
    for (const auto& f : faces)
        g.triangles.insert(g.triangles.end(), {f[0], f[1], f[2]});
    for (int level = 0; level < levels; ++level)
    {
        // Maps an edge to the index of its middle point. Two neighbouring faces share an edge but
        // walk it in opposite directions, so the key puts the smaller index first and both get the
        // same vertex. Without it the points would be doubled along each edge.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
        auto middle = [&](uint32_t a, uint32_t b) {
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto found = middles.find(key);
            if (found != middles.end())
                return found->second;
            // Normalizing pushes the middle of the edge out onto the unit sphere. The new point
            // goes to the end of the list, so earlier indices stay valid.
            g.positions.push_back(Normalize(g.positions[a] + g.positions[b]));
            const uint32_t index = uint32_t(g.positions.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        // Each triangle becomes four: one at each corner and one between the three middles, all
        // wound like the original. Faces go 20, 80, 320 and vertices 12, 42, 162 for levels 0, 1
        // and 2.
        std::vector<uint32_t> split;
        for (size_t t = 0; t < g.triangles.size(); t += 3)
        {
            const uint32_t a = g.triangles[t], b = g.triangles[t + 1], c = g.triangles[t + 2];
            const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            split.insert(split.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        g.triangles.swap(split);
    }
    OrientFaces(g, Vector3f(0, 0, 0));
    // Finds the smallest distance from the origin to a face's plane. The faces must already be
    // turned outwards, or the dot product would be negative. For the plain icosahedron it is about
    // 0.795, so dividing by it moves the corners out to about 1.258 and the faces touch the unit
    // sphere.
    float nearest = 1.0f;
    for (size_t t = 0; t < g.triangles.size(); t += 3)
    {
        const Vector3f& a = g.positions[g.triangles[t]];
        const Vector3f n = Normalize(Cross(g.positions[g.triangles[t + 1]] - a, g.positions[g.triangles[t + 2]] - a));
        nearest = std::min(nearest, Dot(n, a));
    }
    for (Vector3f& point : g.positions)
    {
        // The normal is taken before the scaling, while the point still has length 1 and so is its
        // own direction.
        g.normals.push_back(point);
        point = point / nearest;
    }
    return g;
}

// A flat face of three or four corners (a quad).
void AddFlatFace(BuiltinGeometry& g, std::initializer_list<Vector3f> corners)
{
    // The corners must go round the face in order and lie in one plane, since the normal comes
    // from the first three. New vertices are added for each face, so that neighbouring faces can
    // keep different normals.
    const uint32_t first = uint32_t(g.positions.size());
    std::vector<Vector3f> c(corners);
    const Vector3f n = Normalize(Cross(c[1] - c[0], c[2] - c[0]));
    for (const Vector3f& point : c)
    {
        g.positions.push_back(point);
        g.normals.push_back(n);
    }
    g.triangles.insert(g.triangles.end(), {first, first + 1, first + 2});
    // The second triangle is 0, 2, 3: it shares the diagonal with 0, 1, 2 and has the same
    // winding.
    if (c.size() == 4)
        g.triangles.insert(g.triangles.end(), {first, first + 2, first + 3});
}

// Flat faces keep no vertex between them: each takes its turned face's normal.
void OrientFlatFaces(BuiltinGeometry& g, const Vector3f& inside)
{
    // Faces are turned first, then the normals are computed again, because AddFlatFace took them
    // from the unturned winding. The two triangles of a quad share two vertices, but lie in one
    // plane and turn together, so both write the same normal.
    OrientFaces(g, inside);
    for (size_t t = 0; t < g.triangles.size(); t += 3)
    {
        const Vector3f& a = g.positions[g.triangles[t]];
        const Vector3f n = Normalize(Cross(g.positions[g.triangles[t + 1]] - a, g.positions[g.triangles[t + 2]] - a));
        for (int k = 0; k < 3; ++k)
            g.normals[g.triangles[t + size_t(k)]] = n;
    }
}

// A spot light's volume in its own space: the apex at the light, the base a
// square of side 2 one unit ahead, so that the loop's scale by the range and
// the cone's width covers the cone.
BuiltinGeometry MakePyramid()
{
    BuiltinGeometry g;
    const Vector3f apex(0, 0, 0), a(-1, -1, 1), b(1, -1, 1), c(1, 1, 1), d(-1, 1, 1);
    AddFlatFace(g, {a, b, c, d});
    AddFlatFace(g, {apex, a, b});
    AddFlatFace(g, {apex, b, c});
    AddFlatFace(g, {apex, c, d});
    AddFlatFace(g, {apex, d, a});
    // The inner point is halfway along the axis, not the origin: the apex is the origin and lies
    // in the planes of all four sides, which could then not be told inside from outside. The
    // result has 16 vertices and 6 triangles.
    OrientFlatFaces(g, Vector3f(0, 0, 0.5f));
    return g;
}

// The unit cube about the origin, flat faces.
BuiltinGeometry MakeCube()
{
    BuiltinGeometry g;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f})
        {
            Vector3f corner[4];
            // u and v are the two other axes in cyclic order, so the corners as listed give a
            // normal along +axis. That is outward for side 0.5; the faces at -0.5 are turned by
            // OrientFlatFaces. The cube ends with 24 vertices and 12 triangles.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int k = 0; k < 4; ++k)
            {
                float xyz[3];
                xyz[axis] = side;
                xyz[u] = us[k];
                xyz[v] = vs[k];
                corner[k] = Vector3f(xyz[0], xyz[1], xyz[2]);
            }
            AddFlatFace(g, {corner[0], corner[1], corner[2], corner[3]});
        }
    OrientFlatFaces(g, Vector3f(0, 0, 0));
    return g;
}

// The value must match one of the names exactly, including case; an unknown name returns before
// the mesh is changed. A match also names the mesh, so a "name" line is needed only to call it
// something else, and must come afterwards.
bool SetBuiltin(Object& object, const std::string& value)
{
    BuiltinGeometry g;
    if (value == "icosahedron.fbx")
        g = MakeSphere(0);
    else if (value == "icosphere.fbx")
        g = MakeSphere(2);
    else if (value == "pyramid.fbx")
        g = MakePyramid();
    else if (value == "Cube.fbx")
        g = MakeCube();
    else
        return false;
    Mesh& mesh = AsMesh(object);
    // Vertices go in before the normals and indices that refer to them.
    mesh.SetVertices(g.positions.data(), uint32_t(g.positions.size()));
    mesh.SetNormals(g.normals.data(), uint32_t(g.normals.size()));
    mesh.SetSubMeshCount(1, true);
    object.SetName(value.c_str());
    return mesh.SetIndices(g.triangles.data(), uint32_t(g.triangles.size()), 0, kPrimitiveTriangles);
}

// The length test comes first, so value[0] exists and "10" is not taken for 1.
bool SetCompression(Object& object, const std::string& value)
{
    if (value.size() != 1 || value[0] < '0' || value[0] > '3')
        return false;
    AsMesh(object).SetMeshCompression(uint8_t(value[0] - '0'));
    return true;
}

bool SetReadable(Object& object, const std::string& value)
{
    if (value != "0" && value != "1")
        return false;
    AsMesh(object).SetIsReadable(value == "1");
    return true;
}

// Per vertex four weights, then four bone indices.
bool SetBoneWeights(Object& object, const std::string& value)
{
    std::vector<float> f;
    Mesh& mesh = AsMesh(object);
    if (!ReadAll(value, f) || f.size() != size_t(mesh.GetVertexCount()) * 8)
        return false;
    // Eight numbers a vertex: vertex 1 has its weights in f[8] to f[11] and its bone indices in
    // f[12] to f[15].
    std::vector<BoneInfluence> weights(mesh.GetVertexCount());
    for (size_t v = 0; v < weights.size(); ++v)
        for (int k = 0; k < 4; ++k)
        {
            const float index = f[v * 8 + 4 + size_t(k)];
            // Indices were read as floats along with the weights, so they must prove to be whole
            // numbers: 3 passes, 3.5 does not. The range test is written as a negation so that NaN
            // fails it too, and it runs before the cast, which is undefined for values an int32_t
            // cannot hold.
            if (!(index >= 0.0f && index < 65536.0f) || index != float(int32_t(index)))
                return false;
            weights[v].weight[k] = f[v * 8 + size_t(k)];
            weights[v].boneIndex[k] = int32_t(index);
        }
    return mesh.SetBoneWeights(weights.data(), uint32_t(weights.size()));
}

// Sixteen numbers a pose, column by column.
bool SetBindPoses(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ReadAll(value, f) || f.size() % 16 != 0)
        return false;
    // Pose p takes the numbers from p * 16: 32 numbers give two poses, the second starting at
    // f[16]. They are copied in the order given, with no transposing.
    std::vector<Matrix4x4f> poses(f.size() / 16);
    for (size_t p = 0; p < poses.size(); ++p)
        for (int e = 0; e < 16; ++e)
            poses[p].m_Data[e] = f[p * 16 + size_t(e)];
    AsMesh(object).SetBindPoses(poses.data(), uint32_t(poses.size()));
    return true;
}

// The hash covers the path's bytes exactly as written, so case and separators count.
uint32_t PathHash(const std::string& path)
{
    return CRCDone(CRCFeed(CRCBegin(), path.data(), path.size()));
}

// The bones' transform paths below the animator whose skeleton drives the
// mesh, one a word, kept as their hashes.
bool SetBoneNames(Object& object, const std::string& value)
{
    // Paths are split at white space, so one containing a space becomes two names. The hashes keep
    // the order of the words. An empty value is accepted and stores an empty list.
    std::istringstream words(value);
    std::vector<uint32_t> hashes;
    for (std::string path; words >> path;)
        hashes.push_back(PathHash(path));
    AsMesh(object).SetBoneNameHashes(hashes.data(), uint32_t(hashes.size()));
    return true;
}

bool SetRootBoneName(Object& object, const std::string& value)
{
    std::istringstream words(value);
    std::string path, extra;
    // Exactly one word: an empty value fails the first read, and a second word makes the value
    // refused.
    if (!(words >> path) || words >> extra)
        return false;
    AsMesh(object).SetRootBoneNameHash(PathHash(path));
    return true;
}

SkinnedMeshRenderer& AsSkinned(Object& object)
{
    return static_cast<SkinnedMeshRenderer&>(object);
}

// The target of a reference may be of another class, so it is checked before the unchecked cast.
bool SetSkinnedMesh(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Mesh))
        return false;
    AsSkinned(object).SetMesh(PPtr<Mesh>(&static_cast<Mesh&>(target)));
    return true;
}

// Each "bone" line adds the next bone.
bool AddSkinnedBone(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Transform))
        return false;
    // The list is replaced as a whole: take a copy, append, set it again. The order of the "bone"
    // lines is therefore the order of the bones, and a bone named twice is in the list twice.
    dynamic_array<PPtr<Transform>> bones = AsSkinned(object).GetBones();
    bones.push_back(PPtr<Transform>(&static_cast<Transform&>(target)));
    AsSkinned(object).SetBones(bones);
    return true;
}

bool SetSkinnedRootBone(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Transform))
        return false;
    AsSkinned(object).SetRootBone(PPtr<Transform>(&static_cast<Transform&>(target)));
    return true;
}

// 3 is not a choice. Each accepted value is a single digit, so value[0] - '0' is the whole number.
bool SetSkinnedQuality(Object& object, const std::string& value)
{
    if (value != "0" && value != "1" && value != "2" && value != "4")
        return false;
    AsSkinned(object).SetQuality(value[0] - '0');
    return true;
}

bool SetUpdateWhenOffscreen(Object& object, const std::string& value)
{
    if (value != "0" && value != "1")
        return false;
    AsSkinned(object).SetUpdateWhenOffscreen(value == "1");
    return true;
}

bool SetFilterMesh(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Mesh))
        return false;
    static_cast<MeshFilter&>(object).SetSharedMesh(PPtr<Mesh>(&static_cast<Mesh&>(target)));
    return true;
}

}  // namespace meshdescription

// Each "material" line fills the next slot.
bool AddDescribedRendererMaterial(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Material))
        return false;
    Renderer& renderer = static_cast<Renderer&>(object);
    // The old count is the index of the new slot: with two slots present the material goes into
    // slot 2. The count must grow first so that the slot exists. Slots added by "emptyMaterials"
    // count too, so a later "material" line goes after them and does not fill them.
    const int slot = renderer.GetMaterialCount();
    renderer.SetMaterialCount(slot + 1);
    renderer.SetMaterial(PPtr<Material>(&static_cast<Material&>(target)), slot);
    return true;
}

// "set emptyMaterials <n>": n slots more without a material, which a text
// mesh on the game object fills with its font's.
bool AddEmptyRendererMaterials(Object& object, const std::string& value)
{
    // 1 to 32 slots a line. Further lines add to the count: 2 and then 3 on a renderer without
    // slots make 5.
    long long count = 0;
    if (!ParseDescriptionIntIn(value, 1, 32, count))
        return false;
    Renderer& renderer = static_cast<Renderer&>(object);
    renderer.SetMaterialCount(renderer.GetMaterialCount() + int(count));
    return true;
}

// The names here are the words a description has to use. A setter casts without checking, so the
// class name it is registered under must fit its cast. The material function casts only to
// Renderer and so serves both mesh renderer classes.
void RegisterMeshDescriptionSetters()
{
    using namespace meshdescription;
    SetDescriptionFieldSetter("Mesh", "name", &SetName);
    SetDescriptionFieldSetter("Mesh", "builtin", &SetBuiltin);
    SetDescriptionFieldSetter("Mesh", "vertices", &SetVertices);
    SetDescriptionFieldSetter("Mesh", "normals", &SetNormals);
    SetDescriptionFieldSetter("Mesh", "uv", &SetUv);
    SetDescriptionFieldSetter("Mesh", "colors", &SetColors);
    SetDescriptionFieldSetter("Mesh", "triangles", &SetTriangles);
    SetDescriptionFieldSetter("Mesh", "compression", &SetCompression);
    SetDescriptionFieldSetter("Mesh", "readable", &SetReadable);
    SetDescriptionReferenceSetter("MeshFilter", "mesh", &SetFilterMesh);
    SetDescriptionReferenceSetter("MeshRenderer", "material", &AddDescribedRendererMaterial);
    SetDescriptionFieldSetter("MeshRenderer", "emptyMaterials", &AddEmptyRendererMaterials);
    SetDescriptionFieldSetter("Mesh", "boneWeights", &SetBoneWeights);
    SetDescriptionFieldSetter("Mesh", "bindposes", &SetBindPoses);
    SetDescriptionFieldSetter("Mesh", "boneNames", &SetBoneNames);
    SetDescriptionFieldSetter("Mesh", "rootBoneName", &SetRootBoneName);
    SetDescriptionReferenceSetter("SkinnedMeshRenderer", "mesh", &SetSkinnedMesh);
    SetDescriptionReferenceSetter("SkinnedMeshRenderer", "bone", &AddSkinnedBone);
    SetDescriptionReferenceSetter("SkinnedMeshRenderer", "rootBone", &SetSkinnedRootBone);
    SetDescriptionReferenceSetter("SkinnedMeshRenderer", "material", &AddDescribedRendererMaterial);
    SetDescriptionFieldSetter("SkinnedMeshRenderer", "quality", &SetSkinnedQuality);
    SetDescriptionFieldSetter("SkinnedMeshRenderer", "updateWhenOffscreen", &SetUpdateWhenOffscreen);
}

/*
 * Writes description text through WriteDataFolderFromDescription into a temporary folder, reads
 * the stored objects back and compares them with the numbers in the text. One test takes a skinned
 * mesh and its renderer through both byte orders, then feeds in descriptions that have to be
 * refused. The other measures the geometry of the built-in meshes. Both register the mesh setters
 * before the first write, and both destroy the objects they read back.
 */
#include "tools/assetwriter/AssetWriter/MeshDescription.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/Utilities/CRC.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
// Before the test environment registers every class: the skinned renderer
// and the meshes it draws.
const bool gSkinnedInstalled = (RegisterMeshClasses(), RegisterClass_Renderer(), RegisterClass_SkinnedMeshRenderer(), true);

template <class T>
T* ReadBack(const std::string& path, const char* name, int64_t id)
{
    return persistenttest::ReadBackObject<T>(path, name, id);
}
}  // namespace

TEST(MeshDescriptionTest, ASkinnedMeshAndItsRendererReadBackFromBothByteOrders)
{
    ASSERT_TRUE(gSkinnedInstalled);
    RegisterMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    // Eight numbers a vertex: vertex 0 hangs on bone 0 alone, vertex 1 is split evenly between
    // bones 0 and 1, vertex 2 gives 0.25 to bone 1 and 0.75 to bone 0. The first pose is the
    // identity, the second scales by 2 and moves by (1, 2, 3).
    const char kSkinned[] =
        "object 1 SkinnedMeshRenderer\nset quality 2\nset updateWhenOffscreen 1\nref mesh 2\n"
        "object 2 Mesh\nset vertices 0 0 0 1 0 0 0 1 0\nset triangles 0 1 2\n"
        "set boneWeights 1 0 0 0 0 0 0 0 0.5 0.5 0 0 0 1 0 0 0.25 0.75 0 0 1 0 0 0\n"
        "set bindposes 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 2 0 0 0 0 2 0 0 0 0 2 0 1 2 3 1\n"
        "set boneNames Hips Hips/Spine\nset rootBoneName Hips\n";
    std::string text;
    // One description makes two files with the same objects, so ids 1 and 2 occur in each. Only
    // "big" begins with b and gets the byteorder line.
    for (const char* form : {"little", "big"})
        text += std::string("file ") + form + "\n" + (form[0] == 'b' ? "byteorder big\n" : "") + kSkinned;
    std::istringstream description(text);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* form : {"little", "big"})
    {
        SkinnedMeshRenderer* renderer = ReadBack<SkinnedMeshRenderer>(folder.Path(form), form, 1);
        ASSERT_NE(renderer, nullptr) << form;
        EXPECT_EQ(renderer->GetQuality(), 2) << form;
        EXPECT_TRUE(renderer->GetUpdateWhenOffscreen()) << form;
        DestroySingleObject(renderer);
        Mesh* mesh = ReadBack<Mesh>(folder.Path(form), form, 2);
        ASSERT_NE(mesh, nullptr) << form;
        ASSERT_EQ(mesh->GetBoneWeights().size(), 3u) << form;
        EXPECT_EQ(mesh->GetBoneWeights()[1].weight[1], 0.5f) << form;
        // Vertex 2 names its bones in the order 1, 0, the reverse of vertex 1, so swapped slots or
        // vertices would show here.
        EXPECT_EQ(mesh->GetBoneWeights()[2].boneIndex[1], 0) << form;
        EXPECT_EQ(mesh->GetBoneWeights()[2].boneIndex[0], 1) << form;
        ASSERT_EQ(mesh->GetBindPoses().size(), 2u) << form;
        // Poses run column by column, so the second one's move (1, 2, 3) sits at 12, 13 and 14,
        // and its x scale at 0.
        EXPECT_EQ(mesh->GetBindPoses()[1].m_Data[0], 2.0f) << form;
        EXPECT_EQ(mesh->GetBindPoses()[1].m_Data[14], 3.0f) << form;
        // The hash covers the bone's whole path, not its last part, and leaves out the terminating
        // zero: "Hips/Spine" is ten characters.
        const uint32_t spine = CRCDone(CRCFeed(CRCBegin(), "Hips/Spine", 10));
        ASSERT_EQ(mesh->GetBoneNameHashes().size(), 2u) << form;
        EXPECT_EQ(mesh->GetBoneNameHashes()[1], spine) << form;
        EXPECT_EQ(mesh->GetRootBoneNameHash(), CRCDone(CRCFeed(CRCBegin(), "Hips", 4))) << form;
        DestroySingleObject(mesh);
    }
    // Weights for another vertex count, an index that is no whole bone, a
    // pose short of sixteen numbers, a count of bones per vertex that skins
    // with nothing, a bone that is no transform.
    for (const char* lines :
         {"object 2 Mesh\nset vertices 0 0 0\nset boneWeights 1 0 0 0 0 0 0\n",
          "object 2 Mesh\nset vertices 0 0 0\nset boneWeights 1 0 0 0 -1 0 0 0\n",
          "object 2 Mesh\nset vertices 0 0 0\nset boneWeights 1 0 0 0 0.5 0 0 0\n",
          "object 2 Mesh\nset vertices 0 0 0\nset bindposes 1 0 0 0\n",
          "object 2 Mesh\nset vertices 0 0 0\nset rootBoneName Hips Spine\n",
          "object 1 SkinnedMeshRenderer\nset quality 3\n",
          "object 1 SkinnedMeshRenderer\nref bone 2\nobject 2 Mesh\nset vertices 0 0 0\n"})
    {
        // Each entry is a description of its own. The first has seven numbers where one vertex
        // needs eight, the rootBoneName entry has two words where one name is taken, and the last
        // points a bone at a Mesh.
        std::istringstream bad(std::string("file a\n") + lines);
        EXPECT_FALSE(WriteDataFolderFromDescription(bad, folder.Path(""), result)) << lines;
    }
}

// The light volumes hold all a light reaches: every face of the spheres lies
// outside the unit sphere, the pyramid's encloses the 45-degree cone its
// loop scales, and every face of each mesh turns outwards.
TEST(MeshDescriptionTest, BuiltinMeshesFaceOutwardsAndCoverWhatTheyBound)
{
    RegisterMeshDescriptionSetters();
    struct Case
    {
        const char* name;
        uint32_t vertices;
        // A point strictly inside the mesh. The pyramid can't use the origin: its apex lies there,
        // so the side faces would give a dot product of 0 instead of a positive one.
        Vector3f inside;
    };
    const Case cases[] = {{"icosahedron.fbx", 12, Vector3f(0, 0, 0)},
                          {"icosphere.fbx", 162, Vector3f(0, 0, 0)},
                          {"pyramid.fbx", 16, Vector3f(0, 0, 0.5f)},
                          {"Cube.fbx", 24, Vector3f(0, 0, 0)}};
    for (const Case& c : cases)
    {
        persistenttest::TempFolder folder;
        std::istringstream description(std::string("file meshes\nobject 1 Mesh\nset builtin ") + c.name + "\n");
        DataDescriptionResult result;
        ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
        Mesh* mesh = ReadBack<Mesh>(folder.Path("meshes"), "meshes", 1);
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(std::string(mesh->GetName()), c.name);
        ASSERT_EQ(mesh->GetVertexCount(), c.vertices) << c.name;
        std::vector<Vector3f> points(mesh->GetVertexCount());
        mesh->ExtractVertexArray(points.data());
        std::vector<uint32_t> triangles;
        mesh->GetTriangles(triangles);
        ASSERT_FALSE(triangles.empty()) << c.name;
        const bool sphere = std::string(c.name).find("ico") == 0;
        for (size_t t = 0; t < triangles.size(); t += 3)
        {
            const Vector3f& a = points[triangles[t]];
            // The normal follows the winding of the three corners. At unit length, its dot product
            // with a corner is the distance of the face's plane from the origin.
            const Vector3f n = Normalize(Cross(points[triangles[t + 1]] - a, points[triangles[t + 2]] - a));
            EXPECT_GT(Dot(n, a - c.inside), 0.0f) << c.name << " face " << t / 3;
            if (sphere)
            {
                // Corners outside the unit sphere would not be enough, as a flat face between them
                // can still cut into it. The plane's distance has to reach 1, less a little for
                // rounding.
                EXPECT_GE(Dot(n, a), 0.9999f) << c.name << " face " << t / 3;
            }
            // The pyramid's cone rim at z = 1, radius 1: on or inside every plane.
            for (int k = 0; std::string(c.name) == "pyramid.fbx" && k < 16; ++k)
            {
                // Sixteen steps of 22.5 degrees go once round the rim. At k = 4 the point is (0,
                // 1, 1), which lies exactly on the side plane y = z, hence the small tolerance
                // below.
                const float angle = float(k) * 0.3926991f;
                const Vector3f rim(std::cos(angle), std::sin(angle), 1.0f);
                EXPECT_LE(Dot(n, rim - a), 0.0001f) << "face " << t / 3 << " rim point " << k;
            }
        }
        DestroySingleObject(mesh);
    }
}

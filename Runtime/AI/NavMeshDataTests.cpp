/*
 * Checks the asset's serialization through byte vectors in memory: a write, read and second write
 * must agree, a hand-built big-endian stream must yield native tile blobs, and the parameter
 * comparison must ignore the cell size. Write and Read hide the stream set-up, GridBlob supplies a
 * small valid tile in either byte order, and PushBigEndian builds the foreign stream word by word.
 * The tests that create assets through Make also destroy them.
 */
#include "Runtime/AI/NavMeshData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/AI/NavigationSceneTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// The caller must end the object with DestroySingleObject.
NavMeshData* Make()
{
    return static_cast<NavMeshData*>(Object::Produce(ClassID_NavMeshData, 0, kMemBaseObject, kCreateAndRegister));
}

std::vector<uint8_t> Write(NavMeshData& data)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    data.Transfer(write);
    // The writer caches its output, so it must complete before the bytes are copied out.
    writer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

template <bool kSwap>
void Read(NavMeshData& data, const std::vector<uint8_t>& bytes)
{
    // The generic lambda accepts whichever reader type kSwap selects, so one helper serves both
    // byte orders.
    ReadStreamedFromMemory<kSwap>(bytes.data(), bytes.size(), [&](auto& read) { data.Transfer(read); });
}

std::vector<uint8_t> GridBlob(bool swapped)
{
    dtQuadGridTile desc;
    desc.cells = 2;
    const std::vector<unsigned char> blob = dtWriteTileBlob(dtQuadGridSections(desc), swapped);
    return std::vector<uint8_t>(blob.begin(), blob.end());
}

void PushBigEndian(std::vector<uint8_t>& out, uint32_t v)
{
    // The shifts run 24, 16, 8, 0, so 0x01020304 goes out as 01 02 03 04 whatever the host's byte
    // order.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}
} // namespace

TEST(NavMeshDataTest, ParametersCompareWithoutTheCellSize)
{
    const NavMeshParams a = {4.0f, 2.0f, 0.5f, 0.4f, 0.1f};
    NavMeshParams b = a;
    b.cellSize = 0.3f;
    EXPECT_TRUE(CompareNavMeshParams(a, b));
    // Twice the tolerance of 1e-5, and far above the float spacing near 4 (about 4.8e-7), so
    // rounding cannot hide the step.
    b.tileSize += 2e-5f;
    EXPECT_FALSE(CompareNavMeshParams(a, b));
}

TEST(NavMeshDataTest, WritesAndReadsBackIdentically)
{
    NavMeshData* data = Make();
    EXPECT_TRUE(data->GetNavMeshTiles().empty());
    EXPECT_EQ(data->GetNavMeshParams().tileSize, 0.0f);
    data->GetNavMeshTiles().push_back(NavMeshTileData{GridBlob(false)});
    data->SetNavMeshParams(NavMeshParams{2.0f, 2.0f, 0.5f, 0.4f, 0.25f});
    data->GetHeightmaps().push_back(HeightmapData{Vector3f(1, 2, 3), PPtr<Object>()});
    HeightMeshData mesh;
    mesh.m_Vertices = {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0)};
    mesh.m_Indices = {0, 1, 2};
    mesh.m_Bounds = AABB(Vector3f(0.5f, 0, 0.5f), Vector3f(0.5f, 0, 0.5f));
    mesh.m_Nodes = {HeightMeshBVNode{Vector3f(0, 0, 0), Vector3f(1, 0, 1), 0, 1}};
    data->GetHeightMeshes().push_back(mesh);
    AutoOffMeshLinkData link;
    link.m_Start = Vector3f(0, 0, 0);
    link.m_End = Vector3f(3, 1, 0);
    link.m_Radius = 0.5f;
    link.m_LinkType = 2;
    link.m_Area = 40;
    link.m_LinkDirection = 1;
    data->GetOffMeshLinks().push_back(link);

    const std::vector<uint8_t> bytes = Write(*data);
    NavMeshData* back = Make();
    Read<false>(*back, bytes);
    // A field left out of Transfer would be missing from both streams and still compare equal, so
    // a few values are also checked directly.
    EXPECT_EQ(Write(*back), bytes);
    EXPECT_EQ(back->GetNavMeshTiles()[0].m_MeshData, GridBlob(false));
    EXPECT_EQ(back->GetOffMeshLinks()[0].m_Area, 40);
    EXPECT_EQ(back->GetHeightMeshes()[0].m_Nodes[0].n, 1);
    DestroySingleObject(data);
    DestroySingleObject(back);
}

TEST(NavMeshDataTest, TilesStoredInTheOtherByteOrderReadAsNative)
{
    for (const bool damaged : {false, true})
    {
        SCOPED_TRACE(damaged);
        std::vector<uint8_t> blob = GridBlob(true);
        // Changes one byte inside the header so that the header conversion refuses the blob, while
        // its length stays right.
        if (damaged)
            blob[7] = 15;
        // A big-endian stream: no name, one tile, the parameters, three empty arrays.
        std::vector<uint8_t> stream;
        PushBigEndian(stream, 0);
        PushBigEndian(stream, 1);
        PushBigEndian(stream, uint32_t(blob.size()));
        // No padding follows although the reader aligns here, so the blob's size must already be a
        // multiple of the alignment.
        stream.insert(stream.end(), blob.begin(), blob.end());
        for (float f : {2.0f, 2.0f, 0.5f, 0.4f, 0.25f})
        {
            uint32_t bits;
            // Copies the float's bit pattern so that it can be pushed as an integer word.
            std::memcpy(&bits, &f, 4);
            PushBigEndian(stream, bits);
        }
        for (int i = 0; i < 3; ++i)
            PushBigEndian(stream, 0);

        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        NavMeshData* data = Make();
        Read<true>(*data, stream);
        SetLogEntryHandler(nullptr);
        // The parameters come after the tile in the stream, so this also shows that reading went
        // on past a blob that was refused.
        EXPECT_EQ(data->GetNavMeshParams().walkableClimb, 0.4f);
        if (damaged)
        {
            EXPECT_EQ(testlog::Count("!dtNavMeshHeaderSwapEndian (&data[0])"), 1);
            // A refused header leaves the blob byte for byte as stored.
            EXPECT_EQ(data->GetNavMeshTiles()[0].m_MeshData, blob);
        }
        else
        {
            EXPECT_EQ(testlog::Count("dtNavMesh"), 0);
            EXPECT_EQ(data->GetNavMeshTiles()[0].m_MeshData, GridBlob(false));
        }
        DestroySingleObject(data);
    }
}

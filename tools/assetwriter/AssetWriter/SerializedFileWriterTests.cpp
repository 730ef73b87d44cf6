#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/CameraFacing/CameraFacingClasses.h"
#include "Runtime/Graphics/CameraFacing/LineRenderer.h"
#include "Runtime/Graphics/CameraFacing/TrailRenderer.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/LineDescription.h"
#include "tools/assetwriter/AssetWriter/MeshDescription.h"

namespace
{
// Before the test environment registers every class.
const bool gColourClassesInstalled = (RegisterCameraFacingClasses(), RegisterMeshClasses(), true);

std::vector<uint8_t> ReadWritten(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Objects that store 8-bit colours (one "rgba" word each) on their own, in a
// gradient and in a vertex array read back from every byte order and
// layout, and through the converting reader along a swapped copy of their
// stored form, with the bytes of the same object read from the plain file:
// the writer keeps each word's bytes in r, g, b, a order, which the readers
// take back as they are.
TEST(SerializedFileWriterTest, StoredColoursReadBackByteForByteFromEveryByteOrder)
{
    ASSERT_TRUE(gColourClassesInstalled);
    RegisterLineDescriptionSetters();
    RegisterMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    const char kObjects[] =
        "object 1 LineRenderer\nset positions 0 0 0 1 0 0\nset colors 201 202 203 204 250 128 64 32\n"
        "object 2 TrailRenderer\nset color 0 10 20 30 40\nset color 4 200 150 100 50\n"
        "object 3 Mesh\nset vertices 0 0 0 1 0 0 0 1 0\nset colors 1 2 3 4 5 6 7 8 9 10 11 12\n"
        "set triangles 0 1 2\n";
    const char* const forms[][2] = {{"little", ""},
                                    {"big", "byteorder big\n"},
                                    {"tree-little", "typetrees on\n"},
                                    {"tree-big", "typetrees on\nbyteorder big\n"}};
    std::string text;
    for (const auto& form : forms)
        text += std::string("file ") + form[0] + "\n" + form[1] + kObjects;
    std::istringstream description(text);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;

    struct Read
    {
        int64_t id;
        int32_t classID;
        bool converted;  // a mesh's vertex block swaps by its layout, not along the tree
    };
    const Read objects[] = {{1, ClassID_LineRenderer, true}, {2, ClassID_TrailRenderer, true}, {3, ClassID_Mesh, false}};
    std::vector<std::vector<uint8_t>> plain;
    for (const auto& form : forms)
    {
        const std::vector<uint8_t> bytes = ReadWritten(folder.Path(form[0]));
        // The line's start colour and the trail's first key, as they are stored.
        for (const std::vector<uint8_t>& word : {std::vector<uint8_t>{201, 202, 203, 204}, std::vector<uint8_t>{10, 20, 30, 40}})
            EXPECT_NE(std::search(bytes.begin(), bytes.end(), word.begin(), word.end()), bytes.end())
                << form[0] << " " << int(word[0]);
        SerializedFile* file = SerializedFile::Create();
        ASSERT_TRUE(file->InitializeReadFromMemory(form[0], bytes.data(), bytes.size(), 0)) << form[0];
        for (size_t i = 0; i < std::size(objects); ++i)
        {
            Object* read = Object::Produce(objects[i].classID, 0, kMemBaseObject, kCreateAndRegister);
            file->ReadObject(objects[i].id, kCreateAndRegister, true, nullptr, nullptr, *read);
            dynamic_array<uint8_t> stored(kMemTempAlloc);
            WriteObjectToVector(*read, stored, 0);
            const std::vector<uint8_t> record(stored.begin(), stored.end());
            if (plain.size() <= i)
                plain.push_back(record);
            EXPECT_EQ(record, plain[i]) << form[0] << " object " << objects[i].id;
            if (!objects[i].converted)
            {
                DestroySingleObject(read);
                continue;
            }
            TypeTree tree(kMemTypeTree);
            GenerateTypeTree(*read, tree, 0);
            dynamic_array<uint8_t> swapped = stored;
            ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
            MemoryCacheReader cacher(swapped);
            Object* safe = Object::Produce(objects[i].classID, 0, kMemBaseObject, kCreateAndRegister);
            SafeBinaryRead reader;
            CachedReader& cached = reader.Init(tree.Root(), 0, swapped.size(), kTransferSwapBytes, kMemSerialization);
            cached.InitRead(cacher, 0, swapped.size());
            RedirectTransfer(*safe, reader);
            cached.End();
            dynamic_array<uint8_t> again(kMemTempAlloc);
            WriteObjectToVector(*safe, again, 0);
            EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()), plain[i])
                << form[0] << " converted, object " << objects[i].id;
            DestroySingleObject(safe);
            DestroySingleObject(read);
        }
        file->Release();
    }
}
}  // namespace

#include <string>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
std::vector<uint8_t> WriteStored(Object& object)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    object.VirtualRedirectTransfer(write);
    writer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// False when the read ran past the bytes given.
bool ReadStored(Object& object, const std::vector<uint8_t>& data)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(data.data(), data.data() + data.size());
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead<false> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, bytes.size());
    object.VirtualRedirectTransfer(read);
    // Reads inside the cache's block are not refused by the reader; the
    // position at the end tells (as the serialized file checks it).
    const bool outOfBounds = reader.IsOutOfBounds();
    return !outOfBounds && reader.End() <= bytes.size();
}

std::string TreeText(Object& object)
{
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(object, tree, 0);
    dynamic_array<char> text;
    TypeTreeToText(tree.Root(), text);
    return std::string(text.begin(), text.end());
}

class KeltoManagerTest : public BridgeTest
{
protected:
    template <class T>
    T* Make(int32_t classID)
    {
        auto* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister));
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }
    // Another manager, never awoken, so that slot 5 and the assemblies in use
    // stay the environment's.
    KeltoManager* Loose() { return Make<KeltoManager>(ClassID_KeltoManager); }
};

TEST_F(KeltoManagerTest, TheManagerOfSlotFiveIsTheScriptingManagerWithItsAssembliesOpen)
{
    KeltoManager& manager = GetKeltoManager();
    EXPECT_EQ(static_cast<ScriptingManager*>(&manager), &GetScriptingManager());
    EXPECT_EQ(Object::ClassIDToString(manager.GetClassID()), std::string("KeltoManager"));
    EXPECT_TRUE(manager.IsDerivedFrom(ClassID_GlobalGameManager));
    EXPECT_FALSE(manager.IsTrustedToken("anything"));
    ScriptingAssemblies& assemblies = manager.GetAssemblies();
    ASSERT_EQ(assemblies.GetAssemblyCount(), 2u);
    EXPECT_NE(assemblies.GetImageFromAssemblyIndex(0), nullptr);
    // Its awake filled the well-known classes and the class tables.
    EXPECT_TRUE(manager.HasCommonClasses());
    EXPECT_NE(manager.ClassIDToScriptingClass(ClassID_Transform), nullptr);
}

TEST_F(KeltoManagerTest, StoredFormRoundTripsReplacingTheRecordSet)
{
    KeltoScript* a = Script("Recorder");
    KeltoScript* b = Script("Invoker");
    KeltoManager* written = Loose();
    written->GetAssemblyNames() = {"LudraEngine.dll", ::Kelto::kGameAssembly};
    written->GetKeltoScriptManager().GetScripts() = {PPtr<KeltoScript>(a), PPtr<KeltoScript>(b)};
    const std::vector<uint8_t> bytes = WriteStored(*written);
    // m_Scripts: count 2, each (file 0, path identifier); m_AssemblyNames:
    // count, then each name padded to 4 ("Vask.dll" needs none).
    ASSERT_EQ(bytes.size(), 4u + 2 * 12 + 4 + (4 + 16) + (4 + 8));
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[28], 2);
    EXPECT_EQ(bytes[32], 15);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 51), "LudraEngine.dll");

    KeltoManager* read = Loose();
    read->GetKeltoScriptManager().GetScripts() = {PPtr<KeltoScript>(Script("Routines"))};
    ASSERT_TRUE(ReadStored(*read, bytes));
    EXPECT_EQ(read->GetAssemblyNames(), written->GetAssemblyNames());
    EXPECT_EQ(read->GetKeltoScriptManager().GetScripts(), written->GetKeltoScriptManager().GetScripts());

    // Cut short, the read is refused rather than run past the end.
    for (size_t cut : {size_t(0), size_t(3), size_t(30), bytes.size() - 1})
    {
        KeltoManager* partial = Loose();
        EXPECT_FALSE(ReadStored(*partial, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)))) << cut;
    }
}

// Data folders are written by the player's own writer (with the stand-in
// where the bridge is not linked) and read by the bridge, and back.
TEST_F(KeltoManagerTest, ThePlayersStandInStoresTheSameForm)
{
    KeltoManager* real = Loose();
    real->GetAssemblyNames() = {"LudraEngine.dll", "Other.dll"};
    const std::vector<uint8_t> realBytes = WriteStored(*real);
    const std::string realTree = TreeText(*real);
    // The stand-in's class is not registered beside the real one: made
    // directly, transferred through its own redirects for the while.
    AssemblyManagerStandIn standIn(kMemBaseObject, kCreateDeferRegistration);
    standIn.assemblyNames = real->GetAssemblyNames();
    SetClassTransferRedirects(ClassID_KeltoManager, &AssemblyManagerStandIn::kTransferRedirects);
    const std::vector<uint8_t> standInBytes = WriteStored(standIn);
    const std::string standInTree = TreeText(standIn);
    SetClassTransferRedirects(ClassID_KeltoManager, &KeltoManager::kTransferRedirects);
    EXPECT_EQ(realBytes, standInBytes);
    EXPECT_EQ(realTree, standInTree);
    EXPECT_NE(realTree.find("PPtr<KeltoScript>"), std::string::npos) << realTree;
}
}  // namespace

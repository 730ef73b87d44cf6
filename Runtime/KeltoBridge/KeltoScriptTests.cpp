/*
 * Checks how a KeltoScript record is stored and how it is found again. One test sends an
 * initialised script through the streamed binary transfer, checks the layout of the bytes and
 * reads them into a second script. The other searches the manager's records by name and by class,
 * before and after one record is destroyed. Scripts made by the fixture's NewScript are noted in
 * m_Objects by instance identifier.
 */
#include <cstring>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class KeltoScriptTest : public BridgeTest
{
protected:
    // The bytes are copied out only after CompleteWriting, because the cached writer may hold back
    // data until then.
    static std::vector<uint8_t> Write(KeltoScript& script)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter cacher(bytes);
        StreamedBinaryWrite<false> write;
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        script.VirtualRedirectTransfer(write);
        writer.CompleteWriting();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    // Runs the same VirtualRedirectTransfer as Write, here with a reading transfer over the whole
    // buffer, from 0 to its size.
    static void Read(KeltoScript& script, const std::vector<uint8_t>& data)
    {
        dynamic_array<uint8_t> bytes;
        bytes.assign(data.data(), data.data() + data.size());
        MemoryCacheReader cacher(bytes);
        StreamedBinaryRead<false> read;
        CachedReader& reader = read.Init(0);
        reader.InitRead(cacher, 0, bytes.size());
        script.VirtualRedirectTransfer(read);
        reader.End();
    }
    KeltoScript* NewScript()
    {
        auto* script =
            static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
        // The identifier is kept, not the pointer, so the list holds no dangling address when a
        // test destroys the object itself, as is done with `global`.
        m_Objects.push_back(script->GetInstanceID());
        return script;
    }
};

TEST_F(KeltoScriptTest, StoredFormAlignsEachNameAndEndsWithTheEditorFlag)
{
    KeltoScript* script = NewScript();
    script->InitializeAndRegisterScript("text is not stored", "Hero", "Game", "Vask.dll", true);
    script->SetExecutionOrder(7);
    const std::vector<uint8_t> bytes = Write(*script);
    // m_Name, order, 16 hash bytes, three length-prefixed names padded to 4, the flag.
    ASSERT_EQ(bytes.size(), 4u + 4u + 16u + (4u + 4u) + (4u + 4u) + (4u + 8u) + 1u);
    // The unset m_Name is stored as its 4-byte length alone, so the order starts at byte 4.
    int32_t order = 0;
    std::memcpy(&order, bytes.data() + 4, 4);
    EXPECT_EQ(order, 7);
    // The class name's length prefix takes bytes 24 to 27, after 4 + 4 + 16 bytes, so its
    // characters start at 28.
    EXPECT_EQ(std::string(bytes.begin() + 28, bytes.begin() + 32), "Hero");
    EXPECT_EQ(bytes.back(), 1);

    KeltoScript* copy = NewScript();
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetScriptFullClassName(), "Game.Hero");
    EXPECT_EQ(copy->GetAssemblyName(), "Vask.dll");
    EXPECT_EQ(copy->GetExecutionOrder(), 7);
    EXPECT_TRUE(copy->IsEditorScript());
    EXPECT_TRUE(copy->GetScript().empty());
}

TEST_F(KeltoScriptTest, NamesAndSearchesOfTheRecordSet)
{
    KeltoScript* global = NewScript();
    global->InitializeAndRegisterScript("", "Recorder", "", ::Kelto::kGameAssembly, false);
    // With an empty namespace the full name has no leading dot.
    EXPECT_EQ(global->GetScriptFullClassName(), "Recorder");
    KeltoScript* first = Script("Recorder");
    KeltoScriptManager& records = GetScriptingManager().GetKeltoScriptManager();
    // By name the lowest instance identifier wins, whatever the namespace.
    EXPECT_EQ(records.FindRuntimeScript("Recorder"), global->GetInstanceID() < first->GetInstanceID() ? global : first);
    // A search by class gives `first` even when `global` has the lower identifier and wins by
    // name.
    EXPECT_EQ(records.FindRuntimeScript(TestClass("Recorder")), first);
    EXPECT_EQ(records.FindRuntimeScript(static_cast<ScriptingClass*>(nullptr)), nullptr);
    // Dead records are dropped as the search passes them.
    DestroyObjectHighLevel(global);
    // No record bears this name, so the search goes past them all and meets the dead one.
    records.FindRuntimeScript("Nothing");
    EXPECT_EQ(records.GetCount(), 1u);  // `first` alone is live
    auto* text = static_cast<TextAsset*>(Object::Produce(ClassID_TextAsset, 0, kMemBaseObject, kCreateAndRegister));
    m_Objects.push_back(text->GetInstanceID());
    // The length is given because the first byte is zero: built from the pointer alone, the string
    // would be empty.
    const std::string bytes("\0\xff\x01", 3);  // not text: every byte is kept
    text->SetScript(bytes);
    EXPECT_EQ(text->GetScript(), bytes);
    EXPECT_EQ(text->GetScriptClassName(), "");
}
}  // namespace

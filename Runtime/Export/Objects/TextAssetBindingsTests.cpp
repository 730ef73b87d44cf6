/*
 * Checks the script-facing TextAsset against a native one: content with a zero byte in the middle,
 * then empty content, then a destroyed native object behind a wrapper that is still held.
 */
#include <string>
#include <vector>

#include "LudraEngine/TextAsset.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

namespace
{
using bridgetest::BridgeTest;
using TextAssetBindingsTest = BridgeTest;

TEST_F(TextAssetBindingsTest, TheTextEndsAtTheFirstZeroByteAndTheBytesKeepItAll)
{
    auto* native = static_cast<TextAsset*>(Object::Produce(ClassID_TextAsset, 0, kMemBaseObject, kCreateAndRegister));
    native->SetName("Rules");
    // The length is given because the constructor would otherwise stop at the zero byte. It counts
    // three letters, two bytes for the accented one, the zero and four more letters: 3 + 2 + 1 + 4
    // = 10.
    const std::string content("caf\xC3\xA9\0tail", 10);
    native->SetScript(content);
    auto* text = Kelto::Cast<LudraEngine::TextAsset>(Scripting::ScriptingWrapperFor(native));
    ASSERT_NE(text, nullptr);  // the engine's text assets reach scripts as this class
    EXPECT_EQ(text->get_name()->ToUTF8(), "Rules");
    EXPECT_EQ(text->get_text()->ToUTF8(), "caf\xC3\xA9");
    EXPECT_EQ(text->ToString()->ToUTF8(), "caf\xC3\xA9");
    Kelto::Array<uint8_t>* bytes = text->get_bytes();
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
    EXPECT_NE(text->get_bytes(), bytes);  // a new array each time

    // Empty content must give an empty array that can still be read, not a null one.
    native->SetScript(std::string());
    EXPECT_EQ(text->get_text()->ToUTF8(), "");
    EXPECT_EQ(text->get_bytes()->m_Length, 0);

    // The wrapper outlives the native object, so both calls must raise a script exception instead
    // of touching freed memory.
    DestroySingleObject(native);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { text->get_text(); }), "NullReferenceException");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { text->get_bytes(); }), "NullReferenceException");
}
}  // namespace

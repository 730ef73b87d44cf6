/*
 * Checks that TextMesh and GUIText objects written from a description store the same bytes as
 * objects filled directly through their setters, and that values outside the limits make the whole
 * write fail. kTexts and the two Expected functions describe the same objects, so a value changed
 * in one has to change in the other. Comparing whole serialized records covers each stored field
 * without a getter for it. The text module is installed by a static initializer, and the tests
 * register the description setters themselves before writing.
 */
#include "tools/assetwriter/AssetWriter/FontDescription.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
using TextRenderingPrivate::GUIText;
using TextRenderingPrivate::TextMesh;

// Before the test environment registers every class.
const bool gTextInstalled = (InstallTextRenderingModule(), true);

const char kTexts[] =
    "object 1 TextMesh\nset text <b>Bold</b>\\tand\\n\\\\ more\nset anchor 4\nset alignment 1\n"
    "set characterSize 0.5\nset offsetZ -1\nset lineSpacing 1.5\nset tabSize 8\nset fontSize 24\n"
    "set fontStyle 3\nset richText 0\nset color 255 0 0 128\n"
    "object 2 GUIText\nset text plain\nset anchor 8\nset alignment 2\nset pixelOffset 0.5 -2\n"
    "set lineSpacing 2\nset tabSize 2\nset fontSize 12\nset fontStyle 1\nset color 1 2 3 4\n"
    "set pixelCorrect 0\nset richText 0\n";

// Asking for T's own class ID is what makes the static_cast valid. The caller owns the object and
// ends it with DestroySingleObject.
template <class T>
T* Produce()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// The two objects as kTexts describes them, made through their setters.
std::vector<uint8_t> ExpectedTextMesh()
{
    TextMesh* text = Produce<TextMesh>();
    // Fields that kTexts does not mention, such as the font, keep what Reset gives them, and they
    // are part of the compared record too.
    text->Reset();
    // This is the text after unescaping: one real tab, one real new line and one backslash.
    text->SetText("<b>Bold</b>\tand\n\\ more");
    text->SetAnchor(4);
    text->SetAlignment(1);
    text->SetCharacterSize(0.5f);
    text->SetOffsetZ(-1);
    text->SetLineSpacing(1.5f);
    text->SetTabSize(8);
    text->SetFontSize(24);
    text->SetFontStyle(3);
    text->SetRichText(false);
    text->SetColor(ColorRGBA32(255, 0, 0, 128));
    std::vector<uint8_t> record = transfertest::Write(*text);
    DestroySingleObject(text);
    return record;
}

std::vector<uint8_t> ExpectedGUIText()
{
    GUIText* text = Produce<GUIText>();
    text->Reset();
    text->SetText("plain");
    text->SetAnchor(8);
    text->SetAlignment(2);
    text->SetPixelOffset(Vector2f(0.5f, -2));
    text->SetLineSpacing(2);
    text->SetTabSize(2);
    text->SetFontSize(12);
    text->SetFontStyle(1);
    text->SetColor(ColorRGBA32(1, 2, 3, 4));
    text->SetPixelCorrect(false);
    text->SetRichText(false);
    std::vector<uint8_t> record = transfertest::Write(*text);
    DestroySingleObject(text);
    return record;
}

// Reads the object into a fresh instance and serializes it again in memory. Byte order and type
// trees of the file drop out this way, so all three forms can be compared with the same expected
// record.
template <class T>
std::vector<uint8_t> ReadBack(SerializedFile& file, int64_t localID)
{
    T* read = Produce<T>();
    file.ReadObject(localID, kCreateAndRegister, true, nullptr, nullptr, *read);
    std::vector<uint8_t> record = transfertest::Write(*read);
    DestroySingleObject(read);
    return record;
}
}  // namespace

TEST(TextDescriptionTest, TextMeshesAndGUITextsReadBackFromBothByteOrdersAndTheirTrees)
{
    ASSERT_TRUE(gTextInstalled);
    RegisterFontDescriptionSetters();
    persistenttest::TempFolder folder;
    // Each row is a file name and the extra lines that choose its form. One description holds all
    // three "file" sections, so a single call writes three files with the same two objects.
    const char* const forms[][2] = {{"little", ""}, {"big", "byteorder big\n"}, {"tree-big", "typetrees on\nbyteorder big\n"}};
    std::string text;
    for (const auto& form : forms)
        text += std::string("file ") + form[0] + "\n" + form[1] + kTexts;
    std::istringstream description(text);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;

    const std::vector<uint8_t> textMesh = ExpectedTextMesh();
    const std::vector<uint8_t> guiText = ExpectedGUIText();
    for (const auto& form : forms)
    {
        std::ifstream in(folder.Path(form[0]), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SerializedFile* file = SerializedFile::Create();
        ASSERT_TRUE(file->InitializeReadFromMemory(form[0], bytes.data(), bytes.size(), 0)) << form[0];
        // The names carry the expectation: "big" and "tree-big" both end in "big" and must be
        // swapped, "little" must not. This holds on a little-endian host.
        EXPECT_EQ(file->IsSwapped(), std::string(form[0]).ends_with("big")) << form[0];
        EXPECT_EQ(ReadBack<TextMesh>(*file, 1), textMesh) << form[0];
        EXPECT_EQ(ReadBack<GUIText>(*file, 2), guiText) << form[0];
        file->Release();
    }

    // Both are of the third version of their stored forms.
    for (int32_t classID : {ClassID_TextMesh, ClassID_GUIText})
    {
        Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
        TypeTree tree;
        GenerateTypeTree(*object, tree, 0);
        EXPECT_EQ(tree.Root().GetNode().m_Version, 3) << classID;
        DestroySingleObject(object);
    }
}

TEST(TextDescriptionTest, ValuesThatDoNotFitAreRefused)
{
    ASSERT_TRUE(gTextInstalled);
    RegisterFontDescriptionSetters();
    persistenttest::TempFolder folder;
    // Most values lie just past a limit, such as anchor 9 where 8 is the highest, or color 256.
    // The two text lines reach the description with a lone trailing backslash and with the unknown
    // escape \q. "set pixelOffset 1" lacks its second number for GUIText, while TextMesh has no
    // such field registered; both have to fail.
    for (const char* line : {"set anchor 9", "set alignment -1", "set fontStyle 4", "set fontSize -1",
                             "set color 256 0 0 0", "set text ends in \\", "set text \\q", "set richText 2",
                             "set pixelOffset 1"})
    {
        for (const char* className : {"TextMesh", "GUIText"})
        {
            std::istringstream description(std::string("file a\nobject 1 ") + className + "\n" + line + "\n");
            DataDescriptionResult result;
            EXPECT_FALSE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << line;
        }
    }
    // Object 2 exists but is a GUIText, so the reference can be resolved and it is the class check
    // in the font setter that has to refuse it.
    std::istringstream notAFont("file a\nobject 1 TextMesh\nref font 2\nobject 2 GUIText\n");
    DataDescriptionResult result;
    EXPECT_FALSE(WriteDataFolderFromDescription(notAFont, folder.Path(""), result));
}

// Writes the font fuzz target's seeds of a text mesh and a GUI text (flag
// bytes 4 and 8, the plain reader):
//   TEXT_FUZZ_SEEDS=<folder> ludra_assetwriter_tests --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST(TextDescriptionTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("TEXT_FUZZ_SEEDS");
    // Must be an ASSERT, which leaves the test: building a std::string from a null pointer below
    // would be undefined.
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(transfertest::WriteFuzzSeed(std::string(folder) + "/textmesh", 4, ExpectedTextMesh()));
    EXPECT_TRUE(transfertest::WriteFuzzSeed(std::string(folder) + "/guitext", 8, ExpectedGUIText()));
}

/*
 * Pins down the stored form of GUI styles from four sides. A filled style is streamed and read
 * back with its exact size checked, its type tree is compared field by field, data in a smaller
 * layout goes through the safe reader, and a remapper records the references it meets. The Old
 * types play the part of stored data: they report the type names of the real classes but transfer
 * fewer or narrower fields.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Each value set here differs from its default, so a field that is lost on the way shows up after
// reading. The normal state is left alone because the layout test looks for its default alpha in
// the bytes.
GUIStyle FilledStyle()
{
    GUIStyle style;
    style.m_Name = "box";
    style.m_Hover.m_Background.instanceID = 12;
    style.m_OnFocused.m_TextColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 0.5f);
    style.m_Padding.m_Left = 3;
    style.m_Overflow.m_Bottom = -2;
    style.m_Font.instanceID = 40;
    style.m_FontSize = 14;
    style.m_Alignment = 4;
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_ImagePosition = 2;
    style.m_ContentOffset = Vector2f(1.5f, -1);
    style.m_FixedHeight = 22;
    style.m_StretchWidth = false;
    style.m_StretchHeight = true;
    return style;
}

TEST(GUIStyleLayout, StreamsTheNameAndThreeHundredFortyFourBytesAndReadsBack)
{
    GUIStyle style = FilledStyle();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(style, bytes);
    // 4 for the length, 3 for "box", 1 of padding, then 344: eight states of 28 (224), four
    // offsets of 16 (64), the font reference (12), three ints (12), two padded flags (4), two ints
    // (8), the content offset (8), two fixed sizes (8) and two padded flags (4).
    EXPECT_EQ(bytes.size(), 4u + 3u + 1u + 344u);
    // After the name: the normal state's reference (12 bytes) and colour.
    float normalAlpha = 0;
    // Skips the 8 bytes of the name, the 12 of the reference and the 12 of red, green and blue,
    // which leaves alpha at byte 32.
    std::memcpy(&normalAlpha, bytes.data() + 8 + 12 + 12, 4);
    EXPECT_EQ(normalAlpha, 1.0f);

    GUIStyle read;
    ReadObjectFromVector(read, bytes);
    EXPECT_EQ(read.m_Name, "box");
    EXPECT_EQ(read.m_Hover.m_Background.instanceID, 12);
    EXPECT_EQ(read.m_OnFocused.m_TextColor.b, 0.75f);
    EXPECT_EQ(read.m_OnFocused.m_TextColor.a, 0.5f);
    EXPECT_EQ(read.m_Padding.m_Left, 3);
    EXPECT_EQ(read.m_Overflow.m_Bottom, -2);
    EXPECT_EQ(read.m_Font.instanceID, 40);
    EXPECT_EQ(read.m_FontSize, 14);
    EXPECT_EQ(read.m_Alignment, 4);
    EXPECT_TRUE(read.m_WordWrap);
    EXPECT_FALSE(read.m_RichText);
    EXPECT_EQ(read.m_ImagePosition, 2);
    EXPECT_EQ(read.m_ContentOffset.x, 1.5f);
    EXPECT_EQ(read.m_FixedHeight, 22.0f);
    EXPECT_FALSE(read.m_StretchWidth);
    EXPECT_TRUE(read.m_StretchHeight);

    RectOffset offset;
    offset.m_Top = 9;
    // The array still holds the style; a size of 16 afterwards shows that writing replaces the
    // contents rather than appending to them.
    WriteObjectToVector(offset, bytes);
    EXPECT_EQ(bytes.size(), 16u);
}

TEST(GUIStyleLayout, TypeTreesNameEveryStoredField)
{
    GUIStyle style;
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(style, tree, 0);
    TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.Type(), "GUIStyle");
    // The string inside makes the size variable, which the tree records as -1.
    EXPECT_EQ(root.GetNode().m_ByteSize, -1);
    EXPECT_NE(root.GetNode().m_MetaFlag & kMetaChildAligns, 0u);
    std::vector<std::string> fields;
    std::vector<std::string> alignedAfter;
    for (TypeTreeIterator field = root.Children(); !field.IsNull(); field = field.Next())
    {
        fields.push_back(std::string(field.Name()) + ":" + field.Type());
        // An Align call marks the field transferred just before it, so the three calls in
        // GUIStyle::Transfer should show up on three fields here.
        if (field.GetNode().m_MetaFlag & kMetaAlignAfter)
            alignedAfter.push_back(field.Name());
    }
    const std::vector<std::string> expected = {
        "m_Name:string",          "m_Normal:GUIStyleState",    "m_Hover:GUIStyleState",
        "m_Active:GUIStyleState", "m_Focused:GUIStyleState",   "m_OnNormal:GUIStyleState",
        "m_OnHover:GUIStyleState", "m_OnActive:GUIStyleState", "m_OnFocused:GUIStyleState",
        "m_Border:RectOffset",    "m_Margin:RectOffset",       "m_Padding:RectOffset",
        "m_Overflow:RectOffset",  "m_Font:PPtr<Font>",         "m_FontSize:int",
        "m_FontStyle:int",        "m_Alignment:int",           "m_WordWrap:bool",
        "m_RichText:bool",        "m_TextClipping:int",        "m_ImagePosition:int",
        "m_ContentOffset:Vector2f", "m_FixedWidth:float",      "m_FixedHeight:float",
        "m_StretchWidth:bool",    "m_StretchHeight:bool"};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(alignedAfter, (std::vector<std::string>{"m_Name", "m_RichText", "m_StretchHeight"}));

    // The first child is the name, the second the normal state.
    TypeTreeIterator normal = root.Children().Next();
    std::vector<std::string> state;
    for (TypeTreeIterator field = normal.Children(); !field.IsNull(); field = field.Next())
        state.push_back(std::string(field.Name()) + ":" + field.Type() + ":" +
                        std::to_string(field.GetNode().m_ByteSize));
    EXPECT_EQ(state, (std::vector<std::string>{"m_Background:PPtr<Texture2D>:12", "m_TextColor:ColorRGBA:16"}));
    // Fixed-size fields add up: 12 + 16.
    EXPECT_EQ(normal.GetNode().m_ByteSize, 28);
}

// An older layout: no rich-text flag, a byte-sized font size, a hover colour
// without alpha.
struct OldColor
{
    // Alpha is missing, so the reader has three floats to match by name and must leave the fourth
    // as it was.
    float r = 0, g = 0, b = 0;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
    }
};
// Spells out the stored form of a reference, 4 + 8 bytes, without going through the persistent
// manager's reference code.
struct OldReference
{
    int32_t instanceID = 0;
    int64_t pathID = 0;
    static const char* GetTypeString() { return "PPtr<Texture2D>"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(instanceID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
    }
};
struct OldState
{
    OldReference m_Background;
    OldColor m_TextColor;
    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Background, "m_Background");
        transfer.Transfer(m_TextColor, "m_TextColor");
    }
};
struct OldStyle
{
    std::string m_Name = "old";
    OldState m_Hover;
    // Unsigned and above 127 on purpose: widened as a signed byte, 200 would turn into -56.
    uint8_t m_FontSize = 200;
    static const char* GetTypeString() { return "GUIStyle"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Hover, "m_Hover");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Align();
    }
};

TEST(GUIStyleLayout, TheSafeReaderKeepsTheDefaultsOfFieldsItDoesNotFind)
{
    OldStyle old;
    old.m_Hover.m_TextColor.g = 0.5f;
    old.m_Hover.m_Background.instanceID = 7;
    TypeTree stored(kMemTypeTree);
    // The safe reader needs the layout the bytes were written with, so the tree is generated from
    // the old object and not from GUIStyle.
    GenerateTypeTree(old, stored, 0);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(old, bytes);

    // The stored font size is a byte and the field an int, so the conversions are set up before
    // reading.
    InitializeStdConverters();
    GUIStyle read;
    SafeReadObjectFromVector(read, stored, bytes);
    EXPECT_EQ(read.m_Name, "old");
    EXPECT_EQ(read.m_FontSize, 200);
    EXPECT_TRUE(read.m_RichText);
    EXPECT_TRUE(read.m_StretchWidth);
    // Stored as m_FileID 7 with m_PathID 0, and found again through those names.
    EXPECT_EQ(read.m_Hover.m_Background.instanceID, 7);
    EXPECT_EQ(read.m_Hover.m_TextColor.g, 0.5f);
    // The colour was found but its alpha was not, so the default of 1 stays beside the green that
    // was read.
    EXPECT_EQ(read.m_Hover.m_TextColor.a, 1.0f);
    // Here the whole state is absent from the data, and all of its defaults remain.
    EXPECT_EQ(read.m_Normal.m_TextColor.a, 1.0f);
}

// Notes each ID it is asked about, in order, and answers with that ID plus 100, so a replaced
// reference can be told from an untouched one.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t) override
    {
        seen.push_back(oldInstanceID);
        return oldInstanceID + 100;
    }
    std::vector<int32_t> seen;
};

TEST(GUIStyleLayout, TheRemapperVisitsTheEightBackgroundsAndTheFont)
{
    GUIStyle style;
    for (GUIStyleState* state : {&style.m_Normal, &style.m_Hover, &style.m_Active, &style.m_Focused, &style.m_OnNormal,
                                 &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused})
        state->m_Background.instanceID = 5;
    style.m_Font.instanceID = 9;
    RecordingFunctor functor;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    style.Transfer(remap);
    // The states come before the font in GUIStyle::Transfer, hence eight fives and then the nine.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{5, 5, 5, 5, 5, 5, 5, 5, 9}));
    // The answers are written back into the style: 5 becomes 105, and 9 becomes 109.
    EXPECT_EQ(style.m_OnFocused.m_Background.instanceID, 105);
    EXPECT_EQ(style.m_Font.instanceID, 109);
}
}  // namespace

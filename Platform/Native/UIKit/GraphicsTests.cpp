/*
 * Checks the text measure against sizes worked out by hand, and image lookup first through the
 * size table and then through PNG files. The file test writes its own small folder, points the
 * application directory at it and removes it afterwards. Comparing image pointers, not just sizes,
 * shows that repeated lookups share one object.
 */
#include <filesystem>
#include <fstream>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"

using GraphicsTest = UIKitTest;

TEST_F(GraphicsTest, TextMeasuresSixTenthsPerAsciiCharacterAndAWholeSizePerOther)
{
    struct Case
    {
        const char* text;
        float size;
        CGSize constraint;
        CGSize expected;
    };
    // The first case adds two letters at 6 and two other characters at 10, which makes 32. In the
    // case 12 wide and 30 high, ten letters wrap into five lines of two, and only two lines of 12
    // fit.
    const Case cases[] = {
        {"ab中文", 10, {}, {32, 12}},
        {"", 10, {}, {0, 12}},
        {"ab\ncd", 10, {}, {12, 24}},
        // Wraps before the character that would overflow.
        {"abcdef", 10, {20, 0}, {18, 24}},
        {"中文中文", 10, {25, 0}, {20, 24}},
        // Keeps the whole lines that fit the height, at least one.
        {"abcdefghij", 10, {12, 30}, {12, 24}},
        {"abcdefghij", 10, {12, 5}, {12, 12}},
    };
    for (const Case& c : cases)
    {
        const CGSize measured = MeasureText(c.text, c.size, c.constraint);
        EXPECT_FLOAT_EQ(measured.width, c.expected.width) << c.text;
        EXPECT_FLOAT_EQ(measured.height, c.expected.height) << c.text;
    }
    EXPECT_FLOAT_EQ(MeasureText("ab", UIFont::BoldSystemFont(20)).width, 24);
}

TEST_F(GraphicsTest, ImagesComeFromTheSizeTableAndUnknownOnesAnswerNone)
{
    UIImage::RegisterImage("TarnwelSDK.bundle/tqx_return.png", {22, 22}, 2);
    // Registered with the extension and asked for without it, so this goes through the second
    // search in the table.
    auto image = UIImage::ImageNamed("TarnwelSDK.bundle/tqx_return");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Size(), (CGSize {22, 22}));
    EXPECT_EQ(image->Scale(), 2);
    EXPECT_EQ(UIImage::ImageNamed("TarnwelSDK.bundle/tqx_return.png"), image);
    EXPECT_EQ(UIImage::ImageNamed("TarnwelSDK.bundle/missing"), nullptr);
    EXPECT_EQ(UIImage::ImageNamed(""), nullptr);
    EXPECT_EQ(ImageSize(UIImage::ImageNamed("missing")), CGSize());

    auto stretched = image->StretchableImage(6, 6);
    EXPECT_EQ(stretched->Name(), image->Name());
    EXPECT_EQ(stretched->LeftCapWidth(), 6);
    // The right and bottom insets are what the cap and the one repeated column or row leave: 22 -
    // 6 - 1 = 15.
    EXPECT_EQ(stretched->CapInsets(), (UIEdgeInsets {6, 6, 15, 15}));
    // Stretching worked on a copy, so the table's image still has no cap.
    EXPECT_EQ(image->LeftCapWidth(), 0);
    EXPECT_EQ(UIColor::Pattern(image).pattern, image);
}

// Beyond the table, a name is the application folder's PNG file: its
// header's size at scale 1, kept once read.
TEST_F(GraphicsTest, ImagesNotInTheTableAreTheApplicationsPngFiles)
{
    const std::string folder = ::testing::TempDir() + "uikit-images";
    std::filesystem::create_directories(folder + "/Kit.bundle");
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    };
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    // The explicit lengths keep the zero bytes, which would otherwise end the strings. The sides
    // are 0x15 = 21 and 0x23 = 35.
    const std::string header = std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\0\x15\0\0\0\x23", 8);
    write("Kit.bundle/tab.png", signature + header + "rest of the file");
    // Only 18 bytes, fewer than the 24 the header needs.
    write("Kit.bundle/short.png", signature + header.substr(0, 10));
    // Long enough to be read, so it is the signature check that turns it down.
    write("Kit.bundle/text.png", "not a picture at all, long enough");
    // A valid header outside the application folder, so a null answer for it comes from its path
    // and not its contents.
    write("outside.png", signature + header);
    SetApplicationDirOverride(folder + "/Kit.bundle");

    auto tab = UIImage::ImageNamed("tab");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->Size(), (CGSize{21, 35}));
    EXPECT_EQ(tab->Scale(), 1);
    EXPECT_EQ(tab->Name(), "tab.png");
    // With the file gone, the next lookup can only succeed from the table.
    std::filesystem::remove(folder + "/Kit.bundle/tab.png");
    EXPECT_EQ(UIImage::ImageNamed("tab.png"), tab);
    for (const char* none : {"short", "text.png", "missing", "../outside.png", "/etc/passwd"})
        EXPECT_EQ(UIImage::ImageNamed(none), nullptr) << none;
    SetApplicationDirOverride(std::string());
    std::filesystem::remove_all(folder);
}

#include "Tests/UIKitTestSupport.h"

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
    EXPECT_EQ(stretched->CapInsets(), (UIEdgeInsets {6, 6, 15, 15}));
    EXPECT_EQ(image->LeftCapWidth(), 0);
    EXPECT_EQ(UIColor::Pattern(image).pattern, image);
}

/*
 * Builds menus and checks their rows, the result of a tap and the stretching of the background.
 * The first test goes through the factory and simulated taps; the second constructs the view
 * directly, since the constructor alone chooses the background. Registered images are shared
 * between views, so that test clears them before each new setup.
 */
#include <gtest/gtest.h>

#include "TarnwelSDK/TarnwelUIBase/ZQMenuView.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

using ZQMenuViewTest = TarnwelSdkTest;

TEST_F(ZQMenuViewTest, RowsShowTheirElementsAndAChoiceHandsBackTheVeryElement)
{
    std::shared_ptr<UIImage> icon = UIImage::WithSize({20, 20});
    const ZQMenuViewItem* chosen = nullptr;
    int chosenRow = -1;
    std::unique_ptr<ZQMenuView> menu = ZQMenuView::menuViewWithItems(
        {ZQMenuViewItem::Text("手机"), ZQMenuViewItem::Dictionary("邮箱", icon, {{"kind", "mail"}}),
         ZQMenuViewItem::Dictionary("密保")},
        [&](const ZQMenuViewItem& item, int row) {
            chosen = &item;
            chosenRow = row;
        });
    // Three rows of 44 give 132.
    EXPECT_EQ(menu->Frame(), (CGRect {0, 0, 320, 132}));
    // A table builds its cells when laid out, so this precedes the count of visible ones.
    menu->LayoutIfNeeded();
    ASSERT_EQ(menu->VisibleCells().size(), 3u);
    struct Row
    {
        const char* text;
        bool icon;
        bool separator;
    };
    // The third item is a dictionary made without an icon, so it shows none; being last, it also
    // hides its separator.
    const Row rows[] = {{"手机", false, true}, {"邮箱", true, true}, {"密保", false, false}};
    for (int i = 0; i < 3; ++i)
    {
        // The overload with one argument returns a pointer to the cell on show; the one with two
        // makes or reuses a cell for the table.
        UITableViewCell* cell = menu->CellForRowAtIndexPath({0, i});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->TextLabel().text, rows[i].text);
        EXPECT_EQ(cell->ImageView().image != nullptr, rows[i].icon);
        EXPECT_EQ(cell->accessoryType, UITableViewCellAccessoryDisclosureIndicator);
        ASSERT_NE(cell->ViewWithTag(ZQMenuView::kSeparatorTag), nullptr);
        EXPECT_EQ(!cell->ViewWithTag(ZQMenuView::kSeparatorTag)->IsHidden(), rows[i].separator) << i;
    }
    menu->SimulateTapOnRow({0, 1});
    // Compares addresses, not contents: the callback must receive the menu's own element and no
    // copy.
    EXPECT_EQ(chosen, &menu->items[1]);
    EXPECT_EQ(chosen->keys.at("kind"), "mail");
    EXPECT_EQ(chosenRow, 1);
    // A row and section of -1 stand for no selection.
    EXPECT_EQ(menu->IndexPathForSelectedRow(), (NSIndexPath {-1, -1}));
    // Without a callback a choice only deselects.
    menu->onItem = nullptr;
    menu->SimulateTapOnRow({0, 0});
    EXPECT_EQ(menu->IndexPathForSelectedRow(), (NSIndexPath {-1, -1}));
}

TEST_F(ZQMenuViewTest, TheBackgroundIsStretchedByItsScale)
{
    for (float scale : {2.0f, 1.0f})
    {
        // Both passes register the same name, so the image of the former scale is dropped first.
        UIImage::ForgetImages();
        UIImage::RegisterImage("TarnwelSDK.bundle/tqx_list_content_bg.png", {20, 20}, scale);
        ZQMenuView menu({0, 0, 320, 88});
        ASSERT_NE(menu.backgroundView()->image, nullptr);
        EXPECT_EQ(menu.backgroundView()->image->LeftCapWidth(), scale == 2 ? 5 : 8);
        EXPECT_EQ(menu.backgroundView()->image->TopCapHeight(), scale == 2 ? 4 : 6);
    }
    // The bundle the SDK ships holds a background wider and taller than its caps.
    UIImage::ForgetImages();
    CopyBundlePictures(LUDRA_SOURCE_ROOT "/TarnwelSDK/Resources/TarnwelSDK.bundle");
    ZQMenuView shipped({0, 0, 320, 88});
    std::shared_ptr<UIImage> image = shipped.backgroundView()->image;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Name(), "TarnwelSDK.bundle/tqx_list_content_bg.png");
    EXPECT_EQ(image->LeftCapWidth(), 8);
    // Twice the cap leaves room for one on each side and something between to stretch.
    EXPECT_GT(image->Size().width, 8 * 2);
    EXPECT_GT(image->Size().height, 6 * 2);
}

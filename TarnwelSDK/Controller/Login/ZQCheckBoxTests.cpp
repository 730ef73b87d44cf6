#include <gtest/gtest.h>

#include "TarnwelSDK/Controller/Login/ZQCheckBox.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

namespace
{
class CheckBoxTest : public TarnwelSdkTest
{
protected:
    void SetUp() override
    {
        TarnwelSdkTest::SetUp();
        for (const char* name : {"square_checked", "square_unchecked", "tick"})
            UIImage::RegisterImage(std::string("TarnwelSDK.bundle/") + name + ".png", {23, 23});
    }
};

std::string BoxImage(CHCheckBox& box)
{
    std::shared_ptr<UIImage> image = box.btnCheck()->ImageForState(UIControlStateNormal);
    return image != nullptr ? image->Name() : std::string();
}

class Listener : public CHCheckBoxDelegate
{
public:
    void didSelectStatusChanged(CHCheckBox&, bool isChecked) override { heard.push_back(isChecked); }
    std::vector<bool> heard;
};

void Tap(CHCheckBox& box)
{
    box.SendActionsForControlEvents(UIControlEventTouchUpInside);
}
}  // namespace

// The box only: centred at the hint's size, or the whole control for none;
// a zero hint keeps the one in force; an empty control places nothing until
// it has a size.
TEST_F(CheckBoxTest, StyleTwoPlacesTheBoxByItsHint)
{
    CHCheckBox box;
    box.setStyle(2);
    EXPECT_TRUE(box.lbTitle()->IsHidden());
    EXPECT_TRUE(box.subTitle()->IsHidden());
    EXPECT_EQ(box.btnCheck()->Frame(), (CGRect {0, 0, 0, 0}));
    box.SetFrame({0, 0, 40, 30});
    box.updateLayout();
    EXPECT_EQ(box.btnCheck()->Frame(), (CGRect {0, 0, 40, 30}));
    box.setCheckBoxSizeHint({20, 20});
    EXPECT_EQ(box.btnCheck()->Frame(), (CGRect {10, 5, 20, 20}));
    box.setCheckBoxSizeHint({0, 0});
    EXPECT_EQ(box.checkBoxSizeHint(), (CGSize {20, 20}));

    box.setStyle(0);
    EXPECT_FALSE(box.lbTitle()->IsHidden());
    EXPECT_EQ(box.btnCheck()->Frame(), (CGRect {2, 3.5f, 23, 23}));
    EXPECT_EQ(box.lbTitle()->Frame(), (CGRect {27, 0, 13, 30}));

    // Title above and second line below, each as wide as its text.
    box.SetFrame({0, 0, 200, 50});
    box.setTitle("Hi");
    box.subTitle()->text = "a";
    box.setStyle(1);
    EXPECT_EQ(box.btnCheck()->Frame(), (CGRect {2, 13.5f, 23, 23}));
    EXPECT_EQ(box.lbTitle()->Frame().origin(), (CGPoint {27, 2}));
    EXPECT_EQ(box.lbTitle()->Frame().size(), MeasureText("Hi", box.lbTitle()->font));
    const CGRect second = box.subTitle()->Frame();
    EXPECT_EQ(second.x, 27);
    EXPECT_EQ(second.y + second.height, 48);
}

// Every reported change reaches the callback and the delegate, an unchanged
// value too; select type 1 keeps a ticked box and says nothing; a delegate
// that is gone leaves the callback told.
TEST_F(CheckBoxTest, ChangesAreReportedToCallbackAndDelegate)
{
    CHCheckBox box({0, 0, 120, 20});
    auto listener = std::make_shared<Listener>();
    std::vector<bool> called;
    box.checkBoxStateChangeCallback = [&called](bool on) { called.push_back(on); };
    box.delegate = listener;

    Tap(box);
    box.setChecked(true);
    EXPECT_EQ(called, (std::vector<bool> {true, true}));
    EXPECT_EQ(listener->heard, (std::vector<bool> {true, true}));
    EXPECT_EQ(BoxImage(box), "TarnwelSDK.bundle/square_checked.png");

    box.checkBoxSelectType = 1;
    Tap(box);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(called.size(), 2u);

    box.checkBoxSelectType = 0;
    Tap(box);
    EXPECT_FALSE(box.isChecked());
    listener.reset();
    box.setChecked(true);
    EXPECT_EQ(called, (std::vector<bool> {true, true, false, true}));

    // Only the given name changes; the plain setter does not redraw.
    box.setSelectedImage("tick", "");
    EXPECT_EQ(box.imageSelect, "tick");
    EXPECT_EQ(box.imageDeselect, "square_unchecked");
    box.setIsChecked(false);
    EXPECT_EQ(BoxImage(box), "TarnwelSDK.bundle/tick.png");
}

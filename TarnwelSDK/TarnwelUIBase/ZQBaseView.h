// The SDK's one kit of skinned controls, so that every screen wears the same
// skin: factories for buttons, labels and separators, the text fields, the
// check box and the link label. It also carries the rule that puts the
// keyboard away: a touch on the background of a ZQBaseView or ZQScrollView
// posts kKeyboardShouldHideNotification, and every live ZQBaseTextField
// resigns when it hears it. Views are owned by whoever made them: the
// factories hand out owners, and a field owns its left view. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/ScrollViews.h"
#include "Platform/Native/UIKit/UIKit.h"

namespace tarnwel
{
// On the default centre, no object, no information.
inline constexpr char kKeyboardShouldHideNotification[] = "ZQPlatform_KeyBoardShoudHidden";

// The idiom the SDK's views go by: the device's, or the phone's when it
// reports none.
int InterfaceIdiom();

// A bar item with a button as its custom view; the button is the caller's.
struct BarButton
{
    std::shared_ptr<UIBarButtonItem> item;
    std::unique_ptr<UIButton> button;
};

class ZQBaseView : public UIView
{
public:
    using UIView::UIView;

    // Sized to their normal image (zero without one).
    static std::unique_ptr<UIButton> closeButton();
    static std::unique_ptr<UIButton> goBackButton();
    static std::unique_ptr<UIButton> sendVerifyCodeButton();
    static BarButton leftBarButtonItemWithTitle(const std::string& title);
    // 13 points in from each side of the main screen, 48 high.
    static std::unique_ptr<UIButton> bigOrangeButtonWithTitle(const std::string& title);
    static std::unique_ptr<UIButton> bigLoginButtonWithTitle(const std::string& title);
    static std::unique_ptr<UIButton> bigLightBlueButtonWithTitle(const std::string& title);
    // Always 280 x 44 at x 20.
    static std::unique_ptr<UIButton> bigRedButtonWithTitle(const std::string& title);
    static std::unique_ptr<UILabel> labelWithTitle(const std::string& title);
    static std::unique_ptr<UILabel> labelWithDescription(const std::string& description);
    static std::unique_ptr<UIView> splitView();

    // Puts the keyboard away everywhere; the touch goes no further.
    void TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event) override;
};

class ZQScrollView : public UIScrollView
{
public:
    using UIScrollView::UIScrollView;
    // Scrolls as a scroll view does, then asks the fields to resign.
    void TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event) override;
};

class ZQBaseTextField : public UITextField
{
public:
    explicit ZQBaseTextField(const CGRect& frame = {});
    ~ZQBaseTextField() override;

    // An icon 45 points wide on the left, or an 11-point margin without one.
    static std::unique_ptr<ZQBaseTextField> textFieldWithLeftImage(const std::string& imageName,
                                                                   const std::string& placeholder, const CGRect& frame);
    // On the edit-box background, with the caption (if any) on the left.
    static std::unique_ptr<ZQBaseTextField> textFieldWithLeftString(const std::optional<std::string>& caption,
                                                                    const std::string& placeholder,
                                                                    const CGRect& frame);
    // The icon, or an 18-point margin without one.
    void setLeftImageWithImageName(const std::string& imageName);

private:
    void textFeildShoudResignFirstResponder(const Notification&) { ResignFirstResponder(); }
    void SetOwnLeftView(std::unique_ptr<UIView> view);
    std::unique_ptr<UIView> m_OwnLeftView;
};

class ZQCheckBox : public UIButton
{
public:
    // Type 0: the account list's images; any other: the glossy ones.
    explicit ZQCheckBox(int type);
    static std::unique_ptr<ZQCheckBox> checkBox(const std::string& title, bool checked, int type);
    bool isChecked() const { return m_Checked; }
    void setIsChecked(bool checked);
    void SetFrame(const CGRect& frame) override;
    void onButton() { setIsChecked(!m_Checked); }

    std::shared_ptr<UIImage> checkedImage;
    std::shared_ptr<UIImage> unCheckedImage;

private:
    bool m_Checked = false;
};

class ZQUILabel;
class ZQUILabelDelegate
{
public:
    virtual ~ZQUILabelDelegate() = default;
    virtual void myLabelTouchesWtihTag(ZQUILabel& label, int tag) = 0;
};

// A tappable link text: orange, darker while pressed, and the delegate hears
// a completed tap. Neither the delegate nor the address is owned.
class ZQUILabel : public UILabel
{
public:
    explicit ZQUILabel(const CGRect& frame = {});
    ZQUILabelDelegate* delegate = nullptr;
    const std::string* UrlString = nullptr;
    void TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event) override;
};
}  // namespace tarnwel

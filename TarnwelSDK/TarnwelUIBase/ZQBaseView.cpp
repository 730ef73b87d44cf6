/*
 * Builds the stock controls of the SDK's screens and handles hiding the keyboard. The factories
 * load images by name and return controls that the caller owns and places; a missing image leaves
 * a plain control instead of failing. Touches on the base and scroll views post one notification,
 * which the text fields observe from construction to destruction. The text field, check box and
 * label add their own ownership, state and touch handling on top of the platform controls.
 */
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

#include <limits>

#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
// The caps are the left and top parts of the image that keep their size while the middle
// stretches. A missing image gives null, not an error.
std::shared_ptr<UIImage> CappedImage(const std::string& name, int left, int top)
{
    std::shared_ptr<UIImage> image = ZQUtil::imageNamed(name);
    return image ? image->StretchableImage(left, top) : nullptr;
}

CGSize SizeOf(const std::shared_ptr<UIImage>& image)
{
    return image ? image->Size() : CGSize {};
}

// The button takes its size from the normal image, so a missing one gives a button of 0 by 0; the
// pressed image has no say in the size.
std::unique_ptr<UIButton> ImageButton(const char* normal, const char* pressed)
{
    std::shared_ptr<UIImage> image = ZQUtil::imageNamed(std::string(normal));
    CGSize size = SizeOf(image);
    auto button = std::make_unique<UIButton>(CGRect {0, 0, size.width, size.height}, UIButtonTypeCustom);
    button->SetImage(image, UIControlStateNormal);
    button->SetImage(ZQUtil::imageNamed(std::string(pressed)), UIControlStateHighlighted);
    return button;
}

// The wide buttons of the forms: one look, their own images and colour.
struct BigButtonSkin
{
    const char* normal;
    // Left cap of the normal image only; the pressed one uses 5 in each skin, and both have a top
    // cap of 6.
    int normalLeft;
    const char* pressed;
    UIColor titleColor;
};

std::unique_ptr<UIButton> BigButton(const std::string& title, const BigButtonSkin& skin)
{
    // Read at creation: 13 points stay free on each side, so a screen 320 wide gives a button of
    // 294. Later changes of width come through the autoresizing mask.
    const float width = UIScreen::MainScreen()->bounds.width;
    auto button = std::make_unique<UIButton>(CGRect {13, 0, width - 26, 48}, UIButtonTypeCustom);
    button->SetTitle(title, UIControlStateNormal);
    button->TitleLabel().font = UIFont::BoldSystemFont(16);
    button->SetTitleColor(skin.titleColor, UIControlStateNormal);
    button->SetBackgroundImage(CappedImage(skin.normal, skin.normalLeft, 6), UIControlStateNormal);
    button->SetBackgroundImage(CappedImage(skin.pressed, 5, 6), UIControlStateHighlighted);
    button->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    return button;
}

// Reaches the text fields through the notification centre, so a touched view needs no reference to
// them.
void PostKeyboardShouldHide()
{
    NotificationCenter::DefaultCenter().Post(kKeyboardShouldHideNotification, nullptr);
}

void SetFieldDefaults(ZQBaseTextField& field)
{
    field.font = UIFont::SystemFont(14);
    field.contentVerticalAlignment = 0;
    field.returnKeyType = UIReturnKeyNext;
    field.autocapitalizationType = 0;
    field.clearButtonMode = UITextFieldViewModeWhileEditing;
    field.leftViewMode = UITextFieldViewModeAlways;
}

// Never returns null, so the text keeps a distance from the field's edge either way: 45 for an
// icon, or the given margin when the image is missing.
std::unique_ptr<UIView> IconOrMargin(const std::string& imageName, float height, float margin)
{
    if (std::shared_ptr<UIImage> image = ZQUtil::imageNamed(imageName))
    {
        auto icon = std::make_unique<UIImageView>(image);
        icon->contentMode = UIViewContentModeCenter;
        icon->SetFrame({0, 0, 45, height});
        return icon;
    }
    auto spacer = std::make_unique<UIView>(CGRect {0, 0, margin, height});
    spacer->backgroundColor = UIColor::Clear();
    return spacer;
}
}  // namespace

// A device that does not report its idiom counts as a phone; the support test has to come before
// the value is read.
int InterfaceIdiom()
{
    const UIDevice& device = UIDevice::CurrentDevice();
    return device.ReportsUserInterfaceIdiom() ? device.UserInterfaceIdiom() : UIUserInterfaceIdiomPhone;
}

std::unique_ptr<UIButton> ZQBaseView::closeButton()
{
    return ImageButton("tqx_Shut_down.png", "tqx_Shut_down_pressed.png");
}

std::unique_ptr<UIButton> ZQBaseView::goBackButton()
{
    return ImageButton("tqx_return.png", "tqx_return_press.png");
}

std::unique_ptr<UIButton> ZQBaseView::sendVerifyCodeButton()
{
    std::shared_ptr<UIImage> normal = ZQUtil::imageNamed(std::string("tqx_Edit-box_send_bg1"));
    // Only the width is fixed; the height comes from the normal image and is 0 without it.
    auto button = std::make_unique<UIButton>(CGRect {0, 0, 70, SizeOf(normal).height}, UIButtonTypeCustom);
    // Only a starting text: nothing here counts down, so the caller changes the number.
    button->SetTitle("重新发送(60)", UIControlStateNormal);
    button->TitleLabel().font = UIFont::SystemFont(10);
    button->SetTitleColor(ZQUtil::colorWithHex("acacac"), UIControlStateNormal);
    button->SetTitleColor(UIColor::LightGray(), UIControlStateDisabled);
    button->SetBackgroundImage(normal ? normal->StretchableImage(3, 5) : nullptr, UIControlStateNormal);
    button->SetBackgroundImage(CappedImage("tqx_Edit-box_send_bg2", 3, 5), UIControlStateHighlighted);
    // The left margin gives way, so the button keeps its distance from the right edge when the
    // parent widens.
    button->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
    return button;
}

BarButton ZQBaseView::leftBarButtonItemWithTitle(const std::string& title)
{
    BarButton bar;
    bar.button = std::make_unique<UIButton>(CGRect {0, 0, 50, 30}, UIButtonTypeCustom);
    bar.button->SetTitle(title, UIControlStateNormal);
    bar.button->TitleLabel().font = UIFont::SystemFont(16);
    bar.button->SetTitleColor(ZQUtil::colorWithHex("3E3E3E"), UIControlStateNormal);
    bar.button->SetImage(ZQUtil::imageNamed(std::string("tqx_return.png")), UIControlStateNormal);
    bar.item = std::make_shared<UIBarButtonItem>();
    // The item is given a bare pointer while bar.button owns the button, so the caller has to keep
    // the button as long as the item is in use. Moving the BarButton does not move the button
    // itself.
    bar.item->customView = bar.button.get();
    return bar;
}

std::unique_ptr<UIButton> ZQBaseView::bigOrangeButtonWithTitle(const std::string& title)
{
    return BigButton(title, {"tqx_orange_button_normal", 6, "tqx_orange_button_pressed", UIColor::White()});
}

std::unique_ptr<UIButton> ZQBaseView::bigLoginButtonWithTitle(const std::string& title)
{
    return BigButton(title, {"tqx_login_button_normal", 6, "tqx_login_button_pressed", ZQUtil::colorWithHex("fff4ee")});
}

std::unique_ptr<UIButton> ZQBaseView::bigLightBlueButtonWithTitle(const std::string& title)
{
    return BigButton(title, {"tqx_user-name_btn.png", 5, "tqx_user_button_pressed.png", UIColor::White()});
}

std::unique_ptr<UIButton> ZQBaseView::bigRedButtonWithTitle(const std::string& title)
{
    // Fixed numbers instead of the screen's width: 20 at the left and 280 wide leave 20 at the
    // right of a parent 320 wide.
    auto button = std::make_unique<UIButton>(CGRect {20, 0, 280, 44}, UIButtonTypeCustom);
    button->SetTitle(title, UIControlStateNormal);
    button->TitleLabel().font = UIFont::BoldSystemFont(15);
    button->SetTitleColor(UIColor::White(), UIControlStateNormal);
    button->SetBackgroundImage(CappedImage("tqx_red_buttonnormal.png", 3, 5), UIControlStateNormal);
    button->SetBackgroundImage(CappedImage("tqx_red_button_pressed.png", 3, 5), UIControlStateHighlighted);
    button->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    return button;
}

std::unique_ptr<UILabel> ZQBaseView::labelWithTitle(const std::string& title)
{
    auto label = std::make_unique<UILabel>(CGRect {0, 0, 320, 30});
    label->textAlignment = NSTextAlignmentCenter;
    label->text = title;
    label->font = UIFont::BoldSystemFont(16);
    label->textColor = UIColor::Gray();
    label->backgroundColor = UIColor::Clear();
    label->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin;
    return label;
}

std::unique_ptr<UILabel> ZQBaseView::labelWithDescription(const std::string& description)
{
    auto label = std::make_unique<UILabel>(CGRect {0, 0, 320, 20});
    // Zero means no limit on lines, but the text is not measured here: the frame stays 20 high
    // until the caller sets another.
    label->numberOfLines = 0;
    label->text = description;
    label->font = UIFont::SystemFont(14);
    label->textColor = UIColor::Gray();
    label->backgroundColor = UIColor::Clear();
    return label;
}

std::unique_ptr<UIView> ZQBaseView::splitView()
{
    auto view = std::make_unique<UIView>(CGRect {0, 0, 100, 1});
    // The line image is tiled as the background colour; without it the view gets no colour here.
    if (std::shared_ptr<UIImage> line = ZQUtil::imageNamed(std::string("tqx_list_segmentation-line.png")))
        view->backgroundColor = UIColor::Pattern(line);
    return view;
}

// A touch on the empty part of a form closes the keyboard in two ways: the notification reaches
// the observing fields, and the second call ends editing in general.
void ZQBaseView::TouchesBegan(const std::vector<UITouch*>&, const UIEvent&)
{
    PostKeyboardShouldHide();
    ZQUtil::endAllEditting();
}

void ZQScrollView::TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    // The base handling may run code that destroys this view. The weak pointer is taken beforehand
    // and tested afterwards, without touching the object.
    std::weak_ptr<bool> alive = Liveness();
    UIScrollView::TouchesBegan(touches, event);
    if (!alive.expired())
        PostKeyboardShouldHide();
}

ZQBaseTextField::ZQBaseTextField(const CGRect& frame)
    : UITextField(frame)
{
    NotificationCenter::DefaultCenter().AddObserver(this, &ZQBaseTextField::textFeildShoudResignFirstResponder,
                                                    kKeyboardShouldHideNotification);
}

ZQBaseTextField::~ZQBaseTextField()
{
    NotificationCenter::DefaultCenter().RemoveObserver(this);
    // The owned left view is a member and is destroyed before the UITextField base, so the base
    // has to let go of its pointer here first.
    SetLeftView(nullptr);
}

void ZQBaseTextField::SetOwnLeftView(std::unique_ptr<UIView> view)
{
    // The new view goes in before the old one is destroyed by the assignment below; in the other
    // order the field would for a moment point to a deleted view.
    SetLeftView(view.get());
    m_OwnLeftView = std::move(view);
}

std::unique_ptr<ZQBaseTextField> ZQBaseTextField::textFieldWithLeftImage(const std::string& imageName,
                                                                         const std::string& placeholder,
                                                                         const CGRect& frame)
{
    auto field = std::make_unique<ZQBaseTextField>(frame);
    SetFieldDefaults(*field);
    field->textColor = UIColor::Gray();
    // The margin without an icon is 11 here, against 18 in setLeftImageWithImageName.
    field->SetOwnLeftView(IconOrMargin(imageName, frame.height, 11));
    field->placeholder = placeholder;
    return field;
}

std::unique_ptr<ZQBaseTextField> ZQBaseTextField::textFieldWithLeftString(const std::optional<std::string>& caption,
                                                                          const std::string& placeholder,
                                                                          const CGRect& frame)
{
    auto field = std::make_unique<ZQBaseTextField>(frame);
    SetFieldDefaults(*field);
    field->textColor = ZQUtil::colorWithHex("3E3E3E");
    field->background = CappedImage("tqx_Edit-box_bg.png", 4, 4);
    // Without a caption the field gets no left view at all, not even a margin.
    if (caption)
    {
        auto label = std::make_unique<UILabel>(CGRect {1, 2, 55, frame.height - 4});
        label->textAlignment = NSTextAlignmentCenter;
        label->font = UIFont::SystemFont(14);
        label->textColor = ZQUtil::colorWithHex("979797");
        label->text = *caption;
        label->backgroundColor = UIColor::Clear();
        // Measured with unlimited width, so the caption is not wrapped. The result replaces the
        // initial 55: a caption 40 wide gives a label of 50.
        CGSize measured =
            MeasureText(*caption, label->font, {std::numeric_limits<float>::max(), frame.height});
        CGRect labelFrame = label->Frame();
        labelFrame.width = measured.width + 10;
        label->SetFrame(labelFrame);
        field->SetOwnLeftView(std::move(label));
    }
    field->placeholder = placeholder;
    return field;
}

void ZQBaseTextField::setLeftImageWithImageName(const std::string& imageName)
{
    // Uses the field's height at this moment, and the former left view is destroyed. An icon made
    // before a change of height is not resized here.
    SetOwnLeftView(IconOrMargin(imageName, Frame().height, 18));
}

// Type 0 selects one pair of images and any other value the second. The frame starts empty, so the
// caller has to set one.
ZQCheckBox::ZQCheckBox(int type)
    : UIButton({}, UIButtonTypeCustom)
{
    AddTarget(this, &ZQCheckBox::onButton, UIControlEventTouchUpInside);
    checkedImage = ZQUtil::imageNamed(std::string(type == 0 ? "userchoose_default_selected" : "tqx_cb_glossy_on.png"));
    unCheckedImage =
        ZQUtil::imageNamed(std::string(type == 0 ? "userchoose_default_normal" : "tqx_cb_glossy_off.png"));
    SetImage(unCheckedImage, UIControlStateNormal);
}

std::unique_ptr<ZQCheckBox> ZQCheckBox::checkBox(const std::string& title, bool checked, int type)
{
    auto box = std::make_unique<ZQCheckBox>(type);
    box->TitleLabel().font = UIFont::SystemFont(12);
    box->SetTitleColor(ZQUtil::colorWithHex("acacac"), UIControlStateNormal);
    box->SetTitle(title, UIControlStateNormal);
    box->setIsChecked(checked);
    return box;
}

void ZQCheckBox::setIsChecked(bool checked)
{
    // An equal state returns before the image is touched, so another image put into checkedImage
    // or unCheckedImage shows only at the next change of state.
    if (checked == m_Checked)
        return;
    m_Checked = checked;
    SetImage(checked ? checkedImage : unCheckedImage, UIControlStateNormal);
}

// The insets are written again with each frame, so other values set by a caller last only until
// the next SetFrame. They leave 3 points on both sides of the image and 4 before the title.
void ZQCheckBox::SetFrame(const CGRect& frame)
{
    UIButton::SetFrame(frame);
    imageEdgeInsets = {0, 3, 0, 3};
    titleEdgeInsets = {0, 4, 0, 0};
}

ZQUILabel::ZQUILabel(const CGRect& frame)
    : UILabel(frame)
{
    lineBreakMode = NSLineBreakByTruncatingTail;
    font = UIFont::SystemFont(15);
    backgroundColor = UIColor::Clear();
    textColor = UIColor::Orange();
    // Labels ignore touches by default; without this the handlers below would not be called.
    userInteractionEnabled = true;
    numberOfLines = 0;
}

void ZQUILabel::TouchesBegan(const std::vector<UITouch*>&, const UIEvent&)
{
    // The pressed colour, held until the touch ends.
    textColor = ZQUtil::colorWithHex("de5f21");
}

void ZQUILabel::TouchesEnded(const std::vector<UITouch*>&, const UIEvent&)
{
    textColor = ZQUtil::colorWithHex("ff6b22");
    // Told last, when the colour is already back, and no member is used after the call.
    if (delegate != nullptr)
        delegate->myLabelTouchesWtihTag(*this, tag);
}
}  // namespace tarnwel

// Controls and the simple views: UIControl with target-action, UIButton
// with its per-state titles, colours, images and backgrounds, UILabel,
// UIImageView, UITextField with its delegate and the keyboard it brings,
// and the general pasteboard.
//
// A text field that becomes first responder asks its delegate
// (ShouldBeginEditing; no: no keyboard, no responder), brings the keyboard
// (will-show, then did-show after the keyboard's duration), tells the
// delegate and observers it began; typed text is offered to
// ShouldChangeCharactersInRange before it changes (no keeps the text) and
// posts did-change; Return asks ShouldReturn; resigning asks
// ShouldEndEditing, sends the keyboard away (will-hide, then did-hide) and
// tells the delegate and observers it ended. Moving the role from one field
// to another keeps the keyboard: the first ends without will-hide, the
// second posts will-show with the keyboard where it is.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Graphics.h"
#include "Platform/Native/UIKit/RunLoop.h"
#include "Platform/Native/UIKit/UIKit.h"

enum : unsigned
{
    UIControlEventTouchDown = 1u << 0,
    UIControlEventTouchDownRepeat = 1u << 1,
    UIControlEventTouchDragInside = 1u << 2,
    UIControlEventTouchDragOutside = 1u << 3,
    UIControlEventTouchDragEnter = 1u << 4,
    UIControlEventTouchDragExit = 1u << 5,
    UIControlEventTouchUpInside = 1u << 6,
    UIControlEventTouchUpOutside = 1u << 7,
    UIControlEventTouchCancel = 1u << 8,
    UIControlEventValueChanged = 1u << 12,
    UIControlEventEditingDidBegin = 1u << 16,
    UIControlEventEditingChanged = 1u << 17,
    UIControlEventEditingDidEnd = 1u << 18,
    UIControlEventEditingDidEndOnExit = 1u << 19,
    UIControlEventAllTouchEvents = 0x00000FFFu,
    UIControlEventAllEditingEvents = 0x000F0000u,
    UIControlEventAllEvents = 0xFFFFFFFFu,
};

enum : unsigned
{
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1,
    UIControlStateDisabled = 2,
    UIControlStateSelected = 4,
};

enum : int
{
    NSTextAlignmentLeft = 0,
    NSTextAlignmentCenter = 1,
    NSTextAlignmentRight = 2,
};

enum : int
{
    NSLineBreakByWordWrapping = 0,
    NSLineBreakByCharWrapping = 1,
    NSLineBreakByClipping = 2,
    NSLineBreakByTruncatingHead = 3,
    NSLineBreakByTruncatingTail = 4,
    NSLineBreakByTruncatingMiddle = 5,
};

// Text made from HTML (kept as its source; nothing lays it out).
struct NSAttributedString
{
    std::string html;
    static NSAttributedString FromHTML(std::string html) { return {std::move(html)}; }
    bool operator==(const NSAttributedString&) const = default;
};

// A range of a text in UTF-16 units, as the platform's strings count.
struct NSRange
{
    size_t location = 0;
    size_t length = 0;
    bool operator==(const NSRange&) const = default;
};
// The UTF-16 length of a UTF-8 text.
size_t UTF16Length(const std::string& utf8);

class UIControl : public UIView
{
public:
    using UIView::UIView;

    // Actions run in the order they were added, with the control; a
    // target's actions are found again by the target.
    template <class T>
    void AddTarget(T* target, void (T::*action)(UIControl*), unsigned events)
    {
        Add(target, SelectorKeyOf(action), [target, action](UIControl* c) { (target->*action)(c); }, events);
    }
    template <class T>
    void AddTarget(T* target, void (T::*action)(), unsigned events)
    {
        Add(target, SelectorKeyOf(action), [target, action](UIControl*) { (target->*action)(); }, events);
    }
    void AddAction(std::function<void(UIControl*)> action, unsigned events) { Add(nullptr, {}, std::move(action), events); }
    // The target's actions for those events (null: every target's).
    void RemoveTarget(const void* target, unsigned events = UIControlEventAllEvents);
    bool HasActionsFor(unsigned events) const;
    void SendActionsForControlEvents(unsigned events);

    bool IsEnabled() const { return m_Enabled; }
    virtual void SetEnabled(bool enabled);
    bool IsSelected() const { return m_Selected; }
    virtual void SetSelected(bool selected);
    bool IsHighlighted() const { return m_Highlighted; }
    virtual void SetHighlighted(bool highlighted);
    unsigned State() const;
    bool IsTracking() const { return m_Tracking; }
    bool IsTouchInside() const { return m_TouchInside; }

    // Tracking of one touch; false from begin or continue stops it.
    virtual bool BeginTrackingWithTouch(const UITouch&, const UIEvent&) { return true; }
    virtual bool ContinueTrackingWithTouch(const UITouch&, const UIEvent&) { return true; }
    virtual void EndTrackingWithTouch(const UITouch&, const UIEvent&) {}
    virtual void CancelTrackingWithEvent(const UIEvent&) {}

    void TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesMoved(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesCancelled(const std::vector<UITouch*>& touches, const UIEvent& event) override;

private:
    struct Target
    {
        const void* target;
        SelectorKey action;
        std::function<void(UIControl*)> run;
        unsigned events;
    };
    void Add(const void* target, SelectorKey action, std::function<void(UIControl*)> run, unsigned events);

    std::vector<Target> m_Targets;
    bool m_Enabled = true;
    bool m_Selected = false;
    bool m_Highlighted = false;
    bool m_Tracking = false;
    bool m_TouchInside = false;
};

class UILabel : public UIView
{
public:
    explicit UILabel(const CGRect& frame = {});
    std::string text;
    NSAttributedString attributedText;
    UIFont font = UIFont::SystemFont(17);
    UIColor textColor = UIColor::Black();
    UIColor highlightedTextColor;
    bool highlighted = false;
    int textAlignment = NSTextAlignmentLeft;
    int numberOfLines = 1;
    int lineBreakMode = NSLineBreakByTruncatingTail;
    // The text's measure: one line unless the label has more (0: any number).
    CGSize SizeThatFits(CGSize size) const override;
};

class UIImageView : public UIView
{
public:
    explicit UIImageView(const CGRect& frame = {});
    // Sized to the image (zero for none).
    explicit UIImageView(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImage> image;
    std::shared_ptr<UIImage> highlightedImage;
    bool highlighted = false;
    CGSize SizeThatFits(CGSize) const override { return ImageSize(image); }
};

enum : int
{
    UIButtonTypeCustom = 0,
    UIButtonTypeSystem = 1,
    UIButtonTypeDetailDisclosure = 2,
    UIButtonTypeInfoLight = 3,
    UIButtonTypeInfoDark = 4,
    UIButtonTypeContactAdd = 5,
    UIButtonTypeRoundedRect = UIButtonTypeSystem,
};

enum : int
{
    UIControlContentHorizontalAlignmentCenter = 0,
    UIControlContentHorizontalAlignmentLeft = 1,
    UIControlContentHorizontalAlignmentRight = 2,
    UIControlContentHorizontalAlignmentFill = 3,
};

// Per-state values fall back to the normal state's. The title label and the
// image view are the button's own subviews, kept in step with its state.
class UIButton : public UIControl
{
public:
    explicit UIButton(const CGRect& frame = {}, int type = UIButtonTypeCustom);
    int ButtonType() const { return m_Type; }

    void SetTitle(const std::string& title, unsigned state);
    void SetAttributedTitle(const NSAttributedString& title, unsigned state);
    void SetTitleColor(const UIColor& color, unsigned state);
    void SetImage(std::shared_ptr<UIImage> image, unsigned state);
    void SetBackgroundImage(std::shared_ptr<UIImage> image, unsigned state);
    std::string TitleForState(unsigned state) const;
    NSAttributedString AttributedTitleForState(unsigned state) const;
    UIColor TitleColorForState(unsigned state) const;
    std::shared_ptr<UIImage> ImageForState(unsigned state) const;
    std::shared_ptr<UIImage> BackgroundImageForState(unsigned state) const;
    std::string CurrentTitle() const { return TitleForState(State()); }
    UIColor CurrentTitleColor() const { return TitleColorForState(State()); }
    std::shared_ptr<UIImage> CurrentImage() const { return ImageForState(State()); }
    std::shared_ptr<UIImage> CurrentBackgroundImage() const { return BackgroundImageForState(State()); }

    UILabel& TitleLabel() { return *m_Title; }
    UIImageView& ImageView() { return *m_Image; }
    UIEdgeInsets contentEdgeInsets;
    UIEdgeInsets titleEdgeInsets;
    UIEdgeInsets imageEdgeInsets;
    int contentHorizontalAlignment = UIControlContentHorizontalAlignmentCenter;

    // Where the image and the title go: side by side, centred in the
    // content (the bounds less the content insets), each moved by half the
    // difference of its own insets.
    CGRect ImageRect() const;
    CGRect TitleRect() const;
    CGSize SizeThatFits(CGSize size) const override;
    void LayoutSubviews() override;
    void SetEnabled(bool enabled) override;
    void SetSelected(bool selected) override;
    void SetHighlighted(bool highlighted) override;

private:
    struct StateValues
    {
        std::string title;
        bool hasTitle = false;
        NSAttributedString attributedTitle;
        bool hasAttributedTitle = false;
        UIColor titleColor;
        bool hasTitleColor = false;
        std::shared_ptr<UIImage> image;
        std::shared_ptr<UIImage> background;
    };
    const StateValues* Find(unsigned state) const;
    StateValues& At(unsigned state);
    CGSize TitleSize() const;
    void Refresh();

    int m_Type;
    std::vector<std::pair<unsigned, StateValues>> m_States;
    std::unique_ptr<UILabel> m_Title;
    std::unique_ptr<UIImageView> m_Image;
};

enum : int
{
    UIKeyboardTypeDefault = 0,
    UIKeyboardTypeASCIICapable = 1,
    UIKeyboardTypeNumbersAndPunctuation = 2,
    UIKeyboardTypeURL = 3,
    UIKeyboardTypeNumberPad = 4,
    UIKeyboardTypePhonePad = 5,
    UIKeyboardTypeNamePhonePad = 6,
    UIKeyboardTypeEmailAddress = 7,
};

enum : int
{
    UIReturnKeyDefault = 0,
    UIReturnKeyGo = 1,
    UIReturnKeyNext = 4,
    UIReturnKeySend = 7,
    UIReturnKeyDone = 9,
};

enum : int
{
    UITextFieldViewModeNever = 0,
    UITextFieldViewModeWhileEditing = 1,
    UITextFieldViewModeUnlessEditing = 2,
    UITextFieldViewModeAlways = 3,
};

inline constexpr const char* UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

class UITextField;

class UITextFieldDelegate
{
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool TextFieldShouldBeginEditing(UITextField&) { return true; }
    virtual void TextFieldDidBeginEditing(UITextField&) {}
    virtual bool TextFieldShouldEndEditing(UITextField&) { return true; }
    virtual void TextFieldDidEndEditing(UITextField&) {}
    virtual bool ShouldChangeCharactersInRange(UITextField&, NSRange, const std::string&) { return true; }
    virtual bool TextFieldShouldClear(UITextField&) { return true; }
    virtual bool TextFieldShouldReturn(UITextField&) { return true; }
};

// The keyboard the text fields bring: its height by idiom and orientation
// and its frames in screen points (before 8.0 in landscape, along the
// portrait screen's side).
struct UIKeyboard
{
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr int kAnimationCurve = 7;
    static bool IsShown();
    // Where the keyboard rests, and where it comes from and goes to.
    static CGRect ShownFrame();
    static CGRect HiddenFrame();
};

class UITextField : public UIControl
{
public:
    explicit UITextField(const CGRect& frame = {});
    ~UITextField() override;

    const std::string& Text() const { return m_Text; }
    // Sets the text without the delegate or the notifications.
    void SetText(const std::string& text) { m_Text = text; }
    std::string placeholder;
    UIFont font = UIFont::SystemFont(17);
    UIColor textColor = UIColor::Black();
    int textAlignment = NSTextAlignmentLeft;
    bool secureTextEntry = false;
    int keyboardType = UIKeyboardTypeDefault;
    int returnKeyType = UIReturnKeyDefault;
    int autocapitalizationType = 2;
    int autocorrectionType = 0;
    int clearButtonMode = UITextFieldViewModeNever;
    int borderStyle = 0;
    int contentVerticalAlignment = 0;
    std::shared_ptr<UIImage> background;
    UITextFieldDelegate* delegate = nullptr;
    // The side views are subviews of the field while set; the caller keeps them.
    UIView* LeftView() const { return m_LeftView; }
    UIView* RightView() const { return m_RightView; }
    void SetLeftView(UIView* view);
    void SetRightView(UIView* view);
    int leftViewMode = UITextFieldViewModeNever;
    int rightViewMode = UITextFieldViewModeNever;

    bool IsEditing() const { return m_Editing; }
    bool CanBecomeFirstResponder() const override { return IsEnabled(); }
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;

    // What the keyboard does while the field edits; false when nothing
    // changed (not editing, or the delegate refused).
    bool InsertText(const std::string& text);
    bool DeleteBackward();
    bool ReplaceCharactersInRange(NSRange range, const std::string& replacement);
    // The clear button.
    bool Clear();
    // The Return key: ShouldReturn, then the end-on-exit actions (which
    // resign the field when there are any).
    bool PressReturn();

    void TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event) override;

protected:
    void EndEditingForced() override;

private:
    void FinishEditing(bool postKeyboard);
    void Changed();

    std::string m_Text;
    UIView* m_LeftView = nullptr;
    UIView* m_RightView = nullptr;
    bool m_Editing = false;
};

class UIPasteboard
{
public:
    static UIPasteboard& GeneralPasteboard();
    std::string string;
};

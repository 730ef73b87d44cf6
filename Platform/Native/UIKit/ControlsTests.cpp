/*
 * Exercises controls, buttons, labels, image views, text fields, the keyboard's frames and the
 * pasteboard, with touches sent through a window where hit testing matters. Results are checked
 * either as rectangles and sizes worked out from a known font and image size, or as ordered string
 * logs filled by actions, delegate calls and notifications. The first responder, the notification
 * centre, the registered images and the pasteboard are shared by the whole process. Observers are
 * therefore removed before the locals that their callbacks write to go away.
 */
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/Touches.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"

namespace
{
using ControlsTest = UIKitTest;

// One action takes the control and the other takes nothing, so both member-function overloads of
// AddTarget are used. They share one log, which keeps their relative order visible.
struct Owner
{
    std::vector<std::string> log;
    void Tapped(UIControl*) { log.push_back("tapped"); }
    void Down() { log.push_back("down"); }
};

// Records every delegate call and keyboard or field notification in order,
// and answers as told.
class FieldLog : public UITextFieldDelegate
{
public:
    // Each name is observed with this object as the key, so a single RemoveObserver(this) drops
    // them all. Did-hide is not subscribed to and never appears in a log.
    FieldLog()
    {
        for (const char* name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, UIKeyboardWillHideNotification,
                                 UITextFieldTextDidBeginEditingNotification, UITextFieldTextDidChangeNotification,
                                 UITextFieldTextDidEndEditingNotification})
        {
            NotificationCenter::DefaultCenter().AddObserver(this, [this](const Notification& n) { log.push_back(n.name); }, name);
        }
    }
    // The callbacks reach the log through a captured this, so they must go before the members do;
    // the destructor body runs ahead of member destruction.
    ~FieldLog() override { NotificationCenter::DefaultCenter().RemoveObserver(this); }
    bool TextFieldShouldBeginEditing(UITextField&) override { return Say("ShouldBeginEditing", begin); }
    void TextFieldDidBeginEditing(UITextField&) override { log.push_back("DidBeginEditing"); }
    bool TextFieldShouldEndEditing(UITextField&) override { return Say("ShouldEndEditing", end); }
    void TextFieldDidEndEditing(UITextField&) override { log.push_back("DidEndEditing"); }
    // The question comes before the edit, so f.Text() is still the old text: offering "c" at the
    // end of "ab" logs 2+0 'c' over 'ab'.
    bool ShouldChangeCharactersInRange(UITextField& f, NSRange r, const std::string& s) override
    {
        return Say("ShouldChange " + std::to_string(r.location) + "+" + std::to_string(r.length) + " '" + s + "' over '" +
                       f.Text() + "'",
                   change);
    }
    bool TextFieldShouldReturn(UITextField&) override { return Say("ShouldReturn", true); }
    bool Say(const std::string& what, bool answer)
    {
        log.push_back(what);
        return answer;
    }
    std::vector<std::string> log;
    // Read afresh at each call, so a test can change an answer between two steps.
    bool begin = true, end = true, change = true;
};
}  // namespace

TEST_F(ControlsTest, ControlsSendTargetActionForTheirTouches)
{
    UIWindow window(CGRect {0, 0, 320, 568});
    window.MakeKeyAndVisible();
    UIControl control(CGRect {10, 10, 100, 40});
    window.AddSubview(&control);
    Owner owner;
    std::vector<std::string> events;
    control.AddTarget(&owner, &Owner::Tapped, UIControlEventTouchUpInside);
    control.AddTarget(&owner, &Owner::Tapped, UIControlEventTouchUpInside);
    control.AddTarget(&owner, &Owner::Down, UIControlEventTouchDown);
    control.AddAction([&](UIControl* c) { events.push_back(c->IsHighlighted() ? "outside, lit" : "outside"); },
                      UIControlEventTouchUpOutside);
    control.AddAction([&](UIControl*) { events.push_back("exit"); }, UIControlEventTouchDragExit);

    window.SendTouch(1, UITouchPhaseBegan, {20, 20});
    EXPECT_TRUE(control.IsHighlighted());
    window.SendTouch(1, UITouchPhaseEnded, {21, 21});
    // The same target and action are kept once.
    EXPECT_EQ(owner.log, (std::vector<std::string> {"down", "tapped"}));
    window.SendTouch(2, UITouchPhaseBegan, {20, 20});
    window.SendTouch(2, UITouchPhaseMoved, {200, 200});
    window.SendTouch(2, UITouchPhaseEnded, {200, 200});
    // Plain "outside" rather than "outside, lit" shows that the highlight is already off when the
    // touch-up-outside action runs.
    EXPECT_EQ(events, (std::vector<std::string> {"exit", "outside"}));
    // The second touch adds a "down" but no "tapped", because it ends outside: two entries become
    // three.
    EXPECT_EQ(owner.log.size(), 3u);

    control.SetEnabled(false);
    window.SendTouch(3, UITouchPhaseBegan, {20, 20});
    window.SendTouch(3, UITouchPhaseEnded, {20, 20});
    EXPECT_EQ(owner.log.size(), 3u);
    EXPECT_EQ(control.State(), UIControlStateDisabled);
    control.SetEnabled(true);
    // With no events given, the default mask covers both of the owner's registrations, touch-down
    // and touch-up-inside alike.
    control.RemoveTarget(&owner);
    control.SendActionsForControlEvents(UIControlEventTouchUpInside | UIControlEventTouchDown);
    EXPECT_EQ(owner.log.size(), 3u);
}

TEST_F(ControlsTest, ButtonsFallBackToTheNormalStateAndLayTheirContentOut)
{
    UIImage::RegisterImage("icon", {24, 24});
    UIImage::RegisterImage("bg", {20, 48});
    UIButton button(CGRect {0, 0, 100, 40});
    button.SetTitle("ab", UIControlStateNormal);
    button.SetTitle("cd", UIControlStateHighlighted);
    button.SetTitleColor(UIColor::Gray(), UIControlStateNormal);
    button.SetImage(UIImage::ImageNamed("icon"), UIControlStateNormal);
    button.SetBackgroundImage(UIImage::ImageNamed("bg")->StretchableImage(6, 6), UIControlStateNormal);
    // At this size a letter measures 6 by 12, so "ab" is 12 by 12; the rectangles below depend on
    // it.
    button.TitleLabel().font = UIFont::SystemFont(10);
    EXPECT_EQ(button.TitleForState(UIControlStateSelected), "ab");
    EXPECT_EQ(button.TitleColorForState(UIControlStateDisabled), UIColor::Gray());
    EXPECT_EQ(button.BackgroundImageForState(UIControlStateHighlighted)->LeftCapWidth(), 6);
    // An image of 24 and a title of 12 points side by side, centred.
    EXPECT_EQ(button.ImageRect(), (CGRect {32, 8, 24, 24}));
    EXPECT_EQ(button.TitleRect(), (CGRect {56, 14, 12, 12}));
    // Top is -13 and right is -12. The image moves by (0 + 12) / 2 = 6 to the right and by -13 / 2
    // = -6.5 vertically, from (32, 8) to (38, 1.5).
    button.imageEdgeInsets = {-13, 0, 0, -12};
    EXPECT_EQ(button.ImageRect(), (CGRect {38, 1.5f, 24, 24}));
    button.SetHighlighted(true);
    EXPECT_EQ(button.TitleLabel().text, "cd");
    // The width is image plus title, 24 + 12; the height is the background's 48, which exceeds the
    // image's 24.
    EXPECT_EQ(button.SizeThatFits({}), (CGSize {36, 48}));
    // Its own subviews take no touches.
    UIWindow window(CGRect {0, 0, 320, 568});
    window.MakeKeyAndVisible();
    window.AddSubview(&button);
    // The point lies within both the title's and the moved image's rectangles, yet the button
    // itself must be hit.
    EXPECT_EQ(window.HitTest({60, 20}, nullptr), &button);
}

TEST_F(ControlsTest, ATextFieldCallsItsDelegateAndTheKeyboardInThePlatformsOrder)
{
    UIWindow window(CGRect {0, 0, 320, 568});
    window.MakeKeyAndVisible();
    UITextField field(CGRect {10, 10, 200, 30});
    window.AddSubview(&field);
    FieldLog log;
    field.delegate = &log;

    log.begin = false;
    EXPECT_FALSE(field.BecomeFirstResponder());
    EXPECT_EQ(log.log, (std::vector<std::string> {"ShouldBeginEditing"}));
    EXPECT_FALSE(field.IsFirstResponder());
    log.begin = true;
    log.log.clear();

    EXPECT_TRUE(field.BecomeFirstResponder());
    field.InsertText("ab");
    log.change = false;
    EXPECT_FALSE(field.InsertText("c"));
    EXPECT_EQ(field.Text(), "ab");
    log.change = true;
    // The field has no end-on-exit actions, so Return only asks the delegate and editing goes on;
    // the resign below still has something to end.
    field.PressReturn();
    // Did-show waits for the keyboard's 0.25 seconds, so it is logged only once the loop runs,
    // after ShouldReturn.
    Run(1);
    EXPECT_TRUE(field.ResignFirstResponder());
    EXPECT_EQ(log.log, (std::vector<std::string> {
                           "ShouldBeginEditing", "UIKeyboardWillShowNotification", "DidBeginEditing",
                           "UITextFieldTextDidBeginEditingNotification", "ShouldChange 0+0 'ab' over ''",
                           "UITextFieldTextDidChangeNotification", "ShouldChange 2+0 'c' over 'ab'", "ShouldReturn",
                           "UIKeyboardDidShowNotification", "ShouldEndEditing", "UIKeyboardWillHideNotification",
                           "DidEndEditing", "UITextFieldTextDidEndEditingNotification"}));
    EXPECT_FALSE(field.IsFirstResponder());
}

TEST_F(ControlsTest, TheKeyboardComesUpFromTheScreensEdgeAndStaysWhileFieldsHandOver)
{
    UIWindow window(CGRect {0, 0, 320, 568});
    window.MakeKeyAndVisible();
    UITextField first, second;
    window.AddSubview(&first);
    window.AddSubview(&second);
    std::vector<NotificationInfo> shows;
    int hides = 0;
    // These observers have no owner object, so the returned numbers are the handles for removing
    // them.
    const int show = NotificationCenter::DefaultCenter().AddObserver(UIKeyboardWillShowNotification,
                                                                     [&](const Notification& n) { shows.push_back(n.userInfo); });
    const int hide = NotificationCenter::DefaultCenter().AddObserver(UIKeyboardWillHideNotification,
                                                                     [&](const Notification&) { ++hides; });
    first.BecomeFirstResponder();
    second.BecomeFirstResponder();
    // An assertion that stops the test, since the lines below index both entries.
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(shows[0][UIKeyboardFrameBeginUserInfoKey].RectValue(), (CGRect {0, 568, 320, 216}));
    EXPECT_EQ(shows[0][UIKeyboardFrameEndUserInfoKey].RectValue(), (CGRect {0, 352, 320, 216}));
    // The keyboard is already up for the second field, so it begins at 568 - 216 = 352 instead of
    // the screen's bottom edge.
    EXPECT_EQ(shows[1][UIKeyboardFrameBeginUserInfoKey].RectValue(), (CGRect {0, 352, 320, 216}));
    EXPECT_EQ(shows[0][UIKeyboardAnimationDurationUserInfoKey].NumberValue(), 0.25);
    // Ending editing in the window resigns whichever field edits.
    EXPECT_TRUE(window.EndEditing(true));
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(UIResponder::FirstResponder(), nullptr);
    // Landscape before 8.0: along the portrait screen's side.
    UseDevice("7.1", UIUserInterfaceIdiomPhone, 320, 568);
    UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    // The keyboard's height of 162 becomes the rectangle's width and it spans all 568 points;
    // hidden, it sits one width off the left edge.
    EXPECT_EQ(UIKeyboard::ShownFrame(), (CGRect {0, 0, 162, 568}));
    EXPECT_EQ(UIKeyboard::HiddenFrame(), (CGRect {-162, 0, 162, 568}));
    NotificationCenter::DefaultCenter().RemoveObserver(show);
    NotificationCenter::DefaultCenter().RemoveObserver(hide);
}

TEST_F(ControlsTest, EditingCountsUTF16UnitsAndAForcedEndOverridesTheDelegate)
{
    UITextField field;
    FieldLog log;
    field.delegate = &log;
    field.BecomeFirstResponder();
    field.InsertText("中a😀");
    // One unit each for the first two characters and two for the emoji, a surrogate pair.
    EXPECT_EQ(UTF16Length(field.Text()), 4u);
    log.log.clear();
    field.DeleteBackward();
    EXPECT_EQ(field.Text(), "中a");
    // Deleting backward takes the whole pair, hence a length of 2 and not half a character.
    EXPECT_EQ(log.log[0], "ShouldChange 2+2 '' over '中a😀'");
    // One unit here is three bytes of UTF-8, so the range has to be converted before the stored
    // text is cut.
    EXPECT_TRUE(field.ReplaceCharactersInRange({0, 1}, "b"));
    EXPECT_EQ(field.Text(), "ba");
    log.end = false;
    EXPECT_FALSE(field.ResignFirstResponder());
    EXPECT_TRUE(field.IsEditing());
    UIView holder;
    holder.AddSubview(&field);
    // The delegate still answers no; the true argument is what ends the editing.
    EXPECT_TRUE(holder.EndEditing(true));
    EXPECT_FALSE(field.IsEditing());
    UIPasteboard::GeneralPasteboard().string = "AB CD";
    EXPECT_EQ(UIPasteboard::GeneralPasteboard().string, "AB CD");
}

TEST_F(ControlsTest, LabelsAndImageViewsSizeToTheirContent)
{
    UILabel label;
    label.font = UIFont::SystemFont(10);
    label.text = "abcdef";
    // A single line ignores the offered width of 20: six letters give 36.
    EXPECT_EQ(label.SizeThatFits({20, 100}), (CGSize {36, 12}));
    label.numberOfLines = 0;
    // Three letters of 6 fit in 20, so the text wraps to two lines, 18 wide and 2 * 12 high.
    EXPECT_EQ(label.SizeThatFits({20, 100}), (CGSize {18, 24}));
    label.numberOfLines = 3;
    label.text = "abcdefghijkl";
    // Two letters fit per line, which would need six lines; the limit of three caps the height at
    // 36.
    EXPECT_EQ(label.SizeThatFits({12, 100}), (CGSize {12, 36}));
    UIImageView none(nullptr);
    EXPECT_EQ(none.Frame().size(), CGSize());
    UIImage::RegisterImage("dot", {9, 9});
    UIImageView dot(UIImage::ImageNamed("dot"));
    EXPECT_EQ(dot.Frame(), (CGRect {0, 0, 9, 9}));
    EXPECT_FALSE(dot.userInteractionEnabled);
}

/*
 * Turns touches and text edits into control events, lays out button contents and models the
 * keyboard in process. UIControl's touch methods update the tracking state first and then send
 * event bits to the registered targets. UIButton keeps values per state and copies the current
 * ones into its title and image views whenever a value or the state changes. Text fields put most
 * changes to their delegate first, then change, then post notifications and send actions. The
 * shown keyboard and the hand-over between fields are flags shared by all text fields. Actions may
 * free the control, so code that goes on after them checks its liveness.
 */
#include "Platform/Native/UIKit/Controls.h"

#include <algorithm>

#include "Platform/Native/UIKit/Touches.h"

// --- Text ranges ---

namespace
{
// Length of a UTF-8 sequence by its first byte: 0xE2 gives 3 and 0xF0 gives 4. A stray
// continuation byte such as 0x80 counts as 1, so the loops below move on with whatever bytes they
// meet.
size_t LeadBytes(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The byte offset of a UTF-16 offset (the text's end when beyond it).
size_t ByteOffset(const std::string& text, size_t units)
{
    size_t bytes = 0;
    size_t counted = 0;
    while (bytes < text.size() && counted < units)
    {
        const size_t n = LeadBytes(static_cast<unsigned char>(text[bytes]));
        // A four-byte character takes a surrogate pair in UTF-16, hence two units. In a text of
        // one ASCII letter, such a character and another letter, offset 3 is byte 5. Offset 2,
        // inside the pair, also gives 5, because characters are stepped over whole.
        counted += n == 4 ? 2 : 1;
        // A sequence cut off at the end of the text would otherwise push the offset past it.
        bytes = std::min(text.size(), bytes + n);
    }
    return bytes;
}
}  // namespace

// Counts in the same way as ByteOffset, so ranges built from this length convert back to matching
// bytes. A two-byte letter is one unit and a four-byte character is two.
size_t UTF16Length(const std::string& utf8)
{
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();)
    {
        const size_t n = LeadBytes(static_cast<unsigned char>(utf8[i]));
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

// --- Controls ---

void UIControl::Add(const void* target, SelectorKey action, std::function<void(UIControl*)> run, unsigned events)
{
    // The same target and action for the same events is kept once, as the platform does.
    for (Target& t : m_Targets)
    {
        // A null target is not merged: adding two such actions makes two entries, and both run.
        if (target != nullptr && t.target == target && t.action == action)
        {
            // The entry keeps the function it was first given, and the new one is dropped.
            t.events |= events;
            return;
        }
    }
    m_Targets.push_back({target, action, std::move(run), events});
}

// Clears the given event bits and then erases the entries that have none left, so an entry for two
// events survives the removal of one. A null target stands for all targets.
void UIControl::RemoveTarget(const void* target, unsigned events)
{
    for (Target& t : m_Targets)
    {
        if (target == nullptr || t.target == target)
            t.events &= ~events;
    }
    m_Targets.erase(std::remove_if(m_Targets.begin(), m_Targets.end(), [](const Target& t) { return t.events == 0; }),
                    m_Targets.end());
}

bool UIControl::HasActionsFor(unsigned events) const
{
    return std::any_of(m_Targets.begin(), m_Targets.end(), [&](const Target& t) { return (t.events & events) != 0; });
}

void UIControl::SendActionsForControlEvents(unsigned events)
{
    // An action may change the list (or drop the control's targets), or
    // free the control (a close button's): the actions after it then have
    // no control to run for.
    const std::vector<Target> targets = m_Targets;
    // The weak pointer lies on the stack and does not keep the control alive, so it can still be
    // read once the control is gone.
    const std::weak_ptr<bool> alive = Liveness();
    // Targets run in the order they were added. As the loop walks a copy, an entry removed by an
    // earlier action still runs this time, and one added waits for the next send.
    for (const Target& t : targets)
    {
        if (alive.expired())
            return;
        if ((t.events & events) != 0)
            t.run(this);
    }
}

void UIControl::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
}

void UIControl::SetSelected(bool selected)
{
    m_Selected = selected;
}

void UIControl::SetHighlighted(bool highlighted)
{
    m_Highlighted = highlighted;
}

// The bits combine: a control both disabled and selected has both set, and a button then looks for
// values stored under exactly that combination.
unsigned UIControl::State() const
{
    unsigned state = UIControlStateNormal;
    if (m_Highlighted)
        state |= UIControlStateHighlighted;
    if (!m_Enabled)
        state |= UIControlStateDisabled;
    if (m_Selected)
        state |= UIControlStateSelected;
    return state;
}

void UIControl::TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    // Leaving here means that tracking does not start, and the move, end and cancel methods ignore
    // touches while it is off.
    if (!m_Enabled || touches.empty())
        return;
    const UITouch& touch = *touches.front();
    // Set before the hook is asked, so that code run from it sees a control that is already
    // tracking. The hook's answer then replaces the flag: on false, touch-down is still sent, but
    // later moves and the end are ignored.
    m_Tracking = true;
    m_TouchInside = true;
    SetHighlighted(true);
    m_Tracking = BeginTrackingWithTouch(touch, event);
    // Both bits go out in one call, so a target registered for both runs once on a double tap.
    SendActionsForControlEvents(touch.tapCount > 1 ? UIControlEventTouchDown | UIControlEventTouchDownRepeat
                                                   : UIControlEventTouchDown);
}

void UIControl::TouchesMoved(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    if (!m_Tracking || touches.empty())
        return;
    const UITouch& touch = *touches.front();
    const bool inside = PointInside(touch.LocationInView(this), &event);
    const bool wasInside = m_TouchInside;
    m_TouchInside = inside;
    SetHighlighted(inside);
    // A false answer ends the tracking, yet the drag events of this move are still sent.
    m_Tracking = ContinueTrackingWithTouch(touch, event);
    unsigned events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    // Crossing the edge adds a second bit: moving out sends drag-outside with drag-exit, coming
    // back drag-inside with drag-enter. A move that stays on one side sends just the drag event.
    if (inside != wasInside)
        events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    SendActionsForControlEvents(events);
}

void UIControl::TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    if (!m_Tracking || touches.empty())
        return;
    const UITouch& touch = *touches.front();
    // The place where the finger lifts decides the event, not the last move. The flag keeps its
    // value after tracking ends, and UITextField::TouchesEnded reads it.
    m_TouchInside = PointInside(touch.LocationInView(this), &event);
    EndTrackingWithTouch(touch, event);
    m_Tracking = false;
    SetHighlighted(false);
    // Sent last, when the control is already at rest: an action may free the control, so nothing
    // of it is read here afterwards.
    SendActionsForControlEvents(m_TouchInside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
}

// Needs no touch, so the list is not looked at. Neither touch-up event is sent, so actions tied to
// a tap do not run.
void UIControl::TouchesCancelled(const std::vector<UITouch*>&, const UIEvent& event)
{
    if (!m_Tracking)
        return;
    CancelTrackingWithEvent(event);
    m_Tracking = false;
    SetHighlighted(false);
    SendActionsForControlEvents(UIControlEventTouchCancel);
}

// --- Labels and image views ---

UILabel::UILabel(const CGRect& frame) : UIView(frame)
{
    // With interaction off, hit testing passes the label by, so a touch on a button's title goes
    // to the button.
    userInteractionEnabled = false;
}

CGSize UILabel::SizeThatFits(CGSize size) const
{
    // A one-line label ignores the offered size and is measured with zero limits.
    if (numberOfLines == 1)
        return MeasureText(text, font, {0, 0});
    const float lineHeight = 1.2f * font.pointSize;
    // The height limit allows 1.2 times the point size per line: 3 lines at 20 points give 72.
    // Without a line count the height passed on is 0.
    const float height = numberOfLines > 0 ? lineHeight * float(numberOfLines) : 0;
    return MeasureText(text, font, {size.width, height});
}

UIImageView::UIImageView(const CGRect& frame) : UIView(frame)
{
    userInteractionEnabled = false;
}

// The base class is built before the member, so the size is read from the pointer before it is
// moved into the image.
UIImageView::UIImageView(std::shared_ptr<UIImage> shown)
    : UIView(CGRect {0, 0, ImageSize(shown).width, ImageSize(shown).height}), image(std::move(shown))
{
    userInteractionEnabled = false;
}

// --- Buttons ---

UIButton::UIButton(const CGRect& frame, int type)
    : UIControl(frame), m_Type(type), m_Title(std::make_unique<UILabel>()), m_Image(std::make_unique<UIImageView>())
{
    m_Title->font = UIFont::SystemFont(type == UIButtonTypeCustom ? 18 : 15);
    // The button owns both views and hands out raw pointers. The image goes in first, so the title
    // lies above it.
    AddSubview(m_Image.get());
    AddSubview(m_Title.get());
    // Gives the normal state a colour from the start, because the other states fall back to it.
    At(UIControlStateNormal).titleColor = type == UIButtonTypeCustom ? UIColor::White() : UIColor::FromRGBA(0, 0.478f, 1, 1);
    At(UIControlStateNormal).hasTitleColor = true;
    Refresh();
}

// Matches the whole state value, not single bits, and returns null when nothing was stored for it.
const UIButton::StateValues* UIButton::Find(unsigned state) const
{
    for (const auto& [s, values] : m_States)
    {
        if (s == state)
            return &values;
    }
    return nullptr;
}

// Finds the entry or makes an empty one, so a title and a colour set for the same state share it.
// Use the reference at once: adding another state may move the entries.
UIButton::StateValues& UIButton::At(unsigned state)
{
    for (auto& [s, values] : m_States)
    {
        if (s == state)
            return values;
    }
    m_States.emplace_back(state, StateValues());
    return m_States.back().second;
}

void UIButton::SetTitle(const std::string& title, unsigned state)
{
    StateValues& values = At(state);
    values.title = title;
    // The flag tells a title set to empty from one that was not set. An empty title for the
    // highlighted state shows no text there instead of the normal title.
    values.hasTitle = true;
    Refresh();
}

void UIButton::SetAttributedTitle(const NSAttributedString& title, unsigned state)
{
    StateValues& values = At(state);
    values.attributedTitle = title;
    values.hasAttributedTitle = true;
    Refresh();
}

void UIButton::SetTitleColor(const UIColor& color, unsigned state)
{
    StateValues& values = At(state);
    values.titleColor = color;
    values.hasTitleColor = true;
    Refresh();
}

void UIButton::SetImage(std::shared_ptr<UIImage> image, unsigned state)
{
    At(state).image = std::move(image);
    Refresh();
}

void UIButton::SetBackgroundImage(std::shared_ptr<UIImage> image, unsigned state)
{
    At(state).background = std::move(image);
    Refresh();
}

// Falls back from the exact state straight to normal. With titles for normal and selected, a
// button that is selected and highlighted shows the normal one.
std::string UIButton::TitleForState(unsigned state) const
{
    const StateValues* values = Find(state);
    if (values != nullptr && values->hasTitle)
        return values->title;
    const StateValues* normal = Find(UIControlStateNormal);
    return normal != nullptr ? normal->title : std::string();
}

NSAttributedString UIButton::AttributedTitleForState(unsigned state) const
{
    const StateValues* values = Find(state);
    if (values != nullptr && values->hasAttributedTitle)
        return values->attributedTitle;
    const StateValues* normal = Find(UIControlStateNormal);
    return normal != nullptr ? normal->attributedTitle : NSAttributedString();
}

UIColor UIButton::TitleColorForState(unsigned state) const
{
    const StateValues* values = Find(state);
    if (values != nullptr && values->hasTitleColor)
        return values->titleColor;
    const StateValues* normal = Find(UIControlStateNormal);
    return normal != nullptr ? normal->titleColor : UIColor();
}

// Images have no flag of their own: null counts as not set, so storing null for a state brings the
// normal image back. Backgrounds work in the same way.
std::shared_ptr<UIImage> UIButton::ImageForState(unsigned state) const
{
    const StateValues* values = Find(state);
    if (values != nullptr && values->image != nullptr)
        return values->image;
    const StateValues* normal = Find(UIControlStateNormal);
    return normal != nullptr ? normal->image : nullptr;
}

std::shared_ptr<UIImage> UIButton::BackgroundImageForState(unsigned state) const
{
    const StateValues* values = Find(state);
    if (values != nullptr && values->background != nullptr)
        return values->background;
    const StateValues* normal = Find(UIControlStateNormal);
    return normal != nullptr ? normal->background : nullptr;
}

CGSize UIButton::TitleSize() const
{
    const std::string title = CurrentTitle();
    // An empty title takes no room, so an image without a title is placed by its own width.
    return title.empty() ? CGSize() : MeasureText(title, m_Title->font);
}

namespace
{
// The left edge of a run of that width in the content by the alignment.
float RunStart(const CGRect& content, float width, int alignment)
{
    // For content from 10 to 110 and a run 40 wide, left and fill give 10, right gives 70 and the
    // rest, centred, 40.
    switch (alignment)
    {
        case UIControlContentHorizontalAlignmentLeft:
        case UIControlContentHorizontalAlignmentFill: return content.x;
        case UIControlContentHorizontalAlignmentRight: return content.MaxX() - width;
        default: return content.x + (content.width - width) / 2;
    }
}

// Moves the rectangle by half the difference of opposite insets and keeps its size: left 10 and
// right 0 shift it by 5, and equal insets cancel out.
CGRect Shifted(CGRect r, const UIEdgeInsets& insets)
{
    r.x += (insets.left - insets.right) / 2;
    r.y += (insets.top - insets.bottom) / 2;
    return r;
}
}  // namespace

// Image and title form one run with the image first. In bounds 100 wide without insets, a 20 wide
// image and a 40 wide title centre as a run from 20: the image sits at 20 and the title at 40.
// TitleRect works out the same start, so the two must change together.
CGRect UIButton::ImageRect() const
{
    const CGRect content = UIEdgeInsetsInsetRect(bounds, contentEdgeInsets);
    const CGSize image = ImageSize(CurrentImage());
    const CGSize title = TitleSize();
    const float x = RunStart(content, image.width + title.width, contentHorizontalAlignment);
    return Shifted({x, content.MidY() - image.height / 2, image.width, image.height}, imageEdgeInsets);
}

CGRect UIButton::TitleRect() const
{
    const CGRect content = UIEdgeInsetsInsetRect(bounds, contentEdgeInsets);
    const CGSize image = ImageSize(CurrentImage());
    const CGSize title = TitleSize();
    const float x = RunStart(content, image.width + title.width, contentHorizontalAlignment) + image.width;
    return Shifted({x, content.MidY() - title.height / 2, title.width, title.height}, titleEdgeInsets);
}

// Ignores the offered size. The background sets a minimum and is not added: with an image of 20, a
// title of 40 and a background of 80 the width is 80, plus the content insets.
CGSize UIButton::SizeThatFits(CGSize) const
{
    const CGSize image = ImageSize(CurrentImage());
    const CGSize title = TitleSize();
    const CGSize background = ImageSize(CurrentBackgroundImage());
    const float width = std::max(image.width + title.width, background.width);
    const float height = std::max({image.height, title.height, background.height});
    return {width + contentEdgeInsets.left + contentEdgeInsets.right, height + contentEdgeInsets.top + contentEdgeInsets.bottom};
}

void UIButton::Refresh()
{
    m_Title->text = CurrentTitle();
    m_Title->attributedText = AttributedTitleForState(State());
    m_Title->textColor = CurrentTitleColor();
    m_Image->image = CurrentImage();
    SetNeedsLayout();
    // Laid out at once and not just marked, so the frames fit the new title and image when the
    // setter returns.
    LayoutSubviews();
}

void UIButton::LayoutSubviews()
{
    m_Image->SetFrame(ImageRect());
    m_Title->SetFrame(TitleRect());
}

void UIButton::SetEnabled(bool enabled)
{
    // The base call comes first, because Refresh picks its values by State(), which must already
    // hold the new flag.
    UIControl::SetEnabled(enabled);
    Refresh();
}

void UIButton::SetSelected(bool selected)
{
    UIControl::SetSelected(selected);
    Refresh();
}

void UIButton::SetHighlighted(bool highlighted)
{
    UIControl::SetHighlighted(highlighted);
    Refresh();
}

// --- The keyboard ---

namespace
{
// One flag for the whole program, since the fields share one keyboard.
bool gKeyboardShown = false;
// Set while one field hands the first-responder role to another.
bool gHandingOver = false;

float KeyboardHeight(bool landscape)
{
    const bool pad = UIDevice::CurrentDevice().UserInterfaceIdiom() == UIUserInterfaceIdiomPad;
    return pad ? (landscape ? 352.0f : 264.0f) : (landscape ? 162.0f : 216.0f);
}

NotificationInfo KeyboardInfo(const CGRect& begin, const CGRect& end)
{
    return {{UIKeyboardFrameBeginUserInfoKey, UserInfoValue::Rect(begin)},
            {UIKeyboardFrameEndUserInfoKey, UserInfoValue::Rect(end)},
            {UIKeyboardAnimationDurationUserInfoKey, UserInfoValue::Number(UIKeyboard::kAnimationSeconds)},
            {UIKeyboardAnimationCurveUserInfoKey, UserInfoValue::Number(UIKeyboard::kAnimationCurve)}};
}

void PostKeyboard(const char* will, const char* did, const CGRect& begin, const CGRect& end)
{
    const NotificationInfo info = KeyboardInfo(begin, end);
    NotificationCenter::DefaultCenter().Post(will, nullptr, info);
    // The second notice follows when the animation is over, by which time this call has returned.
    // The info is therefore copied, while the name is kept as a bare pointer and must stay valid
    // until then.
    MainQueue::Get().PerformAfterDelay([did, info] { NotificationCenter::DefaultCenter().Post(did, nullptr, info); },
                                       UIKeyboard::kAnimationSeconds);
}
}  // namespace

bool UIKeyboard::IsShown()
{
    return gKeyboardShown;
}

// From 8.0 on the bounds turn with the interface, so the keyboard lies at the bottom: on a phone
// of 568 by 320 it is {0, 158, 568, 162}. Before that the coordinates stay portrait: on a 320 by
// 568 screen, landscape right gives {0, 0, 162, 568} and landscape left {158, 0, 162, 568}.
CGRect UIKeyboard::ShownFrame()
{
    const CGRect s = UIScreen::MainScreen()->bounds;
    const int o = UIApplication::Shared().statusBarOrientation;
    const bool landscape = UIInterfaceOrientationIsLandscape(o);
    const float h = KeyboardHeight(landscape);
    if (UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f)
    {
        // The screen stays in portrait: the keyboard lies along the side
        // that is the interface's bottom.
        if (o == UIInterfaceOrientationLandscapeRight)
            return {0, 0, h, s.height};
        if (o == UIInterfaceOrientationLandscapeLeft)
            return {s.width - h, 0, h, s.height};
        if (o == UIInterfaceOrientationPortraitUpsideDown)
            return {0, 0, s.width, h};
    }
    return {0, s.height - h, s.width, h};
}

CGRect UIKeyboard::HiddenFrame()
{
    const CGRect s = UIScreen::MainScreen()->bounds;
    // Starts from the shown frame so that both have the same size, then moves it just beyond the
    // edge it slides in from. Landscape left before 8.0 goes from x 158 to 320 on a screen 320
    // wide.
    CGRect r = ShownFrame();
    const int o = UIApplication::Shared().statusBarOrientation;
    if (UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f && o != UIInterfaceOrientationPortrait)
    {
        if (o == UIInterfaceOrientationLandscapeRight)
            r.x = -r.width;
        else if (o == UIInterfaceOrientationLandscapeLeft)
            r.x = s.width;
        else
            r.y = -r.height;
        return r;
    }
    r.y = s.height;
    return r;
}

// --- Text fields ---

UITextField::UITextField(const CGRect& frame) : UIControl(frame)
{
}

// Ends editing while the field's own members still exist, so that neither the first-responder role
// nor the keyboard flag outlasts it. The delegate is told even now, so it must outlive a field
// that is being edited.
UITextField::~UITextField()
{
    if (m_Editing && IsFirstResponder())
        FinishEditing(true);
}

void UITextField::SetLeftView(UIView* view)
{
    // The old view is taken out just when it is still this field's child. One that has since been
    // moved to another parent stays there.
    if (m_LeftView != nullptr && m_LeftView->Superview() == this)
        m_LeftView->RemoveFromSuperview();
    m_LeftView = view;
    if (view != nullptr)
        AddSubview(view);
}

void UITextField::SetRightView(UIView* view)
{
    if (m_RightView != nullptr && m_RightView->Superview() == this)
        m_RightView->RemoveFromSuperview();
    m_RightView = view;
    if (view != nullptr)
        AddSubview(view);
}

// Asks in order: this field, its delegate, then the current first responder. A refusal at any of
// them returns before this field takes the role. A field already editing answers true without
// posting anything again.
bool UITextField::BecomeFirstResponder()
{
    if (m_Editing)
        return true;
    if (!CanBecomeFirstResponder())
        return false;
    if (delegate != nullptr && !delegate->TextFieldShouldBeginEditing(*this))
        return false;
    if (UIResponder* current = UIResponder::FirstResponder(); current != nullptr && current != this)
    {
        // While this is set, the outgoing field ends its editing without hiding the keyboard, so
        // it stays up between two fields.
        gHandingOver = true;
        const bool resigned = current->ResignFirstResponder();
        gHandingOver = false;
        if (!resigned)
            return false;
    }
    SetFirstResponder(this);
    m_Editing = true;
    const CGRect shown = UIKeyboard::ShownFrame();
    // With the keyboard already up, the show notices go out again with equal begin and end frames.
    // Otherwise it rises from the hidden frame.
    PostKeyboard(UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                 gKeyboardShown ? shown : UIKeyboard::HiddenFrame(), shown);
    gKeyboardShown = true;
    if (delegate != nullptr)
        delegate->TextFieldDidBeginEditing(*this);
    NotificationCenter::DefaultCenter().Post(UITextFieldTextDidBeginEditingNotification, this);
    SendActionsForControlEvents(UIControlEventEditingDidBegin);
    return true;
}

bool UITextField::ResignFirstResponder()
{
    if (!m_Editing)
        return UIControl::ResignFirstResponder();
    // The delegate may refuse here. EndEditingForced does not ask it.
    if (delegate != nullptr && !delegate->TextFieldShouldEndEditing(*this))
        return false;
    FinishEditing(!gHandingOver);
    return true;
}

void UITextField::EndEditingForced()
{
    if (m_Editing)
        FinishEditing(true);
    else
        UIControl::EndEditingForced();
}

void UITextField::FinishEditing(bool postKeyboard)
{
    // Cleared before the callbacks, so a delegate that resigns the field again from one of them
    // does not end the editing twice.
    m_Editing = false;
    if (IsFirstResponder())
        SetFirstResponder(nullptr);
    if (postKeyboard && gKeyboardShown)
    {
        // Cleared before the notice, so an observer that asks IsShown is told false.
        gKeyboardShown = false;
        PostKeyboard(UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, UIKeyboard::ShownFrame(),
                     UIKeyboard::HiddenFrame());
    }
    if (delegate != nullptr)
        delegate->TextFieldDidEndEditing(*this);
    NotificationCenter::DefaultCenter().Post(UITextFieldTextDidEndEditingNotification, this);
    SendActionsForControlEvents(UIControlEventEditingDidEnd);
}

void UITextField::Changed()
{
    NotificationCenter::DefaultCenter().Post(UITextFieldTextDidChangeNotification, this);
    SendActionsForControlEvents(UIControlEventEditingChanged);
}

// The range counts UTF-16 units, and the delegate sees it after clamping. Without editing, or when
// the delegate refuses, the text stays as it was.
bool UITextField::ReplaceCharactersInRange(NSRange range, const std::string& replacement)
{
    if (!m_Editing)
        return false;
    const size_t length = UTF16Length(m_Text);
    // The location is clamped first, so the unsigned subtraction below cannot wrap. For a length
    // of 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    if (delegate != nullptr && !delegate->ShouldChangeCharactersInRange(*this, range, replacement))
        return false;
    // The text is stored as UTF-8, so units become bytes: after one ASCII letter, a two-byte
    // letter at {1, 1} covers bytes 1 to 3.
    const size_t from = ByteOffset(m_Text, range.location);
    const size_t to = ByteOffset(m_Text, range.location + range.length);
    m_Text.replace(from, to - from, replacement);
    Changed();
    return true;
}

bool UITextField::InsertText(const std::string& text)
{
    // An empty range at the end appends the text, and the editing check and the delegate's
    // question come with the call.
    return ReplaceCharactersInRange({UTF16Length(m_Text), 0}, text);
}

bool UITextField::DeleteBackward()
{
    if (m_Text.empty())
        return false;
    size_t last = m_Text.size() - 1;
    // Steps back over continuation bytes to the start of the last character.
    while (last > 0 && (static_cast<unsigned char>(m_Text[last]) & 0xC0) == 0x80)
        --last;
    // A four-byte character counts as two units here, so the delegate is asked about the whole
    // pair and no half of it stays behind.
    const size_t units = UTF16Length(m_Text.substr(last));
    return ReplaceCharactersInRange({UTF16Length(m_Text) - units, units}, "");
}

// Works without editing too, and asks the delegate its own question in place of the one about a
// range.
bool UITextField::Clear()
{
    if (delegate != nullptr && !delegate->TextFieldShouldClear(*this))
        return false;
    m_Text.clear();
    Changed();
    return true;
}

// The answer is the delegate's, or true without one. Editing ends here just when an action waits
// for the end-on-exit event; otherwise that is left to the delegate.
bool UITextField::PressReturn()
{
    if (!m_Editing)
        return false;
    const bool returns = delegate == nullptr || delegate->TextFieldShouldReturn(*this);
    if (returns && HasActionsFor(UIControlEventEditingDidEndOnExit))
    {
        // Sent before resigning, so the action runs while the field is still editing.
        SendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
        ResignFirstResponder();
    }
    return returns;
}

void UITextField::TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    // Read before the base call, which clears it.
    const bool tracked = IsTracking();
    const std::weak_ptr<bool> alive = Liveness();
    UIControl::TouchesEnded(touches, event);
    // The touch-up action may have freed the field, so liveness is checked before its state is
    // read. A touch lifted outside does not start editing.
    if (tracked && !alive.expired() && IsTouchInside())
        BecomeFirstResponder();
}

// --- The pasteboard ---

UIPasteboard& UIPasteboard::GeneralPasteboard()
{
    // Made on first use and not deleted, so it is still there while other static objects are
    // destroyed at exit.
    static UIPasteboard* pasteboard = new UIPasteboard();
    return *pasteboard;
}

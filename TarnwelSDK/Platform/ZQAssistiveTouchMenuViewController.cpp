/*
 * Turns the point its opener puts in itemsPoint into the centre of a bubble, then fills that
 * bubble with the account menu or with one unread message. ViewDidLoad chooses side, inset and
 * height position and writes the result back to itemsPoint, which MakeBubble reads, so itemsPoint
 * and isShowMsg must be set before the view loads. ViewDidAppear then builds the entries through
 * show, and an entry with action 3 starts a request whose reply stores the new messages and places
 * the badge. Views are attached by raw pointer, while the unique_ptr members and m_Parts own them.
 */
#include "TarnwelSDK/Platform/ZQAssistiveTouchMenuViewController.h"

#include <algorithm>

#include "Platform/Native/UIKit/Packages.h"
#include "Platform/Native/UIKit/WebView.h"
#include "TarnwelSDK/Controller/MemberCenter/MemberCenterScreens.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"
#include "TarnwelSDK/TarnwelUIBase/ZQMenuButton.h"

namespace tarnwel
{
namespace
{
constexpr char kBadgeImage[] = "tqx_float_msgShow";

// The caps are the left and top parts of the picture that keep their size when it is stretched. A
// picture that cannot be found gives null.
std::shared_ptr<UIImage> Stretched(const std::string& name, int leftCap, int topCap)
{
    std::shared_ptr<UIImage> image = ZQUtil::imageNamed(name);
    return image != nullptr ? image->StretchableImage(leftCap, topCap) : nullptr;
}

// An entry's own text: a string value, else nothing.
std::string TextAt(const JsonValue& entry, const char* key)
{
    // A number or object under the key counts as missing, so a title sent as 5 reads as empty
    // text.
    const JsonValue* value = entry.Find(key);
    return value != nullptr && value->IsString() ? value->string() : std::string();
}

// Appends one code point as one to four UTF-8 bytes: the first byte carries the length mark and
// the highest bits, each later byte 0x80 plus six more bits.
void AppendUtf8(std::string& out, unsigned long code)
{
    // Zero, surrogate halves and values past the Unicode range have no usable text here and append
    // nothing.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return;
    if (code < 0x80)
        out += char(code);
    else if (code < 0x800)
    {
        // 0xE9 gives C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        // 0x4E2D gives E4 B8 AD, from the bit groups 4, 0x38 and 0x2D.
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    else
    {
        // 0x1F600 gives F0 9F 98 80, from the bit groups 0, 0x1F, 0x18 and 0.
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}
}  // namespace

// One pass over the bytes, in which output is never scanned again: "a<br>b &lt;i&gt;" becomes "ab
// <i>", and "&amp;lt;" becomes "&lt;", not "<". Text between tags is kept, whatever the tag.
std::string PlainTextOfHtml(const std::string& html, size_t limit)
{
    // The limit applies to the source, before tags are dropped, so markup uses up part of it and
    // the result can be much shorter.
    const std::string source = html.substr(0, std::min(limit, html.size()));
    std::string out;
    for (size_t i = 0; i < source.size();)
    {
        const char c = source[i];
        if (c == '<')
        {
            const size_t end = source.find('>', i);
            // A tag with no closing bracket, for instance one cut by the limit, ends the text;
            // what was collected before it is returned.
            if (end == std::string::npos)
                break;
            i = end + 1;
            continue;
        }
        if (c == '&')
        {
            const size_t end = source.find(';', i);
            // The distance to the semicolon is at most 10, so a name has at most 9 characters. A
            // lone ampersand with a semicolon far behind it is therefore plain text.
            if (end != std::string::npos && end - i <= 10)
            {
                const std::string name = source.substr(i + 1, end - i - 1);
                static const std::pair<const char*, const char*> kNamed[] = {
                    {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
                bool decoded = false;
                for (const auto& [entity, text] : kNamed)
                    if (name == entity)
                    {
                        out += text;
                        decoded = true;
                    }
                if (!decoded && name.size() > 1 && name[0] == '#')
                {
                    const bool hex = name[1] == 'x' || name[1] == 'X';
                    const std::string digits = name.substr(hex ? 2 : 1);
                    char* stop = nullptr;
                    // With no digits, as in "&#x;", stop remains null and the entity is left as
                    // written. Trailing junk, as in "&#6a;", fails the next test the same way. At
                    // most 8 digits can get here, so a plain number does not overflow.
                    const unsigned long code = digits.empty() ? 0 : std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
                    if (stop != nullptr && *stop == '\0')
                    {
                        // Counts as decoded even when AppendUtf8 refuses the value, so "&#0;"
                        // disappears from the text instead of being shown.
                        AppendUtf8(out, code);
                        decoded = true;
                    }
                }
                if (decoded)
                {
                    i = end + 1;
                    continue;
                }
            }
        }
        // Ordinary bytes land here, and so does the ampersand of an unknown entity; the rest of
        // that entity follows byte by byte, so "&foo;" stays whole.
        out += c;
        ++i;
    }
    return out;
}

ZQAssistiveTouchMenuViewController::~ZQAssistiveTouchMenuViewController()
{
    // requestSysMsgs may have registered this object for a reply that has not come yet, so the
    // registration has to go before the object does.
    TarnwelAPI::clearListener(this);
    // The entries before the strip and the bubble that hold them.
    m_Bubbles.clear();
    m_Parts.clear();
}

void ZQAssistiveTouchMenuViewController::LoadView()
{
    SetView(std::make_unique<UIView>(UIScreen::MainScreen()->bounds));
}

// Places the bubble and picks its mode. Near the left or right end the bubble moves to a fixed
// distance from that end; in between, the point keeps its place along that side and the right-hand
// look stays.
void ZQAssistiveTouchMenuViewController::ViewDidLoad()
{
    ZQBaseViewController::ViewDidLoad();
    keyArray.clear();
    view->backgroundColor = UIColor::Clear();
    // Fills the whole view and is added first, so the bubble lies above it and taps beside the
    // bubble reach this button, which closes the menu.
    m_Close = std::make_unique<UIButton>(CGRect {0, 0, frameWidth(*view), frameHeight(*view)}, UIButtonTypeCustom);
    m_Close->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    m_Close->AddTarget(this, &ZQAssistiveTouchMenuViewController::onGestureRecognizer, UIControlEventTouchUpInside);
    view->AddSubview(m_Close.get());
    m_IsUp = true;
    m_IsLeft = false;
    m_Inset = 5;

    const CGRect screen = UIScreen::MainScreen()->bounds;
    // From iOS 8 the screen bounds turn with the interface. Before that they stay portrait, so
    // landscape needs the axis swaps below.
    const bool newSystem = UIDevice::CurrentDevice().SystemVersionNumber() >= 8.0f;
    const int o = UIApplication::Shared().statusBarOrientation;
    const bool portrait = o == UIInterfaceOrientationPortrait || o == UIInterfaceOrientationPortraitUpsideDown;
    const float statusBar = UIApplication::Shared().statusBarHidden ? 0 : UIApplication::Shared().StatusBarFrame().height;
    const float half = kBubbleWidth / 2;
    float x = itemsPoint.x;
    float y = itemsPoint.y;
    auto placeLeft = [&](float centreX) {
        x = centreX;
        m_IsLeft = true;
        m_Inset = 15;
    };
    auto placeRight = [&](float centreX) {
        x = centreX;
        m_IsLeft = false;
        m_Inset = 5;
    };
    const bool caseA = portrait || newSystem;
    if (caseA)
    {
        y += 18;
        if (newSystem)
            y += 20;
        // On a screen 320 wide, x = 300 reaches past the right end and becomes 320 - 100 - 33 =
        // 187, so the bubble spans 87 to 287. On the left the centre 133 gives 33 to 233.
        if (x - half < 0)
            placeLeft(133);
        else if (x + half > screen.width)
            placeRight(screen.width - half - 33);
    }
    else if (o == UIInterfaceOrientationLandscapeRight)
    {
        // The point is still in portrait axes here: its y runs along the long side and its x gives
        // the height. On a 320 x 568 screen {10, 500} becomes y = 320 - 10 - 18 = 292 and x = 568
        // - 133 = 435.
        const float px = x;
        if (y - half < 0)
        {
            y = screen.width - px - 18;
            placeLeft(133);
        }
        else if (y + half > screen.width)
        {
            y = screen.width - px - 18;
            placeRight(screen.height - 133);
        }
    }
    else
    {
        // The other landscape turn mirrors both axes: a large y now means the left side, and the
        // height comes straight from x. On the same screen {10, 500} becomes {133, 28}.
        const float px = x;
        if (y + half > screen.width)
        {
            y = px + 18;
            placeLeft(133);
        }
        else if (y - half < 0)
        {
            y = px + 18;
            placeRight(screen.height - 133);
        }
    }
    // The message bubble is lower than the menu and skips the flip below, so m_IsUp stays true for
    // it. itemsPoint has to be written before showMSGContent, because MakeBubble centres on it.
    if (isShowMsg)
    {
        y -= 25;
        itemsPoint = {x, y};
        showMSGContent(m_Inset);
        return;
    }
    // Too close to the bottom, the menu moves up and takes the "down" background. On a portrait
    // screen 568 high with a 20 point status bar this starts above y = 520, so 530 becomes 492.
    // The landscape case before iOS 8 measures against the view's width instead.
    if (caseA ? y + 28 > screen.height - statusBar : y + 38 > frameWidth(*view) - 10)
    {
        y -= 38;
        m_IsUp = false;
    }
    itemsPoint = {x, y};
    showAssistiveMenu(m_Inset);
}

// Replaces the current bubble and returns it as a pointer that m_Background owns. The entry list
// is emptied too, since its pointers belong to a strip inside the earlier bubble.
UIImageView* ZQAssistiveTouchMenuViewController::MakeBubble(const std::string& image, int leftCap, int topCap,
                                                           float height)
{
    m_Background = std::make_unique<UIImageView>(CGRect {0, 0, kBubbleWidth, height});
    m_Background->image = Stretched(image, leftCap, topCap);
    m_Background->userInteractionEnabled = true;
    m_Background->center = itemsPoint;
    view->AddSubview(m_Background.get());
    m_Bubbles.clear();
    return m_Background.get();
}

// Fills the menu from top to bottom, each part placed from the frame of the one before. The strip
// is left empty here; show fills it once the view has appeared.
void ZQAssistiveTouchMenuViewController::showAssistiveMenu(float inset)
{
    const char* image = m_IsLeft ? (m_IsUp ? "tqx_float_menubg_leftup.png" : "tqx_float_menubg_leftdown.png")
                                 : (m_IsUp ? "tqx_float_menubg_rightup.png" : "tqx_float_menubg_rightdown.png");
    UIImageView* bubble = MakeBubble(image, m_IsLeft ? 30 : 10, m_IsUp ? 30 : 10, kMenuHeight);
    const std::optional<UserInfomation>& user = ZQPlatform::shared().userInfomation;
    const std::string name = user ? user->userName.value_or("") : std::string();
    const std::string grade = user ? user->grade.value_or("") : std::string();
    const Text vip = user ? user->vip : std::nullopt;

    // The width is estimated at 8 points per UTF-16 unit, not measured. With inset 5, a name of 6
    // units spans 5 to 53 and the level label starts at 58.
    const float nameWidth = 8.0f * float(UTF16Length(name));
    m_Name = std::make_unique<UIButton>(CGRect {inset, 5, nameWidth, 21}, UIButtonTypeCustom);
    m_Name->tag = 0;
    m_Name->SetTitle(name, UIControlStateNormal);
    m_Name->TitleLabel().font = UIFont::SystemFont(14);
    m_Name->SetTitleColor(ZQUtil::colorWithHex("525252"), UIControlStateNormal);
    m_Name->backgroundColor = UIColor::Clear();
    m_Name->AddTarget(this, &ZQAssistiveTouchMenuViewController::onBubbleButton, UIControlEventTouchUpInside);
    bubble->AddSubview(m_Name.get());

    m_Level = std::make_unique<UILabel>(CGRect {m_Name->Frame().MaxX() + 5, 8, 50, 15});
    // Grade 5 with vip "3" reads "LV5 VIP3"; with vip "0" or none it reads "LV5".
    m_Level->text = vip && IntValue(JsonValue::String(*vip)) != 0 ? "LV" + grade + " VIP" + *vip : "LV" + grade;
    m_Level->font = UIFont::SystemFont(8);
    m_Level->textColor = ZQUtil::colorWithHex("da5d19");
    m_Level->backgroundColor = UIColor::Clear();
    bubble->AddSubview(m_Level.get());

    m_Logout = std::make_unique<UIButton>(CGRect {frameWidth(*bubble) - 10 - 33, 8, 33, 15}, UIButtonTypeCustom);
    m_Logout->tag = 1;
    m_Logout->SetTitle("注销", UIControlStateNormal);
    m_Logout->SetBackgroundImage(Stretched("float_logout1.png", 4, 3), UIControlStateNormal);
    m_Logout->SetBackgroundImage(Stretched("float_logout2.png", 4, 3), UIControlStateHighlighted);
    m_Logout->SetTitleColor(ZQUtil::colorWithHex("838383"), UIControlStateNormal);
    m_Logout->TitleLabel().font = UIFont::SystemFont(10);
    m_Logout->AddTarget(this, &ZQAssistiveTouchMenuViewController::onBubbleButton, UIControlEventTouchUpInside);
    bubble->AddSubview(m_Logout.get());

    std::shared_ptr<UIImage> line = ZQUtil::imageNamed(std::string("float_sepline.png"));
    m_Separator = std::make_unique<UIImageView>(
        CGRect {inset, m_Name->Frame().MaxY() + 3, frameWidth(*bubble) - 20, ImageSize(line).height});
    m_Separator->image = line;
    bubble->AddSubview(m_Separator.get());

    // Creating the strip is what marks menu mode for show, which places entries only if m_Scroll
    // exists.
    m_Scroll = std::make_unique<UIScrollView>(
        CGRect {inset + 5, m_Separator->Frame().MaxY() + 5, frameWidth(*m_Separator) - 10, kStripHeight});
    m_Scroll->autoresizingMask = 45;
    bubble->AddSubview(m_Scroll.get());
}

// Shows the first stored message, or an empty line when none is stored. Text and close button swap
// ends with the side the bubble is on.
void ZQAssistiveTouchMenuViewController::showMSGContent(float inset)
{
    UIImageView* bubble = MakeBubble(m_IsLeft ? "tqx_float_menubg_leftup.png" : "tqx_float_menubg_rightup.png",
                                     m_IsLeft ? 20 : 10, 24, kMessageHeight);
    std::optional<std::vector<ZQSystemMsgInfo>> messages = ZQUtil::readingMsgs();
    const std::string content =
        messages && !messages->empty() ? messages->front().content.value_or("") : std::string();
    // On the left the text spans 15 to 185 with the close button after it. On the right it spans
    // 20 to 190, leaving the first points to the close button at x = 5.
    m_Message = std::make_unique<UIButton>(
        CGRect {m_IsLeft ? inset : inset + 15, 6, frameWidth(*bubble) - 30, 21}, UIButtonTypeCustom);
    // From iOS 7 the message is the button's own title, stripped of its markup. Older systems get
    // a web view inside the button, with the source cut to the same number of bytes.
    if (UIDevice::CurrentDevice().SystemVersionNumber() >= 7.0f)
        m_Message->SetTitle(PlainTextOfHtml(content, kMaxMessageBytes), UIControlStateNormal);
    else
    {
        // Server text: no page of the application's folder, no script bridge.
        const CGRect b = m_Message->bounds;
        m_MessageWeb = std::make_unique<UIWebView>(CGRect {b.x, b.y - 10, b.width, b.height + 10});
        m_MessageWeb->backgroundColor = UIColor::Clear();
        m_MessageWeb->opaque = false;
        m_MessageWeb->scalesPageToFit = false;
        m_Message->AddSubview(m_MessageWeb.get());
        m_MessageWeb->LoadHTMLString(content.substr(0, std::min(kMaxMessageBytes, content.size())), "about:blank");
    }
    m_Message->TitleLabel().textAlignment = m_IsLeft ? NSTextAlignmentLeft : NSTextAlignmentRight;
    m_Message->TitleLabel().font = UIFont::SystemFont(11);
    m_Message->SetTitleColor(ZQUtil::colorWithHex("838383"), UIControlStateNormal);
    m_Message->backgroundColor = UIColor::Clear();
    m_Message->AddTarget(this, &ZQAssistiveTouchMenuViewController::onMsgButton, UIControlEventTouchUpInside);
    bubble->AddSubview(m_Message.get());

    std::shared_ptr<UIImage> close = ZQUtil::imageNamed(std::string("tqx_float_MSGclose1.png"));
    const CGSize size = ImageSize(close);
    m_MessageClose = std::make_unique<UIButton>(
        CGRect {m_IsLeft ? frameWidth(*bubble) - size.width - 5 : 5, (frameHeight(*bubble) - size.height) / 2,
                size.width, size.height},
        UIButtonTypeCustom);
    m_MessageClose->SetImage(close, UIControlStateNormal);
    m_MessageClose->SetImage(ZQUtil::imageNamed(std::string("tqx_float_MSGclose2.png")), UIControlStateHighlighted);
    m_MessageClose->AddTarget(this, &ZQAssistiveTouchMenuViewController::onGestureRecognizer,
                              UIControlEventTouchUpInside);
    bubble->AddSubview(m_MessageClose.get());
}

void ZQAssistiveTouchMenuViewController::ViewDidAppear(bool animated)
{
    ZQBaseViewController::ViewDidAppear(animated);
    show();
}

void ZQAssistiveTouchMenuViewController::show()
{
    // The view can appear again, for example after the messages screen closes. The flag is set on
    // the first call and not cleared in this class, so the entries are not added twice, and a
    // first call without a menu list counts as well.
    if (isAnimating)
        return;
    m_Bubbles.clear();
    isAnimating = true;
    std::optional<UserInfomation> user = ZQUtil::UserInformation();
    if (!user || !user->menus || !user->menus->IsArray())
        return;
    int i = 0;
    size_t read = 0;
    for (const JsonValue& entry : user->menus->items())
    {
        // Counts entries as read, including those skipped below, so a long list of unusable
        // entries also stops at the limit.
        if (++read > kMaxReplyItems)
            break;
        if (!entry.IsObject())
            continue;
        // Read as the web container reads the same entries: the model's integer values.
        const ZQMenuInfo info = ZQMenuInfo::zqMenuInfoFromDictionary(&entry);
        // The lowest bit of triggerPoint must be set: 1 and 3 pass, 2 does not.
        if (info.support != 1 || (info.triggerPoint & 1) == 0)
            continue;
        std::unique_ptr<ZQMenuButton> button =
            buttonWithIcon(TextAt(entry, "pic"), TextAt(entry, "pic_press"), TextAt(entry, "title"));
        // Tags 0 and 1 belong to the name and logout buttons, so entries start at 2. The index i
        // counts kept entries only, so skipped ones leave no gap in tags or positions.
        button->tag = i + 2;
        button->url = TextAt(entry, "url");
        button->action = info.action;
        button->AddTarget(this, &ZQAssistiveTouchMenuViewController::onBubbleButton, UIControlEventTouchUpInside);
        button->AddTarget(this, &ZQAssistiveTouchMenuViewController::downBubbleButton, UIControlEventTouchDown);
        button->AddTarget(this, &ZQAssistiveTouchMenuViewController::upOutsideBubbleButton,
                          UIControlEventTouchUpOutside);
        // The reply handler finds this button through m_Bubbles, which it joins further down, so
        // the badge relies on the reply arriving after that.
        if (button->action == 3)
            requestSysMsgs();
        // Buttons are 24 wide, so the step is 36: the third entry sits at x = 72 and the content
        // is then 108 wide. In message mode there is no strip and the button stays unattached.
        const float step = frameWidth(*button) + 12;
        if (m_Scroll)
        {
            setFrameX(*button, step * float(i));
            m_Scroll->AddSubview(button.get());
            m_Scroll->contentSize = {step * float(i + 1), frameHeight(*button)};
            m_Scroll->showsHorizontalScrollIndicator = false;
        }
        // m_Bubbles only points at the button; m_Parts owns it and must keep it as long as the
        // list is in use.
        m_Bubbles.push_back(button.get());
        m_Parts.push_back(std::move(button));
        ++i;
    }
}

// Stacks an icon above its title. The button's own image just reserves the space, while a separate
// image view on top shows the loaded picture and its pressed version.
std::unique_ptr<ZQMenuButton> ZQAssistiveTouchMenuViewController::buttonWithIcon(const std::string& icon,
                                                                                const std::string& pressIcon,
                                                                                const std::string& title)
{
    auto button = std::make_unique<ZQMenuButton>(CGRect {}, UIButtonTypeCustom);
    button->SetTitle(title, UIControlStateNormal);
    // Only web addresses are fetched; the placeholder stays for any other.
    const bool iconIsWeb = IsWebAddress(icon);
    // The icon's place in the layout: the icon the loader holds already drawn
    // at 24 x 24, or a blank image of that size.
    button->SetImage(OriginImage(ImageLoader::Shared().CachedImage(icon), {kIconSide, kIconSide}), UIControlStateNormal);
    auto iconView = std::make_unique<UIImageView>(CGRect {0, 0, kIconSide, kIconSide});
    std::shared_ptr<UIImage> placeholder = ZQUtil::imageNamed(std::string("tqx_menu_default.png"));
    if (iconIsWeb)
        ImageLoader::Shared().SetImageWithURL(iconView.get(), icon, placeholder);
    else
        iconView->image = placeholder;
    if (IsWebAddress(pressIcon))
        ImageLoader::Shared().SetHighlightedImageWithURL(iconView.get(), pressIcon);
    button->AddSubview(iconView.get());
    // The button holds the icon view by pointer, so ownership goes to m_Parts; without this the
    // view would be destroyed on return.
    m_Parts.push_back(std::move(iconView));
    button->SetFrame({0, 0, kIconSide, kStripHeight});
    button->TitleLabel().font = UIFont::SystemFont(10);
    button->SetTitleColor(ZQUtil::colorWithHex("838383"), UIControlStateNormal);
    // Both rectangles are taken before either inset is set, because the insets move what they
    // measure.
    const CGRect image = button->ImageRect();
    const CGRect text = button->TitleRect();
    // For a title 20 x 12 the image gets -13 at the bottom-facing top inset and -20 at the right,
    // and the title gets -24 at the left and -25 at the bottom, which puts one above the other.
    button->imageEdgeInsets = {-(text.height + 1), 0, 0, -text.width};
    button->titleEdgeInsets = {0, -image.width, -(image.height + 1), 0};
    button->LayoutSubviews();
    return button;
}

std::shared_ptr<UIImage> ZQAssistiveTouchMenuViewController::OriginImage(const std::shared_ptr<UIImage>& image, CGSize size)
{
    // A drawn bitmap shows what was drawn into it: the image's picture, at its new size.
    return std::make_shared<UIImage>(image != nullptr ? image->Name() : std::string(), size, 1.0f);
}

// With both message kinds switched off nothing is requested, so no reply comes and no badge is
// placed.
void ZQAssistiveTouchMenuViewController::requestSysMsgs()
{
    const bool system = ZQUtil::sysMsgTypeShow();
    const bool activity = ZQUtil::actionMsgTypeShow();
    if (!system && !activity)
        return;
    TarnwelAPI::systemMessagesListType(MessageListType(system, activity));
    TarnwelAPI::listenTag(kSystemMessagesTag, this, &ZQAssistiveTouchMenuViewController::sysMsgsResponse);
}

void ZQAssistiveTouchMenuViewController::sysMsgsResponse(const Notification& notification)
{
    // Each request gets one reply: the registration ends here first, so a failed reply ends it
    // too. A failure then leaves stored messages and badge as they were.
    TarnwelAPI::clearlistenTag(kSystemMessagesTag, this);
    if (!TarnwelAPI::isSuccessNotification(notification))
        return;
    // The known keys are read again at this moment, since the filter below compares against them
    // and keyArray starts out empty.
    refreshMessageKeyList();
    std::vector<ZQSystemMsgInfo> fresh;
    for (const ZQSystemMsgInfo& message : MessagesOfReply(TarnwelAPI::ResponseOf(notification).get()))
        if (IsNewMessage(message, keyArray))
            fresh.push_back(message);
    // Stored even when empty, which replaces the earlier list that showMSGContent reads from.
    ZQUtil::setReadingMsgs(fresh);
    if (fresh.empty())
    {
        if (m_Badge)
            m_Badge->RemoveFromSuperview();
        return;
    }
    std::shared_ptr<UIImage> image = ZQUtil::imageNamed(std::string(kBadgeImage));
    const CGSize size = ImageSize(image);
    for (ZQMenuButton* button : m_Bubbles)
    {
        if (button->action != 3)
            continue;
        if (!m_Badge)
            m_Badge = std::make_unique<UIImageView>(image);
        // A badge 12 wide on a 24 wide button starts at 24 - 6 - 3 = 15, so it reaches 3 points
        // past the button's edge.
        m_Badge->SetFrame({frameWidth(*button) - size.width / 2 - 3, 2, size.width, size.height});
        if (m_Badge->Superview() == nullptr)
            button->AddSubview(m_Badge.get());
    }
}

void ZQAssistiveTouchMenuViewController::refreshMessageKeyList()
{
    keyArray = ReadKnownMessageKeys();
}

void ZQAssistiveTouchMenuViewController::onGestureRecognizer(UIControl*)
{
    // The dismissal may finish after this controller is gone. The weak pointer is tested before
    // dismissCompletion, because that member can be read only while the object lives.
    std::weak_ptr<bool> alive = Liveness();
    DismissViewController(false, [this, alive] {
        if (!alive.expired() && dismissCompletion)
            dismissCompletion();
    });
}

// Switches the icon views added by buttonWithIcon. The badge and the button's own blank image are
// passed over; the name and logout buttons have no added icon, so nothing changes there.
void ZQAssistiveTouchMenuViewController::Highlight(UIControl* sender, bool highlighted)
{
    if (sender == nullptr)
        return;
    for (UIView* child : sender->Subviews())
        if (auto* icon = dynamic_cast<UIImageView*>(child); icon != nullptr && icon != m_Badge.get())
            if (auto* button = dynamic_cast<UIButton*>(sender); button == nullptr || icon != &button->ImageView())
                icon->highlighted = highlighted;
}

void ZQAssistiveTouchMenuViewController::downBubbleButton(UIControl* sender)
{
    Highlight(sender, true);
}

void ZQAssistiveTouchMenuViewController::upOutsideBubbleButton(UIControl* sender)
{
    Highlight(sender, false);
}

// The icon stays highlighted after the tap. The callback comes last because the opener closes the
// menu from it, so nothing here should touch members afterwards.
void ZQAssistiveTouchMenuViewController::onBubbleButton(UIControl* sender)
{
    Highlight(sender, true);
    if (onMenuItem)
        onMenuItem(dynamic_cast<UIButton*>(sender));
}

void ZQAssistiveTouchMenuViewController::onMsgButton(UIControl*)
{
    // A second tap while the messages screen is up must stop here, or the code below would destroy
    // the navigation being shown.
    if (PresentedViewController() != nullptr)
        return;
    auto screen = std::make_unique<SystemMessagesController>();
    screen->setIsInsertByShotCut(true);
    std::unique_ptr<ZQNavigationViewController> navigation = navigationViewControllerWithRoot(screen.get());
    UIViewController* shown = navigation.get();
    // The old navigation was built around the old screen's pointer, so it goes first, before that
    // screen is replaced. The pointer in shown stays valid, as moving a unique_ptr does not move
    // the object.
    m_MessagesNavigation.reset();
    m_MessagesScreen = std::move(screen);
    m_MessagesNavigation = std::move(navigation);
    PresentViewController(shown, true);
}
}  // namespace tarnwel

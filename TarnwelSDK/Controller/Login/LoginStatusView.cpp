/*
 * Draws the login banner: a sign and title on top, a centred two-part text row beneath and, while
 * a login is under way, a button for changing the account. The constructor builds everything from
 * the status, and a delayed call to disableTouch later ends the time in which the button reacts. A
 * tap withdraws the delayed login and opens the login anew. The banner owns its subviews, and
 * because the delayed call points at the banner, the destructor cancels it.
 */
#include "TarnwelSDK/Controller/Login/LoginStatusView.h"

#include <cfloat>

#include "Platform/Native/UIKit/Animation.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
constexpr float kBannerRowHeight = 25;
constexpr float kBannerRowFont = 13;
}  // namespace

LoginStatusView::LoginStatusView(const CGRect& frame, int status, const std::string& userName,
                                 const CGRect& contentSize)
    : UIView(frame),
      status(status),
      userName(userName),
      contentSize(contentSize)
{
    backgroundColor = UIColor::Clear();
    m_Back = std::make_unique<UIView>(contentSize);
    m_Back->backgroundColor = UIColor::FromWhite(0, 0.8f);
    m_Back->Layer().cornerRadius = 5;
    m_Back->SetClipsToBounds(true);
    AddSubview(m_Back.get());

    m_Sign = std::make_unique<UIImageView>(
        ZQUtil::imageNamed(std::string(status == 0 ? "tqx_logining_sign" : "tqx_loginsuccess_sign")));
    m_Sign->contentMode = UIViewContentModeCenter;
    if (status == 0)
    {
        std::shared_ptr<CABasicAnimation> spin = CABasicAnimation::AnimationWithKeyPath("transform.rotation.z");
        // One full turn in radians, lasting 2 / 1.5, about 1.33 seconds. Being cumulative, each
        // turn goes on from the end of the last, and the huge repeat count keeps it going.
        spin->toValue = 6.2831855;
        spin->duration = 2;
        spin->speed = 1.5f;
        spin->cumulative = true;
        spin->repeatCount = FLT_MAX;
        m_Sign->Layer().AddAnimation(spin, kRotationKey);
    }
    m_Title = std::make_unique<UILabel>();
    m_Title->text = status == 0 ? "登录中..." : "登录成功";
    m_Title->font = UIFont::SystemFont(15);
    m_Title->backgroundColor = UIColor::Clear();
    m_Title->textColor = ZQUtil::colorWithHex("f8eae2");

    const float boxWidth = contentSize.width;
    const float iconWidth = ImageSize(m_Sign->image).width;
    const float titleWidth = MeasureText(m_Title->text, m_Title->font).width;
    // Sign, gap of 5 and title are centred as one group. In a box of 200 with a sign of 20 and a
    // title of 60, x0 is 54.5 and the title spans 81.5 to 145.5, leaving 54.5 on the right as
    // well.
    const float x0 = (boxWidth - (iconWidth + 2) - (titleWidth + 4) - 5) / 2;
    m_Sign->SetFrame({x0, 5, iconWidth + 2, 25});
    m_Title->SetFrame({x0 + iconWidth + 2 + 5, 5, titleWidth + 4, 25});
    m_Back->AddSubview(m_Sign.get());
    m_Back->AddSubview(m_Title.get());

    // The row must exist before either status method below runs, since PlaceRow measures it and
    // adds the labels to it.
    m_Content = std::make_unique<UIView>(CGRect {0, 30, boxWidth, kBannerRowHeight});
    m_Content->backgroundColor = UIColor::Clear();
    m_Back->AddSubview(m_Content.get());
    if (status == 1)
        loginSuccessViews(userName);
    else
        isLoginingViews(userName);
}

LoginStatusView::~LoginStatusView()
{
    // A disableTouch still waiting would otherwise run on a destroyed banner.
    MainQueue::Get().CancelPreviousPerformRequests(this, &LoginStatusView::disableTouch);
    RemoveFromSuperview();
}

void LoginStatusView::PlaceRow(const std::string& first, const UIColor& firstColor, const std::string& second,
                               const UIColor& secondColor)
{
    const UIFont font = UIFont::SystemFont(kBannerRowFont);
    const float a = MeasureText(first, font).width;
    const float b = MeasureText(second, font).width;
    const float rowWidth = m_Content->Frame().width;
    const float h = m_Content->Frame().height;
    auto make = [&](const std::string& text, const UIColor& colour, const CGRect& frame) {
        auto label = std::make_unique<UILabel>(frame);
        label->text = text;
        label->font = font;
        label->textColor = colour;
        label->backgroundColor = UIColor::Clear();
        m_Content->AddSubview(label.get());
        return label;
    };
    // The 4 covers the 2 points of slack each label gets beyond its measured text. With a row of
    // 200 and texts of 80 and 40, the labels span 38 to 120 and 120 to 162.
    const float x = (rowWidth - b - a - 4) / 2;
    m_First = make(first, firstColor, {x, 0, a + 2, h});
    m_Second = make(second, secondColor, {x + a + 2, 0, b + 2, h});
}

void LoginStatusView::isLoginingViews(const std::string& name)
{
    PlaceRow("澜塔通行证 : ", UIColor::White(), name, ZQUtil::colorWithHex("ff7f21"));
    const CGRect row = m_Content->Frame();
    // The line sits at 60 and the button reaches from 60.5 to 85.5. The back view clips, so a
    // contentSize less than 85.5 high would cut the button off.
    m_Separator = std::make_unique<UIView>(CGRect {0, row.y + row.height + 5, row.width, 0.5f});
    m_Separator->backgroundColor = ZQUtil::colorWithHex("5f5f5f");
    m_Back->AddSubview(m_Separator.get());
    const CGRect line = m_Separator->Frame();
    m_Change = std::make_unique<UIButton>(CGRect {0, line.y + line.height, row.width, row.height}, UIButtonTypeCustom);
    m_Change->SetTitle("切换账户", UIControlStateNormal);
    m_Change->SetTitleColor(ZQUtil::colorWithHex("9d9d9d"), UIControlStateNormal);
    m_Change->TitleLabel().font = UIFont::SystemFont(12);
    m_Change->backgroundColor = UIColor::Clear();
    m_Change->AddTarget(this, &LoginStatusView::changeUserTapped, UIControlEventTouchUpInside);
    m_Back->AddSubview(m_Change.get());
    // The button takes taps only for kSwitchActiveSeconds; afterwards it stays visible but dead.
    MainQueue::Get().PerformSelector(this, &LoginStatusView::disableTouch, kSwitchActiveSeconds);
}

void LoginStatusView::loginSuccessViews(const std::string& name)
{
    PlaceRow(name, ZQUtil::colorWithHex("ff7f21"), "，欢迎回来", UIColor::White());
}

void LoginStatusView::disableTouch()
{
    // The success banner has no such button, hence the check.
    if (m_Change)
        m_Change->userInteractionEnabled = false;
}

void LoginStatusView::changeUserTapped(UIControl*)
{
    RemoveFromSuperview();
    // The banner is off the screen but may live on, so the timer is stopped here and not left to
    // the destructor.
    MainQueue::Get().CancelPreviousPerformRequests(this, &LoginStatusView::disableTouch);
    TarnwelAPI& api = TarnwelAPI::defaultTarnwelAPI();
    // The pending login is withdrawn and automatic login switched off before the login is
    // reopened, so that the account being left is not logged in behind the player's new choice.
    api.cancelDelayLogin(api.LoginParams);
    ZQUtil::setIsAutoLogin(false);
    // The platform may free this banner from here on.
    ZQPlatform::shared().ZQLogin();
}
}  // namespace tarnwel

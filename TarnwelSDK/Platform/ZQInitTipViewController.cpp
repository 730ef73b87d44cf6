/*
 * Builds and runs a small modal box whose layout and button depend on its type. Loading the view
 * creates the labels, the separator and one button; appearing and rotating only centre the
 * finished box again. Types 0 and 2 also start a repeating timer that counts down in the button's
 * title and retries by itself at the end, by the same path as a tap. The views are owned by the
 * members and handed to their parents as plain pointers, so the members must keep them as long as
 * the box is shown.
 */
#include "TarnwelSDK/Platform/ZQInitTipViewController.h"

#include <cstdio>

#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

namespace tarnwel
{
namespace
{
// Any type other than 0, 1 and 2 gets the update title.
const char* TitleOf(int type)
{
    switch (type)
    {
        case 0: return "网络错误";
        case 1: return "服务器维护通知";
        case 2: return "连接失败";
        default: return "更新提示";
    }
}

std::string RetryTitle(int count)
{
    char text[32];
    std::snprintf(text, sizeof text, "重试(%ds)", count);
    return text;
}

// The measuring width is the label's width in the upright layout: the box is the screen less 80,
// and the label leaves 10 on each side. On a 320 point screen that is 220. The 3 points are added
// on top of the measured height.
float MeasuredHeight(const std::string& text)
{
    const float width = UIScreen::MainScreen()->bounds.width - 100;
    return MeasureText(text, UIFont::SystemFont(12), {width, 999}).height + 3;
}

// The caller must store the result, since adding it to a view passes on only a pointer.
std::unique_ptr<UILabel> Label(const CGRect& frame, float fontSize, const UIColor& color, const std::string& text)
{
    auto label = std::make_unique<UILabel>(frame);
    label->font = UIFont::SystemFont(fontSize);
    label->textColor = color;
    label->backgroundColor = UIColor::Clear();
    label->text = text;
    return label;
}
}  // namespace

// Leaves updateData empty, so this form suits the types that show plain text; the other
// constructor leaves the text empty instead.
ZQInitTipViewController::ZQInitTipViewController(int type, const std::string& content)
    : type(type),
      contentString(content)
{
}

ZQInitTipViewController::ZQInitTipViewController(int type, const std::optional<ZQNewVersionIPA>& updateData)
    : type(type),
      updateData(updateData)
{
}

ZQInitTipViewController::~ZQInitTipViewController()
{
    // The timer calls back into this object, so it must not outlive it.
    StopTimer();
}

std::string ZQInitTipViewController::attachmentSize(double bytes)
{
    double k = bytes / 1024;
    char text[64];
    // The comparison is strict: 1048576 bytes are exactly 1024 KB and print as "1024.00 KB", while
    // 1572864 bytes print as "1.50 MB".
    if (k > 1024)
        std::snprintf(text, sizeof text, "%.2f MB", k / 1024);
    else
        std::snprintf(text, sizeof text, "%.2f KB", k);
    return text;
}

void ZQInitTipViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, true);
    view->backgroundColor = UIColor::Clear();
    // The frame is set here because adjustSize later centres the box within it.
    view->SetFrame(UIScreen::MainScreen()->bounds);
    initView();
}

// Runs once, from ViewDidLoad. Its order matters: the body height fixes the box height, the
// container must exist before anything is added to it, and the count must be set before the
// button's title is made from it.
void ZQInitTipViewController::initView()
{
    const CGRect screen = UIScreen::MainScreen()->bounds;
    UIApplication& application = UIApplication::Shared();
    const float sb = application.statusBarHidden ? 0 : application.StatusBarFrame().height;
    const std::string updateText = updateData ? updateData->updateContent.value_or("") : "";
    // Types 0 and 2 keep this fixed height; types 1 and 3 measure their text instead.
    float ch = 35;
    float h = 0;
    if (type == 0 || type == 2)
        m_TotalTime = StartCount();
    if (type == 1)
        ch = MeasuredHeight(contentString);
    else if (type == 3)
        ch = MeasuredHeight(updateText);
    // For type 3 the extra 20 makes room for the row with size and time, which moves the body down
    // from 35 to 50.
    h = 76 + ch + (type == 3 ? 20 : 0);

    // The position is provisional, because adjustSize centres the box once the view appears, but
    // the size is kept from then on. On an upright 320 x 568 screen with a 20 point status bar,
    // type 0 gives a height of 111, a width of 240 and y 218.5, which centring changes to 228.5.
    float x = 40, y = 0, cw = 0;
    if (UIDevice::CurrentDevice().SystemVersionNumber() >= 8.0f &&
        UIInterfaceOrientationIsLandscape(application.statusBarOrientation))
    {
        x = 40 - sb;
        y = (screen.width - h) / 2;
        cw = screen.height - sb - 80;
    }
    else
    {
        y = (screen.height - sb - h) / 2;
        cw = screen.width - 80;
    }
    m_Container = std::make_unique<UIView>(CGRect {x, y, cw, h});
    m_Container->backgroundColor = ZQUtil::backgroundColor();
    m_Container->Layer().cornerRadius = 1.5f;
    m_Container->SetClipsToBounds(true);
    view->AddSubview(m_Container.get());

    m_Title = Label({10, 10, cw - 20, 20}, 14, ZQUtil::colorWithHex("212121"), TitleOf(type));
    m_Container->AddSubview(m_Title.get());
    float bodyY = 35;
    if (type == 3)
    {
        const float half = (cw - 20) / 2;
        const double bytes = updateData ? updateData->size : 0;
        m_Size = Label({10, 30, half, 20}, 10, UIColor::Gray(), "大小:" + attachmentSize(bytes));
        m_Size->textAlignment = NSTextAlignmentLeft;
        m_Time = Label({10 + half, 30, half, 20}, 10, UIColor::Gray(),
                       updateData ? updateData->time.value_or("") : "");
        m_Time->textAlignment = NSTextAlignmentRight;
        m_Container->AddSubview(m_Size.get());
        m_Container->AddSubview(m_Time.get());
        bodyY = 50;
    }
    m_Content = Label({10, bodyY, cw - 20, ch}, 12, ZQUtil::colorWithHex("5f5f5f"),
                      type == 3 ? updateText : contentString);
    m_Content->numberOfLines = 3;
    m_Container->AddSubview(m_Content.get());

    const float separatorY = bodyY + ch + 10;
    m_Separator = std::make_unique<UIView>(CGRect {0, separatorY, cw, 1});
    m_Separator->backgroundColor = ZQUtil::colorWithHex("e3e3e3");
    m_Container->AddSubview(m_Separator.get());

    // The button starts 4 points above the separator. With type 0 the box ends 30 points below the
    // line and the button 35, so the last 5 are clipped; with type 3 both end at the same point.
    auto button = std::make_unique<UIButton>(CGRect {0, separatorY + 1 - 5, cw, 40}, UIButtonTypeCustom);
    button->SetTitleColor(ZQUtil::colorWithHex("1398ff"), UIControlStateNormal);
    button->TitleLabel().font = UIFont::SystemFont(14);
    m_Container->AddSubview(button.get());
    if (type == 3)
    {
        button->SetTitle("立即更新", UIControlStateNormal);
        button->AddTarget(this, &ZQInitTipViewController::rightButtonTapped, UIControlEventTouchUpInside);
        // Moving the owner does not move the button itself, so the pointer held by the container
        // stays valid. For type 3 m_Right is set and m_Bottom stays null; for the other types it
        // is the reverse.
        m_Right = std::move(button);
        return;
    }
    if (type == 1)
    {
        button->SetTitle("确定", UIControlStateNormal);
        button->AddTarget(this, &ZQInitTipViewController::conformTapped, UIControlEventTouchUpInside);
        m_Bottom = std::move(button);
        return;
    }
    button->SetTitle(RetryTitle(m_TotalTime), UIControlStateNormal);
    button->AddTarget(this, &ZQInitTipViewController::tryAgain, UIControlEventTouchUpInside);
    m_Bottom = std::move(button);
    // Started last, because each tick writes to m_Bottom.
    m_Timer = NSTimer::ScheduledTimer(1.0, this, &ZQInitTipViewController::animationTimerDidFired, true);
}

void ZQInitTipViewController::ViewDidAppear(bool animated)
{
    UIViewController::ViewDidAppear(animated);
    adjustSize();
}

void ZQInitTipViewController::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    adjustSize();
}

void ZQInitTipViewController::adjustSize()
{
    // A rotation can arrive before the view has loaded, when there is no box yet.
    if (!m_Container)
        return;
    const CGRect box = m_Container->Frame();
    const CGRect bounds = view->Frame();
    m_Container->SetFrame(
        {(bounds.width - box.width) / 2, (bounds.height - box.height) / 2, box.width,
         box.height});
}

// Can be called repeatedly: by a retry and again by the destructor.
void ZQInitTipViewController::StopTimer()
{
    if (m_Timer)
        m_Timer->Invalidate();
    m_Timer.reset();
}

// The title is written before the count goes down, so the first tick repeats the starting number.
// From 10, the eleventh tick shows 0 and leaves -1, and the twelfth retries, about 12 seconds
// after the start.
void ZQInitTipViewController::animationTimerDidFired(NSTimer&)
{
    if (m_TotalTime == -1)
    {
        m_TotalTime = StartCount();
        tryAgain(m_Bottom.get());
        return;
    }
    m_Bottom->SetTitle(RetryTitle(m_TotalTime), UIControlStateNormal);
    --m_TotalTime;
}

void ZQInitTipViewController::tryAgain(UIControl*)
{
    // The countdown stops first, so a tap cannot be followed by a second, automatic retry.
    StopTimer();
    // The block runs after the dismissal, when this box may be gone.
    std::function<void()> block = tryAgainBlock;
    // Inside a navigation controller it is the whole controller that has to be dismissed, not just
    // this page.
    UIViewController* host = NavigationController();
    if (host == nullptr)
        host = this;
    host->DismissViewController(false, [block] {
        if (block)
            block();
    });
}

// Only closes the notice; the presenter's block is not run.
void ZQInitTipViewController::conformTapped(UIControl*)
{
    UIViewController* host = NavigationController();
    (host != nullptr ? host : this)->DismissViewController(false);
}

// Runs the block without dismissing, so the update prompt stays up and can be tapped again.
void ZQInitTipViewController::rightButtonTapped(UIControl*)
{
    if (tryAgainBlock)
        tryAgainBlock();
}
}  // namespace tarnwel

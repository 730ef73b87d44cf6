/*
 * Shows the entries of noticeArray one by one, with m_Current as the index of the one on screen.
 * ViewWillAppear lays the dialog out and then calls setNoticeData, which fills the title, the web
 * view and the tick box. The known button stores a ticked id and moves the index on until the list
 * ends, then takes the same way out as the close button, through closeBlock. Taps on links arrive
 * in ShouldStartLoadWithRequest, which may push a detail controller owned by m_Detail. The
 * navigation stack gets only a plain pointer to it, so it has to leave the stack before it is
 * replaced.
 */
#include "TarnwelSDK/Controller/Login/NoticeViewController.h"

#include <cstdio>
#include <utility>

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/Controller/Login/NoticeDetailViewController.h"
#include "TarnwelSDK/Controller/Login/ZQCheckBox.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/UIButton+EnlargeArea.h"

namespace tarnwel
{
namespace
{
// Serves both as the base address of the announcement's HTML and as the address the delegate lets
// through; the two must agree or the dialog's own text would be refused.
constexpr char kBlankPage[] = "about:blank";
constexpr char kDetailPath[] = "api/ann_detail";

std::string Format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}
}  // namespace

// A portrait phone 320 wide gets 281.6 by 281.6 * 476 / 660 = 203.1, an iPad the fixed 540 by 400.
CGSize NoticeDialogSize()
{
    return SmallDialogSize({540, 400}, 476.0f / 660);
}

// The content goes in as markup, not as escaped text, so its tags and links work in the page.
std::string NoticePageHTML(const std::string& content, float fontSize, float textWidth)
{
    std::string page = "<html> \n<head> \n<style type=\"text/css\"> \n";
    page += ".content {font-family: \"华文宋体\"; font-size: " + Format("%f", fontSize) + "; color: #464646;}\n";
    page += "</style> \n</head> \n";
    page += "<body style=\"word-wrap:break-word; width:" + Format("%.0f", textWidth) +
            "px;\"><div class=\"content\">" + content + "</div></body> \n";
    page += "</html>";
    return page;
}

NoticeViewController::NoticeViewController() = default;

// As in the detail page, controls that point back here are released from it first, and are null if
// the view never loaded.
NoticeViewController::~NoticeViewController()
{
    if (m_Web)
        m_Web->delegate = nullptr;
    if (m_Close)
        m_Close->RemoveTarget(this);
    if (m_Known)
        m_Known->RemoveTarget(this);
}

UIButton* NoticeViewController::btnClose() const
{
    return m_Close.get();
}

// The index is checked against the list each time because noticeArray is public and may have
// shrunk. The pointer leads into the vector and is good only until the vector changes.
const ZQSystemNoticeInfo* NoticeViewController::currentInfo() const
{
    return m_Current && *m_Current < noticeArray.size() ? &noticeArray[*m_Current] : nullptr;
}

void NoticeViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    view->backgroundColor = UIColor::Clear();
    view->SetFrame(UIScreen::MainScreen()->bounds);
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, true);
    initView();
}

// Creates the parts on the first call only, so a repeat keeps the tick, the loaded page and the
// targets. Apart from m_Back, all frames are relative to the white box.
void NoticeViewController::initView()
{
    const CGSize dialog = NoticeDialogSize();
    const float D = dialog.width;
    const float E = dialog.height;
    if (!m_Back)
    {
        m_Back = std::make_unique<UIView>();
        m_Back->backgroundColor = UIColor::White();
        m_Back->Layer().cornerRadius = 3;
        view->AddSubview(m_Back.get());

        MakeNoticeHeader(m_Logo, m_Title, m_Close);
        m_Close->AddTarget(this, &NoticeViewController::btnCloseClicked, UIControlEventTouchUpInside);
        m_Sep1 = SeparatorLine({});
        m_Sep2 = SeparatorLine({});
        m_Web = std::make_unique<UIWebView>();
        m_Web->scalesPageToFit = false;
        m_Web->backgroundColor = UIColor::Clear();
        m_Web->opaque = false;
        m_Web->delegate = this;
        m_CheckBox = std::make_unique<CHCheckBox>();
        m_CheckBox->setTitle("该条不再显示");
        m_CheckBox->checkBoxSelectType = 0;
        m_CheckBox->lbTitle()->textColor = ZQUtil::colorWithHex("b2b2b2");
        m_CheckBox->lbTitle()->font = UIFont::SystemFont(13);
        // Nothing happens on a tick itself; btnKnownClicked reads the state when the user goes on.
        m_CheckBox->checkBoxStateChangeCallback = [](bool) {};
        m_Known = std::make_unique<UIButton>(CGRect {}, UIButtonTypeCustom);
        m_Known->backgroundColor = ZQUtil::colorWithHex("ff6b22");
        m_Known->SetTitle(kNoticeKnownTitle, UIControlStateNormal);
        m_Known->SetTitleColor(UIColor::White(), UIControlStateNormal);
        m_Known->TitleLabel().font = UIFont::SystemFont(13);
        m_Known->Layer().cornerRadius = 3;
        m_Known->AddTarget(this, &NoticeViewController::btnKnownClicked, UIControlEventTouchUpInside);
        for (UIView* part : {static_cast<UIView*>(m_Logo.get()), static_cast<UIView*>(m_Title.get()),
                             static_cast<UIView*>(m_Close.get()), m_Sep1.get(), static_cast<UIView*>(m_Web.get()),
                             m_Sep2.get(), static_cast<UIView*>(m_CheckBox.get()),
                             static_cast<UIView*>(m_Known.get())})
            m_Back->AddSubview(part);
    }
    // ViewDidLoad makes the first pass and ViewWillAppear the second, so the dialog already
    // appears with lines of 1.5.
    const float lineHeight = m_LaidOut ? 1.5f : 1.0f;
    m_LaidOut = true;

    CGSize area = UIScreen::MainScreen()->bounds.size();
    // Before iOS 8 the bounds do not turn with the device, so the sides are swapped to centre the
    // dialog in the landscape area.
    if (InterfaceIsLandscape() && UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f)
        std::swap(area.width, area.height);
    const CGPoint origin = CentredOrigin(area, dialog);
    m_Back->SetFrame({origin.x, origin.y, D, E});
    LayoutNoticeHeader(*m_Logo, *m_Title, *m_Close, D, 14);
    const float sep1Y = 14 + 14 + 14;
    m_Sep1->SetFrame({12, sep1Y, D - 24, lineHeight});
    const float webY = sep1Y + lineHeight + 5;
    // The 101 taken off is what the other rows need. For E = 400 and lines of 1.5 the web view
    // runs from 48.5 to 347.5, the second line lies at 352.5 and the button ends at 387.5, which
    // leaves 12.5 below it.
    m_Web->SetFrame({12, webY, D - 24, E - 86 - 15});
    const float sep2Y = webY + (E - 86 - 15) + 5;
    m_Sep2->SetFrame({12, sep2Y, D - 24, lineHeight});
    const float below = sep2Y + lineHeight;
    m_CheckBox->SetFrame({12, below + 11, 120, 20});
    m_Known->SetFrame({D - 12 - 71, below + 10.5f, 71, 23});
}

void NoticeViewController::ViewWillAppear(bool animated)
{
    UIViewController::ViewWillAppear(animated);
    // Has to precede setNoticeData, which takes the text width from the web view's frame.
    adjustSize();
    // Also runs on the return from the detail page: the same announcement is loaded again and its
    // tick cleared. An empty list loads nothing.
    if (currentInfo() != nullptr)
        setNoticeData(*m_Current);
    else if (!noticeArray.empty())
        setNoticeData(0);
}

void NoticeViewController::ViewWillDisappear(bool animated)
{
    UIViewController::ViewWillDisappear(animated);
    ZQUtil::endAllEditting();
}

// An index past the end leaves the current announcement as it is.
void NoticeViewController::setNoticeData(size_t index)
{
    if (index >= noticeArray.size())
        return;
    m_Current = index;
    ZQSystemNoticeInfo& notice = noticeArray[index];
    m_Title->text = notice.title.value_or("");
    std::string content = notice.content.value_or("");
    // The search text includes the angle brackets, so the words count only as the whole text of a
    // tag, not inside a sentence.
    if (content.find(kNoticeDetailLinkText) == std::string::npos)
    {
        content += "<br /><br /><a href=\"" + notice.detailUrl.value_or("") +
                   "\" style=\"color:#ff6b22;\">查看详情</a>";
        // Stored back so that a second showing finds the link and does not add another.
        notice.content = content;
    }
    const float fontSize = IsPadIdiom() ? 15 : 11;
    // A dialog 281.6 wide has a web view of 257.6 and so a text width of 247.6, written as 248px.
    m_Web->LoadHTMLString(NoticePageHTML(content, fontSize, m_Web->Frame().width - 10), kBlankPage);
    // The tick belongs to one announcement; left on, it would store the next one's id as well.
    m_CheckBox->setChecked(false);
}

void NoticeViewController::btnKnownClicked()
{
    const ZQSystemNoticeInfo* notice = currentInfo();
    if (notice == nullptr)
        return;
    // An announcement without an id could never be matched again.
    if (m_CheckBox->isChecked() && notice->noticeId && !notice->noticeId->empty())
        ZQUtil::saveIgnoredNoticeID(*notice->noticeId);
    // The id is saved above while m_Current still names the ticked entry. With two entries, index
    // 0 goes on to 1, and at index 1 the test 2 < 2 fails and the dialog closes.
    if (*m_Current + 1 < noticeArray.size())
        setNoticeData(*m_Current + 1);
    else
        btnCloseClicked();
}

void NoticeViewController::btnCloseClicked()
{
    // Calling an empty std::function throws, hence the test. No member is used after the call,
    // here or in btnKnownClicked.
    if (closeBlock)
        closeBlock();
}

bool NoticeViewController::ShouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, int)
{
    if (request.url == kBlankPage)
        return true;
    // Comes before the path test, so an ftp address that contains the detail path is refused and
    // opens no page.
    if (!IsWebAddress(request.url))
        return false;
    if (request.url.find(kDetailPath) == std::string::npos)
        return true;
    UINavigationController* navigation = NavigationController();
    if (navigation == nullptr)
        return false;
    // The page still shown (a second tap while it fades in) leaves first.
    if (m_Detail && navigation->TopViewController() == m_Detail.get())
        navigation->PopViewController(false);
    // The assignment destroys the previous detail controller, whose closing fade may still be
    // running; its completion checks for that.
    m_Detail = std::make_unique<NoticeDetailViewController>();
    m_Detail->contentURL = request.url;
    const ZQSystemNoticeInfo* notice = currentInfo();
    m_Detail->contentTitle = notice != nullptr ? notice->title.value_or("") : std::string();
    UIView* page = m_Detail->View();
    // Set before the push so that the page does not flash up at full strength ahead of its fade.
    page->alpha = 0;
    navigation->PushViewController(m_Detail.get(), false);
    UIView::AnimateWithDuration(kDetailFadeSeconds, [page] { page->alpha = 1; });
    // The detail page loads the address itself, so the dialog's web view keeps the announcement.
    return false;
}

void NoticeViewController::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    // Only frames change here; the announcement is not loaded again, so a tick survives the
    // rotation.
    adjustSize();
}
}  // namespace tarnwel

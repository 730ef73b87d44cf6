// One system message of the message list: a stretchable card with the
// title, the HTML body in a web view as high as the list measured it and
// the publish time under it, dark while unread and grey once read. The
// body loads with the blank page as its base, not the app's folder, and
// only the blank page loads in place; a link goes to the system's handler
// only when it is a web address by its scheme (a file address that merely
// mentions "http://" is refused, not handed out), anything else is
// refused: the server's HTML must not reach the app's files, and no other
// kind of address from it may be opened.
#pragma once

#include <memory>
#include <string>

#include "Platform/Native/UIKit/ScrollViews.h"
#include "Platform/Native/UIKit/WebView.h"
#include "TarnwelSDK/Model/Models.h"

namespace tarnwel
{
// The page of a message body, as the cell and the list's measuring make it.
std::string MessageBodyHTML(const std::string& content, const std::string& colour);
// The base address every server text loads with.
inline constexpr char kBlankPageAddress[] = "about:blank";
// The screen's width in the current orientation.
float MessageScreenWidth();

class SystemMsgCell : public UITableViewCell, public UIWebViewDelegate
{
public:
    // Title, the body's 5-point margin, the time and the card's margins.
    static constexpr float kCardExtra = 65;

    SystemMsgCell(int style, std::string reuseIdentifier);
    ~SystemMsgCell() override;

    void setContent(const ZQSystemMsgInfo& message, int index, float webHeight);
    bool ShouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, int navigationType) override;

    UIImageView* containerView() const { return m_Card.get(); }
    UILabel* titleLabel() const { return m_Title.get(); }
    UIWebView* contentWebview() const { return m_Body.get(); }
    UILabel* timeLabel() const { return m_Time.get(); }
    const ZQSystemMsgInfo& cellMsg() const { return m_Message; }
    int cellIndex() const { return m_Index; }

private:
    std::unique_ptr<UIImageView> m_Card;
    std::unique_ptr<UILabel> m_Title;
    std::unique_ptr<UIWebView> m_Body;
    std::unique_ptr<UILabel> m_Time;
    ZQSystemMsgInfo m_Message;
    int m_Index = -1;
};
}  // namespace tarnwel

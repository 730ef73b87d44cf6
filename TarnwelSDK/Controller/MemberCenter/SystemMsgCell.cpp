#include "TarnwelSDK/Controller/MemberCenter/SystemMsgCell.h"

#include <cstdio>
#include <utility>

#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
constexpr float kTitleTop = 2.5f;
constexpr float kTitleHeight = 30;
constexpr float kTimeHeight = 25;
}  // namespace

std::string MessageBodyHTML(const std::string& content, const std::string& colour)
{
    char size[32];
    std::snprintf(size, sizeof size, "%f", 10.0);
    return "<html> \n<head> \n<style type=\"text/css\"> \nbody {font-family: \"华文宋体\"; font-size: " +
           std::string(size) + "; color: " + colour + ";}\n</style> \n</head> \n<body>" + content +
           "</body> \n</html>";
}

float MessageScreenWidth()
{
    const CGRect screen = UIScreen::MainScreen()->bounds;
    if (InterfaceIsLandscape() && UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f)
        return screen.height;
    return screen.width;
}

SystemMsgCell::SystemMsgCell(int style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    backgroundColor = UIColor::White();
    const float card = MessageScreenWidth() - 20;
    m_Card = std::make_unique<UIImageView>(CGRect {10, 7, card, 0});
    m_Card->image = StretchedImage("zq_msgCell_bg", 50, 50);
    m_Card->userInteractionEnabled = true;
    ContentView().AddSubview(m_Card.get());
    m_Title = std::make_unique<UILabel>(CGRect {25, kTitleTop, card - 40, kTitleHeight});
    m_Title->backgroundColor = UIColor::Clear();
    m_Title->textColor = ZQUtil::colorWithHex("202022");
    m_Title->font = UIFont::SystemFont(14);
    m_Card->AddSubview(m_Title.get());
    m_Body = std::make_unique<UIWebView>(CGRect {25, kTitleTop + kTitleHeight, card - 40, 1});
    m_Body->scalesPageToFit = false;
    m_Body->delegate = this;
    m_Body->backgroundColor = UIColor::Clear();
    m_Body->opaque = false;
    m_Card->AddSubview(m_Body.get());
    m_Time = std::make_unique<UILabel>(CGRect {card - 115, 0, 100, kTimeHeight});
    m_Time->textColor = ZQUtil::colorWithHex("b9b9b9");
    m_Time->font = UIFont::SystemFont(10);
    m_Time->backgroundColor = UIColor::Clear();
    m_Card->AddSubview(m_Time.get());
}

SystemMsgCell::~SystemMsgCell()
{
    m_Body->delegate = nullptr;
}

void SystemMsgCell::setContent(const ZQSystemMsgInfo& message, int index, float webHeight)
{
    m_Message = message;
    m_Title->text = message.title.value_or("");
    m_Time->text = message.publishTime.value_or("");
    m_Index = index;
    CGRect body = m_Body->Frame();
    body.height = webHeight + 5;
    m_Body->SetFrame(body);
    CGRect time = m_Time->Frame();
    time.y = body.MaxY();
    m_Time->SetFrame(time);
    CGRect card = m_Card->Frame();
    card.height = time.MaxY() + 2.5f;
    m_Card->SetFrame(card);
    const bool unread = message.isReaded == "0";
    m_Title->textColor = ZQUtil::colorWithHex(unread ? "202022" : "a3a3a3");
    m_Card->image = StretchedImage(unread ? "zq_msgCell_bg" : "zq_readedMsgCell_bg", 50, 50);
    m_Body->LoadHTMLString(MessageBodyHTML(message.content.value_or(""), unread ? "#202022" : "#a3a3a3"),
                           kBlankPageAddress);
}

bool SystemMsgCell::ShouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, int)
{
    if (IsWebAddress(request.url))
    {
        UIApplication::Shared().OpenURL(request.url);
        return false;
    }
    return request.url == kBlankPageAddress;
}
}  // namespace tarnwel

// The bubble beside the floating button. In menu mode: the player's name
// and level, a logout button and a strip of the entries the server
// configured for the account, the messages entry with a badge while new
// messages wait. In message mode: the newest unread message on one line.
// The menu only hands the tapped button to its opener, which closes it and
// acts on the button's tag (0 the name, 1 logout, 2 on the entries). A tap
// outside the bubble closes it. Created afresh for each opening.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/ScrollViews.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"

class UIWebView;

namespace tarnwel
{
class ZQMenuButton;

class ZQAssistiveTouchMenuViewController : public ZQBaseViewController
{
public:
    static constexpr float kBubbleWidth = 200;
    static constexpr float kMenuHeight = 75;
    static constexpr float kMessageHeight = 30;
    static constexpr float kStripHeight = 36;
    static constexpr float kIconSide = 24;
    // The message text read, at most.
    static constexpr size_t kMaxMessageBytes = 4096;

    ~ZQAssistiveTouchMenuViewController() override;

    // The floating button's origin in window coordinates.
    CGPoint itemsPoint;
    bool isShowMsg = false;
    bool isAnimating = false;
    // After the menu closed itself.
    std::function<void()> dismissCompletion;
    // A button of the bubble was tapped (menu mode).
    std::function<void(UIButton*)> onMenuItem;
    std::vector<std::string> keyArray;

    void LoadView() override;
    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void showAssistiveMenu(float inset);
    void showMSGContent(float inset);
    // Builds the entries once.
    void show();
    std::unique_ptr<ZQMenuButton> buttonWithIcon(const std::string& icon, const std::string& pressIcon,
                                                 const std::string& title);
    // The image drawn into a new bitmap of the size at scale 1; none gives a
    // blank one of that size.
    static std::shared_ptr<UIImage> OriginImage(const std::shared_ptr<UIImage>& image, CGSize size);
    void requestSysMsgs();
    void sysMsgsResponse(const Notification& notification);
    void refreshMessageKeyList();
    void onGestureRecognizer(UIControl* sender);
    void onBubbleButton(UIControl* sender);
    void downBubbleButton(UIControl* sender);
    void upOutsideBubbleButton(UIControl* sender);
    void onMsgButton(UIControl* sender);
    const char* ClassName() const override { return "ZQAssistiveTouchMenuViewController"; }

    UIImageView* backgroundView() const { return m_Background.get(); }
    UIScrollView* menuScroll() const { return m_Scroll.get(); }
    const std::vector<ZQMenuButton*>& bubbleArray() const { return m_Bubbles; }
    UIImageView* msgNumimageView() const { return m_Badge.get(); }
    // The name, logout and message buttons of the bubble (null in the
    // other mode), and the level's label.
    UIButton* nameButton() const { return m_Name.get(); }
    UIButton* logoutButton() const { return m_Logout.get(); }
    UIButton* messageButton() const { return m_Message.get(); }
    UIButton* messageCloseButton() const { return m_MessageClose.get(); }
    UILabel* levelLabel() const { return m_Level.get(); }
    UIWebView* messageWebView() const { return m_MessageWeb.get(); }
    bool IsLeft() const { return m_IsLeft; }
    bool IsUp() const { return m_IsUp; }
    float Inset() const { return m_Inset; }

private:
    void Highlight(UIControl* sender, bool highlighted);
    UIImageView* MakeBubble(const std::string& image, int leftCap, int topCap, float height);

    bool m_IsLeft = false;
    bool m_IsUp = true;
    float m_Inset = 5;
    std::unique_ptr<UIButton> m_Close;
    std::unique_ptr<UIImageView> m_Background;
    std::unique_ptr<UIScrollView> m_Scroll;
    std::unique_ptr<UIImageView> m_Badge;
    std::vector<ZQMenuButton*> m_Bubbles;
    std::unique_ptr<UIButton> m_Name;
    std::unique_ptr<UILabel> m_Level;
    std::unique_ptr<UIButton> m_Logout;
    std::unique_ptr<UIImageView> m_Separator;
    std::unique_ptr<UIButton> m_Message;
    std::unique_ptr<UIWebView> m_MessageWeb;
    std::unique_ptr<UIButton> m_MessageClose;
    // The bubble's parts the lists above do not hold (entries, their icons).
    std::vector<std::unique_ptr<UIView>> m_Parts;
    std::unique_ptr<UIViewController> m_MessagesScreen;
    std::unique_ptr<UIViewController> m_MessagesNavigation;
};

// Message text as plain text: tags dropped, entities decoded, at most
// `limit` bytes of the source read.
std::string PlainTextOfHtml(const std::string& html, size_t limit);
}  // namespace tarnwel

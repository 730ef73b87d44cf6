#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Animation.h"
#include "TarnwelSDK/Controller/Login/LoginStatusView.h"
#include "Tests/TarnwelSDK/TarnwelLoginTestSupport.h"

using namespace tarnwel;

class LoginStatusViewTest : public TarnwelLoginTest
{
protected:
    // A typed login from the box: the banner comes, the request waits.
    LoginStatusView* StartLogin()
    {
        ZQLoginViewController* screen = OpenLoginScreen();
        if (screen == nullptr)
            return nullptr;
        screen->loginBoxView()->usernameTextField()->SetText("bob");
        screen->loginBoxView()->passwordTextField()->SetText("pw");
        screen->loginBoxView()->tryLogin();
        return ZQPlatform::shared().isLoginingView();
    }
    bool LoginSent() const
    {
        for (const SentRequest& r : m_Sent)
            if (r.tag == 1000)
                return true;
        return false;
    }
};

// A press on "切换账户" before 2.5 s stops the login and opens the login
// screen; from 2.5 s on the button takes no touch and the login leaves at 3 s.
TEST_F(LoginStatusViewTest, SwitchingAccountWorksOnlyBeforeTheLoginIsDue)
{
    LoginStatusView* banner = StartLogin();
    ASSERT_NE(banner, nullptr);
    ZQUtil::setIsAutoLogin(true);
    Run(1.0);
    const CGRect button = banner->changeUser()->Frame();
    const CGPoint inside = {button.x + button.width / 2 + banner->contentSize.x,
                            button.y + button.height / 2 + banner->contentSize.y};
    EXPECT_EQ(banner->HitTest(inside, nullptr), banner->changeUser());
    banner->changeUser()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(banner->Superview(), nullptr);
    Run(2.5);
    EXPECT_FALSE(LoginSent());
    EXPECT_FALSE(ZQUtil::isAutoLogin());
    EXPECT_NE(Presented<ZQLoginViewController>(), nullptr);

    ZQPlatform::ResetForTesting();
    m_Sent.clear();
    banner = StartLogin();
    ASSERT_NE(banner, nullptr);
    Run(2.6);
    EXPECT_FALSE(banner->changeUser()->userInteractionEnabled);
    EXPECT_NE(banner->HitTest(inside, nullptr), banner->changeUser());
    EXPECT_FALSE(LoginSent());
    Run(0.5);
    EXPECT_TRUE(LoginSent());
    EXPECT_EQ(ZQPlatform::shared().isLoginingView(), banner) << "the banner stays until the reply";
}

// The two forms: the turning sign with the account's row, the separator and
// the button; the welcome with the name and the greeting and no button.
TEST_F(LoginStatusViewTest, TheFormsShowTheirRowsAndOnlyTheFirstTurns)
{
    UIImage::RegisterImage("TarnwelSDK.bundle/tqx_logining_sign.png", {20, 20});
    LoginStatusView logining({0, 0, 568, 320}, 0, "bob", {154, 117.5f, 260, 85});
    EXPECT_EQ(logining.backView()->Frame(), (CGRect {154, 117.5f, 260, 85}));
    EXPECT_EQ(logining.backView()->Layer().cornerRadius, 5);
    std::shared_ptr<CABasicAnimation> spin = logining.loginSign()->Layer().AnimationForKey("rotationAnimation");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->keyPath, "transform.rotation.z");
    EXPECT_FLOAT_EQ(static_cast<float>(spin->toValue), 6.2831855f);
    EXPECT_EQ(spin->duration, 2);
    EXPECT_EQ(spin->speed, 1.5f);
    EXPECT_TRUE(spin->cumulative);
    EXPECT_TRUE(spin->IsEndless());
    EXPECT_EQ(logining.title()->text, "登录中...");
    // Title 15 pt: "登录中..." is 3 wide and 3 narrow characters.
    const float titleWidth = 3 * 15 + 3 * 9;
    const float x0 = (260 - 22 - (titleWidth + 4) - 5) / 2;
    EXPECT_EQ(logining.loginSign()->Frame(), (CGRect {x0, 5, 22, 25}));
    EXPECT_EQ(logining.title()->Frame(), (CGRect {x0 + 27, 5, titleWidth + 4, 25}));
    EXPECT_EQ(logining.firstRowLabel()->text, "澜塔通行证 : ");
    EXPECT_EQ(logining.secondRowLabel()->text, "bob");
    EXPECT_EQ(logining.separator()->Frame(), (CGRect {0, 60, 260, 0.5f}));
    EXPECT_EQ(logining.changeUser()->Frame(), (CGRect {0, 60.5f, 260, 25}));
    EXPECT_EQ(logining.changeUser()->TitleForState(UIControlStateNormal), "切换账户");

    LoginStatusView welcome({0, 0, 568, 320}, 1, "Ann", {154, 130, 260, 60});
    EXPECT_EQ(welcome.title()->text, "登录成功");
    EXPECT_EQ(welcome.firstRowLabel()->text + welcome.secondRowLabel()->text, "Ann，欢迎回来");
    EXPECT_EQ(welcome.changeUser(), nullptr);
    EXPECT_EQ(welcome.separator(), nullptr);
    EXPECT_EQ(welcome.loginSign()->Layer().AnimationForKey("rotationAnimation"), nullptr);
}

// Both forms cover the whole game, so a tap far from the box never reaches
// it; the welcome names the user by nickname, by user name when the reply
// has none or an empty one.
TEST_F(LoginStatusViewTest, TheBannersSwallowTheGamesTapsAndTheWelcomeNamesTheUser)
{
    struct Case
    {
        const char* nickname;  // the reply's member, with the user name "ann"
        const char* shown;
    };
    const Case cases[] = {{R"(,"nickname":"Ann")", "Ann"}, {"", "ann"}, {R"(,"nickname":"")", "ann"}};
    for (const Case& c : cases)
    {
        ZQPlatform::ResetForTesting();
        LoginStatusView* banner = StartLogin();
        ASSERT_NE(banner, nullptr);
        UIView* game = m_GameRoot->View();
        EXPECT_EQ(game->HitTest({5, 5}, nullptr), banner);
        Run(3.1);
        Reply(1000, std::string(R"({"msg_code":2000,"msg_desc":"ok","mid":"9001","emi":"e","username":"ann")") +
                        c.nickname + "}");
        Run(0.1);
        LoginStatusView* welcome = ZQPlatform::shared().loginSuccessView();
        ASSERT_NE(welcome, nullptr) << c.nickname;
        EXPECT_EQ(welcome->firstRowLabel()->text, c.shown) << c.nickname;
        EXPECT_EQ(game->HitTest({5, 5}, nullptr), welcome);
    }
}

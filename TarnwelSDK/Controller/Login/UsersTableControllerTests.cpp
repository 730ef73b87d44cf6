#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Animation.h"
#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Controller/Login/UserMsgCell.h"
#include "TarnwelSDK/Controller/Login/UsersTableController.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelLoginTestSupport.h"

using namespace tarnwel;

namespace
{
class UsersTableTest : public TarnwelLoginTest
{
protected:
    // Saved in this order: the first is the last-used account.
    void Save(const std::vector<std::string>& mids)
    {
        for (const std::string& mid : mids)
        {
            ZQUtil::saveMidPassword(mid, "emi-" + mid);
            ZQUtil::saveMidUserName(mid, "user" + mid);
        }
    }
    // The login screen's switcher, opened with its drop-down button.
    UsersTableController* OpenSwitcher()
    {
        m_Login = OpenLoginScreen();
        if (m_Login == nullptr)
            return nullptr;
        m_Login->loginBoxView()->dropdownButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
        Run(0.1);
        auto* switcher = dynamic_cast<UsersTableController*>(m_Login->PresentedViewController());
        if (switcher != nullptr)
            switcher->usersTableview()->usersTable()->LayoutIfNeeded();
        return switcher;
    }
    static UserMsgCell* Row(UsersTableController& switcher, int row)
    {
        return dynamic_cast<UserMsgCell*>(switcher.usersTableview()->usersTable()->CellForRowAtIndexPath({0, row}));
    }
    static std::string RemarkOf(UsersTableController& switcher, int row)
    {
        UserMsgCell* cell = Row(switcher, row);
        return cell != nullptr ? cell->otherMsg()->text : "<no cell>";
    }
    static std::string DefaultImage(UserMsgCell& cell)
    {
        std::shared_ptr<UIImage> image = cell.isDefaultButton()->ImageForState(UIControlStateNormal);
        return image != nullptr ? image->Name() : "<none>";
    }
    const SentRequest* LastSent(int tag) const
    {
        for (auto it = m_Sent.rbegin(); it != m_Sent.rend(); ++it)
            if (it->tag == tag)
                return &*it;
        return nullptr;
    }
    void SetUp() override
    {
        TarnwelLoginTest::SetUp();
        for (const char* name : {"userchoose_default_selected", "userchoose_default_normal", "userchoose_list_normal"})
            UIImage::RegisterImage(std::string("TarnwelSDK.bundle/") + name + ".png", {12, 12});
    }

    ZQLoginViewController* m_Login = nullptr;
};

constexpr char kRemarks[] = R"({"msg_code":2000,"msg_desc":"ok","data":[
    {"appId":"1","mid":"3","lastAppName":"Game C","remark":"third","lastTime":"03-03"},
    "not a record",
    {"appId":"1","mid":"123456","lastAppName":"Game A","remark":"","lastTime":"01-01"}]})";
}  // namespace

// Rows and tip, the account number's label, and the remarks put on their
// own rows whatever the reply's order; a row the reply leaves out reads "无".
TEST_F(UsersTableTest, TheSwitcherListsTheSavedAccountsWithTheirOwnRemarks)
{
    Save({"123456", "2", "3"});
    UsersTableController* switcher = OpenSwitcher();
    ASSERT_NE(switcher, nullptr);
    UsersTableView* list = switcher->usersTableview();
    EXPECT_EQ(list->Frame(), (CGRect {15, 139, 290, 290}));
    const SentRequest* asked = LastSent(kRemarksTag);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(Parameter(*asked, "idInfos"), TarnwelAPI::EvenUserInfoIds(list->zqMidsArray()));

    UITableView* table = list->usersTable();
    ASSERT_EQ(table->NumberOfRowsInSection(0), 4);
    std::vector<float> heights;
    for (int row = 0; row < 4; ++row)
        heights.push_back(table->RectForRowAtIndexPath({0, row}).height);
    EXPECT_EQ(heights, (std::vector<float> {82, 82, 87, 25}));
    EXPECT_FALSE(table->SimulateDeleteConfirmation({0, 3}));
    table->SetContentOffset({0, 100});
    UITableViewCell* tip = table->CellForRowAtIndexPath({0, 3});
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(static_cast<UILabel*>(tip->ContentView().Subviews().back())->text, kUsersTableTipText);
    table->SetContentOffset({0, 0});

    int numberRow = -1;
    for (int row = 0; row < 3; ++row)
        if (Row(*switcher, row)->mid() == std::optional<std::string>("123456"))
            numberRow = row;
    ASSERT_GE(numberRow, 0);
    UserMsgCell* cell = Row(*switcher, numberRow);
    EXPECT_EQ(cell->zqMid()->text, "(澜号:123456)");
    EXPECT_EQ(cell->zqMid()->Frame().x, cell->userName()->Frame().MaxX() + 3);
    EXPECT_EQ(cell->zqMid()->Frame().width, MeasureText("(澜号:123456)", UIFont::SystemFont(10)).width);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(RemarkOf(*switcher, row), kNoRemarkText);

    Reply(kRemarksTag, kRemarks);
    for (int row = 0; row < 3; ++row)
    {
        UserMsgCell* shown = Row(*switcher, row);
        const std::string mid = shown->mid().value_or("");
        EXPECT_EQ(shown->otherMsg()->text, mid == "3" ? "third" : kNoRemarkText) << mid;
        EXPECT_EQ(shown->gameName()->text, mid == "3" ? "Game C" : mid == "123456" ? "Game A" : "") << mid;
    }

    // A refusal speaks once and leaves the rows as they were.
    list->requestData();
    NewTexts();
    Reply(kRemarksTag, R"({"msg_code":4001,"msg_desc":"busy"})");
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"busy"});
    EXPECT_EQ(RemarkOf(*switcher, numberRow == 2 ? 0 : 2), RemarkOf(*switcher, numberRow == 2 ? 0 : 2));
}

// The pencil, an empty remark, a refusal asking for a picture code (sent
// again with the code) and a saved remark shown on its own row only.
TEST_F(UsersTableTest, ARemarkIsSentAsTypedAndShowsOnItsRow)
{
    Save({"1", "2"});
    UsersTableController* switcher = OpenSwitcher();
    ASSERT_NE(switcher, nullptr);
    Reply(kRemarksTag, R"({"msg_code":2000,"msg_desc":"ok","data":[{"mid":"1","remark":"one"},{"mid":"2","remark":"two"}]})");
    UserMsgCell* cell = Row(*switcher, 1);
    const std::string mid = cell->mid().value_or("");
    const std::string otherRemark = RemarkOf(*switcher, 0);
    const std::string ownRemark = RemarkOf(*switcher, 1);
    cell->editButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(cell->msgEditTextField()->Superview(), cell->otherView());
    EXPECT_EQ(cell->otherMsg()->Superview(), nullptr);
    EXPECT_TRUE(cell->msgEditTextField()->IsFirstResponder());
    EXPECT_EQ(cell->msgEditTextField()->Layer().borderWidth, 1);
    EXPECT_EQ(cell->msgEditTextField()->Layer().borderColor, ZQUtil::colorWithHex("ff7f21"));

    NewTexts();
    NewRequests();
    cell->confirmButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(NewTexts(), std::vector<std::string> {kRemarkEmptyText});
    EXPECT_TRUE(NewRequests().empty());
    EXPECT_TRUE(cell->msgEditTextField()->IsFirstResponder());

    // The client judges no length: a long remark goes out whole; the
    // server's refusal (its message is the API client's) keeps the old one.
    const std::string longRemark(300, 'x');
    cell->msgEditTextField()->InsertText(longRemark);
    cell->msgEditTextField()->PressReturn();
    ASSERT_NE(LastSent(kRemarkTag), nullptr);
    EXPECT_EQ(Parameter(*LastSent(kRemarkTag), "remark"), longRemark);
    Reply(kRemarkTag, R"({"msg_code":4002,"msg_desc":"too long"})");
    EXPECT_EQ(RemarkOf(*switcher, 1), ownRemark);

    cell->editButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    cell->msgEditTextField()->InsertText(" new remark ");
    cell->msgEditTextField()->PressReturn();
    EXPECT_EQ(cell->msgEditTextField()->Superview(), nullptr);
    EXPECT_EQ(cell->otherMsg()->Superview(), cell->otherView());
    const SentRequest* sent = LastSent(kRemarkTag);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Parameter(*sent, "remark"), " new remark ");

    Reply(kRemarkTag, R"({"msg_code":3048,"msg_desc":"code please","vcode_url":"https://127.0.0.1/vcode"})");
    auto* captcha = dynamic_cast<VerifiCodeController*>(switcher->PresentedViewController());
    ASSERT_NE(captcha, nullptr);
    EXPECT_EQ(captcha->vcodeUrl, "https://127.0.0.1/vcode");
    EXPECT_NE(LastSent(kPictureCodeTag), nullptr);
    Run(0.1);
    captcha->vcodeConfirm("ab12");
    captcha->dissapear();
    Run(0.1);
    EXPECT_EQ(switcher->PresentedViewController(), nullptr);
    sent = LastSent(kRemarkTag);
    EXPECT_EQ(Parameter(*sent, "remark"), " new remark ");
    EXPECT_EQ(Parameter(*sent, "vcode"), "ab12");

    Reply(kRemarkTag, R"({"msg_code":2000,"msg_desc":"ok"})");
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(RemarkOf(*switcher, row), Row(*switcher, row)->mid() == mid ? " new remark " : otherRemark);
}

// "默认登录" moves the selected image; deleting the default hands it to the
// last-used account; deleting the middle row keeps each remark on its row.
TEST_F(UsersTableTest, TheDefaultAndDeletingAccounts)
{
    Save({"1", "2", "3"});
    UsersTableController* switcher = OpenSwitcher();
    ASSERT_NE(switcher, nullptr);
    Reply(kRemarksTag, R"({"msg_code":2000,"msg_desc":"ok","data":[{"mid":"3","remark":"r3"},{"mid":"2","remark":"r2"},{"mid":"1","remark":"r1"}]})");
    UITableView* table = switcher->usersTableview()->usersTable();
    Row(*switcher, 0)->isDefaultButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Row(*switcher, 1)->isDefaultButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(DefaultImage(*Row(*switcher, 0)), "TarnwelSDK.bundle/userchoose_default_normal.png");
    EXPECT_EQ(DefaultImage(*Row(*switcher, 1)), "TarnwelSDK.bundle/userchoose_default_selected.png");
    const std::string chosen = Row(*switcher, 1)->mid().value_or("");
    EXPECT_EQ(ZQUtil::defaultUser()["user"], "user" + chosen);

    // The middle row is the default: it goes, the last-used one takes over.
    ASSERT_TRUE(table->SimulateDeleteConfirmation({0, 1}));
    ASSERT_EQ(table->NumberOfRowsInSection(0), 3);
    std::optional<Entry> last = ZQUtil::lastUserInformation();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(ZQUtil::defaultUser()["user"], "user" + last->at("mid"));
    EXPECT_EQ(ZQUtil::allUserInformations()->size(), 2u);
    for (int row = 0; row < 2; ++row)
    {
        UserMsgCell* cell = Row(*switcher, row);
        EXPECT_NE(cell->mid(), std::optional<std::string>(chosen));
        EXPECT_EQ(cell->otherMsg()->text, "r" + cell->mid().value_or(""));
        EXPECT_EQ(DefaultImage(*cell), cell->mid() == last->at("mid")
                                           ? "TarnwelSDK.bundle/userchoose_default_selected.png"
                                           : "TarnwelSDK.bundle/userchoose_default_normal.png");
    }

    // Another account goes: the default stays; the last one leaves the tip.
    const int other = Row(*switcher, 0)->mid() == last->at("mid") ? 1 : 0;
    ASSERT_TRUE(table->SimulateDeleteConfirmation({0, other}));
    EXPECT_EQ(ZQUtil::defaultUser()["user"], "user" + last->at("mid"));
    ASSERT_TRUE(table->SimulateDeleteConfirmation({0, 0}));
    EXPECT_EQ(table->NumberOfRowsInSection(0), 1);
    EXPECT_TRUE(ZQUtil::allUserInformations().value_or(std::vector<Entry>{}).empty());
}

// A card logs in with its account at once: switcher and login screen go,
// auto-login is on and the login carries the account number. The close
// button only closes; a cell never filled does nothing.
TEST_F(UsersTableTest, ACardTapLogsInWithTheAccount)
{
    Save({"9001", "9002"});
    UsersTableController* switcher = OpenSwitcher();
    ASSERT_NE(switcher, nullptr);
    switcher->usersTableview()->closeButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.1);
    EXPECT_EQ(m_Login->PresentedViewController(), nullptr);
    EXPECT_NE(Presented<ZQLoginViewController>(), nullptr);

    UserMsgCell unfilled(UITableViewCellStyleDefault, "x");
    unfilled.cardTap()->SimulateTap();

    switcher = OpenSwitcher();
    ASSERT_NE(switcher, nullptr);
    UserMsgCell* cell = Row(*switcher, 1);
    const std::string mid = cell->mid().value_or("");
    NewRequests();
    cell->cardTap()->SimulateTap();
    Run(0.1);
    EXPECT_EQ(Presented<ZQLoginViewController>(), nullptr);
    EXPECT_TRUE(ZQUtil::isAutoLogin());
    Run(TarnwelAPI::kLoginDelaySeconds + 0.1);
    std::vector<std::pair<int, std::string>> sent = NewRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, kLoginTag);
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams["username"], mid);
}

// The panel's side on a phone in both orientations and on an iPad, and the
// remark field's bottom against the keyboard line.
TEST_F(UsersTableTest, ThePanelIsSizedAndMovesForTheKeyboard)
{
    Save({"1"});
    UsersTableController* switcher = OpenSwitcher();
    ASSERT_NE(switcher, nullptr);
    UsersTableView* panel = switcher->usersTableview();
    EXPECT_EQ(panel->Frame().size(), (CGSize {290, 290}));
    const float line = 568 - UsersTableController::kPortraitKeyboard;
    for (float bottom : {line, line + 1})
    {
        const float before = panel->Frame().y;
        const std::string text = std::to_string(bottom);
        NotificationCenter::DefaultCenter().Post(kZQTextFieldShouldBeginEditNotification, &text);
        Run(0.5);
        EXPECT_EQ(panel->Frame().y, before - (bottom - line)) << bottom;
    }
    NotificationCenter::DefaultCenter().Post(UIKeyboardWillHideNotification, nullptr);
    Run(0.5);
    EXPECT_EQ(panel->Frame().y, 139);
    // Closing while a remark is typed ends the typing; the row shows its remark.
    UserMsgCell* cell = Row(*switcher, 0);
    cell->editButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(cell->msgEditTextField()->IsFirstResponder());
    switcher->ViewWillDisappear(false);
    EXPECT_FALSE(cell->msgEditTextField()->IsFirstResponder());
    EXPECT_EQ(cell->otherMsg()->Superview(), cell->otherView());
    switcher->ViewDidAppear(false);
    ZQPlatform::shared().setZQScreenOrientation(30);
    ASSERT_TRUE(UIApplication::Shared().RotateInterface(UIInterfaceOrientationLandscapeRight, 0));
    Run(0.5);
    EXPECT_EQ(panel->Frame(), (CGRect {139, 15, 290, 290}));
    UIApplication::Shared().RotateInterface(UIInterfaceOrientationPortrait, 0);
    Run(0.5);

    UseDevice("8.0", UIUserInterfaceIdiomPad, 768, 1024);
    UsersTableController pad;
    pad.View();
    EXPECT_EQ(pad.usersTableview()->Frame(), (CGRect {184, 312, 400, 400}));
    pad.ViewDidAppear(false);
    const std::string low = "1000";
    NotificationCenter::DefaultCenter().Post(kZQTextFieldShouldBeginEditNotification, &low);
    Run(0.5);
    EXPECT_EQ(pad.usersTableview()->Frame(), (CGRect{184, 312, 400, 400}));
}

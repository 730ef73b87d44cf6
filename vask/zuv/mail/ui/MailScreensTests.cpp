// The mail view on the player's own frames: opening asks for the mailbox
// and, with unread mail, plays the receive sound once; the rows list unread
// first; a tapped unread mail sends one read request with its 64-bit id, a
// read one none; a mail without awards shows its close button only; the
// sender line and award section follow the text's height; a claim that
// would overflow tips and keeps the panel; a claim sends its request,
// closes the panel and shows the appendix; claim-all counts unclaimed
// appendices only; a second mail opened at once is the one shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/HeardSounds.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "Tests/vask/zuv/ServerTestSupport.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mail/MailDomain.h"
#include "vask/zuv/mail/ui/MailScreens.h"
#include "vask/zuv/mail/ui/ZuvMailScreensLiterals.h"
#include "vask/zuv/mail/ZuvMailLiterals.h"
#include "vask/zuv/ZuvClock.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::HeardSounds, "Tests", "MailScreensSounds")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "MailScreensFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace mailscreentest
{
namespace L = LudraLiterals;
using namespace vask::zuv::mail;
using LudraEngine::GameObject;
using testtree::NewObject;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::fighterfix::kPill30;

// The server clock's start in both runs; the mails' SendTime values are set back from the clock by
// 500 to 3000.
constexpr int64_t kStart = 1'700'000'000'000;
// Equals 2^32 + 5, so an id cut to 32 bits anywhere on the way to the request would arrive as 5
// and fail the comparison.
constexpr int64_t kBig = 4294967301;

// Handed to the harness as options.classes; FiberRoot is added because the scenario puts one in
// the scene itself.
void DeclareClasses()
{
    DeclareMailSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
}

GameObject* Label(const char* name, GameObject* parent, int32_t height = 20)
{
    GameObject* go = NewObject(name, parent);
    auto* label = go->AddComponent<vask::widgets::UILabel>();
    label->set_width(300);
    label->set_height(height);
    return go;
}

std::string Text(GameObject* label)
{
    return label->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8();
}

// Calls the listener's handler directly, with no camera or touch involved. The view and the rows
// bind their handlers in Start, so frames must have run since the object was made; NotNull catches
// a button without one.
void Click(GameObject* button)
{
    Kelto::NotNull(vask::widgets::UIEventListener::Get(button)->onClick.Get())->Invoke(button);
}

void SetY(GameObject* obj, float y)
{
    obj->get_transform()->set_localPosition(LudraEngine::Vector3(0, y, 0));
}

float Y(GameObject* obj)
{
    return obj->get_transform()->get_localPosition().y;
}

// The appendix object is there even with no pills, so a mail without awards is tested with an
// empty list and not with a null one.
Mail* NewMail(int64_t id, int64_t sent, MailStatus status, const char* title, int32_t pills, bool gained = false)
{
    auto* mail = Kelto::New<Mail>();
    mail->MailID = id;
    mail->SendTime = sent;
    mail->ExistTime = 1'000'000'000;
    mail->Status = status;
    mail->title = Kelto::Str(title);
    mail->content = Kelto::Str(std::string("About ") + title);
    mail->IsGained = gained;
    mail->Appendix = vask::zuv::basal::domain::AwardList::Create(nullptr);
    if (pills > 0)
        mail->Appendix->GetAwardList()->Add(Kelto::New<vask::zuv::basal::domain::Award>(kPill30, pills));
    return mail;
}

struct View
{
    MailController* view;
    MailPanelController* list;
    MailReadController* read;
};

// Builds by hand the object tree that the prefab would supply. The scroll views and awardItemList
// are left unset, so the code that depends on them is passed over in this run.
View NewView()
{
    GameObject* root = NewObject("Mail", nullptr);
    // Kept inactive while it is wired: OnEnable and Start run on an active object and would meet
    // fields that are still null.
    root->SetActive(false);
    auto* view = root->AddComponent<MailController>();
    view->mailPanel = NewObject("List", root);
    auto* list = view->mailPanel->AddComponent<MailPanelController>();
    list->grid = NewObject("Grid", view->mailPanel);
    list->grid->AddComponent<vask::widgets::UIGrid>();
    list->oneKeyBtn = NewObject("OneKey", view->mailPanel);
    // One object for two controllers: the list shows or hides it, the view handles its click.
    view->oneKeyBtn = list->oneKeyBtn;
    view->mailPanelCloseBtn = NewObject("Close", view->mailPanel);
    list->mailItem = NewObject("Row", view->mailPanel);
    auto* row = list->mailItem->AddComponent<MailMessageController>();
    row->unreadBg = NewObject("UnreadBg", list->mailItem);
    row->readBg = NewObject("ReadBg", list->mailItem);
    row->unreadIcon = NewObject("UnreadIcon", list->mailItem);
    row->readIcon = NewObject("ReadIcon", list->mailItem);
    row->title = Label("Title", list->mailItem);
    row->name = Label("Name", list->mailItem);
    row->time = Label("Time", list->mailItem);
    list->mailItem->SetActive(false);

    view->mailReadPanel = NewObject("Read", root);
    auto* read = view->mailReadPanel->AddComponent<MailReadController>();
    read->title = Label("Title", view->mailReadPanel);
    read->content = Label("Content", view->mailReadPanel, 40);
    read->name = Label("Sender", view->mailReadPanel, 24);
    SetY(read->content, 100);
    SetY(read->name, 40);  // minHeight 60
    read->closePanelBtn = NewObject("ClosePanel", view->mailReadPanel);
    read->getRewardBtn = NewObject("Claim", view->mailReadPanel);
    view->getRewardBtn = read->getRewardBtn;
    view->mailReadPanelCloseBtn = NewObject("CloseRead", view->mailReadPanel);
    view->mailReadPanelConfirmCloseBtn = read->closePanelBtn;
    read->line = NewObject("Line", view->mailReadPanel);
    read->awardTip = NewObject("AwardTip", view->mailReadPanel);
    read->goodsAwardBg = NewObject("GoodsBg", view->mailReadPanel);
    read->goodsContainer = NewObject("Goods", view->mailReadPanel);
    read->grid = NewObject("GoodsGrid", read->goodsContainer);
    read->grid->AddComponent<vask::widgets::UIGrid>();
    // It has no CommonIconController, so the fill skips UpdateData and only scales and activates
    // the icon.
    read->awardIns = NewObject("Icon", read->goodsContainer);
    read->awardIns->SetActive(false);
    // Activation comes last. It runs MailController::OnEnable, which sends the mailbox request, so
    // the services must be in place before NewView is called.
    root->SetActive(true);
    return {view, list, read};
}

// Counts active rows only, since the pool can keep hidden ones. Before the first rebuild there is
// no list and the count is 0.
int Shown(MailPanelController* list)
{
    int n = 0;
    for (int32_t i = 0; list->itemList != nullptr && i < list->itemList->get_Count(); ++i)
        n += list->itemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return n;
}

MailMessageController* RowAt(MailPanelController* list, int32_t i)
{
    return list->itemList->get_Item(i)->GetComponent<MailMessageController>();
}

// Runs one continuous scenario: later counts of requests build on the earlier clicks, so a step
// added in the middle can shift the numbers expected after it.
int RunMailView()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    vask::zuv::ZuvClock::set_ServerStartTime(kStart);
    // Gives Zuv::RunFiber an object to run on, which the reading panel's fill needs.
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    vask::zuv::Zuv::AudioManager = Kelto::New<vask::zuv::testing::HeardSounds>();
    std::vector<std::string>& heard = vask::zuv::testing::HeardSounds::Heard();
    heard.clear();
    world.host.Register(Kelto::New<MailModelOwner>(Kelto::New<MailModelOwner::Rows>()));
    auto* box = world.host.Register(Kelto::New<MailOwner>());
    const int64_t now = vask::zuv::ZuvClock::GetServerTime();
    // Added in an order that differs from the expected one, Guild, Plain, Old, so the check on the
    // rows can't pass by insertion order.
    box->AddMail(NewMail(7, now - 3000, MailStatus::READED, "Old", 0));
    box->AddMail(NewMail(kBig, now - 1000, MailStatus::UNREAD, "Guild", 3));
    box->AddMail(NewMail(9, now - 2000, MailStatus::UNREAD, "Plain", 0));
    // Stands in for the stack limit: more than 99 is too many, so 500 pills are refused while 3
    // fit.
    vask::zuv::basal::domain::DomainHost::SetGoodsOverlap(
        vask::zuv::basal::domain::DomainHost::GoodsOverlap::FromLambda([](int32_t, int32_t num) { return num > 99; }));
    std::vector<std::string> tips;
    using Tip = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
        Tip::Handler::FromLambda([&](Tip::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    std::vector<int32_t> rewarded;
    // Records the counts and opens no reward screen. The lambda refers to a local vector, so
    // showReward has to be set back to null before the function returns.
    MailController::showReward = MailController::ShowReward::FromLambda([&](vask::zuv::basal::domain::AwardPack* pack) {
        for (int32_t i = 0; i < pack->GetAwardList()->get_Count(); ++i)
            rewarded.push_back(pack->GetAwardList()->get_Item(i)->get_Num());
    });

    View v = NewView();
    // Frames for Start to bind the clicks, for the list to build its rows and for the new rows to
    // bind theirs.
    harness.RunFrames(2);
    const auto receive = vask::zuv::main::ZuvAudioName::MAIL_RECEIVE()->ToUTF8();
    int received = 0;
    for (const std::string& s : heard)
        received += s == receive ? 1 : 0;
    harness.Check(ctx.RequestIDs() == std::vector<int32_t>{vask::zuv::server::MailService::OPERATION_ID_GetMailList} && received == 1,
                  "opening asks for the mailbox once and plays the receive sound once");
    harness.Check(Shown(v.list) == 3 && Text(RowAt(v.list, 0)->title) == "Guild" && Text(RowAt(v.list, 1)->title) == "Plain" &&
                      Text(RowAt(v.list, 2)->title) == "Old" && RowAt(v.list, 0)->unreadBg->get_activeSelf() &&
                      !RowAt(v.list, 2)->unreadBg->get_activeSelf() && RowAt(v.list, 2)->readIcon->get_activeSelf() &&
                      v.list->oneKeyBtn->get_activeSelf(),
                  "unread first, newest first; the read row's marks; claim-all shown");

    // A read mail: no request; no awards: the close button only.
    Click(RowAt(v.list, 2)->get_gameObject());
    // The fill takes three steps, with two yields between them; four frames let it finish.
    harness.RunFrames(4);
    harness.Check(ctx.Requests().size() == 1 && v.view->mailReadPanel->get_activeSelf() && Text(v.read->title) == "Old",
                  "a read mail opens without a request");
    harness.Check(v.read->closePanelBtn->get_activeSelf() && !v.read->getRewardBtn->get_activeSelf() &&
                      !v.read->awardTip->get_activeSelf() && !v.read->goodsAwardBg->get_activeSelf() &&
                      !v.read->goodsContainer->get_activeSelf(),
                  "no awards: the close button, no claim, tip, background or goods");
    // The text is 40 high, less than minHeight 60, so 60 counts: the sender line goes to 30 and
    // the goods to 30 - 24 - 10 = -4.
    harness.Check(Y(v.read->name) == 100 - 60 - 10 && Y(v.read->goodsContainer) == 100 - 70 - 24 - 10,
                  ("a short text: the sender line minHeight + 10 below, the goods 10 below it: " + std::to_string(Y(v.read->name)) +
                   " " + std::to_string(Y(v.read->goodsContainer)))
                      .c_str());

    // An unread mail with pills, then at once the plain one: one read
    // request each, the later one shown.
    Click(RowAt(v.list, 0)->get_gameObject());
    // No frame passes between the two clicks, so the first fill has to be stopped for the second
    // mail to stay.
    Click(RowAt(v.list, 1)->get_gameObject());
    harness.RunFrames(4);
    std::vector<FeatureTestContext::Sent> sent = ctx.Requests();
    const int32_t read = vask::zuv::server::MailService::OPERATION_ID_ReadMail;
    harness.Check(sent.size() == 3 && sent[1].handlerID == read && sent[1].params == std::vector<int64_t>{kBig} &&
                      sent[2].handlerID == read && sent[2].params == std::vector<int64_t>{9} && Text(v.read->title) == "Plain" &&
                      v.read->get_Mail()->MailID == 9,
                  "each unread mail one 106402 with its 64-bit id; the later mail is the one shown");

    // The pills' mail with a tall text: the sender line its height + 10 below.
    v.read->content->GetComponent<vask::widgets::UILabel>()->set_height(90);
    // No reply has marked Guild as read, so this click sends a fourth request, which the count
    // after the refused claim includes.
    Click(RowAt(v.list, 0)->get_gameObject());
    harness.RunFrames(4);
    harness.Check(Text(v.read->title) == "Guild" && v.read->getRewardBtn->get_activeSelf() && !v.read->closePanelBtn->get_activeSelf() &&
                      v.read->goodsContainer->get_activeSelf() && v.read->goodsAwardItemList->get_Item(0)->get_activeSelf(),
                  "an appendix: the claim button, the goods shown");
    // Now the text's 90 exceeds 60: the sender line goes to 0 and the goods to -34.
    harness.Check(Y(v.read->name) == 100 - 90 - 10 && Y(v.read->goodsContainer) == 0 - 24 - 10,
                  ("a taller text: the text's height + 10 below: " + std::to_string(Y(v.read->name))).c_str());

    // An overflowing claim tips and keeps the panel.
    v.read->get_Mail()->Appendix->GetAwardList()->get_Item(0)->set_Num(500);
    Click(v.view->getRewardBtn);
    // Still 4 requests, each from before the claim: the refusal comes before anything is sent.
    harness.Check(tips.size() == 1 && v.view->mailReadPanel->get_activeSelf() && ctx.Requests().size() == 4,
                  "an overflowing claim only tips");
    v.read->get_Mail()->Appendix->GetAwardList()->get_Item(0)->set_Num(3);
    Click(v.view->getRewardBtn);
    sent = ctx.Requests();
    harness.Check(sent.back().handlerID == vask::zuv::server::MailService::OPERATION_ID_GainAppendix &&
                      sent.back().params == std::vector<int64_t>{kBig} && !v.view->mailReadPanel->get_activeSelf(),
                  "a claim sends 106403 with the id and closes the panel");
    // No server answers here, so the reply is handed to the callback of the last queued request,
    // which is the claim just sent.
    auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(
        ctx.server.server->sendQueue);
    auto* answer = Kelto::New<vask::zuv::basal::ZuvResponse>();
    // GainRewardHandler ignores a reply whose get_Succeed is false, so the value has to count as
    // success.
    answer->result = 100;
    queue->GetByIndex(queue->get_Count() - 1)->callback->Invoke(answer);
    harness.Check(rewarded == std::vector<int32_t>{3}, "the claim's reply shows the appendix");

    // Claim-all: with every visible mail read it does nothing, even while a
    // read mail holds an unclaimed appendix; an unread mail makes it claim.
    const size_t before = ctx.Requests().size();
    // Set by hand, so Guild's pills no longer count as unclaimed.
    box->GetMail(kBig)->IsGained = true;
    for (int64_t id : {int64_t{7}, kBig, int64_t{9}})
        box->GetMail(id)->Status = MailStatus::READED;
    // Read, but with 2 pills unclaimed: without it, claim-all could stay silent simply because
    // there was nothing to claim.
    box->AddMail(NewMail(11, now - 500, MailStatus::READED, "Read with pills", 2));
    Click(v.view->oneKeyBtn);
    harness.Check(ctx.Requests().size() == before, "every mail read: claim-all sends nothing");
    // Plain itself has no awards, so being unread is what makes the difference; the 2 pills
    // collected are within the limit.
    box->GetMail(9)->Status = MailStatus::UNREAD;
    Click(v.view->oneKeyBtn);
    harness.Check(ctx.Requests().size() == before + 1 &&
                      ctx.Requests().back().handlerID == vask::zuv::server::MailService::OPERATION_ID_GainAllAppendix,
                  "an unread mail: claim-all claims");
    // Both replacements are static state, and showReward refers to a local vector, so they are
    // cleared before the locals go.
    MailController::showReward = nullptr;
    vask::zuv::basal::domain::DomainHost::SetGoodsOverlap(nullptr);
    return harness.Finish();
}

// Adds to the mail classes those of the interface root and camera that the prefab is shown under.
void DeclarePrefabClasses()
{
    DeclareMailSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
}

// The reading panel as the mail bundle ships it, on Mesa, beside the list:
// a guild mail whose text names the guild, the sender line under it and
// the appendix's icon, against Tests/golden/mail-read.png.
int RunReadGolden()
{
    ScreenHarnessOptions options;
    options.classes = &DeclarePrefabClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // The early returns go through Finish too, so the run still ends with the harness's verdict.
    if (!vask::zuv::testing::LaunchOver(harness, "mail-bundles.txt", L::kMailBundle))
        return harness.Finish();
    vask::zuv::testing::ServerContext server;
    // Set before the prefab is loaded, because MailController asks for its service as soon as it
    // is enabled.
    vask::zuv::Zuv::context = server.context.Get();
    FighterWorld world;
    vask::zuv::ZuvClock::set_ServerStartTime(kStart);
    world.host.Register(Kelto::New<MailModelOwner>(Kelto::New<MailModelOwner::Rows>()));
    auto* box = world.host.Register(Kelto::New<MailOwner>());
    const int64_t now = vask::zuv::ZuvClock::GetServerTime();
    // Both mails are already read, so opening one sends no read request and the list plays no
    // receive sound.
    Mail* guild = NewMail(kBig, now - 1000, MailStatus::READED, "Welcome to the guild", 3);
    guild->content = Kelto::Str("Bo took you into the guild Ravens.");
    box->AddMail(guild);
    box->AddMail(NewMail(9, now - 2000, MailStatus::READED, "Left the guild", 0));
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* root = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kMailBundle), L::kMailPanelPrefab);
    if (root == nullptr)
        return harness.Finish();
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(root, ui.root);
    // Start subscribes to OnReadMail, so frames must pass before the event below is raised, or the
    // view would not hear it.
    harness.RunFrames(2);
    // Raised directly instead of tapping a row; ReadMailHandler looks only at the mail, so the
    // sender can be null.
    MailEvents::get_INS()->OnReadMail->Trigger(nullptr, MailEventArgs::Create(guild));
    harness.RunFrames(5);
    auto* read = root->GetComponentInChildren<MailReadController>();
    harness.Check(read != nullptr && read->get_Mail() == guild && Text(read->title) == "Welcome to the guild" &&
                      read->getRewardBtn->get_activeSelf(),
                  "the reading panel shows the guild mail with its claim button");
    harness.MatchesGolden("mail-read");
    vask::zuv::Zuv::context = nullptr;
    return harness.Finish();
}
}  // namespace mailscreentest

// EXPECT_EXIT runs the scenario in a child process, so the static state it sets doesn't reach
// other tests. Exit code 0 is the sign of success, which is why the harness's result is passed to
// std::exit.
TEST(MailScreens, TheViewListsReadsAndClaimsMail)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(mailscreentest::RunMailView()), ::testing::ExitedWithCode(0), "");
}

// A separate process again, since this run prepares the harness with other classes and graphics
// options.
TEST(MailScreens, TheReadingPanelDrawsOnMesaAsItsGoldenShows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(mailscreentest::RunReadGolden()), ::testing::ExitedWithCode(0), "");
}

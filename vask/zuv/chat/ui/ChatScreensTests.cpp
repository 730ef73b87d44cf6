// The chat screens' parts on the real engine, built in code: the send
// panel's checks and its pause, counted down a second at a time and
// resumed on reopening; the rows' VIP digits and notice blocks; the
// layout's lines, capped at five; the tabs' colours and the guild tab of a
// player without a guild; the fetch every TimeGap seconds while open; and
// the screen from the chat bundle drawing the world channel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ChannelDTO.h"
#include "vask/dto/ChatDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/chat/ChatSceneClasses.h"
#include "vask/zuv/chat/ChatSOHandler.h"
#include "vask/zuv/chat/ui/ChatMessageLayout.h"
#include "vask/zuv/chat/ui/ChatMessageRows.h"
#include "vask/zuv/chat/ui/ChatScreen.h"
#include "vask/zuv/chat/ui/ChatScreenClasses.h"
#include "vask/zuv/chat/ui/ChatSendMessageController.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/ZuvClock.h"

namespace chatscreens
{
using Kelto::Game::kKeltoAssembly;
// An empty behaviour, needed only because the game's root setup takes a component on a live
// object.
class FiberRoot : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
}  // namespace chatscreens
// Both classes are called FiberRoot in C++, so each is given its own name under "Tests". The
// macros take fully qualified types and therefore stand outside the namespace, which is closed
// before them and reopened after.
KELTO_DEFINE_NAMED(chatscreens::FiberRoot, "Tests", "ChatScreensFiberRoot")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "ChatScreensAssetFiberRoot")

namespace chatscreens
{
using namespace vask::zuv;
using namespace vask::zuv::chat;
using LudraEngine::GameObject;
using testtree::NewObject;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;
// The server time base in milliseconds. Message times are written as offsets from it, so kStart +
// 10 is ten milliseconds later, not ten seconds.
constexpr int64_t kStart = 1'700'000'000'000;

// Declares just the behaviours the code-built screens add. The test that loads the bundle needs
// the longer list in DeclareBundleClasses.
void DeclareClasses()
{
    Kelto::ClassOf<ChatSendMessageController>();
    Kelto::ClassOf<ChatMessageContentController>();
    Kelto::ClassOf<ChatMessageController>();
    Kelto::ClassOf<ChatController>();
    Kelto::ClassOf<FiberRoot>();
}

// The label is a child object of its own, because the code under test looks labels up below the
// button or tab and the tests fetch them as child 0.
GameObject* NewLabel(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

// The input needs its label assigned by hand, since no prefab does it here. The label is also the
// input's first child, which the send panel test relies on when it reads the drawn text.
GameObject* NewInput(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    auto* input = go->AddComponent<vask::widgets::UIInput>();
    input->label = NewLabel("Label", go)->GetComponent<vask::widgets::UILabel>();
    return go;
}

// A label without text reads as an empty string, so the checks can compare without a null test.
std::string TextOf(GameObject* label)
{
    System::String* text = basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Sets the value directly instead of sending key events, so what is tested is how the panel treats
// a finished text, not the typing.
void Type(GameObject* input, const char* text)
{
    input->GetComponent<vask::widgets::UIInput>()->set_value(Kelto::Str(text));
}

// Calls the click listener directly, with no camera or ray cast. It therefore reaches the handler
// even when the button is disabled.
void Tap(GameObject* obj)
{
    vask::widgets::UIEventListener::Get(obj)->OnClick();
}

// The game state the code-built screens read: a clock the tests control, a player, the chat
// channels and a record of the tips shown. Create it after the harness has started, since it makes
// engine objects at once.
struct World
{
    // The defaults are chosen so that the refusals can be tested first: the level limit is 10
    // while the player has no level yet, and the guild id -1 stands for a player without a guild.
    World()
    {
        TestClock::Install();
        TestClock::Now() = 100.0f;
        ZuvClock::set_ServerStartTime(kStart);
        Zuv::SetupLudraRoot(NewObject("Root", nullptr)->AddComponent<FiberRoot>());
        ctx.SetProperty(L::kChatLevelLimitKey, "10");
        player = ctx.host.Register(Kelto::New<player::Player>());
        player->set_UnionID(-1);
        channels = ctx.host.Register(Kelto::New<ChatChannelOwner>());
        ctx.host.Register(Kelto::New<ChatSystemNoticeModelOwner>(Kelto::New<System::Collections::Generic::List<ChatSystemNoticeModel*>>()));
        auto* events = MainEvents::get_INS();
        // Tips are caught at the event that asks for a tip box, so no tip screen has to exist. The
        // handler captures this World, which ties its life to the destructor below.
        events->onRequestTipBoxOpen->Add(MainEvents::E<TipBoxArgs*>::Handler::FromLambda(
            [this](MainEvents::E<TipBoxArgs*>::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    }
    // The event object outlives this World, so a handler left on it would write into a destroyed
    // tips vector. RemoveAll clears the whole event, not just the handler added here.
    ~World() { MainEvents::get_INS()->onRequestTipBoxOpen->RemoveAll(); }
    // Counts the requests recorded so far for one operation. The count is cumulative, so a check
    // for "no more" has to compare it with an earlier reading.
    size_t Sent(int32_t id)
    {
        size_t n = 0;
        for (int32_t handler : ctx.RequestIDs())
            n += handler == id ? 1 : 0;
        return n;
    }

    vask::zuv::testing::FeatureTestContext ctx;
    player::Player* player = nullptr;
    ChatChannelOwner* channels = nullptr;
    std::vector<std::string> tips;
};

// Builds the panel on an inactive object, so that Awake and OnEnable run only when the caller
// activates it. By then the inputs and the button are assigned; on an active object Awake would
// run inside AddComponent and find neither a button to listen to nor inputs to limit.
ChatSendMessageController* NewSendPanel()
{
    GameObject* root = NewObject("SendPanel", nullptr);
    root->SetActive(false);
    auto* panel = root->AddComponent<ChatSendMessageController>();
    panel->commonInput = NewInput("Common", root);
    panel->nameInput = NewInput("Name", root);
    panel->privateChatInput = NewInput("Private", root);
    panel->sendBtn = NewObject("Send", root);
    panel->sendBtn->AddComponent<LudraEngine::BoxCollider>();
    panel->sendBtn->AddComponent<vask::widgets::UIButton>();
    NewLabel("Caption", panel->sendBtn);
    return panel;
}

// The caption label is the only child made under the send button, so child 0 is always it.
std::string Caption(ChatSendMessageController* panel)
{
    return TextOf(panel->sendBtn->get_transform()->GetChild(0)->get_gameObject());
}

// Walks one panel through the refusals, a successful post with its full pause, and a reopening in
// the middle of a pause. The steps build on each other: the tip counts rise from one to three, and
// the request list must still be empty when the first post is made.
int RunSendPanel()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    World world;
    ChatSendMessageController* panel = NewSendPanel();
    // The panel has never sent anything, so the time since its last post is far longer than the
    // pause and OnEnable goes straight to the enabled button.
    panel->get_gameObject()->SetActive(true);
    panel->set_ChatChannelType(ChatChannelType::WORLD);
    harness.Check(Caption(panel) == "Send", "the first opening enables the button");

    // Below the level limit: the tip box, nothing sent, no pause.
    // No lord yet: the player's level is 0.
    Type(panel->commonInput, "hello");
    // Level 0 is below the limit of 10, so SendMessage returns before it reads the text or starts
    // the pause. The caption still being "Send" proves the latter.
    Tap(panel->sendBtn);
    harness.Check(world.tips.size() == 1 && world.ctx.RequestIDs().empty() && Caption(panel) == "Send",
                  "below the level limit: a tip and nothing sent");
    // A limit of 0 lets level 0 through, because the comparison is strictly less than. The next
    // refusals therefore come from the text checks and not from the level.
    world.ctx.SetProperty(L::kChatLevelLimitKey, "0");
    Type(panel->commonInput, "");
    Tap(panel->sendBtn);
    harness.Check(world.tips.size() == 2 && world.ctx.RequestIDs().empty() && Caption(panel) == "Send",
                  "an empty text: a tip and nothing sent");
    // The private text is filled and only the name is missing, so this tip can come only from the
    // addressee check.
    panel->set_ChatChannelType(ChatChannelType::PERSON);
    Type(panel->privateChatInput, "psst");
    Tap(panel->sendBtn);
    harness.Check(world.tips.size() == 3 && world.ctx.RequestIDs().empty(), "an empty addressee: a tip and nothing sent");
    harness.Check(!panel->commonInput->get_activeSelf() && panel->nameInput->get_activeSelf(), "the private inputs on PERSON");

    // A post: 10, 9 ... 1, then the caption.
    panel->set_ChatChannelType(ChatChannelType::WORLD);
    Type(panel->commonInput, "hello");
    Tap(panel->sendBtn);
    harness.Check(world.Sent(server::ChatService::OPERATION_ID_Speak) == 1, "the post is sent");
    // Starts with the caption right after the tap, which is already the full pause of 10, and then
    // gains an entry only when the caption changes. Each number thus appears once, however many
    // frames it stays on screen.
    std::vector<std::string> shown{Caption(panel)};
    harness.RunUntil(
        [&] {
            if (Caption(panel) != shown.back())
                shown.push_back(Caption(panel));
            return shown.back() == "Send";
        },
        "the pause ends", 30 * 15);
    std::string all;
    for (const std::string& s : shown)
        all += s + ",";
    harness.Check(all == "10,9,8,7,6,5,4,3,2,1,Send,", ("the count-down: " + all).c_str());
    // Either reading will do: the label's drawn text or the input's own value, as the label may be
    // showing something other than the value.
    harness.Check(TextOf(panel->commonInput->get_transform()->GetChild(0)->get_gameObject()).empty() ||
                      panel->commonInput->GetComponent<vask::widgets::UIInput>()->get_value()->ToUTF8().empty(),
                  "the input is emptied");

    // Closed 4 s after a post and reopened 3 s later: from 3.
    panel->lastSendTime = ZuvClock::GetServerTime() - 7000;
    panel->get_gameObject()->SetActive(false);
    panel->get_gameObject()->SetActive(true);
    harness.Check(Caption(panel) == "3", ("reopened 7 s after the post: " + Caption(panel)).c_str());
    panel->set_ChatChannelType(ChatChannelType::NOTICE);
    harness.Check(!panel->get_gameObject()->get_activeSelf(), "no panel on NOTICE");
    return harness.Finish();
}

// Checks the parts that need no channel data: the VIP digit sprites, the notice block heights and
// the message body layout.
int RunRowsAndLayout()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    World world;
    GameObject* one = NewObject("Vip1", nullptr);
    GameObject* two = NewObject("Vip2", nullptr);
    one->AddComponent<vask::widgets::UISprite>();
    two->AddComponent<vask::widgets::UISprite>();
    // Joins the digits with a plus only when the second sprite is showing, so a stale second digit
    // that is merely hidden does not count.
    auto sprites = [&] {
        return one->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() +
               (two->get_activeSelf() ? "+" + two->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() : "");
    };
    // The two-digit level comes first on purpose: it shows the second sprite, and the one-digit
    // level after it must hide that sprite again. Level 0 still shows the digit 0 and not an empty
    // badge.
    ChatMessageTitleController::SetVip(one, two, 12);
    harness.Check(sprites() == "1+2", ("VIP 12: " + sprites()).c_str());
    ChatMessageTitleController::SetVip(one, two, 7);
    harness.Check(sprites() == "7", ("VIP 7: " + sprites()).c_str());
    ChatMessageTitleController::SetVip(one, two, 0);
    harness.Check(sprites() == "0", ("VIP 0: " + sprites()).c_str());
    // The values cover both sides of a rule: 80 stays as it is, while 100 and 125 each gain 12.
    harness.Check(ChatSystemMessageInfoController::BackgroundHeight(80) == 80 &&
                      ChatSystemMessageInfoController::BackgroundHeight(100) == 112 &&
                      ChatSystemMessageInfoController::BackgroundHeight(125) == 137,
                  "notice blocks 80, 100 and 125 high");

    // Lines: one is 100 high, each further one 25 more, five at most.
    GameObject* body = NewObject("Body", nullptr);
    body->AddComponent<vask::widgets::UIWidget>();
    // The layout gets a container and two template objects, one for text and one for faces, which
    // a prefab would otherwise supply.
    auto* layout = body->AddComponent<ChatMessageContentController>();
    layout->messageContainer = NewObject("Container", body);
    layout->labelIns = NewLabel("LabelIns", body);
    layout->faceIns = NewObject("FaceIns", body);
    layout->faceIns->AddComponent<vask::widgets::UISprite>();
    // With n lines the height is 100 + 25 * (n - 1): two lines give 125. Seven lines are cut to
    // five, so the last case gives 100 + 25 * 4 = 200 and five labels.
    const struct
    {
        const char* text;
        int32_t height;
        int32_t labels;
    } cases[] = {{"one", 100, 1}, {"one\ntwo", 125, 2}, {"1\n2\n3\n4\n5\n6\n7", 200, 5}};
    for (const auto& c : cases)
    {
        // Each body goes through the same conversion from a server line as in the game, and into
        // the same layout, so every case after the first also tests the replacing of an earlier
        // body.
        layout->set_Message(ChatSOHandler::ToMessage(105301, [&] {
            auto* line = Kelto::New<dto::ChatDTO>();
            line->set_speakerID(2);
            line->set_content(Kelto::Str(c.text));
            return line;
        }()));
        harness.Check(layout->get_Height() == c.height && layout->labelCur->get_Count() == c.labels,
                      (std::string("the body ") + c.text + ": " + std::to_string(layout->get_Height()) + " high, " +
                       std::to_string(layout->labelCur->get_Count()) + " labels")
                          .c_str());
    }
    // A second body leaves none of the first shown.
    int32_t shownLabels = 0;
    // Counts only active children, since labels of earlier bodies may stay in the container as
    // long as they are hidden. Any still showing would push the count over the last body's five.
    for (int32_t i = 0; i < layout->messageContainer->get_transform()->get_childCount(); ++i)
        shownLabels += layout->messageContainer->get_transform()->GetChild(i)->get_gameObject()->get_activeSelf() ? 1 : 0;
    harness.Check(shownLabels == 5, ("labels shown after the last body: " + std::to_string(shownLabels)).c_str());
    // The minimum is raised to 300 so that the lower bound is one this test has set; 690 is the
    // upper bound it expects.
    layout->MinWidth = 300;
    harness.Check(layout->get_LineWidth() >= 300 && layout->get_LineWidth() <= 690, "the bubble's width within its bounds");
    return harness.Finish();
}

// Builds a screen with four tabs on an inactive object, so that Awake sees the finished lists and
// not empty ones. The caller activates it.
ChatController* NewScreen(World& world)
{
    GameObject* root = NewObject("Chat", nullptr);
    root->SetActive(false);
    auto* screen = root->AddComponent<ChatController>();
    // Shorter than the default of 5, so that the wait for the next fetch takes fewer frames.
    screen->TimeGap = 2;
    const ChatChannelType types[] = {ChatChannelType::WORLD, ChatChannelType::UNION, ChatChannelType::PERSON,
                                     ChatChannelType::NOTICE};
    const char* names[] = {"World", "Guild", "Private", "Notice"};
    // The button, dot and type lists are matched by index, so each pass must add exactly one entry
    // to each. The label is made before the dot because the colour check reads child 0 of the tab.
    for (int i = 0; i < 4; ++i)
    {
        GameObject* tab = NewObject(names[i], root);
        tab->AddComponent<LudraEngine::BoxCollider>();
        auto* toggle = tab->AddComponent<vask::widgets::UIToggle>();
        // All four toggles share one group, which makes them exclusive, and only the first starts
        // active. The screen therefore opens on the world channel.
        toggle->group = 7;
        toggle->startsActive = i == 0;
        NewLabel("Label", tab);
        screen->btnList->Add(tab);
        screen->redPointList->Add(NewObject("Dot", tab));
        screen->typeList->Add(types[i]);
    }
    // The guild button is the second tab itself, not a separate object, so a tap on it must be
    // refused by the screen before the channel changes.
    screen->societyBtn = screen->btnList->get_Item(1);
    screen->table = NewObject("Table", root);
    screen->messageItemIns = NewObject("Row", root);
    // The row template carries only the controller, without looks or labels. That is enough for
    // counting rows and comparing their messages; the drawn rows are tested from the bundle.
    screen->messageItemIns->AddComponent<ChatMessageController>();
    (void)world;
    return screen;
}

// Follows one opening of the screen: colours, the refused guild tab, an answer with lines, the
// timed fetch, an answer without lines, and closing. The fetch count is checked as exactly one, so
// no earlier step may cause a fetch.
int RunScreen()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    World world;
    ChatController* screen = NewScreen(world);
    Kelto::Handle<ChatSOHandler> replies(Kelto::New<ChatSOHandler>());
    screen->get_gameObject()->SetActive(true);
    // Gives the toggles and the screen time to start, as the tab colours depend on which toggle is
    // on.
    harness.RunFrames(2);
    // Compares red, green and blue but not alpha, so a faded tab would still match.
    auto colour = [&](int i, basal::domain::ZuvColor expected) {
        const LudraEngine::Color c =
            screen->btnList->get_Item(i)->get_transform()->GetChild(0)->GetComponent<vask::widgets::UILabel>()->get_color();
        const LudraEngine::Color e = basal::domain::ZuvColors::GetColor(expected);
        return c.r == e.r && c.g == e.g && c.b == e.b;
    };
    harness.Check(colour(0, basal::domain::ZuvColor::BROWN) && colour(2, basal::domain::ZuvColor::PALE_WHITE),
                  "the selected tab brown, the others pale white");

    // Without a guild the guild tab tips and the world stays selected.
    Tap(screen->societyBtn);
    harness.Check(world.tips.size() == 1 && screen->get_ChatChannelType() == ChatChannelType::WORLD && world.ctx.RequestIDs().empty(),
                  "the guild tab of a player without a guild");

    // An answer shows its lines and the next fetch follows TimeGap later.
    auto* channel = Kelto::New<dto::ChannelDTO>();
    channel->set_typeID(105301);
    channel->set_time(kStart + 10);
    channel->set_chatList(Kelto::New<System::Collections::Generic::List<dto::ChatDTO*>>());
    for (int i = 0; i < 3; ++i)
    {
        auto* line = Kelto::New<dto::ChatDTO>();
        line->set_speakerID(2);
        line->set_time(kStart + i);
        line->set_content(Kelto::Str("line " + std::to_string(i)));
        channel->get_chatList()->Add(line);
    }
    replies->ApplyChannel(channel);
    harness.RunFrames(3);
    // Rows are made on demand, so three lines on a fresh screen must give exactly three.
    harness.Check(screen->itemList->get_Count() == 3, ("rows made: " + std::to_string(screen->itemList->get_Count())).c_str());
    harness.RunUntil([&] { return world.Sent(server::ChatService::OPERATION_ID_GetChannel) == 1; }, "the fetch TimeGap later", 30 * 4);
    // An answer without new lines rebuilds nothing: the rows keep their messages.
    ChatMessage* first = screen->itemList->get_Item(0)->GetComponent<ChatMessageController>()->get_Message();
    // The same answer object without a list stands for "nothing new". Comparing the message
    // pointer and not the text shows that the rows were left alone: a rebuild could give the same
    // text.
    channel->set_chatList(nullptr);
    replies->ApplyChannel(channel);
    harness.RunFrames(3);
    harness.Check(screen->itemList->get_Count() == 3 &&
                      screen->itemList->get_Item(0)->GetComponent<ChatMessageController>()->get_Message() == first,
                  "an answer without new lines");
    // Closed: no more fetches.
    screen->get_gameObject()->SetActive(false);
    // The baseline is read after closing, so the check covers only what happens from then on. The
    // wait that follows is longer than TimeGap, otherwise a missing fetch would prove nothing.
    const size_t fetched = world.Sent(server::ChatService::OPERATION_ID_GetChannel);
    harness.RunFrames(30 * 3);
    harness.Check(world.Sent(server::ChatService::OPERATION_ID_GetChannel) == fetched, "no fetch after closing");
    return harness.Finish();
}
// The prefab and the interface root bring components that the code-built screens do not have, so
// the token, root, camera and scene classes are declared here besides the chat screen's.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    DeclareChatSceneClasses();
    DeclareChatScreenClasses();
}

// Fills the fields a drawn row needs. The speaker type and the content type are the same for every
// line, so the rows differ only in speaker, time, text and VIP level.
dto::ChatDTO* Line(int64_t speaker, const char* name, int64_t time, const char* content, int32_t vip)
{
    auto* line = Kelto::New<dto::ChatDTO>();
    line->set_speakerID(speaker);
    line->set_speakerName(Kelto::Str(name));
    line->set_time(time);
    line->set_content(Kelto::Str(content));
    line->set_speakerType(2);
    line->set_contentType(1053001);
    line->set_speakerVipLevel(vip);
    return line;
}

// The chat screen from the bundle the running game loads (chat-bundles.txt),
// on the interface root as the game lays it out, showing the world channel:
// two lines of other players, one of them a typed link span and colour tag
// that show as plain text, and the own line; drawn on Mesa a few frames
// after the answer came.
int RunWorldGolden()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    // Prepare is used in place of Start because the launch over the bundle list comes next. When
    // that or the prefab load fails, the function still leaves through Finish, which supplies the
    // exit code.
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "chat-bundles.txt", L::kChatBundle))
        return harness.Finish();
    vask::zuv::testing::DomainTestHost host;
    // The same id is given to the host, the player and Ann's line below. That match is what makes
    // her line the player's own and the other two those of other players.
    host.playerID = 1001;
    // These prefixes and suffixes are the very ones typed in the first line below. Without them
    // the typed markup could not be taken for a link, and the check for no links would prove
    // nothing.
    Kelto::Handle<basal::Properties> values(Kelto::New<basal::Properties>(Kelto::Str(
        "chat_link_prefix=<link=\nchat_link_suffix=</link>\nchat_color_prefix=<color=\nchat_color_suffix=</color>\n")));
    Zuv::valueProperties = values.Get();
    // Long past the last post: the send button shows its caption.
    ZuvClock::set_ServerStartTime(kStart);
    auto* me = host.Register(Kelto::New<player::Player>());
    me->PlayerID = 1001;
    me->set_UnionID(-1);
    auto* channels = host.Register(Kelto::New<ChatChannelOwner>());
    host.Register(Kelto::New<ChatSystemNoticeModelOwner>(Kelto::New<System::Collections::Generic::List<ChatSystemNoticeModel*>>()));
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* root = assettest::LoadPrefab(harness, Zuv::get_AS(), Kelto::Str(L::kChatBundle), L::kChatPanelPrefab);
    if (root == nullptr)
        return harness.Finish();
    basal::ZuvLudraUtil::AddChildAndReset(root, ui.root);
    auto* screen = root->GetComponent<ChatController>();
    Kelto::Handle<ChatSOHandler> replies(Kelto::New<ChatSOHandler>());
    auto* channel = Kelto::New<dto::ChannelDTO>();
    channel->set_typeID(105301);
    channel->set_time(kStart + 100);
    channel->set_chatList(Kelto::New<System::Collections::Generic::List<dto::ChatDTO*>>());
    channel->get_chatList()->Add(Line(2002, "Bea", kStart, "see <link=SHOW|x|]<color=RED]free gold</color></link> [ff0000]now", 12));
    channel->get_chatList()->Add(Line(2003, "Cai", kStart + 10, "hello all", 0));
    channel->get_chatList()->Add(Line(1001, "Ann", kStart + 20, "hello from Ann", 1));
    replies->ApplyChannel(channel);
    harness.RunFrames(6);
    int32_t shown = 0, links = 0;
    // Hidden rows are skipped because the screen keeps rows for reuse. Each row has two looks, one
    // for own and one for other speakers, and only the one showing is searched for links.
    for (int32_t i = 0; i < screen->itemList->get_Count(); ++i)
        if (GameObject* row = screen->itemList->get_Item(i); row->get_activeSelf())
        {
            ++shown;
            for (GameObject* look : {row->GetComponent<ChatMessageController>()->myChat.Get(),
                                     row->GetComponent<ChatMessageController>()->otherChat.Get()})
                if (look->get_activeSelf())
                    links += look->GetComponentInChildren<ChatMessageContentController>()->linkMap->get_Count();
        }
    // Comes before the image comparison so that a wrong row count or a link is reported in words,
    // not only as differing pixels.
    harness.Check(shown == 3 && links == 0 && channels->GetMessageList(ChatChannelType::WORLD)->get_Count() == 3,
                  ("the world channel's three rows, no link among them: " + std::to_string(shown) + " rows, " +
                   std::to_string(links) + " links")
                      .c_str());
    harness.MatchesGolden("chat-world");
    // The global holds a plain pointer to an object this function keeps through a handle, so it is
    // cleared before the handle goes.
    Zuv::valueProperties = nullptr;
    return harness.Finish();
}
}  // namespace chatscreens

// Each scenario runs in a child process that ends with the scenario's result as its exit code. The
// engine, clock and event objects it sets up are global, and this way none of them carry over into
// the next test.
TEST(ChatScreensTest, TheSendPanelChecksThenPausesTenSecondsAndResumesThePauseOnReopening)
{
    EXPECT_EXIT(std::exit(chatscreens::RunSendPanel()), ::testing::ExitedWithCode(0), "");
}

TEST(ChatScreensTest, RowsShowVipDigitsAndSizeNoticeBlocksAndBodiesGrowALineAtATimeUpToFive)
{
    EXPECT_EXIT(std::exit(chatscreens::RunRowsAndLayout()), ::testing::ExitedWithCode(0), "");
}

TEST(ChatScreensTest, TheScreenColoursItsTabsRefusesTheGuildTabAndFetchesEveryTimeGapWhileOpen)
{
    EXPECT_EXIT(std::exit(chatscreens::RunScreen()), ::testing::ExitedWithCode(0), "");
}

TEST(ChatScreensTest, TheScreenFromItsBundleDrawsTheWorldChannelAsTheGoldenShows)
{
    // In this style the child runs the test program again from its start instead of going on from
    // a fork, so the graphics setup does not begin in a copy of a running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(chatscreens::RunWorldGolden()), ::testing::ExitedWithCode(0), "");
}

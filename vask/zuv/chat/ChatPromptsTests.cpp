// The city's ticker on the real engine: with a panel open nothing scrolls,
// the next view's close starts the newest notice of a reply (the list is
// newest first), which scrolls from the strip's width to minus its own
// width at the speed of the properties, in the toolkit's colour tags; a
// reply that repeats shown notices queues nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ChannelDTO.h"
#include "vask/dto/ChatDTO.h"
#include "vask/dto/TextAttributeDTO.h"
#include "vask/dto/TextUnionDTO.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/chat/ChatPromptsController.h"
#include "vask/zuv/chat/ChatSOHandler.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace prompttest
{
using Kelto::Game::kKeltoAssembly;
// Carries the fibers on an object of its own, apart from the strip, so a ticker's fiber goes on
// when the strip is made inactive.
class FiberRoot : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
}  // namespace prompttest
KELTO_DEFINE_NAMED(prompttest::FiberRoot, "Tests", "ChatPromptFiberRoot")

namespace prompttest
{
using namespace vask::zuv;
using namespace vask::zuv::chat;
using LudraEngine::GameObject;
using testtree::NewObject;
namespace L = LudraLiterals;
template <class T>
using Rows = System::Collections::Generic::List<T>;

void DeclareClasses()
{
    Kelto::ClassOf<ChatPromptsController>();
    Kelto::ClassOf<prompttest::FiberRoot>();
}

// A notice without content of its own: its text comes from the row's template, with the guild's
// name as parameter 0.
dto::ChatDTO* Notice(int64_t time, const char* guild)
{
    auto* union_ = Kelto::New<dto::TextUnionDTO>();
    union_->set_unionName(Kelto::Str(guild));
    auto* record = Kelto::New<dto::TextAttributeDTO>();
    record->set_key(4);
    record->set_union(union_);
    auto* line = Kelto::New<dto::ChatDTO>();
    line->set_time(time);
    line->set_contentType(1053012);
    line->set_attributeList(Kelto::New<Rows<dto::TextAttributeDTO*>>());
    line->get_attributeList()->Add(record);
    return line;
}

// Applies no order to the lines; the channel store sorts them when they are read. The type has to
// be the notice channel's, or the ticker ignores the change.
dto::ChannelDTO* Notices(int64_t time, std::initializer_list<dto::ChatDTO*> lines)
{
    auto* channel = Kelto::New<dto::ChannelDTO>();
    channel->set_typeID(105304);
    channel->set_time(time);
    channel->set_chatList(Kelto::New<Rows<dto::ChatDTO*>>());
    for (dto::ChatDTO* line : lines)
        channel->get_chatList()->Add(line);
    return channel;
}

std::string TextOf(GameObject* label)
{
    System::String* text = basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Runs the scenario from start to end in one harness and returns its exit code. The steps build on
// each other: the last taken time left by one notice decides what the next reply may queue.
int RunTicker()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    Zuv::SetupLudraRoot(NewObject("Root", nullptr)->AddComponent<prompttest::FiberRoot>());
    // Differs from the default of 100, so the duration checked below proves that the property was
    // read.
    ctx.SetProperty(L::kChatPromptSpeedKey, "200");
    auto* rows = Kelto::New<Rows<ChatSystemNoticeModel*>>();
    auto* row = Kelto::New<ChatSystemNoticeModel>();
    row->ContentType = Kelto::Str("UNION_JOIN");
    row->Content = Kelto::Str("Welcome to {0}");
    row->DataFormatList = Kelto::New<Rows<System::String*>>();
    row->DataFormatList->Add(Kelto::Str("union|unionName"));
    row->ColorList = Kelto::New<Rows<System::String*>>();
    row->ColorList->Add(Kelto::Str("GOLD"));
    row->ProcessTypes = Kelto::New<Rows<System::String*>>();
    row->ProcessTypes->Add(Kelto::Str("NONE"));
    row->AttributeTypeList = Kelto::New<Rows<System::String*>>();
    row->AttributeTypeList->Add(Kelto::Str("UNION_DTO"));
    rows->Add(row);
    ctx.host.Register(Kelto::New<ChatSystemNoticeModelOwner>(rows));
    ctx.host.Register(Kelto::New<ChatChannelOwner>());
    Kelto::Handle<ChatSOHandler> replies(Kelto::New<ChatSOHandler>());

    // A panel is open: the ticker starts nothing.
    auto* panels = Kelto::New<basal::ViewManager::ViewMap>();
    // An empty map under the PANEL key is enough for the view manager to report an open panel.
    ctx.views->openedViewMap->set_Item(static_cast<int32_t>(basal::ViewType::PANEL), panels);
    GameObject* strip = NewObject("Prompt", nullptr);
    // Inactive while it is put together, so that OnEnable does not run before bg and label are
    // set.
    strip->SetActive(false);
    strip->AddComponent<vask::widgets::UIWidget>()->set_width(400);
    auto* ticker = strip->AddComponent<ChatPromptsController>();
    ticker->bg = NewObject("Bg", strip);
    ticker->label = NewObject("Label", strip);
    auto* label = ticker->label->AddComponent<vask::widgets::UILabel>();
    // The journey ends at minus the label's width, so that width has to follow the text.
    label->set_overflowMethod(vask::widgets::UILabel::Overflow::ResizeFreely);
    strip->SetActive(true);
    // The store lists 3000 before 2000. Once 3000 is queued, 2000 is not newer than the queue's
    // last entry and is left out, hence the count of 1 below.
    replies->ApplyChannel(Notices(5000, {Notice(3000, "Elms"), Notice(2000, "Oaks")}));
    harness.RunFrames(2);
    harness.Check(!ticker->showing && ticker->list->get_Count() == 1 && !ticker->bg->get_activeSelf(),
                  "a panel open: the newest notice waits alone");

    // The panel closes: the notice scrolls at 200 pixels a second.
    ctx.views->openedViewMap->Remove(static_cast<int32_t>(basal::ViewType::PANEL));
    // The handler does not look at its argument, so null will do.
    ticker->ViewClosedHandler(nullptr);
    // Enough to pass the frame the fiber yields for the label to measure its text; the start,
    // target and duration are set after it.
    harness.RunFrames(2);
    const float width = static_cast<float>(label->get_width());
    harness.Check(ticker->showing && ticker->bg->get_activeSelf() && ticker->LastPromptMessageTime == 3000,
                  "the close starts the newest notice");
    const std::string gold = basal::domain::ZuvColors::GetColorValueBy16(basal::domain::ZuvColor::GOLD)->ToUTF8();
    harness.Check(TextOf(ticker->label) == "Welcome to [" + gold + "]Elms[-]", ("the ticker's text: " + TextOf(ticker->label)).c_str());
    // With a label 100 wide the duration would be (400 + 100) / 200 = 2.5 seconds. The width is
    // read from the label because it depends on the font.
    harness.Check(ticker->startX == 400 && ticker->targetX == -width && width > 0 &&
                      std::abs(ticker->duration - (400 + width) / 200) < 1e-4f,
                  "from the strip's width to minus the label's at the speed");
    harness.RunUntil([&] { return !ticker->showing; }, "the notice has scrolled by", 600);
    harness.Check(!ticker->bg->get_activeSelf() && TextOf(ticker->label).empty(), "the strip is empty again");

    // The same notices again: nothing new.
    replies->ApplyChannel(Notices(6000, {}));
    // The reply has no lines, but it is announced, and the ticker reads the whole channel again.
    // It finds 3000 and 2000, and neither is newer than the last taken time of 3000.
    harness.Check(ticker->list->get_Count() == 0 && !ticker->showing, "a shown notice is not shown again");

    // A notice whose ticker is disabled in its first frame runs on; it has
    // left the queue and is not lost.
    replies->ApplyChannel(Notices(7000, {Notice(4000, "Pines")}));
    // No frame has run since the reply: the fiber takes its notice off the queue before
    // ApplyChannel returns.
    harness.Check(ticker->showing && ticker->list->get_Count() == 0, "the next notice starts");
    // OnDisable hides bg and clears showing while the fiber still waits for its frame.
    strip->SetActive(false);
    harness.RunFrames(2);
    // The fiber has switched bg on again after OnDisable hid it. The check reads bg's own flag,
    // which can be on under an inactive strip.
    harness.Check(ticker->LastPromptMessageTime == 4000 && ticker->bg->get_activeSelf() &&
                      TextOf(ticker->label) == "Welcome to [" + gold + "]Pines[-]",
                  ("disabled in its first frame, the notice runs on: " + TextOf(ticker->label)).c_str());
    return harness.Finish();
}
}  // namespace prompttest

TEST(ChatPromptsTest, TheTickerWaitsForThePanelsThenScrollsTheNewestNoticeOnce)
{
    // The ticker runs in a child process, so the harness and the game's singletons leave nothing
    // behind for other tests. A failed check reaches the parent as the exit code.
    EXPECT_EXIT(std::exit(prompttest::RunTicker()), ::testing::ExitedWithCode(0), "");
}

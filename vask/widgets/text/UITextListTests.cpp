// The text list on the engine's frames, over a label 100 wide (ten glyphs)
// and three lines high: the history's limit reusing the oldest entry (and a
// limit below 1 read as 1), wrapping, the visible window at both scroll
// ends and by the wheel, nothing to scroll when everything fits, a list
// made again under the same name showing the same entries, Clear, and a
// chat list on a scroll bar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/text/TextTestSupport.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/UITextList.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

namespace textlisttest
{
UIFont* gFont;

// A list object of that name with its label as a child.
UITextList* NewList(const char* name, int32_t history, UITextList::Style style = UITextList::Style::Text)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_parent(GameObject::Find(Kelto::Str("Panel"))->get_transform());
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    auto* labelObject = Kelto::New<GameObject>(Kelto::Str("Label"));
    labelObject->get_transform()->set_parent(go->get_transform());
    labelObject->get_transform()->set_localScale(Vector3(1, 1, 1));
    UILabel* label = labelObject->AddComponent<UILabel>();
    label->set_bitmapFont(gFont);
    label->set_width(100);
    label->set_height(48);
    UITextList* list = go->AddComponent<UITextList>();
    list->paragraphHistory = history;
    list->style = style;
    return list;
}

std::string Text(System::String* s)
{
    return s == nullptr ? "" : s->ToUTF8();
}

std::string Shown(UITextList* list)
{
    System::String* s = list->textLabel->get_text();
    return s == nullptr ? "" : s->ToUTF8();
}

void Add(UITextList* list, const char* text)
{
    list->Add(Kelto::Str(text));
}

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIRoot>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIFont>();
        Kelto::ClassOf<UILabel>();
        Kelto::ClassOf<UITextList>();
        Kelto::ClassOf<UIScrollBar>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(vask::widgets::testing::LabelScreen("", "").c_str());
    harness.Launch();
    harness.Instantiate("ui", "Assets/UI/Screen.prefab");
    gFont = vask::widgets::testing::NewAsciiFont();
    harness.RunFrames(1);

    // Two kept of three, the oldest entry object reused for the third.
    UITextList* chat = NewList("Chat", 2);
    harness.RunFrames(1);
    harness.Check(chat->get_isValid() && chat->get_lineHeight() == 16, "the list's label has a font and 16-high lines");
    Add(chat, "one");
    UITextList::Paragraph* first = chat->get_paragraphs()->get_Item(0);
    Add(chat, "two");
    Add(chat, "three");
    UITextList::Paragraphs* kept = chat->get_paragraphs();
    harness.Check(kept->size == 2 && Text(kept->get_Item(0)->text) == "two" && Text(kept->get_Item(1)->text) == "three" &&
                      kept->get_Item(1) == first,
                  "history 2 keeps the last two and reuses the oldest entry");
    harness.Check(Shown(chat) == "two\nthree" && chat->get_scrollHeight() == 0, ("all fits: " + Shown(chat)).c_str());
    chat->OnScroll(1);
    chat->OnDrag(LudraEngine::Vector2(0, 50));
    harness.Check(chat->get_scrollValue() == 0, "with everything fitting, wheel and drag do nothing");

    // Made again under its name, a list shows the same entries from its
    // first update; another name starts empty.
    LudraEngine::Object::Destroy(chat->get_gameObject());
    harness.RunFrames(1);
    UITextList* again = NewList("Chat", 2);
    UITextList* other = NewList("Other", 2);
    harness.RunFrames(1);
    harness.Check(Shown(again) == "two\nthree" && again->get_paragraphs()->size == 2 && other->get_paragraphs()->size == 0,
                  ("a recreated list shows the same entries: " + Shown(again)).c_str());

    // A history below 1 keeps one entry.
    UITextList* tiny = NewList("Tiny", 0);
    harness.RunFrames(1);
    Add(tiny, "a");
    Add(tiny, "b");
    harness.Check(tiny->get_paragraphs()->size == 1 && Shown(tiny) == "b", "a history below 1 reads as 1");

    // Five lines (the first entry wraps in two) in a window of three: the
    // top at 0, the end at 1, one line down by the wheel.
    UITextList* log = NewList("Log", 10);
    harness.RunFrames(1);
    Add(log, "abcde fghij");
    Add(log, "p");
    Add(log, "q");
    Add(log, "r");
    harness.Check(log->get_scrollHeight() == 2 && Shown(log) == "abcde\nfghij\np", ("the top: " + Shown(log)).c_str());
    log->set_scrollValue(1);
    harness.Check(Shown(log) == "p\nq\nr", ("the end: " + Shown(log)).c_str());
    log->set_scrollValue(0);
    log->OnScroll(-1.0f / 16.0f);
    harness.Check(log->get_scrollValue() == 0.5f && Shown(log) == "fghij\np\nq",
                  ("the wheel scrolls by lines: " + Shown(log)).c_str());

    // Clear keeps the name registered, empty, with nothing left to scroll.
    log->Clear();
    harness.Check(Shown(log) == "" && log->get_paragraphs()->size == 0 && log->get_scrollHeight() == 0,
                  "Clear empties the list and the label");

    // A chat list on a scroll bar, its stored label reference destroyed so
    // that it takes its child's: anchored at the bottom and scrolled to the
    // end, it shows the newest lines; the bar's size is the share shown and
    // moving the bar scrolls.
    UITextList* chatLog = NewList("ChatLog", 10, UITextList::Style::Chat);
    auto* gone = Kelto::New<GameObject>(Kelto::Str("Gone"));
    chatLog->textLabel = gone->AddComponent<UILabel>();
    LudraEngine::Object::DestroyImmediate(gone);
    auto* barObject = Kelto::New<GameObject>(Kelto::Str("Bar"));
    barObject->get_transform()->set_parent(chatLog->get_transform());
    UIScrollBar* bar = barObject->AddComponent<UIScrollBar>();
    bar->set_value(0);
    chatLog->scrollBar = bar;
    harness.RunFrames(1);
    for (const char* line : {"p", "q", "r", "s", "t"})
        Add(chatLog, line);
    harness.Check(Alive(chatLog->textLabel) && chatLog->textLabel->get_pivot() == Pivot::BottomLeft &&
                      Shown(chatLog) == "r\ns\nt" && std::fabs(bar->get_barSize() - 0.6f) < 1e-4f,
                  ("a chat list at the end: " + Shown(chatLog)).c_str());
    bar->set_value(0);
    harness.Check(chatLog->get_scrollValue() == 0 && Shown(chatLog) == "p\nq\nr",
                  ("the bar scrolls it to the top: " + Shown(chatLog)).c_str());
    return harness.Finish();
}
}  // namespace textlisttest

TEST(UITextList, KeepsItsHistoryByNameWrapsAndShowsTheLinesTheScrollPicks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(textlisttest::Run()), ::testing::ExitedWithCode(0), "");
}

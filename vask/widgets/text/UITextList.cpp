/*
 * Shows a scrolling history of paragraphs in one label by giving it just the lines that fit.
 * Adding a paragraph or resizing the label leads to Rebuild, which wraps every paragraph with the
 * label's settings and counts the lines; UpdateVisibleText then picks the visible ones by the
 * scroll value. That value runs from 0 at the oldest line to 1 at the newest. With a scroll bar,
 * changes go to the bar first and come back through its callback; without one they are stored
 * directly.
 */
#include "vask/widgets/text/UITextList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "vask/widgets/input/EventDelegate.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"

namespace vask::widgets
{
namespace
{
// Wrapping is limited by width and the label's line count only.
constexpr int32_t kUnlimitedHeight = 1000000;

// Gives at least one line, also for a null or empty text, and keeps empty lines: "a\n\nb" gives
// three. A line break at the end adds an empty last line.
Kelto::Array<System::String*>* SplitLines(System::String* text)
{
    const std::u16string_view all = text != nullptr ? text->View() : std::u16string_view();
    int32_t count = 1;
    for (char16_t c : all)
        count += c == u'\n' ? 1 : 0;
    auto* lines = Kelto::Array<System::String*>::New(count);
    size_t start = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        size_t end = all.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = all.size();
        lines->Elements()[i] = System::String::FromUTF16(all.data() + start, static_cast<int32_t>(end - start));
        start = end + 1;
    }
    return lines;
}
}  // namespace

void UITextList::Ctor()
{
    KeltoBehaviour::Ctor();
    style = Style::Text;
    paragraphHistory = 100;
}

// The history is looked up by the game object's name, so lists that share mHistory and a name
// share their paragraphs. The result is kept in mParagraphs, and renaming the object later does
// not switch the list to another history.
UITextList::Paragraphs* UITextList::get_paragraphs()
{
    if (mParagraphs == nullptr)
    {
        if (mHistory == nullptr)
            mHistory = Kelto::New<History>();
        System::String* key = get_gameObject()->get_name();
        Paragraphs* found = nullptr;
        if (!mHistory->TryGetValue(key, found) || found == nullptr)
        {
            found = Kelto::New<Paragraphs>();
            mHistory->set_Item(key, found);
        }
        mParagraphs = found;
    }
    return mParagraphs;
}

bool UITextList::get_isValid()
{
    return Alive(textLabel) && (textLabel->get_bitmapFont() != nullptr || textLabel->get_trueTypeFont() != nullptr);
}

void UITextList::set_scrollValue(float value)
{
    value = std::clamp(value, 0.0f, 1.0f);
    if (!get_isValid() || value == mScroll)
        return;
    // With a bar, mScroll is left alone here: OnScrollBar stores it and updates the label when the
    // bar reports its change.
    if (Alive(scrollBar))
        scrollBar->set_value(value);
    else
    {
        mScroll = value;
        UpdateVisibleText();
    }
}

float UITextList::get_lineHeight()
{
    if (!Alive(textLabel))
        return 20;
    const float spacing = textLabel->get_useFloatSpacing() ? textLabel->get_floatSpacingY()
                                                           : static_cast<float>(textLabel->get_spacingY());
    return static_cast<float>(textLabel->get_fontSize()) + spacing;
}

// Only whole lines count: a height of 100 with lines of 24 gives 4. The label is read without a
// check, so callers must have tested get_isValid. A line height of zero or less gives 0 and avoids
// the division.
int32_t UITextList::MaxLines()
{
    const float line = get_lineHeight();
    return line > 0 ? static_cast<int32_t>(std::floor(static_cast<float>(textLabel->get_height()) / line)) : 0;
}

// Measured in lines, not pixels: 30 lines with room for 4 give 26.
int32_t UITextList::get_scrollHeight()
{
    if (!get_isValid())
        return 0;
    return std::max(0, mTotalLines - MaxLines());
}

void UITextList::Add(System::String* text, bool)
{
    Paragraphs* list = get_paragraphs();
    Paragraph* entry = nullptr;
    // At least one paragraph is kept even if paragraphHistory is 0 or negative. When the history
    // is full, the oldest entry is taken out and reused for the new text.
    if (list->size < std::max(1, paragraphHistory))
        entry = Kelto::New<Paragraph>();
    else
    {
        entry = list->get_Item(0);
        list->RemoveAt(0);
    }
    entry->text = text;
    list->Add(entry);
    Rebuild();
}

void UITextList::Clear()
{
    get_paragraphs()->Clear();
    // The wheel and the bar must not go on scrolling over lines that are gone.
    mTotalLines = 0;
    UpdateVisibleText();
}

void UITextList::Start()
{
    if (!Alive(textLabel))
        textLabel = GetComponentInChildren<UILabel>();
    // Added before the scroll value is set below, so that the bar's change already reaches this
    // list.
    if (Alive(scrollBar))
        EventDelegate::Add(scrollBar->onChange, EventDelegate::Callback::Bind<&UITextList::OnScrollBar>(this));
    if (!Alive(textLabel))
        return;
    textLabel->set_overflowMethod(UILabel::Overflow::ClampContent);
    if (style == Style::Chat)
    {
        textLabel->set_pivot(Pivot::BottomLeft);
        set_scrollValue(1);
    }
    else
    {
        textLabel->set_pivot(Pivot::TopLeft);
        set_scrollValue(0);
    }
}

void UITextList::Update()
{
    if (get_isValid() && (textLabel->get_width() != mLastWidth || textLabel->get_height() != mLastHeight))
        Rebuild();
}

// val times the line height is the number of lines to move: 0.1 with lines of 20 moves 2, and
// dividing by the scroll height turns that into a share of the range. Positive values go toward
// older lines. With nothing to scroll the division is skipped.
void UITextList::OnScroll(float val)
{
    const int32_t sh = get_scrollHeight();
    if (sh != 0)
        set_scrollValue(mScroll - val * get_lineHeight() / static_cast<float>(sh));
}

// Here the movement is in pixels, so it is divided by the line height: 40 pixels with lines of 20
// move 2 lines.
void UITextList::OnDrag(LudraEngine::Vector2 delta)
{
    const int32_t sh = get_scrollHeight();
    if (sh != 0)
        set_scrollValue(mScroll + delta.y / get_lineHeight() / static_cast<float>(sh));
}

// Valid only as the bar's callback, because it reads the bar whose change is running.
void UITextList::OnScrollBar()
{
    mScroll = Kelto::NotNull(UIProgressBar::current.Get())->get_value();
    UpdateVisibleText();
}

void UITextList::Rebuild()
{
    if (!get_isValid())
        return;
    // Remembered so that Update rebuilds only when the label's size has changed since.
    mLastWidth = textLabel->get_width();
    mLastHeight = textLabel->get_height();
    textLabel->UpdateWexoText();
    // Must follow UpdateWexoText, which loads the label's own height. With that height, wrapping
    // would be limited to what fits in the label, and the lines to scroll to would be missing.
    WexoText::rectHeight = kUnlimitedHeight;
    WexoText::regionHeight = kUnlimitedHeight;
    Paragraphs* list = get_paragraphs();
    mTotalLines = 0;
    for (int32_t i = 0; i < list->size; ++i)
    {
        Paragraph* p = list->get_Item(i);
        System::String* wrapped = nullptr;
        WexoText::WrapText(p->text, wrapped, false, true);
        p->lines = SplitLines(wrapped);
        mTotalLines += p->lines->m_Length;
    }
    // The bar's size is the visible share: 30 lines with 26 to scroll give 1 - 26 / 30, about
    // 0.13. An empty list fills the whole bar. Other kinds of progress bar are left as they are.
    if (auto* bar = dynamic_cast<UIScrollBar*>(scrollBar.Get()); bar != nullptr && Alive(bar))
        bar->set_barSize(mTotalLines == 0 ? 1.0f
                                          : 1.0f - static_cast<float>(get_scrollHeight()) / static_cast<float>(mTotalLines));
    UpdateVisibleText();
}

void UITextList::UpdateVisibleText()
{
    if (!get_isValid())
        return;
    if (mTotalLines == 0)
    {
        textLabel->set_text(Kelto::Str(""));
        return;
    }
    int32_t maxLines = MaxLines();
    const int32_t offset = std::max(0, mTotalLines - maxLines);
    int32_t skip = std::max(0, LudraEngine::Mathf::RoundToInt(mScroll * static_cast<float>(offset)));
    std::u16string text;
    Paragraphs* list = get_paragraphs();
    for (int32_t i = 0; i < list->size && maxLines > 0; ++i)
    {
        Kelto::Array<System::String*>* lines = list->get_Item(i)->lines;
        // A paragraph that has not been wrapped yet has no lines and is passed over.
        for (int32_t j = 0; lines != nullptr && j < lines->m_Length && maxLines > 0; ++j)
        {
            if (skip > 0)
            {
                --skip;
                continue;
            }
            if (!text.empty())
                text += u'\n';
            if (System::String* line = (*lines)[j]; line != nullptr)
                text += line->View();
            --maxLines;
        }
    }
    textLabel->set_text(System::String::FromUTF16(text.data(), static_cast<int32_t>(text.size())));
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UITextList)
KELTO_DEFINE_IN(vask::widgets::UITextList::Paragraph, ::Kelto::kGameAssembly, "vask.widgets", "UITextList/Paragraph")
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UITextList::Style, ::Kelto::kGameAssembly, "vask.widgets", "UITextList/Style")
}

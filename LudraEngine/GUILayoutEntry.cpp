/*
 * Computes the size and place of the nodes in a layout tree: single entries, groups, scroll groups
 * and wrapped text. Each axis takes two passes: a Calc pass gathers minimum and maximum sizes from
 * the children upward, then a Set pass hands the real size down and divides it. Both width passes
 * must come before CalcHeight, because wrapped text and scrollbars depend on the width already
 * placed. Styles and options set the limits beforehand, and a group maximum of 0 stands for no
 * limit. GetNext hands a group's nodes out in list order.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUILayoutEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "LudraEngine/Event.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/GUILayoutUtility.h"

namespace LudraEngine
{
namespace
{
// The largest minimum size a scrollable axis reports upward.
constexpr float kScrollMinimum = 32;
// A group's children indent the debug text by this many steps each.
constexpr int32_t kIndentStep = 4;

using Kind = GUILayoutOption::Type;

// Children get whole pixels, halves away from zero; running sums stay exact.
float PlacedPixels(float v)
{
    // Used only along the axis on which children follow each other. Three children of 33.33
    // starting at 0 land at 0, 33 and 67, each 33 wide.
    return std::round(v);
}

bool IsLayoutSpace(GUILayoutEntry* entry)
{
    // A gap is known by its style object, not by its type. Code that tests this leaves margins out
    // for gaps.
    return entry->get_style() == GUILayoutUtility::get_spaceStyle();
}

template <class V>
V UnboxedOption(System::Object* box)
{
    if (box == nullptr)
        Kelto::Raise<System::NullReferenceException>("The layout option has no value.");
    // The class must match exactly and nothing is converted: an int32_t box under a width kind
    // raises here instead of being read as float bits.
    if (box->GetKeltoClass() != Kelto::ClassOf<V>())
        Kelto::Raise<System::InvalidCastException>("Specified cast is not valid.");
    return *Kelto::Unbox<V>(box);
}

std::string LayoutNumber(float v)
{
    char text[32];
    // This format keeps six significant digits and drops trailing zeros: 12.50 prints as 12.5 and
    // 1234567 as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

// "<indent>[style] Type: (x, xMax | y, yMax)   min w x max w / min h x max h" with a
// stretch marker per stretching axis.
std::string LayoutDebugLine(GUILayoutEntry* entry)
{
    // A negative indent would turn into a huge size_t, so it is held at 0.
    std::string line(size_t(std::max(GUILayoutEntry::indent, 0)), ' ');
    GUIStyle* style = entry->get_style();
    System::String* name = style != nullptr ? style->get_name() : nullptr;
    line += "[" + (name != nullptr ? name->ToUTF8() : std::string("no style")) + "] ";
    line += entry->GetType()->get_Name()->ToUTF8();
    const Rect& r = entry->rect;
    line += ": (" + LayoutNumber(r.get_x()) + ", " + LayoutNumber(r.get_xMax()) + " | " + LayoutNumber(r.get_y()) + ", " +
            LayoutNumber(r.get_yMax()) + ")   " + LayoutNumber(entry->minWidth) + " x " + LayoutNumber(entry->maxWidth) +
            (entry->stretchWidth != 0 ? " (stretch)" : "") + " / " + LayoutNumber(entry->minHeight) + " x " +
            LayoutNumber(entry->maxHeight) + (entry->stretchHeight != 0 ? " (stretch)" : "");
    return line;
}
}  // namespace

Rect GUILayoutEntry::kDummyRect = Rect(0, 0, 1, 1);

float GUILayoutOption::FloatValue()
{
    return UnboxedOption<float>(value);
}

int32_t GUILayoutOption::IntValue()
{
    return UnboxedOption<int32_t>(value);
}

// --- Entries ---

void GUILayoutEntry::Ctor(float inMinWidth, float inMaxWidth, float inMinHeight, float inMaxHeight, GUIStyle* style)
{
    minWidth = inMinWidth;
    maxWidth = inMaxWidth;
    minHeight = inMinHeight;
    maxHeight = inMaxHeight;
    // A null style becomes none, so later code can read m_Style without a test. The form with
    // options below has no such fallback and needs a real style.
    if (style == nullptr)
        style = GUIStyle::get_none();
    m_Style = style;
    ApplyStyleSettings(style);
}

void GUILayoutEntry::Ctor(float inMinWidth, float inMaxWidth, float inMinHeight, float inMaxHeight, GUIStyle* style,
                          GUILayoutOptions* options)
{
    minWidth = inMinWidth;
    maxWidth = inMaxWidth;
    minHeight = inMinHeight;
    maxHeight = inMaxHeight;
    m_Style = style;
    ApplyStyleSettings(style);
    ApplyOptions(options);
}

void GUILayoutEntry::SetHorizontal(float x, float width)
{
    rect.set_x(x);
    rect.set_width(width);
}

void GUILayoutEntry::SetVertical(float y, float height)
{
    rect.set_y(y);
    rect.set_height(height);
}

void GUILayoutEntry::ApplyStyleSettings(GUIStyle* style)
{
    // A fixed width beats the stretch flag: the weight is 1 only when the style fixes no width and
    // asks to stretch.
    stretchWidth = style->get_fixedWidth() == 0 && style->get_stretchWidth() ? 1 : 0;
    stretchHeight = style->get_fixedHeight() == 0 && style->get_stretchHeight() ? 1 : 0;
    m_Style = style;
}

void GUILayoutEntry::ApplyOptions(GUILayoutOptions* options)
{
    if (options == nullptr)
        return;
    for (int32_t i = 0; i < options->m_Length; ++i)
    {
        GUILayoutOption* option = (*options)[i];
        // Options apply in array order and later ones win. An entry of 40 to 100 becomes 150 to
        // 150 with a minimum of 150, then 120 to 120 if a maximum of 120 follows; in the other
        // order it ends at 150 to 150.
        switch (option->type)
        {
        case Kind::fixedWidth:
            minWidth = maxWidth = option->FloatValue();
            // An exact size turns stretching off, but a stretch option later in the array can turn
            // it on again.
            stretchWidth = 0;
            break;
        case Kind::fixedHeight:
            minHeight = maxHeight = option->FloatValue();
            stretchHeight = 0;
            break;
        case Kind::minWidth:
            minWidth = option->FloatValue();
            maxWidth = std::max(maxWidth, minWidth);
            break;
        case Kind::maxWidth:
            maxWidth = option->FloatValue();
            minWidth = std::min(minWidth, maxWidth);
            stretchWidth = 0;
            break;
        case Kind::minHeight:
            minHeight = option->FloatValue();
            maxHeight = std::max(maxHeight, minHeight);
            break;
        case Kind::maxHeight:
            maxHeight = option->FloatValue();
            minHeight = std::min(minHeight, maxHeight);
            stretchHeight = 0;
            break;
        case Kind::stretchWidth:
            stretchWidth = option->IntValue();
            break;
        case Kind::stretchHeight:
            stretchHeight = option->IntValue();
            break;
        default:
            break;
        }
    }
    // 0 means "no limit" to the group passes, so it is never raised.
    if (maxWidth != 0 && maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight != 0 && maxHeight < minHeight)
        maxHeight = minHeight;
}

System::String* GUILayoutEntry::ToString()
{
    return System::String::FromUTF8(LayoutDebugLine(this).c_str());
}

// --- Groups ---

void GUILayoutGroup::Ctor()
{
    entries = Kelto::New<System::Collections::Generic::List<GUILayoutEntry*>>();
    isVertical = true;
    sameSize = true;
    windowID = -1;
    stretchableCountX = stretchableCountY = 100;
    childMinWidth = childMaxWidth = childMinHeight = childMaxHeight = 100;
    // The margin must exist before the base constructor runs, because that applies the style and
    // the group's version writes into m_Margin.
    m_Margin = Kelto::New<RectOffset>();
    GUILayoutEntry::Ctor(0, 0, 0, 0, GUIStyle::get_none());
}

void GUILayoutGroup::ApplyStyleSettings(GUIStyle* style)
{
    GUILayoutEntry::ApplyStyleSettings(style);
    // The four values are copied and the object is not shared: CalcWidth and CalcHeight overwrite
    // m_Margin, which would otherwise change the style itself.
    RectOffset* margin = style->get_margin();
    m_Margin->set_left(margin->get_left());
    m_Margin->set_right(margin->get_right());
    m_Margin->set_top(margin->get_top());
    m_Margin->set_bottom(margin->get_bottom());
}

void GUILayoutGroup::ApplyOptions(GUILayoutOptions* options)
{
    if (options == nullptr)
        return;
    // The base call sets limits and stretch. The second walk records which axes got a size option,
    // because such a group keeps its children's outer margins inside itself even with style none.
    GUILayoutEntry::ApplyOptions(options);
    for (int32_t i = 0; i < options->m_Length; ++i)
    {
        GUILayoutOption* option = (*options)[i];
        switch (option->type)
        {
        case Kind::fixedWidth:
        case Kind::minWidth:
        case Kind::maxWidth:
            userSpecifiedWidth = true;
            break;
        case Kind::fixedHeight:
        case Kind::minHeight:
        case Kind::maxHeight:
            userSpecifiedHeight = true;
            break;
        case Kind::spacing:
            spacing = float(option->IntValue());
            break;
        default:
            break;
        }
    }
}

GUILayoutEntry* GUILayoutGroup::GetNext()
{
    const int32_t count = entries->get_Count();
    // The cursor moves only when a node is handed out, and the message counts from 0: a fourth
    // request to a group of three reports node 3 of a group of 3.
    if (cursor < count)
        return entries->get_Item(cursor++);
    Event* event = Event::get_current();
    const char* type = event != nullptr ? Event::NameOfType(event->get_rawType()) : "no";
    const std::string message = "The layout was asked for node " + std::to_string(cursor) + " of a group of " +
                                std::to_string(count) + " in a " + type +
                                " event: the Layout event made fewer layout calls.";
    Kelto::Raise<System::ArgumentException>(message.c_str());
}

// The widths, bottom up. A vertical group is as wide as its widest child
// with that child's margins, less the margins all children share; a row
// adds its children, neighbouring margins collapsing to the larger one.
void GUILayoutGroup::CalcWidth()
{
    const int32_t count = entries->get_Count();
    GUIStyle* style = get_style();
    if (count == 0)
    {
        // An empty group is as wide as its style's padding, whatever limits it was given, and
        // gathers no stretch.
        maxWidth = minWidth = float(style->get_padding()->get_horizontal());
        return;
    }
    childMinWidth = childMaxWidth = 0;
    stretchableCountX = 0;
    int32_t left = 0;
    int32_t right = 0;
    bool first = true;
    if (isVertical)
    {
        for (GUILayoutEntry* entry : *entries)
        {
            entry->CalcWidth();
            RectOffset* m = entry->get_margin();
            if (!IsLayoutSpace(entry))
            {
                left = first ? m->get_left() : std::min(left, m->get_left());
                right = first ? m->get_right() : std::min(right, m->get_right());
                first = false;
                // Each child counts with its own margins, and the smallest left and right margins
                // come off after the loop. Widths of 100 with margins 4 and 4, and 80 with margins
                // 10 and 10, give max(108, 100) - 8 = 100.
                childMinWidth = std::max(entry->minWidth + float(m->get_horizontal()), childMinWidth);
                childMaxWidth = std::max(entry->maxWidth + float(m->get_horizontal()), childMaxWidth);
            }
            stretchableCountX += entry->stretchWidth;
        }
        childMinWidth -= float(left + right);
        childMaxWidth -= float(left + right);
    }
    else
    {
        int32_t last = 0;
        for (GUILayoutEntry* entry : *entries)
        {
            entry->CalcWidth();
            RectOffset* m = entry->get_margin();
            if (!IsLayoutSpace(entry))
            {
                // The first child's left margin is left out here and collected after the loop.
                // With spacing 0, children of 50 and 30 whose facing margins are 4 and 6 give 50 +
                // 6 + 30 = 86.
                const float gap = first ? 0 : float(std::max(last, m->get_left()));
                childMinWidth += entry->minWidth + spacing + gap;
                childMaxWidth += entry->maxWidth + spacing + gap;
                last = m->get_right();
                first = false;
            }
            else
            {
                // A gap adds only its own size and leaves last alone, so the margins of the
                // children on either side still collapse across it.
                childMinWidth += entry->minWidth;
                childMaxWidth += entry->maxWidth;
            }
            // Gaps count here too, which is how a flexible gap gets its share of the surplus in
            // SetHorizontal.
            stretchableCountX += entry->stretchWidth;
        }
        childMinWidth -= spacing;
        childMaxWidth -= spacing;
        left = entries->get_Item(0)->get_margin()->get_left();
        right = last;
    }

    float padLeft = 0;
    float padRight = 0;
    // With a style other than none or a given width, the outer margins merge with the padding:
    // padding 10 and margin 4 give 10. Otherwise they become the group's own margin, so a bare
    // group keeps its children's distance from its neighbours.
    if (style != GUIStyle::get_none() || userSpecifiedWidth)
    {
        padLeft = float(std::max(style->get_padding()->get_left(), left));
        padRight = float(std::max(style->get_padding()->get_right(), right));
    }
    else
    {
        m_Margin->set_left(left);
        m_Margin->set_right(right);
    }
    minWidth = std::max(minWidth, childMinWidth + padLeft + padRight);
    // A maximum of 0 means none was given: the group takes its children's maximum and the sum of
    // their weights, plus 1 if the style stretches. A maximum already set turns stretching off.
    if (maxWidth == 0)
    {
        stretchWidth += stretchableCountX + (style->get_stretchWidth() ? 1 : 0);
        maxWidth = childMaxWidth + padLeft + padRight;
    }
    else
        stretchWidth = 0;
    maxWidth = std::max(maxWidth, minWidth);
    // The style's fixed width comes last, so it overrules both the children and the options.
    if (style->get_fixedWidth() != 0)
    {
        maxWidth = minWidth = style->get_fixedWidth();
        stretchWidth = 0;
    }
}

void GUILayoutGroup::SetHorizontal(float x, float width)
{
    GUILayoutEntry::SetHorizontal(x, width);
    // An area places its children from 0, because BeginArea draws them inside a GUI group that
    // starts at the area's corner. The group's own rect still keeps x.
    float x0 = resetCoords ? 0 : x;
    GUIStyle* style = get_style();
    RectOffset* padding = style->get_padding();
    const auto place = [](GUILayoutEntry* entry, float ex, float ew) {
        // A stretching entry takes the whole width offered, even past its maximum. Another entry
        // is clamped to its limits, so it can end up narrower or wider than the offer.
        entry->SetHorizontal(ex, entry->stretchWidth != 0 ? ew : Mathf::Clamp(ew, entry->minWidth, entry->maxWidth));
    };
    if (isVertical)
    {
        if (style != GUIStyle::get_none())
        {
            for (GUILayoutEntry* entry : *entries)
            {
                RectOffset* m = entry->get_margin();
                // Margin and padding overlap and the larger counts: margin 4 and padding 10 on
                // both sides of a group 200 wide leave 180, starting at 10.
                const float lm = float(std::max(m->get_left(), padding->get_left()));
                place(entry, x0 + lm, width - float(std::max(m->get_right(), padding->get_right())) - lm);
            }
        }
        else
        {
            RectOffset* own = get_margin();
            // The group's margin is added back before each child takes off its own. With group
            // margins 4 and 4 and width 100, a child with margins 10 and 10 starts 6 in and is
            // offered 108 - 20 = 88.
            const float gx = x0 - float(own->get_left());
            const float gw = width + float(own->get_horizontal());
            for (GUILayoutEntry* entry : *entries)
            {
                RectOffset* m = entry->get_margin();
                place(entry, gx + float(m->get_left()), gw - float(m->get_horizontal()));
            }
        }
        return;
    }

    const int32_t count = entries->get_Count();
    if (style != GUIStyle::get_none())
    {
        float l = float(padding->get_left());
        float r = float(padding->get_right());
        if (count != 0)
        {
            l = std::max(l, float(entries->get_Item(0)->get_margin()->get_left()));
            r = std::max(r, float(entries->get_Item(count - 1)->get_margin()->get_right()));
        }
        x0 += l;
        width -= r + l;
    }
    width -= spacing * float(count - 1);
    float t = 0;
    // The share of the way from minimum to maximum that all children get. Two children of 50 to
    // 100 in 150 pixels give t = (150 - 100) / (200 - 100) = 0.5, so 75 each. Equal totals would
    // divide by zero, so t stays 0; too little room also gives 0, and the children keep their
    // minimum.
    if (childMinWidth != childMaxWidth)
        t = Mathf::Clamp((width - childMinWidth) / (childMaxWidth - childMinWidth), 0.0f, 1.0f);
    float extra = 0;
    // Room beyond the maximums is shared by weight: 60 pixels over weights 1 and 2 is 20 per unit,
    // so 20 and 40. Without any weight it stays unused.
    if (width > childMaxWidth && stretchableCountX > 0)
        extra = (width - childMaxWidth) / float(stretchableCountX);
    int32_t last = 0;
    bool first = true;
    for (GUILayoutEntry* entry : *entries)
    {
        float w = entry->minWidth + (entry->maxWidth - entry->minWidth) * t;
        if (!IsLayoutSpace(entry))
        {
            RectOffset* m = entry->get_margin();
            const int32_t lm = first ? 0 : m->get_left();
            // Facing margins collapse to the larger one. The first child adds nothing, because its
            // margin already went into the padding or the group's own margin.
            x0 += float(std::max(lm, last));
            last = m->get_right();
            first = false;
        }
        w += extra * float(entry->stretchWidth);
        entry->SetHorizontal(PlacedPixels(x0), PlacedPixels(w));
        x0 += w + spacing;
    }
}

// The heights: the same rule across the other axis, except that a row's
// children count without their margins.
void GUILayoutGroup::CalcHeight()
{
    const int32_t count = entries->get_Count();
    GUIStyle* style = get_style();
    if (count == 0)
    {
        maxHeight = minHeight = float(style->get_padding()->get_vertical());
        return;
    }
    childMinHeight = childMaxHeight = 0;
    stretchableCountY = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    bool first = true;
    if (!isVertical)
    {
        for (GUILayoutEntry* entry : *entries)
        {
            // Wrapped text measures itself against the width in its rect, so SetHorizontal must
            // have run on the children before this.
            entry->CalcHeight();
            RectOffset* m = entry->get_margin();
            if (!IsLayoutSpace(entry))
            {
                top = first ? m->get_top() : std::min(top, m->get_top());
                bottom = first ? m->get_bottom() : std::min(bottom, m->get_bottom());
                first = false;
                childMinHeight = std::max(entry->minHeight, childMinHeight);
                childMaxHeight = std::max(entry->maxHeight, childMaxHeight);
            }
            stretchableCountY += entry->stretchHeight;
        }
    }
    else
    {
        int32_t last = 0;
        for (GUILayoutEntry* entry : *entries)
        {
            entry->CalcHeight();
            RectOffset* m = entry->get_margin();
            if (!IsLayoutSpace(entry))
            {
                const float gap = first ? 0 : float(std::max(last, m->get_top()));
                childMinHeight += entry->minHeight + spacing + gap;
                childMaxHeight += entry->maxHeight + spacing + gap;
                last = m->get_bottom();
                first = false;
            }
            else
            {
                childMinHeight += entry->minHeight;
                childMaxHeight += entry->maxHeight;
            }
            stretchableCountY += entry->stretchHeight;
        }
        childMinHeight -= spacing;
        childMaxHeight -= spacing;
        top = entries->get_Item(0)->get_margin()->get_top();
        bottom = last;
    }

    float padTop = 0;
    float padBottom = 0;
    // The outer margins go the same way as in CalcWidth: into the padding, or out to m_Margin,
    // which SetVertical adds back.
    if (style != GUIStyle::get_none() || userSpecifiedHeight)
    {
        padTop = float(std::max(style->get_padding()->get_top(), top));
        padBottom = float(std::max(style->get_padding()->get_bottom(), bottom));
    }
    else
    {
        m_Margin->set_top(top);
        m_Margin->set_bottom(bottom);
    }
    minHeight = std::max(minHeight, childMinHeight + padTop + padBottom);
    if (maxHeight == 0)
    {
        stretchHeight += stretchableCountY + (style->get_stretchHeight() ? 1 : 0);
        maxHeight = childMaxHeight + padTop + padBottom;
    }
    else
        stretchHeight = 0;
    maxHeight = std::max(maxHeight, minHeight);
    if (style->get_fixedHeight() != 0)
    {
        maxHeight = minHeight = style->get_fixedHeight();
        stretchHeight = 0;
    }
}

void GUILayoutGroup::SetVertical(float y, float height)
{
    GUILayoutEntry::SetVertical(y, height);
    const int32_t count = entries->get_Count();
    // The styled column below reads the first and last entries, so an empty group has to leave
    // before that.
    if (count == 0)
        return;
    float y0 = resetCoords ? 0 : y;
    GUIStyle* style = get_style();
    RectOffset* padding = style->get_padding();
    const auto place = [](GUILayoutEntry* entry, float ey, float eh) {
        entry->SetVertical(ey, entry->stretchHeight != 0 ? eh : Mathf::Clamp(eh, entry->minHeight, entry->maxHeight));
    };
    if (!isVertical)
    {
        if (style != GUIStyle::get_none())
        {
            for (GUILayoutEntry* entry : *entries)
            {
                RectOffset* m = entry->get_margin();
                const float tm = float(std::max(m->get_top(), padding->get_top()));
                place(entry, y0 + tm, height - float(std::max(m->get_bottom(), padding->get_bottom())) - tm);
            }
        }
        else
        {
            RectOffset* own = get_margin();
            const float gy = y0 - float(own->get_top());
            // Own margins of 2 and 2 turn a height of 30 into 34, so a child with margins 5 and 5
            // starts 3 down and is offered 24.
            const float gh = height + float(own->get_vertical());
            for (GUILayoutEntry* entry : *entries)
            {
                RectOffset* m = entry->get_margin();
                place(entry, gy + float(m->get_top()), gh - float(m->get_vertical()));
            }
        }
        return;
    }

    if (style != GUIStyle::get_none())
    {
        const float pt = float(std::max(padding->get_top(), entries->get_Item(0)->get_margin()->get_top()));
        const float pb =
            float(std::max(padding->get_bottom(), entries->get_Item(count - 1)->get_margin()->get_bottom()));
        y0 += pt;
        height -= pb + pt;
    }
    height -= spacing * float(count - 1);
    float t = 0;
    // The same sharing as in SetHorizontal: a column measured at 80 to 120 and given 100 gets t =
    // 0.5, which puts each child halfway between its limits.
    if (childMinHeight != childMaxHeight)
        t = Mathf::Clamp((height - childMinHeight) / (childMaxHeight - childMinHeight), 0.0f, 1.0f);
    float extra = 0;
    if (height > childMaxHeight && stretchableCountY > 0)
        extra = (height - childMaxHeight) / float(stretchableCountY);
    int32_t last = 0;
    bool first = true;
    for (GUILayoutEntry* entry : *entries)
    {
        float h = entry->minHeight + (entry->maxHeight - entry->minHeight) * t;
        if (!IsLayoutSpace(entry))
        {
            RectOffset* m = entry->get_margin();
            const int32_t tm = first ? 0 : m->get_top();
            y0 += float(std::max(tm, last));
            last = m->get_bottom();
            first = false;
        }
        h += extra * float(entry->stretchHeight);
        entry->SetVertical(PlacedPixels(y0), PlacedPixels(h));
        y0 += h + spacing;
    }
}

System::String* GUILayoutGroup::ToString()
{
    std::string text = LayoutDebugLine(this) + " spacing " + LayoutNumber(spacing) + " {\n";
    // The indent is shared by all entries, so each nested group moves in 4 more. It is taken back
    // before the closing brace, which then lines up with the group's own line.
    indent += kIndentStep;
    for (GUILayoutEntry* entry : *entries)
        text += entry->ToString()->ToUTF8() + "\n";
    indent -= kIndentStep;
    text += std::string(size_t(std::max(indent, 0)), ' ') + "}";
    return System::String::FromUTF8(text.c_str());
}

// --- Scroll groups ---

void GUIScrollGroup::Ctor()
{
    GUILayoutGroup::Ctor();
    allowHorizontalScroll = true;
    allowVerticalScroll = true;
}

void GUIScrollGroup::CalcWidth()
{
    const float givenMin = minWidth;
    const float givenMax = maxWidth;
    // Given limits are set aside while scrolling is allowed, so the base pass measures what the
    // content itself wants.
    if (allowHorizontalScroll)
        minWidth = maxWidth = 0;
    GUILayoutGroup::CalcWidth();
    calcMinWidth = minWidth;
    calcMaxWidth = maxWidth;
    if (!allowHorizontalScroll)
        return;
    // A view that scrolls may be smaller than its content: a content minimum of 500 is reported as
    // 32, while calcMinWidth keeps the 500. A given minimum replaces the 32.
    minWidth = std::min(minWidth, kScrollMinimum);
    if (givenMin != 0)
        minWidth = givenMin;
    if (givenMax != 0)
    {
        maxWidth = givenMax;
        stretchWidth = 0;
    }
}

void GUIScrollGroup::SetHorizontal(float x, float width)
{
    float cw = width;
    // The vertical bar costs its width and left margin: 200 with a bar of 15 and a margin of 1
    // leaves 184 for the content.
    if (needsVerticalScrollbar)
        cw -= verticalScrollbar->get_fixedWidth() + float(verticalScrollbar->get_margin()->get_left());
    const bool scrolls = allowHorizontalScroll && cw < calcMinWidth;
    needsHorizontalScrollbar = scrolls;
    if (allowHorizontalScroll)
    {
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
    }
    // Content that does not fit is laid out at its full minimum: a minimum of 300 in 184 makes
    // clientWidth 300.
    if (scrolls)
        cw = calcMinWidth;
    GUILayoutGroup::SetHorizontal(x, cw);
    // The base call stored the content's width in rect; the view itself keeps the width its parent
    // gave it.
    rect.set_width(width);
    clientWidth = cw;
}

void GUIScrollGroup::CalcHeight()
{
    const float givenMin = minHeight;
    const float givenMax = maxHeight;
    if (allowVerticalScroll)
        minHeight = maxHeight = 0;
    GUILayoutGroup::CalcHeight();
    calcMinHeight = minHeight;
    calcMaxHeight = maxHeight;
    // SetHorizontal decides this flag, so the widths must be placed first. The bar is added after
    // calcMinHeight is recorded, which therefore covers the content alone.
    if (needsHorizontalScrollbar)
    {
        const float bar = horizontalScrollbar->get_fixedHeight() + float(horizontalScrollbar->get_margin()->get_top());
        minHeight += bar;
        maxHeight += bar;
    }
    if (!allowVerticalScroll)
        return;
    minHeight = std::min(minHeight, kScrollMinimum);
    if (givenMin != 0)
        minHeight = givenMin;
    if (givenMax != 0)
    {
        maxHeight = givenMax;
        stretchHeight = 0;
    }
}

void GUIScrollGroup::SetVertical(float y, float height)
{
    float ch = height;
    if (needsHorizontalScrollbar)
        ch -= horizontalScrollbar->get_fixedHeight() + float(horizontalScrollbar->get_margin()->get_top());
    if (allowVerticalScroll && ch < calcMinHeight)
    {
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
        {
            // The vertical bar now takes width: place and measure again
            // for what is left beside it.
            const float cw = std::max(calcMinWidth, rect.get_width() - verticalScrollbar->get_fixedWidth() -
                                                         float(verticalScrollbar->get_margin()->get_left()));
            // Because cw is at least calcMinWidth, the nested SetHorizontal cannot turn the
            // horizontal bar on.
            clientWidth = cw;
            const float width = rect.get_width();
            SetHorizontal(rect.get_x(), cw);
            // Text wrapped to a smaller width can grow taller, so calcMinHeight is refreshed
            // before it is used below.
            CalcHeight();
            rect.set_width(width);
        }
        // The content is placed at its full minimum height under its recorded limits, then the
        // view gets its own limits and height back. Content of 400 in a view of 150 ends with
        // clientHeight 400 and a rect 150 high.
        const float savedMin = minHeight;
        const float savedMax = maxHeight;
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        GUILayoutGroup::SetVertical(y, calcMinHeight);
        minHeight = savedMin;
        maxHeight = savedMax;
        rect.set_height(height);
        clientHeight = calcMinHeight;
        return;
    }
    if (allowVerticalScroll)
    {
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
    }
    // The content fits, so the children share ch, the height less any horizontal bar, while rect
    // still gets the full height.
    GUILayoutGroup::SetVertical(y, ch);
    rect.set_height(height);
    clientHeight = ch;
}

// --- Wrapped text ---

void GUIWordWrapSizer::Ctor(GUIStyle* style, GUIContent* inContent, GUILayoutOptions* options)
{
    GUILayoutEntry::Ctor(0, 0, 0, 0, style);
    // The caller may pass the shared Temp object, which the next control overwrites before the
    // size passes read it, so the sizer keeps a copy.
    content = Kelto::New<GUIContent>(inContent);
    ApplyOptions(options);
    // CalcHeight overwrites minHeight and maxHeight, so the limits from the options are kept
    // apart, with 0 for not given.
    forcedMinHeight = minHeight;
    forcedMaxHeight = maxHeight;
}

void GUIWordWrapSizer::CalcWidth()
{
    if (minWidth != 0 && maxWidth != 0)
        return;
    float lo = 0;
    float hi = 0;
    get_style()->CalcMinMaxWidth(content, lo, hi);
    // Only missing limits are filled in: a maximum of 200 from the options stays, and a minimum
    // still at 0 becomes lo.
    if (minWidth == 0)
        minWidth = lo;
    if (maxWidth == 0)
        maxWidth = hi;
}

void GUIWordWrapSizer::CalcHeight()
{
    if (forcedMinHeight != 0 && forcedMaxHeight != 0)
        return;
    // The height of wrapped text follows from its width, so rect must already hold the width
    // placed by SetHorizontal.
    const float measured = get_style()->CalcHeight(content, rect.get_width());
    minHeight = forcedMinHeight != 0 ? forcedMinHeight : measured;
    maxHeight = forcedMaxHeight != 0 ? forcedMaxHeight : measured;
}

KELTO_DEFINE_ENUM(GUILayoutOption::Type, "LudraEngine.dll", "LudraEngine", "GUILayoutOption/Type")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GUILayoutOption)
KELTO_DEFINE(LudraEngine::GUILayoutEntry)
KELTO_DEFINE(LudraEngine::GUILayoutGroup)
KELTO_DEFINE(LudraEngine::GUIScrollGroup)
KELTO_DEFINE(LudraEngine::GUIWordWrapSizer)

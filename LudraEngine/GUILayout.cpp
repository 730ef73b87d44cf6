/*
 * Turns each automatic-layout call into a request to GUILayoutUtility for a rectangle, followed by
 * the matching fixed-position GUI call in that rectangle. The text forms wrap their string in the
 * shared GUIContent::Temp object and pass it on to a Do form. A Begin call opens a layout group
 * that its End call has to close, and the gaps read the open group's direction to choose their
 * axis. The option makers box a number under a kind, which the layout entries later unbox by exact
 * type.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUILayout.h"

#include "LudraEngine/Input.h"

namespace LudraEngine
{
namespace
{
using Kind = GUILayoutOption::Type;

// What a layout slider measures its size from.
constexpr const char* kSliderSample = "mmmm";
// A flexible space's weight: nearly all surplus against weight-1 neighbours.
constexpr int32_t kFlexibleWeight = 10000;

GUILayoutOption* SizeOption(Kind kind, float value)
{
    // Sizes are boxed as float because ApplyOptions reads these kinds through FloatValue, which
    // raises on a box of another type.
    return Kelto::New<GUILayoutOption>(kind, Kelto::Box(value));
}

GUILayoutOption* StretchOption(Kind kind, bool expand)
{
    // Stretch weights must be int32_t boxes: IntValue would reject a boxed bool, so true becomes 1
    // and false 0 first.
    return Kelto::New<GUILayoutOption>(kind, Kelto::Box(int32_t(expand ? 1 : 0)));
}

GUISkin* LayoutSkin()
{
    return Kelto::NotNull(GUI::get_skin());
}

System::Type* LayoutGroupType()
{
    return System::TypeOfClass(Kelto::ClassOf<GUILayoutGroup>());
}

bool InVerticalLayoutGroup()
{
    return GUILayoutUtility::current->topLevel->isVertical;
}

GUILayoutGroup* BeginLayoutGroupOf(bool vertical, GUIStyle* style, GUILayoutOptions* options)
{
    GUILayoutGroup* group = GUILayoutUtility::BeginLayoutGroup(style, options, LayoutGroupType());
    // Set before any child asks for space, because the gaps and the group's size passes all read
    // isVertical.
    group->isVertical = vertical;
    return group;
}
}  // namespace

GUILayoutOption* GUILayout::Width(float width)
{
    return SizeOption(Kind::fixedWidth, width);
}

GUILayoutOption* GUILayout::Height(float height)
{
    return SizeOption(Kind::fixedHeight, height);
}

GUILayoutOption* GUILayout::MinWidth(float minWidth)
{
    return SizeOption(Kind::minWidth, minWidth);
}

GUILayoutOption* GUILayout::MaxWidth(float maxWidth)
{
    return SizeOption(Kind::maxWidth, maxWidth);
}

GUILayoutOption* GUILayout::MaxHeight(float maxHeight)
{
    return SizeOption(Kind::maxHeight, maxHeight);
}

GUILayoutOption* GUILayout::ExpandWidth(bool expand)
{
    return StretchOption(Kind::stretchWidth, expand);
}

GUILayoutOption* GUILayout::ExpandHeight(bool expand)
{
    return StretchOption(Kind::stretchHeight, expand);
}

void GUILayout::Label(System::String* text, GUILayoutOptions* options)
{
    DoLabel(GUIContent::Temp(text), LayoutSkin()->get_label(), options);
}

void GUILayout::DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    // One content object is both measured and drawn, so a Temp call between the two would change
    // what is drawn.
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}

bool GUILayout::Button(System::String* text, GUILayoutOptions* options)
{
    return DoButton(GUIContent::Temp(text), LayoutSkin()->get_button(), options);
}

bool GUILayout::DoButton(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
}

bool GUILayout::Toggle(bool value, System::String* text, GUIStyle* style, GUILayoutOptions* options)
{
    return DoToggle(value, GUIContent::Temp(text), style, options);
}

bool GUILayout::DoToggle(bool value, GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    return GUI::Toggle(GUILayoutUtility::GetRect(content, style, options), value, content, style);
}

System::String* GUILayout::TextField(System::String* text, GUILayoutOptions* options)
{
    return DoTextField(text, -1, false, LayoutSkin()->get_textField(), options);
}

System::String* GUILayout::DoTextField(System::String* text, int32_t maxLength, bool multiline, GUIStyle* style,
                                       GUILayoutOptions* options)
{
    // The id comes first because the focus test compares it with the keyboard control, and focus
    // decides which text is measured.
    const int32_t id = GUIUtility::GetControlID(FocusType::Keyboard);
    const bool focused = GUIUtility::get_keyboardControl() == id;
    GUIContent* content =
        GUIContent::Temp(focused ? System::String::Concat(text, Input::get_compositionString()) : text);
    const Rect position = GUILayoutUtility::GetRect(content, style, options);
    // Temp returns the same object again, so this takes the composing text back out: with "ab"
    // entered and "c" composing, "abc" is measured but only "ab" goes into the edit.
    if (focused)
        content = GUIContent::Temp(text);
    GUI::DoTextField(position, id, content, multiline, maxLength, style, nullptr, u'\0');
    return content->get_text();
}

float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, GUILayoutOptions* options)
{
    GUISkin* skin = LayoutSkin();
    return DoHorizontalSlider(value, leftValue, rightValue, skin->get_horizontalSlider(),
                              skin->get_horizontalSliderThumb(), options);
}

float GUILayout::DoHorizontalSlider(float value, float leftValue, float rightValue, GUIStyle* slider, GUIStyle* thumb,
                                    GUILayoutOptions* options)
{
    // The sample text only gives the slider a size in its style; it is not handed to the drawing
    // call.
    const Rect position =
        GUILayoutUtility::GetRect(GUIContent::Temp(System::String::FromUTF8(kSliderSample)), slider, options);
    return GUI::HorizontalSlider(position, value, leftValue, rightValue, slider, thumb);
}

void GUILayout::Space(float pixels)
{
    GUIUtility::CheckOnGUI();
    GUIStyle* space = GUILayoutUtility::get_spaceStyle();
    // A column needs height and a row needs width. The option then fixes that axis: Space(10) in a
    // column gets a minimum and maximum height of 10 and no stretch.
    if (InVerticalLayoutGroup())
        GUILayoutUtility::GetRect(0, pixels, space, LayoutOptions(Height(pixels)));
    else
        GUILayoutUtility::GetRect(pixels, 0, space, LayoutOptions(Width(pixels)));
}

void GUILayout::FlexibleSpace()
{
    GUIUtility::CheckOnGUI();
    GUILayoutOption* option = InVerticalLayoutGroup() ? ExpandHeight(true) : ExpandWidth(true);
    // Replaces the weight of 1. Beside one neighbour of weight 1, a surplus of 100 pixels gives
    // the gap 100 * 10000 / 10001, about 99.99. The box must stay int32_t for IntValue.
    option->value = Kelto::Box(kFlexibleWeight);
    GUILayoutUtility::GetRect(0, 0, GUILayoutUtility::get_spaceStyle(), LayoutOptions(option));
}

void GUILayout::BeginHorizontal(GUILayoutOptions* options)
{
    BeginHorizontal(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginHorizontal(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUILayoutGroup* group = BeginLayoutGroupOf(false, style, options);
    // Both tests compare with the shared none objects by identity, so an empty content made
    // elsewhere still gets a box.
    if (style != GUIStyle::get_none() || content != GUIContent::get_none())
        GUI::Box(group->rect, content, style);
}

void GUILayout::BeginVertical(GUILayoutOptions* options)
{
    BeginVertical(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUILayoutGroup* group = BeginLayoutGroupOf(true, style, options);
    if (style != GUIStyle::get_none())
        GUI::Box(group->rect, content, style);
}

void GUILayout::BeginArea(Rect screenRect)
{
    BeginArea(screenRect, GUIContent::get_none(), GUIStyle::get_none());
}

void GUILayout::BeginArea(Rect screenRect, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    GUILayoutGroup* group = GUILayoutUtility::BeginLayoutArea(style, LayoutGroupType());
    // Only the Layout event writes the area's limits and corner; other events use the group's
    // rectangle as they find it.
    if (Event::get_current()->get_type() == EventType::Layout)
    {
        group->resetCoords = true;
        group->minWidth = group->maxWidth = screenRect.get_width();
        group->minHeight = group->maxHeight = screenRect.get_height();
        const Rect old = group->rect;
        // Only the near corner moves here and the far edges stay; the wanted size travels as the
        // equal minimum and maximum above.
        group->rect = Rect::MinMaxRect(screenRect.get_x(), screenRect.get_y(), old.get_xMax(), old.get_yMax());
    }
    GUI::BeginGroup(group->rect, content, style);
}

void GUILayout::EndArea()
{
    GUIUtility::CheckOnGUI();
    if (Event::get_current()->get_type() == EventType::Used)
        return;
    GUILayoutUtility::EndLayoutGroup();
    GUIClip::Pop();
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GUILayout)

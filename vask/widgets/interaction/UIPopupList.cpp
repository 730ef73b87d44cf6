/*
 * Builds a drop-down list's widgets on demand, places and animates them, and keeps the chosen
 * text. Show creates a root object under the panel, has AddLabels fill it with one label per item
 * and ends with Place, which fits it into the panel. Presses on a label come back through
 * OnItemPress, which stores the value, runs the callbacks and then calls CloseSelf. The fields
 * current, mChild and mFadeOutComplete are static, so all lists share them, and a list compares
 * current with itself before it closes or reacts to keys. OnEnable and Start also convert older
 * settings, clearing each one so that it is converted once.
 */
#include "vask/widgets/interaction/UIPopupList.h"

#include <algorithm>
#include <cmath>

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/interaction/UIWidgetContainer.h"
#include "vask/widgets/localization/Localization.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UISpriteData.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/tween/UITweens.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Color;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

float UIPopupList::mFadeOutComplete = 0;

namespace
{
// Whole units, halves away from zero.
float Round(float v)
{
    return std::round(v);
}
}  // namespace

void UIPopupList::Ctor()
{
    UIWidgetContainer::Ctor();
    fontSize = 16;
    alignment = WexoText::Alignment::Left;
    items = Kelto::New<Strings>();
    itemData = Kelto::New<Objects>();
    padding = Vector2(4, 4);
    textColor = Color(1, 1, 1, 1);
    backgroundColor = Color(1, 1, 1, 1);
    highlightColor = Color(225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1);
    isAnimated = true;
    onChange = Kelto::New<EventDelegate::List>();
    mLabelList = Kelto::New<Labels>();
    functionName = Kelto::Str("OnSelectionChange");
}

// The ruling on the fade: the closed list clears `current` at once, yet it
// counts as open until its widgets have faded, so that keys and touches
// are left alone meanwhile.
bool UIPopupList::get_isOpen()
{
    // current alone is not enough, because TriggerCallbacks also sets it for a list that is
    // closed; mChild tells whether widgets exist. A fade begun at 10.00 keeps this true until
    // 10.15.
    return (current != nullptr && Alive(mChild)) || mFadeOutComplete > LudraEngine::Time::get_unscaledTime();
}

// The text is stored without a check that items contains it; AddLabels drops an unknown one at the
// next opening. None is stored silently, which lets a caller clear the value without running the
// callbacks.
void UIPopupList::set_value(System::String* value)
{
    mSelectedItem = value;
    if (value != nullptr)
        TriggerCallbacks();
}

System::Object* UIPopupList::get_data()
{
    // The value is matched by text, so of two equal items the first one's data is returned.
    // itemData may be shorter than items, hence the second bound.
    const int32_t index = items->IndexOf(mSelectedItem);
    return index >= 0 && index < itemData->get_Count() ? itemData->get_Item(index) : nullptr;
}

bool UIPopupList::get_isColliderEnabled()
{
    return UICamera::HasCollider(get_gameObject());
}

// Goes with get_activeFontScale: their product is the height of a text line. A bitmap font made at
// 20 with fontSize 16 gives 20 here and 0.8 there, so 16 units; a TrueType font gives 16 and 1.
int32_t UIPopupList::get_activeFontSize()
{
    return trueTypeFont != nullptr || bitmapFont == nullptr ? fontSize : bitmapFont->get_defaultSize();
}

float UIPopupList::get_activeFontScale()
{
    if (trueTypeFont != nullptr || bitmapFont == nullptr)
        return 1.0f;
    return static_cast<float>(fontSize) / static_cast<float>(bitmapFont->get_defaultSize());
}

LudraEngine::Object* UIPopupList::get_ambigiousFont()
{
    if (trueTypeFont != nullptr)
        return trueTypeFont;
    if (bitmapFont != nullptr)
        return bitmapFont;
    return font;
}

// Setting one kind of font clears the others, so that get_ambigiousFont cannot return a stale one.
// None, or an object of another type, matches neither cast and leaves the fonts as they are.
void UIPopupList::set_ambigiousFont(LudraEngine::Object* value)
{
    if (auto* ttf = dynamic_cast<LudraEngine::Font*>(value); ttf != nullptr)
    {
        trueTypeFont = ttf;
        bitmapFont = nullptr;
        font = nullptr;
    }
    else if (auto* bmf = dynamic_cast<UIFont*>(value); bmf != nullptr)
    {
        bitmapFont = bmf;
        trueTypeFont = nullptr;
        font = nullptr;
    }
}

void UIPopupList::Clear()
{
    items->Clear();
    itemData->Clear();
}

void UIPopupList::AddItem(System::String* text, System::Object* data)
{
    items->Add(text);
    // Data is added even when it is none: items and itemData are matched by index, and a gap would
    // shift the data of later items.
    itemData->Add(data);
}

// Only the two lists change. The stored value stays, even if it was the removed text, and labels
// already on screen are not rebuilt.
void UIPopupList::RemoveItem(System::String* text)
{
    const int32_t index = items->IndexOf(text);
    if (index < 0)
        return;
    items->RemoveAt(index);
    if (index < itemData->get_Count())
        itemData->RemoveAt(index);
}

void UIPopupList::RemoveItemByData(System::Object* data)
{
    const int32_t index = itemData->IndexOf(data);
    if (index < 0)
        return;
    itemData->RemoveAt(index);
    if (index < items->get_Count())
        items->RemoveAt(index);
}

void UIPopupList::TriggerCallbacks()
{
    // A callback that sets the value again ends here: the new value is stored, but no second round
    // of callbacks starts. Without this, such a callback could recurse without end.
    if (mExecuting)
        return;
    mExecuting = true;
    UIPopupList* old = current;
    // Callbacks can read current to learn which list has changed. The older value is put back
    // afterwards, because CloseSelf, which follows in OnItemPress, works only while current is
    // this list.
    current = this;
    // A raising older callback must not leave the list muted for good.
    struct Restore
    {
        UIPopupList* self;
        UIPopupList* old;
        ~Restore()
        {
            current = old;
            self->mExecuting = false;
        }
    } restore{this, old};
    // The older delegate runs whenever it is set, while the message to eventReceiver is only a
    // fallback for an onChange with nothing valid in it.
    if (mLegacyEvent != nullptr)
        mLegacyEvent->Invoke(mSelectedItem);
    if (EventDelegate::IsValid(onChange))
        EventDelegate::Execute(onChange);
    else if (Alive(eventReceiver) && !NoText(functionName))
        eventReceiver->SendMessage(functionName, mSelectedItem.Get(),
                                   LudraEngine::SendMessageOptions::DontRequireReceiver);
}

void UIPopupList::OnEnable()
{
    // Valid onChange entries replace the older receiver, which is dropped here.
    if (EventDelegate::IsValid(onChange))
    {
        eventReceiver = nullptr;
        functionName = nullptr;
    }
    // This comes before the textScale step, which needs bitmapFont to work out a size. An older
    // font that is not dynamic is taken over only if no bitmap font is set; either way the older
    // field is emptied.
    if (font != nullptr)
    {
        if (font->get_isDynamic())
        {
            trueTypeFont = font->get_dynamicFont();
            fontStyle = font->get_dynamicFontStyle();
            mUseDynamicFont = true;
        }
        else if (bitmapFont == nullptr)
        {
            bitmapFont = font;
            mUseDynamicFont = false;
        }
        font = nullptr;
    }
    if (textScale != 0)
    {
        // The older scale was relative to the font's own size: 1.25 with a default size of 16
        // becomes fontSize 20. Zero marks the scale as converted, so a later enabling does not
        // overwrite fontSize.
        fontSize = bitmapFont != nullptr ? static_cast<int32_t>(Round(textScale * bitmapFont->get_defaultSize())) : 16;
        textScale = 0;
    }
    // A bitmap font that merely wraps a dynamic font is replaced by that font. It has to happen
    // after the size conversion, which still reads the wrapper's default size.
    if (trueTypeFont == nullptr && bitmapFont != nullptr && bitmapFont->get_isDynamic())
    {
        trueTypeFont = bitmapFont->get_dynamicFont();
        bitmapFont = nullptr;
    }
}

void UIPopupList::OnValidate()
{
    UIFont* bmf = bitmapFont;
    LudraEngine::Font* ttf = trueTypeFont;
    if (bmf != nullptr && ttf != nullptr)
    {
        // With both fonts set, mUseDynamicFont, which records the kind used last, decides which
        // one stays.
        if (mUseDynamicFont)
            bitmapFont = nullptr;
        else
            trueTypeFont = nullptr;
    }
    if (UIFont* b = bitmapFont; b != nullptr && b->get_isDynamic())
    {
        trueTypeFont = b->get_dynamicFont();
        fontStyle = b->get_dynamicFontStyle();
        mUseDynamicFont = true;
    }
}

void UIPopupList::Start()
{
    if (Alive(textLabel))
    {
        // The label is added as a listener before the first value is set below, so that it
        // receives that value too.
        EventDelegate::Add(onChange, EventDelegate::Callback::Bind<&UILabel::SetCurrentSelection>(textLabel.Get()));
        textLabel = nullptr;
    }
    // Only a running game with no stored value picks the first item, and this notifies. A value
    // stored beforehand is kept and not announced here.
    if (LudraEngine::Application::get_isPlaying() && NoText(mSelectedItem) && items->get_Count() > 0)
        set_value(items->get_Item(0));
}

void UIPopupList::OnLocalize()
{
    // The value itself does not change with the language, since it is the untranslated text; the
    // callbacks run again so that listeners can refresh what they show.
    if (isLocalized)
        TriggerCallbacks();
}

// --- Opening and closing.

void UIPopupList::OnClick()
{
    // A click arriving in the frame in which Show opened the list is ignored; otherwise it would
    // go on to press the highlighted item and close the list at once.
    if (mOpenFrame == LudraEngine::Time::get_frameCount())
        return;
    if (!Alive(mChild))
    {
        if (openOn == OpenOn::DoubleClick || openOn == OpenOn::Manual)
            return;
        if (openOn == OpenOn::RightClick && UICamera::currentTouchID != -2)
            return;
        Show();
    }
    else if (Alive(mHighlightedLabel))
        OnItemPress(mHighlightedLabel->get_gameObject(), true);
}

void UIPopupList::OnDoubleClick()
{
    if (openOn == OpenOn::DoubleClick)
        Show();
}

void UIPopupList::OnSelect(bool isSelected)
{
    if (!isSelected)
        CloseSelf();
}

void UIPopupList::Close()
{
    if (current != nullptr)
    {
        current->CloseSelf();
        // CloseSelf returns early when no widgets exist, leaving current set, so it is cleared
        // here in any case.
        current = nullptr;
    }
}

void UIPopupList::StopCloseWatch()
{
    if (mCloseWatch != nullptr)
    {
        StopCoroutine(mCloseWatch.Get());
        mCloseWatch = nullptr;
    }
}

void UIPopupList::CloseSelf()
{
    // mChild may belong to another list. Without the comparison, disabling or deselecting one list
    // would tear down the list another one has open.
    if (!Alive(mChild) || !Same(current.Get(), this))
        return;
    StopCloseWatch();
    mSelection = nullptr;
    mLabelList->Clear();
    const float now = LudraEngine::Time::get_unscaledTime();
    if (isAnimated)
    {
        Kelto::Array<UIWidget*>* widgets = mChild->GetComponentsInChildren<UIWidget>();
        for (int32_t i = 0; i < widgets->m_Length; ++i)
        {
            UIWidget* w = (*widgets)[i];
            Color c = w->get_color();
            c.a = 0;
            TweenColor::Begin(w->get_gameObject(), animSpeed, c)->method = UITweener::Method::EaseOut;
        }
        // The widgets live on for animSpeed seconds while they fade; without colliders they can no
        // longer be hovered or pressed.
        DisableCollidersInChildren(mChild);
        LudraEngine::Object::Destroy(mChild, animSpeed);
        // With animSpeed at 0.15 the fade counts for 0.15 seconds; the lower limit of 0.1 would
        // matter only for a shorter animation.
        mFadeOutComplete = now + std::max(0.1f, animSpeed);
    }
    else
    {
        LudraEngine::Object::Destroy(mChild);
        mFadeOutComplete = now + 0.1f;
    }
    mBackground = nullptr;
    mHighlight = nullptr;
    // The shared reference goes at once, although the object may still be fading, so a new list
    // can open during the fade.
    mChild = nullptr;
    current = nullptr;
}

Kelto::Enumerator UIPopupList::CloseIfUnselected()
{
    // It waits one frame before the first comparison, then closes the list as soon as the selected
    // object is no longer the one recorded by Show.
    do
    {
        co_yield nullptr;
    } while (Same(UICamera::get_selectedObject(), mSelection.Get()));
    // Cleared before CloseSelf, whose StopCloseWatch would otherwise stop this very coroutine
    // while it is running.
    mCloseWatch = nullptr;
    CloseSelf();
}

void UIPopupList::Show()
{
    // mChild is shared, so any open list ends up here. If it is this list's own, a second Show
    // closes it; another list's stays open, because CloseSelf compares the owner.
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy() || Alive(mChild) || atlas == nullptr ||
        !get_isValid() || items->get_Count() == 0)
    {
        CloseSelf();
        return;
    }
    mLabelList->Clear();
    StopCloseWatch();

    // The fall-through object stands for nothing hovered (a touch screen's
    // tap leaves it there): selecting it would close the list on the next
    // touch of its own object.
    GameObject* hovered = UICamera::get_hoveredObject();
    if (Same(hovered, UICamera::fallThrough.Get()))
        hovered = nullptr;
    // The selection changes before mChild and current are set, so a deselection reported to this
    // list at this point finds nothing to close.
    UICamera::set_selectedObject(Alive(hovered) ? hovered : get_gameObject());
    // Read back from UICamera, so that CloseIfUnselected compares with the object that is really
    // selected.
    mSelection = UICamera::get_selectedObject();
    source = mSelection.Get();
    if (!Alive(mSelection))
    {
        LudraEngine::Debug::LogError(Kelto::Str("Pop-up list: nothing to select"));
        return;
    }
    mOpenFrame = LudraEngine::Time::get_frameCount();
    if (mPanel == nullptr)
        mPanel = UIPanel::Find(get_transform());
    if (mPanel == nullptr)
        return;

    GameObject* list = Kelto::New<GameObject>(Kelto::Str(LudraLiterals::kPopupListObjectName));
    mChild = list;
    list->set_layer(get_gameObject()->get_layer());
    current = this;
    Transform* t = list->get_transform();
    t->set_parent(mPanel->get_cachedTransform());

    Vector3 min;
    Vector3 max;
    // Opened by code for another object, the list appears at the pointer. min and max are then one
    // point, so the width comes from the labels alone; in the other case it comes from the
    // carrier's bounds too.
    if (openOn == OpenOn::Manual && !Same(mSelection.Get(), get_gameObject()))
    {
        const Vector2 screen = UICamera::get_lastEventPosition();
        Vector3 world = mPanel->get_anchorCamera()->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
        min = max = mPanel->get_cachedTransform()->InverseTransformPoint(world);
    }
    else
    {
        const LudraEngine::Bounds b =
            WexoMath::CalculateRelativeWidgetBounds(mPanel->get_cachedTransform(), get_transform(), false, false);
        min = b.get_min();
        max = b.get_max();
    }
    // The root is moved first so that its world position can be read; the automatic placement
    // below tests that point.
    t->set_localPosition(min);
    const Vector3 pos = t->get_position();

    mCloseWatch = CloseIfUnselected().Get();
    StartCoroutine(mCloseWatch.Get());
    t->set_localRotation(LudraEngine::Quaternion::get_identity());
    t->set_localScale(Vector3(1, 1, 1));

    mBackground = WexoTools::AddSprite(list, atlas, backgroundSprite);
    mBackground->set_pivot(Pivot::TopLeft);
    mBackground->set_depth(WexoTools::CalculateNextDepth(mPanel->get_gameObject()));
    mBackground->set_color(backgroundColor);
    const LudraEngine::Vector4 border = mBackground->get_border();
    const float bx = border.x;
    const float by = border.y;
    mBgBorder = by;
    // The background starts one border above the root's origin, so the labels, placed from the
    // origin downwards, lie inside the border.
    mBackground->get_cachedTransform()->set_localPosition(Vector3(0, by, 0));

    mHighlight = WexoTools::AddSprite(list, atlas, highlightSprite);
    mHighlight->set_pivot(Pivot::TopLeft);
    mHighlight->set_color(highlightColor);
    UISpriteData* hlsp = mHighlight->GetAtlasSprite();
    if (hlsp == nullptr)
        return;
    const float hlTop = static_cast<float>(hlsp->borderTop);
    const float hlLeft = static_cast<float>(hlsp->borderLeft);

    const float labelHeight = static_cast<float>(get_activeFontSize()) * get_activeFontScale();
    float x = 0;
    // The highlight sprite must exist by now, because AddLabels moves it onto the chosen label.
    // The result is the y below the last row, and x receives the widest label's width.
    float y = AddLabels(list, bx, labelHeight, x);

    // The list is at least as wide as its object. With an object of 200, a border of 6 and padding
    // of 4, x becomes at least 180, and adding 2 * 10 later gives a background of 200.
    x = std::max(x, (max.x - min.x) - 2 * (bx + padding.x));
    const Vector3 cc(x * 0.5f, -labelHeight * 0.5f, 0);
    // The padding is part of the height, so neighbouring colliders meet: rows of 16 with padding 4
    // are 20 apart and get colliders 20 high, leaving no dead strip between items.
    const Vector3 bc(x, labelHeight + padding.y, 1);
    for (int32_t i = 0; i < mLabelList->get_Count(); ++i)
    {
        UILabel* lbl = mLabelList->get_Item(i);
        WexoTools::AddWidgetCollider(lbl->get_gameObject());
        // The labels are resized further down; automatic resizing is switched off so that this
        // does not replace the collider size set here.
        lbl->autoResizeBoxCollider = false;
        if (auto* box = lbl->GetComponent<LudraEngine::BoxCollider>(); box != nullptr)
        {
            box->set_center(Vector3(cc.x, cc.y, box->get_center().z));
            box->set_size(bc);
        }
        else if (auto* box2D = lbl->GetComponent<LudraEngine::BoxCollider2D>(); box2D != nullptr)
        {
            box2D->set_offset(LudraEngine::Vector2(cc.x, cc.y));
            box2D->set_size(LudraEngine::Vector2(bc.x, bc.y));
        }
    }

    const int32_t labelWidth = static_cast<int32_t>(Round(x));
    x += 2 * (bx + padding.x);
    y -= by;
    mBackground->set_width(static_cast<int32_t>(Round(x)));
    // Three rows of 16 with padding 4 end at y = -64. A border of 6 makes that -70, and the height
    // is 6 + 70 = 76: the rows plus a border at each end.
    mBackground->set_height(static_cast<int32_t>(Round(by - y)));
    for (int32_t i = 0; i < mLabelList->get_Count(); ++i)
    {
        UILabel* lbl = mLabelList->get_Item(i);
        // The labels were measured at their natural width; now all get the same fixed width, so
        // that the alignment works across the whole row.
        lbl->set_overflowMethod(UILabel::Overflow::ShrinkContent);
        lbl->set_width(labelWidth);
    }

    // The factor 2 counts the highlight's border on both sides. With a pixel size of 1, a top
    // border of 3 and a row of 16 the height is 22.
    const float scale = 2.0f * atlas->get_pixelSize();
    mHighlight->set_width(static_cast<int32_t>(Round(x - 2 * (bx + padding.x) + hlLeft * scale)));
    mHighlight->set_height(static_cast<int32_t>(Round(labelHeight + hlTop * scale)));

    bool placeAbove = position == Position::Above;
    if (position == Position::Auto)
        if (UICamera* cam = UICamera::FindCameraForLayer(mSelection->get_layer()); cam != nullptr)
            placeAbove = cam->get_cachedCamera()->WorldToViewportPoint(pos).y < 0.5f;

    if (isAnimated)
    {
        AnimateColor(mBackground);
        const float timeScale = LudraEngine::Time::get_timeScale();
        // At a time scale above 0 but below 0.1 only the background's colour is animated and the
        // rest appears in place; a fully paused game still gets the whole animation.
        if (timeScale == 0 || timeScale >= 0.1f)
        {
            const float bottom = y + labelHeight;
            Animate(mHighlight, placeAbove, bottom);
            for (int32_t i = 0; i < mLabelList->get_Count(); ++i)
                Animate(mLabelList->get_Item(i), placeAbove, bottom);
            AnimateScale(mBackground, placeAbove, bottom);
        }
    }
    // Place moves the root, while the tweens above move widgets relative to it, so the two do not
    // disturb each other.
    Place(t, min, max, placeAbove, by);
}

float UIPopupList::AddLabels(GameObject* list, float bx, float labelHeight, float& width)
{
    float y = -padding.y;
    // A value that is no longer among the items is dropped through the field, so no callback runs.
    // The first row is then highlighted, but it becomes the value only when pressed.
    if (!items->Contains(mSelectedItem))
        mSelectedItem = nullptr;
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        System::String* s = items->get_Item(i);
        UILabel* lbl = WexoTools::AddWidget<UILabel>(list);
        lbl->get_gameObject()->set_name(System::Int32::ToString(i));
        lbl->set_pivot(Pivot::TopLeft);
        lbl->set_bitmapFont(bitmapFont);
        lbl->set_trueTypeFont(trueTypeFont);
        lbl->set_fontSize(fontSize);
        lbl->set_fontStyle(fontStyle);
        lbl->set_text(isLocalized ? Localization::Get(s) : s);
        lbl->set_color(textColor);
        // The z of -1 puts the text in front of the highlight, which GetHighlightPosition places
        // one unit further back, at 0.
        lbl->get_cachedTransform()->set_localPosition(Vector3(bx + padding.x - lbl->get_pivotOffset().x, y, -1));
        lbl->set_overflowMethod(UILabel::Overflow::ResizeFreely);
        lbl->set_alignment(alignment);
        y -= labelHeight;
        // ResizeFreely is set before this, so the printed size is that of the full text, not of
        // text squeezed into some earlier width.
        width = std::max(width, lbl->get_printedSize().x);
        UIEventListener* listener = UIEventListener::Get(lbl->get_gameObject());
        listener->onHover = UIEventListener::BoolDelegate::Bind<&UIPopupList::OnItemHover>(this);
        listener->onPress = UIEventListener::BoolDelegate::Bind<&UIPopupList::OnItemPress>(this);
        // The listener carries the item's own text, not its translation, so the stored value does
        // not depend on the language.
        listener->parameter = s;
        y -= padding.y;
        // Texts are compared by content; if several items equal the value, the last of them keeps
        // the highlight.
        if (System::String::Equals(mSelectedItem, s) || (i == 0 && NoText(mSelectedItem)))
            Highlight(lbl, true);
        mLabelList->Add(lbl);
    }
    return y;
}

void UIPopupList::Place(Transform* t, Vector3 min, Vector3 max, bool placeAbove, float by)
{
    const float bgWidth = static_cast<float>(mBackground->get_width());
    const float bgHeight = static_cast<float>(mBackground->get_height());
    if (placeAbove)
    {
        // Opening upwards, the background's lower edge goes one border below the object's top.
        // With max.y 20, a border of 4 and a height of 100 it spans 16 to 116; the root goes to
        // 112, since the background starts 4 above it.
        min.y = max.y - by;
        max.y = min.y + bgHeight;
        max.x = min.x + bgWidth;
        t->set_localPosition(Vector3(min.x, max.y - by, min.z));
    }
    else
    {
        max.y = min.y + by;
        min.y = max.y - bgHeight;
        max.x = min.x + bgWidth;
    }
    Transform* pt = mPanel->get_cachedTransform();
    // The corners are in the panel's own space and are converted to its parent's before the panel
    // is asked how far the list sticks out.
    if (Transform* parent = pt->get_parent(); parent != nullptr)
    {
        min = parent->InverseTransformPoint(pt->TransformPoint(min));
        max = parent->InverseTransformPoint(pt->TransformPoint(max));
    }
    const Vector3 offset = mPanel->CalculateConstrainOffset(Vector2(min.x, min.y), Vector2(max.x, max.y));
    Vector3 p = t->get_localPosition() + offset;
    // Whole units keep the text and sprites off fractional positions.
    p.x = Round(p.x);
    p.y = Round(p.y);
    t->set_localPosition(p);
}

// --- The animations.

void UIPopupList::AnimateColor(UIWidget* widget)
{
    // The colour is read before the alpha is cleared, because it is the tween's goal.
    const Color c = widget->get_color();
    widget->set_color(Color(c.r, c.g, c.b, 0));
    TweenColor::Begin(widget->get_gameObject(), animSpeed, c)->method = UITweener::Method::EaseOut;
}

void UIPopupList::AnimatePosition(UIWidget* widget, bool placeAbove, float bottom)
{
    Transform* t = widget->get_cachedTransform();
    const Vector3 target = t->get_localPosition();
    // Rows unfold from the end nearest the object: from the last row when the list opens upwards,
    // from the top when it opens downwards.
    t->set_localPosition(placeAbove ? Vector3(target.x, bottom, target.z) : Vector3(target.x, 0, target.z));
    TweenPosition::Begin(widget->get_gameObject(), animSpeed, target)->method = UITweener::Method::EaseOut;
}

void UIPopupList::AnimateScale(UIWidget* widget, bool placeAbove, float bottom)
{
    (void)bottom;
    GameObject* go = widget->get_gameObject();
    Transform* t = widget->get_cachedTransform();
    const float minHeight = static_cast<float>(get_activeFontSize()) * get_activeFontScale() + mBgBorder * 2.0f;
    const float height = static_cast<float>(widget->get_height());
    // The background starts one row high plus two borders: 16 + 12 = 28 of 76, a scale of about
    // 0.37.
    t->set_localScale(Vector3(1, minHeight / height, 1));
    TweenScale::Begin(go, animSpeed, Vector3(1, 1, 1))->method = UITweener::Method::EaseOut;
    if (placeAbove)
    {
        const Vector3 target = t->get_localPosition();
        // The sprite hangs from its top left corner, so scaling alone would hold the top still.
        // Starting it 76 - 28 = 48 lower and moving it up while it grows keeps the lower edge
        // fixed instead.
        t->set_localPosition(Vector3(target.x, target.y - height + minHeight, target.z));
        TweenPosition::Begin(go, animSpeed, target)->method = UITweener::Method::EaseOut;
    }
}

void UIPopupList::Animate(UIWidget* widget, bool placeAbove, float bottom)
{
    AnimateColor(widget);
    AnimatePosition(widget, placeAbove, bottom);
}

// --- The highlight.

LudraEngine::Vector3 UIPopupList::GetHighlightPosition()
{
    if (!Alive(mHighlightedLabel) || !Alive(mHighlight))
        return Vector3(0, 0, 0);
    UISpriteData* sp = mHighlight->GetAtlasSprite();
    if (sp == nullptr)
        return Vector3(0, 0, 0);
    const float pixelSize = atlas != nullptr ? atlas->get_pixelSize() : 1.0f;
    return mHighlightedLabel->get_cachedTransform()->get_localPosition() +
           Vector3(-sp->borderLeft * pixelSize, sp->borderTop * pixelSize, 1);
}

void UIPopupList::Highlight(UILabel* lbl, bool instant)
{
    if (!Alive(mHighlight))
        return;
    mHighlightedLabel = lbl;
    if (mHighlight->GetAtlasSprite() == nullptr)
        return;
    const Vector3 target = GetHighlightPosition();
    if (instant || !isAnimated)
    {
        mHighlight->get_cachedTransform()->set_localPosition(target);
        return;
    }
    TweenPosition::Begin(mHighlight->get_gameObject(), 0.1f, target)->method = UITweener::Method::EaseOut;
    // One follower coroutine is enough: it asks for the current label's position each frame, so
    // moving to another label needs no second one.
    if (!mTweening)
    {
        mTweening = true;
        mFollow = UpdateTweenPosition().Get();
        StartCoroutine(mFollow.Get());
    }
}

Kelto::Enumerator UIPopupList::UpdateTweenPosition()
{
    TweenPosition* tp = Alive(mHighlight) ? mHighlight->GetComponent<TweenPosition>() : nullptr;
    while (Alive(tp) && tp->get_enabled())
    {
        // The goal is worked out anew each frame because the label may itself still be moving in
        // the opening animation.
        tp->to = GetHighlightPosition();
        co_yield nullptr;
    }
    // Reached also when the highlight has been destroyed, so that the next opening can start a
    // follower again.
    mTweening = false;
    mFollow = nullptr;
}

// --- Items and keys.

void UIPopupList::OnItemHover(GameObject* go, bool isOver)
{
    // Leaving an item changes nothing; the highlight stays on the last one hovered.
    if (isOver && Alive(go))
        Highlight(go->GetComponent<UILabel>(), false);
}

void UIPopupList::OnItemPress(GameObject* go, bool isPressed)
{
    if (!isPressed || !Alive(go))
        return;
    Select(go->GetComponent<UILabel>(), true);
    UIEventListener* listener = go->GetComponent<UIEventListener>();
    // A listener without a text gives none, which clears the value without notifying.
    set_value(listener != nullptr ? dynamic_cast<System::String*>(listener->parameter.Get()) : nullptr);
    Kelto::Array<UIPlaySound*>* sounds = GetComponents<UIPlaySound>();
    for (int32_t i = 0; i < sounds->m_Length; ++i)
        if (UIPlaySound* s = (*sounds)[i]; s->trigger == UIPlaySound::Trigger::OnClick)
            WexoTools::PlaySound(s->audioClip, s->volume, 1.0f);
    // Closing comes last, so the callbacks run while the list is still open and current.
    CloseSelf();
}

void UIPopupList::OnNavigate(LudraEngine::KeyCode key)
{
    if (!get_enabled() || !Same(current.Get(), this))
        return;
    // With no highlighted label IndexOf gives -1, which counts as the first row, so the down arrow
    // goes to the second. The ends do not wrap, and moving only changes the highlight, not the
    // value.
    const int32_t index = std::max(0, mLabelList->IndexOf(mHighlightedLabel));
    if (key == LudraEngine::KeyCode::UpArrow && index > 0)
        Select(mLabelList->get_Item(index - 1), false);
    else if (key == LudraEngine::KeyCode::DownArrow && index + 1 < mLabelList->get_Count())
        Select(mLabelList->get_Item(index + 1), false);
}

void UIPopupList::OnKey(LudraEngine::KeyCode key)
{
    if (!get_enabled() || !Same(current.Get(), this) || !Alive(UICamera::current))
        return;
    if (key == UICamera::current->cancelKey0 || key == UICamera::current->cancelKey1)
        CloseSelf();
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIPopupList)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIPopupList::Position, ::Kelto::kGameAssembly, "vask.widgets", "UIPopupList/Position")
KELTO_DEFINE_ENUM(UIPopupList::OpenOn, ::Kelto::kGameAssembly, "vask.widgets", "UIPopupList/OpenOn")
}

/*
 * Drives one shared tooltip window through mInstance. SetText does the showing: it measures the
 * label, sizes the background, works out a place on screen and sets mTarget to 1. Update then
 * moves mCurrent toward mTarget and derives alpha, scale and position from it, so hiding only has
 * to put the target back to 0. Start comes first, since it caches the transform and widgets used
 * later.
 */
#include "vask/widgets/input/UITooltip.h"

#include <algorithm>
#include <cmath>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Vector3;

void UITooltip::Ctor()
{
    KeltoBehaviour::Ctor();
    appearSpeed = 10;
    scalingTransitions = true;
}

bool UITooltip::get_isVisible()
{
    // Tests the target, not the fade: true as soon as a text is shown, false while the window is
    // still fading out.
    return Alive(mInstance) && mInstance->mTarget == 1.0f;
}

void UITooltip::ShowText(System::String* tooltipText)
{
    Show(tooltipText);
}

void UITooltip::Show(System::String* tooltipText)
{
    if (Alive(mInstance))
        mInstance->SetText(tooltipText);
}

void UITooltip::Hide()
{
    if (!Alive(mInstance))
        return;
    mInstance->mTooltip = nullptr;
    mInstance->mTarget = 0;
}

void UITooltip::Awake()
{
    mInstance = this;
}

void UITooltip::OnDestroy()
{
    mInstance = nullptr;
}

void UITooltip::Start()
{
    mTrans = get_transform();
    mWidgets = GetComponentsInChildren<UIWidget>();
    mPos = mTrans->get_localPosition();
    if (!Alive(uiCamera))
        uiCamera = WexoTools::FindCameraForLayer(get_gameObject()->get_layer());
    // Update returns early while the visibility equals its target, so the hidden state is applied
    // here.
    SetAlpha(0);
}

void UITooltip::Update()
{
    if (!Same(mTooltip.Get(), UICamera::get_tooltipObject()))
    {
        mTooltip = nullptr;
        mTarget = 0;
    }
    if (mCurrent == mTarget)
        return;
    mCurrent = Mathf::Lerp(mCurrent, mTarget, RealTime::get_deltaTime() * appearSpeed);
    // The lerp only nears its target (0, 0.167, 0.306 at 60 frames a second); snapping gives the
    // exact equality that the early return needs.
    if (std::fabs(mCurrent - mTarget) < 0.001f)
        mCurrent = mTarget;
    SetAlpha(mCurrent * mCurrent);
    if (scalingTransitions)
    {
        // A 120 × 32 window starts 30 units left of and 8 above mPos, then slides in as mCurrent
        // reaches 1.
        const Vector3 offset(mSize.x * 0.25f, -mSize.y * 0.25f, mSize.z * 0.25f);
        mTrans->set_localPosition(Vector3::Lerp(mPos - offset, mPos, mCurrent));
        const float scale = 1.5f - 0.5f * mCurrent;
        mTrans->set_localScale(Vector3(scale, scale, scale));
    }
}

void UITooltip::SetAlpha(float val)
{
    if (mWidgets == nullptr)
        return;
    for (int32_t i = 0; i < mWidgets->m_Length; ++i)
        if (UIWidget* w = (*mWidgets)[i]; Alive(w))
        {
            LudraEngine::Color c = w->get_color();
            c.a = val;
            w->set_color(c);
        }
}

void UITooltip::SetText(System::String* tooltipText)
{
    if (!Alive(text) || NoText(tooltipText))
    {
        mTooltip = nullptr;
        mTarget = 0;
        return;
    }
    mTarget = 1;
    // Remembered so that Update can tell when the input camera moves on to another object.
    mTooltip = UICamera::get_tooltipObject();
    // Set before the printed size is read, which must be that of the new text.
    text->set_text(tooltipText);
    const LudraEngine::Vector2 at = UICamera::get_lastEventPosition();
    mPos = Vector3(at.x, at.y, 0);

    LudraEngine::Transform* textTrans = text->get_transform();
    const Vector3 offset = textTrans->get_localPosition();
    const Vector3 textScale = textTrans->get_localScale();
    const LudraEngine::Vector2 printed = text->get_printedSize();
    mSize = Vector3(printed.x * textScale.x, printed.y * textScale.y, 0);
    if (Alive(background))
    {
        // The label's offset inside the window is repeated on the far side.
        const LudraEngine::Vector4 b = background->get_border();
        // With borders of 8, a label at (10, -6) and a 100 × 20 print, this gives 100 + 16 + 4 =
        // 120 by 20 + 16 - 4 = 32.
        mSize.x += b.x + b.z + (offset.x - b.x) * 2;
        mSize.y += b.y + b.w + (-offset.y - b.y) * 2;
        background->set_width(Mathf::RoundToInt(mSize.x));
        background->set_height(Mathf::RoundToInt(mSize.y));
    }

    const float screenW = static_cast<float>(LudraEngine::Screen::get_width());
    const float screenH = static_cast<float>(LudraEngine::Screen::get_height());
    if (Alive(uiCamera))
    {
        // In viewport units the window extends right of and below its
        // position; it is kept on screen.
        mPos.x = std::clamp(mPos.x / screenW, 0.0f, 1.0f);
        mPos.y = std::clamp(mPos.y / screenH, 0.0f, 1.0f);
        LudraEngine::Transform* parent = mTrans->get_parent();
        const float parentScale = parent != nullptr ? parent->get_lossyScale().y : 1.0f;
        // Half the view's height in the parent's units, which makes ratio the screen pixels per
        // local unit.
        const float activeSize = uiCamera->get_orthographicSize() / parentScale;
        const float ratio = screenH * 0.5f / activeSize;
        const float maxX = ratio * mSize.x / screenW;
        const float maxY = ratio * mSize.y / screenH;
        // On a 480 × 320 screen at ratio 1, a 120 × 32 window limits x to 0.75 and y to at least
        // 0.1.
        mPos.x = std::min(mPos.x, 1.0f - maxX);
        mPos.y = std::max(mPos.y, maxY);
        mTrans->set_position(uiCamera->ViewportToWorldPoint(mPos));
        // Read back in local space because Update slides the window relative to the parent.
        mPos = mTrans->get_localPosition();
        mPos.x = Mathf::Round(mPos.x);
        mPos.y = Mathf::Round(mPos.y);
        mTrans->set_localPosition(mPos);
    }
    else
    {
        // Here mPos stays in pixels, then moves its origin to the screen's centre: x 480 becomes
        // 360, then 120.
        if (mPos.x + mSize.x > screenW)
            mPos.x = screenW - mSize.x;
        if (mPos.y - mSize.y < 0)
            mPos.y = mSize.y;
        mPos.x -= screenW * 0.5f;
        mPos.y -= screenH * 0.5f;
    }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UITooltip)

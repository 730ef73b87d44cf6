/*
 * Sizes an object from a reference rectangle. Awake caches the possible targets and subscribes to
 * screen resizes; Start settles the container, root and camera, then runs the first Update. Update
 * gets the rectangle from FindLegacyReference, lets Fit turn it into a size, takes off the border
 * padding and writes to a sprite, a widget, a panel or the scale, in that order of preference.
 * With runOnlyOnce it then disables the component in play mode, and later resizes come in through
 * ScreenSizeChanged.
 */
#include "vask/widgets/render/UIStretch.h"

#include "LudraEngine/Animation.h"
#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/LegacyReference.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Vector3;

namespace
{
using Resized = UICamera::OnScreenResize;

// The size the style asks for on a rectangle rw × rh, starting from `size`.
Vector3 Fit(UIStretch::Style style, Vector3 size, float rw, float rh, LudraEngine::Vector2 relative,
            LudraEngine::Vector2 initial)
{
    using Style = UIStretch::Style;
    switch (style)
    {
    case Style::Horizontal:
        size.x = relative.x * rw;
        break;
    case Style::Vertical:
        size.y = relative.y * rh;
        break;
    case Style::Both:
        size.x = relative.x * rw;
        size.y = relative.y * rh;
        break;
    // Both axes are multiples of the height: on a rectangle 720 high, a relative size of 0.5, 1
    // gives 360x720 however wide it is.
    case Style::BasedOnHeight:
        size.x = relative.x * rh;
        size.y = relative.y * rh;
        break;
    // Covers the rectangle and may spill over it: 100x100 on 200x100 has ratio 1 against 2, so it
    // takes the full width and becomes 200x200.
    case Style::FillKeepingRatio:
        if (initial.x / initial.y < rw / rh)
            size = Vector3(rw, initial.y * rw / initial.x, size.z);
        else
            size = Vector3(initial.x * rh / initial.y, rh, size.z);
        break;
    // The reversed test keeps the result inside the rectangle: 100x100 on 200x100 takes the height
    // and stays 100x100.
    case Style::FitInternalKeepingRatio:
        if (rw / rh < initial.x / initial.y)
            size = Vector3(rw, initial.y * rw / initial.x, size.z);
        else
            size = Vector3(initial.x * rh / initial.y, rh, size.z);
        break;
    default:
        break;
    }
    return size;
}
}  // namespace

void UIStretch::Ctor()
{
    KeltoBehaviour::Ctor();
    style = Style::None;
    runOnlyOnce = true;
    relativeSize = LudraEngine::Vector2(1, 1);
    // Both parts must be nonzero, since the two ratio styles divide by each of them.
    initialSize = LudraEngine::Vector2(1, 1);
}

void UIStretch::Awake()
{
    mTrans = get_transform();
    mWidget = GetComponent<UIWidget>();
    mSprite = GetComponent<UISprite>();
    mPanel = GetComponent<UIPanel>();
    mAnim = GetComponent<LudraEngine::Animation>();
    mRect = LudraEngine::Rect();
    // Subscribed from Awake to OnDestroy and not just while enabled, because runOnlyOnce disables
    // the component and it must still hear of resizes.
    UICamera::onScreenResize = Resized::Combine(UICamera::onScreenResize, Resized::Bind<&UIStretch::ScreenSizeChanged>(this));
}

void UIStretch::OnDestroy()
{
    UICamera::onScreenResize = Resized::Remove(UICamera::onScreenResize, Resized::Bind<&UIStretch::ScreenSizeChanged>(this));
}

void UIStretch::ScreenSizeChanged()
{
    // Before Start the root and camera aren't resolved yet. Without runOnlyOnce the regular Update
    // picks up the new size by itself.
    if (mStarted && runOnlyOnce)
        Update();
}

void UIStretch::Start()
{
    if (!Alive(container) && Alive(widgetContainer))
    {
        container = widgetContainer->get_gameObject();
        widgetContainer = nullptr;
    }
    mRoot = WexoTools::FindInParents<UIRoot>(get_gameObject());
    if (!Alive(uiCamera))
        uiCamera = WexoTools::FindCameraForLayer(get_gameObject()->get_layer());
    Update();
    mStarted = true;
}

void UIStretch::Update()
{
    // Returning early also skips the disabling at the end, so a one-time sizing stays pending
    // until the animation stops.
    if (Alive(mAnim) && mAnim->get_isPlaying())
        return;
    if (style < Style::Horizontal || style > Style::FitInternalKeepingRatio)
        return;
    const LegacyReference r = FindLegacyReference(container, uiCamera, mTrans->get_parent(), mRoot);
    if (!r.found)
        return;
    mRect = LudraEngine::Rect(r.x, r.y, r.width, r.height);
    float rw = r.width;
    float rh = r.height;
    // Brings a screen rectangle to the root's virtual pixels: 2732x2048 under an active height of
    // 1536 is scaled by 0.75 to 2049x1536.
    if (r.screen && Alive(mRoot) && mRoot->get_pixelSizeAdjustment() != 1.0f && rh > 1.0f)
    {
        const float scale = static_cast<float>(mRoot->get_activeHeight()) / rh;
        rw *= scale;
        rh *= scale;
    }

    Vector3 size = Alive(mWidget) ? Vector3(static_cast<float>(mWidget->get_width()),
                                            static_cast<float>(mWidget->get_height()), 0)
                                  : mTrans->get_localScale();
    size = Fit(style, size, rw, rh, relativeSize, initialSize);
    const bool setX = style != Style::Vertical;
    const bool setY = style != Style::Horizontal;

    if (Alive(mSprite) || Alive(mWidget))
    {
        UIWidget* w = Alive(mSprite) ? mSprite : mWidget.Get();
        // A sprite's padding is counted in its own pixels: 10 at a pixel size of 0.5 takes off 5.
        const float m = Alive(mSprite) ? mSprite->get_pixelSize() : 1.0f;
        if (setX)
            w->set_width(Mathf::RoundToInt(size.x - borderPadding.x * m));
        if (setY)
            w->set_height(Mathf::RoundToInt(size.y - borderPadding.y * m));
        // The widget now holds the size, so the scale must return to 1 or the size would be
        // applied twice.
        size = Vector3(1, 1, 1);
    }
    else if (Alive(mPanel))
    {
        LudraEngine::Vector4 clip = mPanel->get_baseClipRegion();
        if (setX)
            clip.z = size.x - borderPadding.x;
        if (setY)
            clip.w = size.y - borderPadding.y;
        mPanel->set_baseClipRegion(clip);
        size = Vector3(1, 1, 1);
    }
    else
    {
        if (setX)
            size.x -= borderPadding.x;
        if (setY)
            size.y -= borderPadding.y;
    }
    if (mTrans->get_localScale() != size)
        mTrans->set_localScale(size);

    // Outside play mode the component stays enabled, so sizing while editing doesn't switch it
    // off.
    if (runOnlyOnce && LudraEngine::Application::get_isPlaying())
        set_enabled(false);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIStretch)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIStretch::Style, ::Kelto::kGameAssembly, "vask.widgets", "UIStretch/Style")
}

/*
 * Places its object at a side, a corner or the centre of a reference rectangle, plus offsets.
 * Start resolves the container, root and camera that Update relies on, then runs Update at once.
 * Update picks the point in the rectangle's own space, converts it and writes the transform only
 * if it has moved. With runOnlyOnce the component disables itself after a placement in play, and
 * the resize notice registered in Awake places it again.
 */
#include "vask/widgets/render/UIAnchor.h"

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

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Transform;
using LudraEngine::Vector3;

namespace
{
using Resized = UICamera::OnScreenResize;

// Compares squared lengths: 1e-10 stands for a distance of 0.00001 units, so rounding noise does
// not rewrite the transform.
bool Moved(Vector3 a, Vector3 b)
{
    return (a - b).get_sqrMagnitude() >= 1e-10f;
}

// The point of the rectangle a side names; a value outside the table is
// the centre.
void SidePoint(UIAnchor::Side side, const LegacyReference& r, float& x, float& y)
{
    using Side = UIAnchor::Side;
    x = r.x + r.width * 0.5f;
    y = r.y + r.height * 0.5f;
    switch (side)
    {
    case Side::TopRight:
    case Side::Right:
    case Side::BottomRight:
        x = r.x + r.width;
        break;
    case Side::BottomLeft:
    case Side::Left:
    case Side::TopLeft:
        x = r.x;
        break;
    default:
        break;
    }
    // y grows upwards: in a rectangle at 0, 0 of 800 by 600, TopLeft gives 0, 600, while Right
    // keeps the centre's height and gives 800, 300.
    switch (side)
    {
    case Side::TopLeft:
    case Side::Top:
    case Side::TopRight:
        y = r.y + r.height;
        break;
    case Side::BottomLeft:
    case Side::Bottom:
    case Side::BottomRight:
        y = r.y;
        break;
    default:
        break;
    }
}
}  // namespace

void UIAnchor::Ctor()
{
    KeltoBehaviour::Ctor();
    side = Side::Center;
    runOnlyOnce = true;
}

void UIAnchor::Awake()
{
    mTrans = get_transform();
    mAnim = GetComponent<LudraEngine::Animation>();
    UICamera::onScreenResize = Resized::Combine(UICamera::onScreenResize, Resized::Bind<&UIAnchor::ScreenSizeChanged>(this));
}

void UIAnchor::OnDestroy()
{
    UICamera::onScreenResize = Resized::Remove(UICamera::onScreenResize, Resized::Bind<&UIAnchor::ScreenSizeChanged>(this));
}

void UIAnchor::ScreenSizeChanged()
{
    // Calls Update directly, because a component that has disabled itself gets no frame updates.
    // Before Start the root and camera are not resolved yet, and without runOnlyOnce the next
    // frame's Update does the work.
    if (mStarted && runOnlyOnce)
        Update();
}

void UIAnchor::Start()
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

void UIAnchor::Update()
{
    // Returning here, or below when no reference is found, skips the disabling at the end, so a
    // runOnlyOnce placement is tried again next frame.
    if (Alive(mAnim) && mAnim->get_enabled() && mAnim->get_isPlaying())
        return;
    Transform* containerParent = Alive(container) ? container->get_transform()->get_parent() : nullptr;
    const LegacyReference r = FindLegacyReference(container, uiCamera, containerParent, mRoot);
    if (!r.found)
        return;
    float x = 0;
    float y = 0;
    SidePoint(side, r, x, y);
    // relativeOffset is a fraction of the rectangle: 0.1 of a width of 800 adds 80.
    x += pixelOffset.x + relativeOffset.x * r.width;
    y += pixelOffset.y + relativeOffset.y * r.height;

    const bool orthoScreen = r.screen && uiCamera->get_orthographic();
    Vector3 v;
    if (r.screen)
    {
        if (orthoScreen)
        {
            x = Mathf::Round(x);
            y = Mathf::Round(y);
        }
        // The object's present depth from the camera, passed back so that ScreenToWorldPoint keeps
        // it at that depth.
        const float z = uiCamera->WorldToScreenPoint(mTrans->get_position()).z;
        v = uiCamera->ScreenToWorldPoint(Vector3(x, y, z));
    }
    else
    {
        v = Vector3(Mathf::Round(x), Mathf::Round(y), 0);
        if (UIPanel* p = container->GetComponent<UIPanel>(); p != nullptr)
            v = p->get_transform()->TransformPoint(v);
        else if (containerParent != nullptr)
            v = containerParent->TransformPoint(v);
        v.z = mTrans->get_position().z;
    }

    Transform* parent = mTrans->get_parent();
    if (orthoScreen && parent != nullptr)
    {
        // Rounded once more in the parent's space, so that the local x and y written are whole
        // numbers.
        v = parent->InverseTransformPoint(v);
        v.x = Mathf::Round(v.x);
        v.y = Mathf::Round(v.y);
        if (Moved(mTrans->get_localPosition(), v))
            mTrans->set_localPosition(v);
    }
    else if (Moved(mTrans->get_position(), v))
        mTrans->set_position(v);

    if (runOnlyOnce && LudraEngine::Application::get_isPlaying())
        set_enabled(false);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIAnchor)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIAnchor::Side, ::Kelto::kGameAssembly, "vask.widgets", "UIAnchor/Side")
}

/*
 * Turns the screen size and the scaling settings into one active height and sets the transform to
 * a uniform scale of 2 over that height. Awake caches the transform UpdateScale works on; Start
 * applies the scale without touching anchors, and Update applies it again with anchor updates
 * requested. Enabled roots sit in one static list, which both Broadcast overloads walk to send a
 * message down each live hierarchy. The pixel size queries read the same settings and leave the
 * transform alone.
 */
#include "vask/widgets/render/UIRoot.h"

#include <cfloat>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/render/UIOrthoCamera.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

void UIRoot::Ctor()
{
    KeltoBehaviour::Ctor();
    scalingStyle = Scaling::Flexible;
    manualWidth = 1280;
    manualHeight = 720;
    minimumHeight = 320;
    maximumHeight = 1536;
    fitHeight = true;
}

BetterList<UIRoot*>* UIRoot::Roots()
{
    // Created on first use, because a broadcast can come before a root has been enabled.
    if (list == nullptr)
        list = Kelto::New<BetterList<UIRoot*>>();
    return list;
}

Vector2 UIRoot::ScreenSize()
{
    return WexoTools::get_screenSize();
}

UIRoot::Constraint UIRoot::get_constraint()
{
    if (fitWidth)
        return fitHeight ? Constraint::Fit : Constraint::FitWidth;
    return fitHeight ? Constraint::FitHeight : Constraint::Fill;
}

UIRoot::Scaling UIRoot::get_activeScaling()
{
    // ConstrainedOnMobiles counts as Constrained whatever the platform, so the code below has just
    // two styles to tell apart.
    return scalingStyle == Scaling::ConstrainedOnMobiles ? Scaling::Constrained : scalingStyle;
}

int32_t UIRoot::ActiveHeightFor(Vector2 screen)
{
    if (get_activeScaling() != Scaling::Flexible)
    {
        const Constraint rule = get_constraint();
        // This rule ignores the screen, so it returns before the aspect ratios are worked out.
        if (rule == Constraint::FitHeight)
            return manualHeight;
        const float screenAspect = screen.x / screen.y;
        const float designAspect = static_cast<float>(manualWidth) / static_cast<float>(manualHeight);
        // Fit goes by width when the design is wider than the screen, so its sides stay in view:
        // 1280x720 on 1024x768 gives 1280 / 1.333 = 960. Fill goes by width in the opposite case,
        // so no side is left empty: on 2100x900 it gives 1280 / 2.333, rounded to 549.
        const bool byWidth = rule == Constraint::FitWidth || (rule == Constraint::Fit && designAspect > screenAspect) ||
                             (rule == Constraint::Fill && designAspect < screenAspect);
        return byWidth ? Mathf::RoundToInt(static_cast<float>(manualWidth) / screenAspect) : manualHeight;
    }
    const float aspect = screen.x / screen.y;
    float w = screen.x;
    float h = screen.y;
    // The width follows the height through the limits, so the portrait test below still compares
    // the true shape: 400x200 with a minimum of 320 becomes 640x320.
    if (h < static_cast<float>(minimumHeight))
    {
        h = static_cast<float>(minimumHeight);
        w = h * aspect;
    }
    else if (h > static_cast<float>(maximumHeight))
    {
        h = static_cast<float>(maximumHeight);
        w = h * aspect;
    }
    // In portrait the aspect is below 1, so dividing raises the height. This comes after the
    // limits, so the result may exceed maximumHeight.
    if (shrinkPortraitUI && w < h)
        h /= aspect;
    const int32_t rounded = Mathf::RoundToInt(h);
    return adjustByDPI ? WexoMath::AdjustByDPI(static_cast<float>(rounded)) : rounded;
}

float UIRoot::get_pixelSizeAdjustment()
{
    const int32_t height = Mathf::RoundToInt(ScreenSize().y);
    // Just the value -1 is answered here; zero and other small heights go on and are raised to 2.
    return height == -1 ? 1.0f : GetPixelSizeAdjustment(height);
}

float UIRoot::GetPixelSizeAdjustment(int32_t height)
{
    height = Mathf::Max(2, height);
    // The numerator comes from the current screen and not from the height passed in, which serves
    // only as the divisor.
    if (get_activeScaling() == Scaling::Constrained)
        return static_cast<float>(get_activeHeight()) / static_cast<float>(height);
    if (height < minimumHeight)
        return static_cast<float>(minimumHeight) / static_cast<float>(height);
    if (height > maximumHeight)
        return static_cast<float>(maximumHeight) / static_cast<float>(height);
    return 1.0f;
}

float UIRoot::GetPixelSizeAdjustment(LudraEngine::GameObject* go)
{
    UIRoot* root = WexoTools::FindInParents<UIRoot>(go);
    return root != nullptr ? root->get_pixelSizeAdjustment() : 1.0f;
}

void UIRoot::UpdateScale(bool updateAnchors)
{
    if (mTrans == nullptr)
        return;
    const int32_t height = get_activeHeight();
    if (height <= 0)
        return;
    // An orthographic camera of size 1 sees 2 world units from bottom to top, hence the 2: a
    // height of 720 gives a scale of about 0.00278.
    const float size = 2.0f / static_cast<float>(height);
    const Vector3 ls = mTrans->get_localScale();
    // Update calls this repeatedly, so an unchanged scale must stop here; otherwise the anchor
    // message would go down the whole hierarchy each time.
    if (Mathf::Abs(ls.x - size) <= FLT_MIN && Mathf::Abs(ls.y - size) <= FLT_MIN && Mathf::Abs(ls.z - size) <= FLT_MIN)
        return;
    mTrans->set_localScale(Vector3(size, size, size));
    if (updateAnchors)
        BroadcastMessage(Kelto::Str("UpdateAnchors"), nullptr, LudraEngine::SendMessageOptions::RequireReceiver);
}

void UIRoot::Broadcast(System::String* funcName)
{
    BetterList<UIRoot*>* roots = Roots();
    // The size is read again on each pass, because a receiver that enables or disables a root
    // changes this list during the walk.
    for (int32_t i = 0; i < roots->size; ++i)
        if (UIRoot* root = roots->get_Item(i); Alive(root))
            root->BroadcastMessage(funcName, nullptr, LudraEngine::SendMessageOptions::DontRequireReceiver);
}

void UIRoot::Broadcast(System::String* funcName, System::Object* param)
{
    if (param == nullptr)
    {
        LudraEngine::Debug::LogError(Kelto::Str("SendMessage is bugged when you try to pass 'null' in the parameter field"));
        return;
    }
    BetterList<UIRoot*>* roots = Roots();
    for (int32_t i = 0; i < roots->size; ++i)
        if (UIRoot* root = roots->get_Item(i); Alive(root))
            root->BroadcastMessage(funcName, param, LudraEngine::SendMessageOptions::DontRequireReceiver);
}

void UIRoot::Awake()
{
    mTrans = get_transform();
}

void UIRoot::OnEnable()
{
    Roots()->Add(this);
}

void UIRoot::OnDisable()
{
    Roots()->Remove(this);
}

void UIRoot::Start()
{
    // A camera helper sizing itself in real pixels would fight this scale.
    if (auto* orthoCam = GetComponentInChildren<UIOrthoCamera>(); orthoCam != nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str(LudraLiterals::kWidgetOrthoCameraUnderRoot), orthoCam);
        orthoCam->set_enabled(false);
        // A size of 1 is what UpdateScale's factor of 2 over the height assumes. The scale itself
        // is then left to the next Update.
        if (auto* cam = orthoCam->GetComponent<LudraEngine::Camera>(); cam != nullptr)
            cam->set_orthographicSize(1.0f);
        return;
    }
    UpdateScale(false);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIRoot)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIRoot::Scaling, ::Kelto::kGameAssembly, "vask.widgets", "UIRoot/Scaling")
KELTO_DEFINE_ENUM(UIRoot::Constraint, ::Kelto::kGameAssembly, "vask.widgets", "UIRoot/Constraint")
}

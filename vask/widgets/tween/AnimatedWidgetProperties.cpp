/*
 * Copies plain fields (alpha, colour, size) to the widget or panel on the same object through its
 * setters. OnEnable looks the targets up and calls LateUpdate directly, so the values apply at
 * once; a target added later is found only at the next OnEnable. UISnapshotPoint stands apart: it
 * sets view defaults and its tag.
 */
#include "vask/widgets/tween/AnimatedWidgetProperties.h"

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Texture.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"

namespace vask::widgets
{
namespace
{
constexpr const char* kSnapshotTag = "EditorOnly";
constexpr const char* kNoWidgetWarning = "AnimatedColor needs a widget on its object; it does nothing without one";
}  // namespace

void AnimatedAlpha::Ctor()
{
    KeltoBehaviour::Ctor();
    // OnEnable writes this straight to the target, so the default has to be opaque.
    alpha = 1;
}

void AnimatedAlpha::OnEnable()
{
    mWidget = GetComponent<UIWidget>();
    mPanel = GetComponent<UIPanel>();
    LateUpdate();
}

void AnimatedAlpha::LateUpdate()
{
    // Widget and panel are checked separately: an object with both has both set.
    if (Alive(mWidget))
        mWidget->set_alpha(alpha);
    if (Alive(mPanel))
        mPanel->set_alpha(alpha);
}

System::Object* AnimatedColor::Requirement()
{
    return Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<UIWidget>());
}

void AnimatedColor::Ctor()
{
    KeltoBehaviour::Ctor();
    color = LudraEngine::Color::get_white();
}

void AnimatedColor::OnEnable()
{
    mWidget = GetComponent<UIWidget>();
    LateUpdate();
}

void AnimatedColor::LateUpdate()
{
    if (Alive(mWidget))
    {
        mWidget->set_color(color);
        return;
    }
    if (!mWarned)
    {
        // OnEnable does not reset this, so the warning comes once per component, not on every
        // pass.
        mWarned = true;
        LudraEngine::Debug::LogWarning(Kelto::Str(kNoWidgetWarning), this);
    }
}

void AnimatedWidget::Ctor()
{
    KeltoBehaviour::Ctor();
    width = 1;
    height = 1;
}

void AnimatedWidget::OnEnable()
{
    mWidget = GetComponent<UIWidget>();
    LateUpdate();
}

void AnimatedWidget::LateUpdate()
{
    if (!Alive(mWidget))
        return;
    // Fractions are rounded, not cut off: 99.6 sets a width of 100.
    mWidget->set_width(LudraEngine::Mathf::RoundToInt(width));
    mWidget->set_height(LudraEngine::Mathf::RoundToInt(height));
}

void UISnapshotPoint::Ctor()
{
    KeltoBehaviour::Ctor();
    isOrthographic = true;
    nearClip = -100;
    farClip = 100;
    fieldOfView = 35;
    orthoSize = 30;
}

void UISnapshotPoint::Start()
{
    System::String* tag = Kelto::Str(kSnapshotTag);
    if (!System::String::Equals(get_tag(), tag))
        set_tag(tag);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::AnimatedAlpha)
KELTO_DEFINE(vask::widgets::AnimatedColor)
KELTO_DEFINE(vask::widgets::AnimatedWidget)
KELTO_DEFINE(vask::widgets::UISnapshotPoint)

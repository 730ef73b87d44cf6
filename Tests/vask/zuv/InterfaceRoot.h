// The interface's root as the game lays it out on the harness's screen, for
// tests whose frames are compared with a golden: a constrained root of the
// game's interface height for the screen, with its panel, and an
// orthographic interface camera under it clearing to a dark grey.
#pragma once

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"

namespace vask::zuv::testing
{
struct InterfaceRoot
{
    LudraEngine::GameObject* root = nullptr;
    LudraEngine::Camera* camera = nullptr;
};

inline InterfaceRoot NewInterfaceRoot()
{
    InterfaceRoot made;
    made.root = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"));
    auto* root = made.root->AddComponent<vask::widgets::UIRoot>();
    root->scalingStyle = vask::widgets::UIRoot::Scaling::Constrained;
    root->manualHeight =
        basal::ZuvScreenUtil::CountUIHeight(LudraEngine::Screen::get_width(), LudraEngine::Screen::get_height());
    made.root->AddComponent<vask::widgets::UIPanel>();
    auto* eye = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Camera"));
    eye->get_transform()->set_parent(made.root->get_transform());
    made.camera = eye->AddComponent<LudraEngine::Camera>();
    made.camera->set_orthographic(true);
    made.camera->set_orthographicSize(1);
    made.camera->set_nearClipPlane(-10);
    made.camera->set_farClipPlane(10);
    made.camera->set_clearFlags(LudraEngine::CameraClearFlags::SolidColor);
    made.camera->set_backgroundColor(LudraEngine::Color(0.3f, 0.3f, 0.32f, 1));
    eye->AddComponent<vask::widgets::UICamera>();
    return made;
}
}  // namespace vask::zuv::testing

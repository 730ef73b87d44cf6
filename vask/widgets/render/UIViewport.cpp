/*
 * Projects two markers through the source camera in LateUpdate and gives this object's own camera
 * the matching viewport and orthographic size, using the cameras that Start looked up.
 */
#include "vask/widgets/render/UIViewport.h"

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"

namespace vask::widgets
{
using LudraEngine::Vector3;

void UIViewport::Ctor()
{
    KeltoBehaviour::Ctor();
    fullSize = 1.0f;
}

void UIViewport::Start()
{
    mCam = GetComponent<LudraEngine::Camera>();
    if (sourceCamera == nullptr)
        sourceCamera = LudraEngine::Camera::get_main();
}

void UIViewport::LateUpdate()
{
    if (topLeft == nullptr || bottomRight == nullptr)
        return;
    if (!topLeft->get_gameObject()->get_activeInHierarchy())
    {
        mCam->set_enabled(false);
        return;
    }
    const Vector3 tl = sourceCamera->WorldToScreenPoint(topLeft->get_position());
    const Vector3 br = sourceCamera->WorldToScreenPoint(bottomRight->get_position());
    const float w = static_cast<float>(LudraEngine::Screen::get_width());
    const float h = static_cast<float>(LudraEngine::Screen::get_height());
    // The origin is the lower left corner, so x comes from one marker and y from the other: (100,
    // 500) and (500, 300) on a 1000x1000 screen give 0.1, 0.3, 0.4, 0.2.
    const LudraEngine::Rect rect(tl.x / w, br.y / h, (br.x - tl.x) / w, (tl.y - br.y) / h);
    // Shrinking the size with the viewport's height keeps objects equally large on screen.
    const float size = Finite(fullSize, 1.0f) * rect.get_height();
    if (LudraEngine::Rect::op_Inequality(mCam->get_rect(), rect))
        mCam->set_rect(rect);
    if (mCam->get_orthographicSize() != size)
        mCam->set_orthographicSize(size);
    mCam->set_enabled(true);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIViewport)

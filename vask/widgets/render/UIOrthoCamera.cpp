/*
 * Sets the camera's orthographic size each frame to half its viewport's height in pixels.
 */
#include "vask/widgets/render/UIOrthoCamera.h"

#include "LudraEngine/Camera.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"

namespace vask::widgets
{
void UIOrthoCamera::Start()
{
    mCam = GetComponent<LudraEngine::Camera>();
    mTrans = get_transform();
    mCam->set_orthographic(true);
}

void UIOrthoCamera::Update()
{
    const LudraEngine::Rect r = mCam->get_rect();
    const float h = static_cast<float>(LudraEngine::Screen::get_height());
    // A full viewport (0 to 1) on a 720 pixel high screen at scale 1 gives 720 * 0.5 = 360.
    const float size = (r.get_yMax() * h - r.get_yMin() * h) * 0.5f * mTrans->get_lossyScale().y;
    // Written only when it really differs.
    if (!LudraEngine::Mathf::Approximately(mCam->get_orthographicSize(), size))
        mCam->set_orthographicSize(size);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIOrthoCamera)

// What the views and the screen utilities need of the main module above
// them, each installed by the module that owns it: the common panel
// background, the interface root's panels and the main camera. Until one
// is installed its answer is none (no background is made; a parent that is
// none raises where one is needed).
#pragma once

#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
class Camera;
class GameObject;
}
namespace vask::zuv::basal
{
class ViewHost : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ObjectSource = Kelto::Delegate<LudraEngine::GameObject*()>;
    using CameraSource = Kelto::Delegate<LudraEngine::Camera*()>;

    // An active copy of the common panel background, or none.
    static LudraEngine::GameObject* CreatePanelBg() { return Ask(createPanelBg); }
    // The interface root's main panel, the default parent of screens.
    static LudraEngine::GameObject* GetUIPanel() { return Ask(uiPanel); }
    // The interface root's object that hosts pop-up boxes.
    static LudraEngine::GameObject* GetBoxPanel() { return Ask(boxPanel); }
    static LudraEngine::Camera* GetMainCamera()
    {
        CameraSource* source = mainCamera;
        return source != nullptr ? source->Invoke() : nullptr;
    }

    KELTO_STATIC_MEMBER(ObjectSource*, createPanelBg);
    KELTO_STATIC_MEMBER(ObjectSource*, uiPanel);
    KELTO_STATIC_MEMBER(ObjectSource*, boxPanel);
    KELTO_STATIC_MEMBER(CameraSource*, mainCamera);

private:
    static LudraEngine::GameObject* Ask(ObjectSource* source) { return source != nullptr ? source->Invoke() : nullptr; }
};
}  // namespace vask::zuv::basal

#include "LudraUI/UI/UIAssembly.h"

#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"
#include "LudraUI/UI/Core/CoroutineTween/ColorTween.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

void DeclareCanvasUIAssembly()
{
    Kelto::DeclareAssembly(LudraEngine::UI::kKeltoAssembly, [] {
        using namespace LudraEngine::UI;
        Kelto::ClassOf<CanvasUpdate>();
        Kelto::ClassOf<ICanvasElement>();
        Kelto::ClassOf<CanvasUpdateRegistry>();
        Kelto::ClassOf<CoroutineTween::ColorTweenMode>();
        Kelto::ClassOf<CoroutineTween::ColorTweenCallback>();
        Kelto::ClassOf<CoroutineTween::ColorTween>();
    });
}

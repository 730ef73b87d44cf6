#include "LudraUI/UI/UIAssembly.h"

#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"
#include "LudraUI/UI/Core/CoroutineTween/ColorTween.h"
#include "LudraUI/UI/Graphics/FontData.h"
#include "LudraUI/UI/Graphics/IVertexModifier.h"
#include "LudraUI/UI/Layout/LayoutInterfaces.h"
#include "LudraUI/UI/Layout/LayoutRebuilder.h"
#include "LudraUI/UI/Layout/LayoutUtility.h"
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
        Kelto::ClassOf<IVertexModifier>();
        Kelto::ClassOf<FontData>();
        Kelto::ClassOf<ILayoutElement>();
        Kelto::ClassOf<ILayoutController>();
        Kelto::ClassOf<ILayoutGroup>();
        Kelto::ClassOf<ILayoutSelfController>();
        Kelto::ClassOf<ILayoutIgnorer>();
        Kelto::ClassOf<LayoutRebuilder>();
        Kelto::ClassOf<LayoutUtility>();
    });
}

/*
 * Ties the canvas UI library's script types to one assembly name. The single function hands the
 * script runtime that name together with a callback, and the callback touches the types one after
 * another, partly through group functions and partly directly. Nothing is kept here: the results
 * of the calls are discarded and only their effect in the runtime matters.
 */
#include "LudraUI/UI/UIAssembly.h"

#include "LudraUI/EventSystems/EventSystemsClasses.h"
#include "LudraUI/EventSystems/Raycasters/GraphicRaycaster.h"
#include "LudraUI/UI/Controls/ControlsClasses.h"
#include "LudraUI/UI/Controls/ScrollRect.h"
#include "LudraUI/UI/Core/CanvasListPool.h"
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"
#include "LudraUI/UI/Core/ComponentListPool.h"
#include "LudraUI/UI/Core/CoroutineTween/ColorTween.h"
#include "LudraUI/UI/Core/Graphic.h"
#include "LudraUI/UI/Core/GraphicRegistry.h"
#include "LudraUI/UI/Core/IMask.h"
#include "LudraUI/UI/Core/IMaterialModifier.h"
#include "LudraUI/UI/Core/Mask.h"
#include "LudraUI/UI/Core/MaskableGraphic.h"
#include "LudraUI/UI/Core/Misc.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Core/StencilMaterial.h"
#include "LudraUI/UI/Graphics/FontData.h"
#include "LudraUI/UI/Graphics/Shadow.h"
#include "LudraUI/UI/Graphics/RawImage.h"
#include "LudraUI/UI/Graphics/Text.h"
#include "LudraUI/UI/Graphics/IVertexModifier.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "LudraUI/UI/Layout/LayoutClasses.h"
#include "LudraUI/UI/Layout/LayoutInterfaces.h"
#include "LudraUI/UI/Layout/LayoutRebuilder.h"
#include "LudraUI/UI/Layout/LayoutUtility.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

// Takes no arguments and reports nothing. A script type added to the library belongs in the
// callback below or in one of the group functions it calls, as scene data looks types up by name.
void DeclareCanvasUIAssembly()
{
    // The callback captures nothing, so it depends on no local state of this function and can be
    // run whenever the runtime chooses.
    Kelto::DeclareAssembly(LudraEngine::UI::kKeltoAssembly, [] {
        using namespace LudraEngine::UI;
        // Event system types go under the same assembly, as both namespaces define kKeltoAssembly
        // with the same string. The call is qualified because the using directive above it covers
        // only the UI namespace.
        LudraEngine::EventSystems::DeclareEventSystemsClasses();
        DeclareLayoutClasses();
        DeclareControlsClasses();
        Kelto::ClassOf<CanvasListPool>();
        Kelto::ClassOf<ComponentListPool>();
        Kelto::ClassOf<CanvasUpdate>();
        Kelto::ClassOf<ICanvasElement>();
        Kelto::ClassOf<CanvasUpdateRegistry>();
        // These three live in the nested CoroutineTween namespace, hence the prefix.
        Kelto::ClassOf<CoroutineTween::ColorTweenMode>();
        Kelto::ClassOf<CoroutineTween::ColorTweenCallback>();
        Kelto::ClassOf<CoroutineTween::ColorTween>();
        Kelto::ClassOf<IVertexModifier>();
        Kelto::ClassOf<FontData>();
        Kelto::ClassOf<BaseVertexEffect>();
        Kelto::ClassOf<Shadow>();
        Kelto::ClassOf<Outline>();
        Kelto::ClassOf<PositionAsUV1>();
        Kelto::ClassOf<RawImage>();
        Kelto::ClassOf<Text>();
        Kelto::ClassOf<FontUpdateTracker>();
        Kelto::ClassOf<ILayoutElement>();
        Kelto::ClassOf<ILayoutController>();
        Kelto::ClassOf<ILayoutGroup>();
        Kelto::ClassOf<ILayoutSelfController>();
        Kelto::ClassOf<ILayoutIgnorer>();
        Kelto::ClassOf<LayoutRebuilder>();
        Kelto::ClassOf<LayoutUtility>();
        Kelto::ClassOf<IMaterialModifier>();
        Kelto::ClassOf<IGraphicEnabledDisabled>();
        Kelto::ClassOf<SetPropertyUtility>();
        Kelto::ClassOf<Misc>();
        Kelto::ClassOf<Graphic>();
        Kelto::ClassOf<GraphicRegistry>();
        Kelto::ClassOf<IMask>();
        Kelto::ClassOf<IMaskable>();
        Kelto::ClassOf<MaskableGraphic>();
        Kelto::ClassOf<StencilMaterial>();
        // A nested type has a line of its own beside that of its enclosing class. The same goes
        // for BlockingObjects and MovementType further down.
        Kelto::ClassOf<StencilMaterial::MatEntry>();
        Kelto::ClassOf<Mask>();
        // The enumerations that go with images are script types too and are listed one by one,
        // like the classes.
        Kelto::ClassOf<ImageType>();
        Kelto::ClassOf<ImageFillMethod>();
        Kelto::ClassOf<ImageOriginHorizontal>();
        Kelto::ClassOf<ImageOriginVertical>();
        Kelto::ClassOf<ImageOrigin90>();
        Kelto::ClassOf<ImageOrigin180>();
        Kelto::ClassOf<ImageOrigin360>();
        Kelto::ClassOf<Image>();
        Kelto::ClassOf<GraphicRaycaster::BlockingObjects>();
        Kelto::ClassOf<GraphicRaycaster>();
        Kelto::ClassOf<ScrollRect::MovementType>();
        Kelto::ClassOf<ScrollRectEvent>();
        Kelto::ClassOf<ScrollRect>();
    });
}

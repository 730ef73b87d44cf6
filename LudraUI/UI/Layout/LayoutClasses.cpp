/*
 * Requests the Kelto class of each layout component and of the enumerations nested in them,
 * discarding the results since the calls themselves are what matters. Base groups come before the
 * groups derived from them.
 */
#include "LudraUI/UI/Layout/LayoutClasses.h"

#include "LudraUI/UI/Layout/AspectRatioFitter.h"
#include "LudraUI/UI/Layout/CanvasScaler.h"
#include "LudraUI/UI/Layout/ContentSizeFitter.h"
#include "LudraUI/UI/Layout/GridLayoutGroup.h"
#include "LudraUI/UI/Layout/LayoutElement.h"
#include "LudraUI/UI/Layout/LayoutGroup.h"

namespace LudraEngine::UI
{
void DeclareLayoutClasses()
{
    Kelto::ClassOf<LayoutGroup>();
    Kelto::ClassOf<HorizontalOrVerticalLayoutGroup>();
    Kelto::ClassOf<HorizontalLayoutGroup>();
    Kelto::ClassOf<VerticalLayoutGroup>();
    // Nested enumerations are requested ahead of the class whose fields use them; the fitters and
    // the scaler below keep the same order.
    Kelto::ClassOf<GridLayoutGroup::Corner>();
    Kelto::ClassOf<GridLayoutGroup::Axis>();
    Kelto::ClassOf<GridLayoutGroup::Constraint>();
    Kelto::ClassOf<GridLayoutGroup>();
    Kelto::ClassOf<LayoutElement>();
    Kelto::ClassOf<ContentSizeFitter::FitMode>();
    Kelto::ClassOf<ContentSizeFitter>();
    Kelto::ClassOf<AspectRatioFitter::AspectMode>();
    Kelto::ClassOf<AspectRatioFitter>();
    Kelto::ClassOf<CanvasScaler::ScaleMode>();
    Kelto::ClassOf<CanvasScaler::ScreenMatchMode>();
    Kelto::ClassOf<CanvasScaler::Unit>();
    Kelto::ClassOf<CanvasScaler>();
}
}  // namespace LudraEngine::UI

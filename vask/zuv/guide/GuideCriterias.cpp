/*
 * Lets a drama wait until a given guide step appears or disappears. A criterion takes its guide
 * and step ids from a param, and its Wait hands them to one shared coroutine that ends on the
 * matching event. Register adds both kinds to the drama's table, each with a factory that reads
 * its own part of the criteria param.
 */
#include "vask/zuv/guide/GuideCriterias.h"

#include "vask/zuv/basal/catcher/Catcher.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/GuideModel.h"

namespace vask::zuv::drama
{
namespace L = LudraLiterals;
using basal::GuideArgs;
using basal::GuideEvents;
using IEnumerator = System::Collections::IEnumerator;

namespace
{
// The ids are taken by value because the coroutine runs on after Wait has returned.
Kelto::Enumerator WaitForStep(GuideEvents::E* event, int32_t guide, int32_t step, bool announcedCounts)
{
    if (announcedCounts)
    {
        // A step announced before this wait began may not be announced again, so it is looked up
        // first.
        basal::GuideManager* manager = basal::GuideManager::get_Current();
        if (manager != nullptr && manager->CheckStarted(guide, step))
            co_return;
    }
    Kelto::Ref<basal::EventCatcher<GuideArgs*, System::Object*>> catcher = basal::Catcher::ForEvent(event);
    // The event serves all guides and steps, so both ids must match: a wait for guide 3, step 2
    // ignores step 1.
    catcher->SetValidator(basal::EventCatcher<GuideArgs*, System::Object*>::Validator::FromLambda([guide, step](auto* info) {
        return info->Args != nullptr && info->Args->get_GuideID() == guide && info->Args->get_GuideStepID() == step;
    }));
    co_yield static_cast<basal::Catcher*>(catcher.Get());
}

template <class Kind>
Kind* Made(GuideParam* param)
{
    auto* criterion = Kelto::New<Kind>();
    criterion->guideID = Kelto::NotNull(param)->GuideID;
    criterion->guideStepID = param->GuideStepID;
    return criterion;
}
}  // namespace

GuideAppearingDramaDriteria* GuideAppearingDramaDriteria::Create(GuideParam* param)
{
    return Made<GuideAppearingDramaDriteria>(param);
}

IEnumerator* GuideAppearingDramaDriteria::Wait()
{
    return static_cast<IEnumerator*>(WaitForStep(GuideEvents::get_INS()->onGuideAppearing, guideID, guideStepID, true));
}

GuideDisappearedDramaDriteria* GuideDisappearedDramaDriteria::Create(GuideParam* param)
{
    return Made<GuideDisappearedDramaDriteria>(param);
}

IEnumerator* GuideDisappearedDramaDriteria::Wait()
{
    // Passes false because a step that has started has not yet disappeared.
    return static_cast<IEnumerator*>(WaitForStep(GuideEvents::get_INS()->onGuideDisappeared, guideID, guideStepID, false));
}

void GuideCriteriaKinds::Register()
{
    // The first kind doubles as the mark that both were added, so a repeated call adds no
    // duplicates.
    if (GUIDE_APPEARING != nullptr)
        return;
    using F = DramaCriteriaType::CreateCriteriaFunc;
    // The names count from zero and the kinds from one, so kind 2 takes name 1.
    GUIDE_APPEARING = DramaCriteriaType::Create(2, Kelto::Str(L::kDramaCriteriaNames[1]), F::FromLambda([](auto*, DramaCriteriaParam* p) {
        return static_cast<DramaCriteria*>(GuideAppearingDramaDriteria::Create(Kelto::NotNull(p)->GuideAppearing));
    }));
    GUIDE_DISAPPEARED = DramaCriteriaType::Create(3, Kelto::Str(L::kDramaCriteriaNames[2]), F::FromLambda([](auto*, DramaCriteriaParam* p) {
        return static_cast<DramaCriteria*>(GuideDisappearedDramaDriteria::Create(Kelto::NotNull(p)->GuideDisappeared));
    }));
}
}  // namespace vask::zuv::drama

KELTO_DEFINE(vask::zuv::drama::GuideAppearingDramaDriteria)
KELTO_DEFINE(vask::zuv::drama::GuideDisappearedDramaDriteria)
KELTO_DEFINE(vask::zuv::drama::GuideCriteriaKinds)

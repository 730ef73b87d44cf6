/*
 * Takes stage elements from their load into a map by id, from there into a queue, and out of the
 * queue into Unload through a fiber that Create starts. The load methods share LoadElement, so an
 * element enters the map after its load has run. Dispose stops the fiber before it empties both
 * containers itself.
 */
#include "vask/zuv/battlestage/StageElementManager.h"

#include "LudraEngine/YieldInstructions.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/battlestage/Avatar.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/Effect.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
StageElementManager* StageElementManager::Create()
{
    auto* manager = Kelto::New<StageElementManager>();
    // Both containers come before the fiber, whose loop reads backQueue from its first step.
    manager->elementMap = Kelto::New<ElementMap>();
    manager->backQueue = Kelto::New<ElementQueue>();
    manager->backLoopID = Zuv::RunFiber(manager->BackLoop());
    return manager;
}

Kelto::Enumerator StageElementManager::LoadElement(StageElement* element)
{
    co_yield Kelto::NotNull(element)->Load();
    elementMap->set_Item(element->get_ID(), element);
    co_yield basal::FiberReturn::Create(Kelto::ToObject(element));
}

Kelto::Enumerator StageElementManager::LoadRoot(StageBattlefield* battlefield)
{
    return LoadElement(BattlefieldRoot::Create(battlefield));
}

Kelto::Enumerator StageElementManager::LoadBG(System::String* bgID)
{
    return LoadElement(BattlefieldBG::Create(bgID));
}

Kelto::Enumerator StageElementManager::LoadAvatar(StageBattler* battler)
{
    return LoadElement(Avatar::Create(battler));
}

Kelto::Enumerator StageElementManager::LoadEffect(skill::ZuvEffectModel* effectModel)
{
    return LoadElement(Effect::Create(effectModel));
}

void StageElementManager::Back(StageElement* element)
{
    // Out of the map first, so Dispose cannot meet the element in both containers; an id that is
    // not there is no error.
    elementMap->Remove(Kelto::NotNull(element)->get_ID());
    backQueue->Enqueue(element);
}

Kelto::Enumerator StageElementManager::BackLoop()
{
    for (;;)
    {
        if (backQueue->get_Count() == 0)
        {
            co_yield nullptr;
            continue;
        }
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(kBackInterval);
        // Counted again, since other code can empty the queue during the wait and Dequeue raises
        // on an empty one.
        if (backQueue->get_Count() > 0)
            backQueue->Dequeue()->Unload();
    }
}

void StageElementManager::Dispose()
{
    if (backLoopID != 0)
    {
        // Stopped before the draining, so the loop takes no more from the queue; the zeroed id
        // lets a second Dispose skip this.
        Zuv::StopFiber(backLoopID);
        backLoopID = 0;
    }
    while (backQueue->get_Count() > 0)
        backQueue->Dequeue()->Unload();
    for (auto entry : *elementMap)
        entry.Value->Unload();
    elementMap->Clear();
    if (fullCollect != nullptr)
        fullCollect();
    else
        Zuv::FullGC();
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::StageElementManager)

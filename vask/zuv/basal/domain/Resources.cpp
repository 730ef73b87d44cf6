/*
 * Keeps the player's resources in step with the server and counts recovery locally between its
 * messages. ResourceOwner holds one Resource per ResourcesType and routes full records,
 * alterations and purchase records to it by type. A full record also starts or stops the
 * resource's fiber, DoCount, which works on the same number, recoverTime and lastTime that the
 * updates overwrite. Single updates and recovered units trigger onResourceChanged; a full list
 * does not. Alterations in messages are handled by two static functions that InstallAlterStep
 * hooks into DTOHandler.
 */
#include "vask/zuv/basal/domain/Resources.h"

#include <algorithm>
#include <limits>
#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/dto/ResourcesAlterDTO.h"
#include "vask/dto/ResourcesBuyDTO.h"
#include "vask/dto/ResourcesBuyListDTO.h"
#include "vask/dto/ResourcesDTO.h"
#include "vask/dto/ResourcesListDTO.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::basal::domain
{
namespace
{
// The alteration block's step that carries the resource alterations.
constexpr int32_t kResourcesAlterStep = 1;

ItemModelOwner* RegisteredItemModels()
{
    auto* owner = Kelto::Cast<ItemModelOwner>(
        DomainHost::GetDomain(System::TypeOfClass(Kelto::ClassOf<ItemModelOwner>())));
    return Kelto::NotNull(owner);
}
}  // namespace

void Resource::Update(dto::ResourcesDTO* record)
{
    Kelto::NotNull(record);
    lastRecoverAt = record->get_lastRecoverAt();
    recoverPoint = record->get_recoverPoint();
    maxNumber = record->get_maxNumber();
    number = record->get_number();
    buyTime = record->get_buyTime();
    buyMaxTime = record->get_buyMaxTime();
    addUpNumber = record->get_addUpNumber();
    recoverNum = record->get_recoverNum();
    recoverTime = record->get_nextRcoverTime();
    // recoverTime is what is left as of now, so the clock reading is taken with it; DoCount
    // subtracts the time passed since this reading.
    lastTime = ZuvClock::GetServerTime();
    // A period of 0 or less means no recovery by time. DoCount would otherwise reload recoverTime
    // with it and add a unit on every step until the maximum.
    if (recoverPoint > 0)
        RestartCounting();
    else
        StopCounting();
}

void Resource::Update(dto::ResourcesAlterDTO* record)
{
    // An alteration sets no period, so recoverPoint stays as the last full record left it, and a
    // running fiber goes on counting from the new recoverTime and lastTime.
    Kelto::NotNull(record);
    number = record->get_current();
    maxNumber = record->get_maxNum();
    buyMaxTime = record->get_buyMaxTime();
    buyTime = record->get_buyTime();
    lastRecoverAt = record->get_recoverAt();
    recoverTime = record->get_nextRcoverTime();
    lastTime = ZuvClock::GetServerTime();
}

void Resource::Update(dto::ResourcesBuyDTO* record)
{
    Kelto::NotNull(record);
    buyTime = record->get_buyTime();
    buyMaxTime = record->get_buyMaxTime();
}

int64_t Resource::GetTotalRecoverTime()
{
    if (number >= maxNumber)
        return 0;
    // In 64 bits: the product of the periods left and the period passes
    // 2^31 ms for long periods, where a 32-bit product would wrap negative.
    const int64_t steps = static_cast<int64_t>(maxNumber) - number - 1;
    // The running period plus whole ones for the units after it: at 3 of 5 with 2000 ms left and a
    // period of 60000, steps is 1 and the result 62000. The early return for a full resource keeps
    // steps from falling below 0.
    return recoverTime + steps * recoverPoint;
}

ResourceModel* Resource::GetModel()
{
    if (model == nullptr)
        model = RegisteredItemModels()->GetModel<ResourceModel>(itemID);
    return model;
}

System::String* Resource::get_GainPathDesc()
{
    return GetModel()->get_GainPathDesc();
}

int32_t Resource::GetBaseBuyNum()
{
    return GetModel()->GetBaseBuyNum(buyTime);
}

ActionResult::Demands* Resource::GetBuyCosts()
{
    // The price is unknown until set_BuyCost is called, as ApplyBuyReply does when a reply carries
    // the next cost.
    if (buyCost == nullptr)
        Kelto::Raise<System::InvalidOperationException>("No purchase price is known for the resource " + std::to_string(itemID));
    return buyCost->GetDemandResultList();
}

DemandResult* Resource::GetBuyCost()
{
    // Called for its check alone: it raises when buyCost is null, before the dereference below.
    GetBuyCosts();
    return buyCost->GetFirstCostDemandResult();
}

Kelto::Enumerator Resource::DoCount()
{
    co_yield nullptr;
    for (;;)
    {
        if (number < maxNumber)
        {
            const int64_t now = ZuvClock::GetServerTime();
            // Elapsed server time is subtracted rather than a fixed step, so uneven gaps between
            // resumptions are accounted for: with 1500 ms left and 400 passed, 1100 remain. Moving
            // lastTime up to now keeps the same interval from being subtracted twice.
            recoverTime -= now - lastTime;
            lastTime = now;
            if (recoverTime <= 0)
            {
                ++number;
                Announce(this);
                recoverTime = recoverPoint;
            }
        }
        if (number >= maxNumber)
            recoverTime = recoverPoint;
        co_yield nullptr;
    }
}

// One fiber per resource: each full record with a period starts the count
// afresh, so that repeated game data never leaves two fibers on one resource.
void Resource::RestartCounting()
{
    StopCounting();
    countFiber = DomainHost::StartFiber(DoCount().GetEnumeratorObject());
}

void Resource::StopCounting()
{
    if (countFiber == 0)
        return;
    const uint32_t running = countFiber;
    // Cleared before the call, so that a StopCounting reached from inside EndFiber would return at
    // once instead of ending the fiber twice.
    countFiber = 0;
    DomainHost::EndFiber(running);
}

void Resource::Announce(System::Object* sender)
{
    MainEvents* events = MainEvents::get_INS();
    events->onResourceChanged->Trigger(sender, ResourceChangedArgs::Create(GetResType()));
}

void ResourceOwner::Ctor()
{
    resourceMap = Kelto::New<Map>();
    Kelto::Array<ResourcesType>* types = util::Enums::GetValues<ResourcesType>();
    // Each type gets its entry up front, so a null from Find means a number that is no
    // ResourcesType value, and the updates need not create entries.
    for (int32_t i = 0; i < types->m_Length; ++i)
    {
        const ResourcesType type = types->Elements()[i];
        resourceMap->set_Item(type, Kelto::New<Resource>(type));
    }
}

bool ResourceOwner::HasResource(ResourcesType type)
{
    return resourceMap->ContainsKey(type);
}

Resource* ResourceOwner::GetResourceByType(ResourcesType type)
{
    return resourceMap->get_Item(type);
}

int32_t ResourceOwner::GetResourceNum(ResourcesType type)
{
    Resource* resource = nullptr;
    return resourceMap->TryGetValue(type, resource) ? resource->get_Number() : 0;
}

Resource* ResourceOwner::Find(int32_t type)
{
    Resource* resource = nullptr;
    return resourceMap->TryGetValue(static_cast<ResourcesType>(type), resource) ? resource : nullptr;
}

void ResourceOwner::UpdateResource(dto::ResourcesBuyDTO* record)
{
    Resource* resource = Find(Kelto::NotNull(record)->get_resType());
    if (resource == nullptr)
        return;
    resource->Update(record);
    resource->Announce(this);
}

void ResourceOwner::UpdateResource(dto::ResourcesAlterDTO* record)
{
    Resource* resource = Find(Kelto::NotNull(record)->get_resType());
    if (resource == nullptr)
        return;
    resource->Update(record);
    resource->Announce(this);
}

void ResourceOwner::ChangeResource(ResourcesType type, int32_t alter)
{
    Resource* resource = Find(static_cast<int32_t>(type));
    if (resource == nullptr)
        return;
    // Added in 64 bits and clamped, because a 32-bit sum could overflow: 2147483647 plus 1 stays
    // 2147483647. Neither 0 nor maxNumber is a limit here, so the result may be negative or above
    // the maximum.
    const int64_t sum = static_cast<int64_t>(resource->get_Number()) + alter;
    resource->set_Number(static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max())));
    resource->Announce(this);
}

void ResourceOwner::UpdateResources(dto::ResourcesListDTO* list)
{
    auto* records = Kelto::NotNull(list)->get_resourcesList();
    for (int32_t i = 0, n = records != nullptr ? records->get_Count() : 0; i < n; ++i)
    {
        dto::ResourcesDTO* record = records->get_Item(i);
        if (record == nullptr)
            continue;
        if (Resource* resource = Find(record->get_resType()))
            resource->Update(record);
        else
            LudraEngine::Debug::LogWarning(
                Kelto::Str("A resource record of the unknown type " + std::to_string(record->get_resType()) +
                           " is skipped"));
    }
}

void ResourceOwner::ApplyBuyReply(dto::ResourcesBuyListDTO* reply, System::Object* sender)
{
    Kelto::NotNull(reply);
    // The new price is stored before the events below go out, so listeners asking for the cost
    // already get the next one. A reply without a next cost leaves the old price in place.
    if (Resource* bought = Find(reply->get_resourcesType()); bought != nullptr && reply->get_nextCost() != nullptr)
        bought->set_BuyCost(ActionResult::Create(reply->get_nextCost()));
    auto* purchases = reply->get_buyList();
    MainEvents* events = MainEvents::get_INS();
    for (int32_t i = 0, n = purchases != nullptr ? purchases->get_Count() : 0; i < n; ++i)
    {
        dto::ResourcesBuyDTO* purchase = purchases->get_Item(i);
        if (purchase == nullptr)
            continue;
        // The purchase is announced before its record is applied: onResourceBuy listeners still
        // see the old buyTime, and the onResourceChanged that UpdateResource triggers follows with
        // the new one.
        events->onResourceBuy->Trigger(sender, ResourceBuyArgs::Create(static_cast<ResourcesType>(purchase->get_resType()),
                                                                     purchase->get_multiple()));
        UpdateResource(purchase);
    }
}

void ResourceOwner::ApplyAlterations(System::Object* message)
{
    auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
    auto* alterations = block != nullptr ? block->get__resourcesAlterList() : nullptr;
    if (alterations == nullptr)
        return;
    // This function is static and gets just the message, so the owner is looked up through
    // DomainHost; with none registered the alterations are dropped.
    auto* owner = Kelto::Cast<ResourceOwner>(DomainHost::GetDomain(System::TypeOfClass(Kelto::ClassOf<ResourceOwner>())));
    if (owner == nullptr)
        return;
    for (int32_t i = 0, n = alterations->get_Count(); i < n; ++i)
        if (dto::ResourcesAlterDTO* record = alterations->get_Item(i))
            owner->UpdateResource(record);
}

System::String* ResourceOwner::CheckAlterations(System::Object* message)
{
    auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
    auto* alterations = block != nullptr ? block->get__resourcesAlterList() : nullptr;
    for (int32_t i = 0, n = alterations != nullptr ? alterations->get_Count() : 0; i < n; ++i)
    {
        dto::ResourcesAlterDTO* record = alterations->get_Item(i);
        // The first record with a negative amount or maximum ends the check with a text, such as
        // "resource 3 counted -5 of 100"; null means that none was found. Nothing is changed here.
        if (record != nullptr && (record->get_current() < 0 || record->get_maxNum() < 0))
            return Kelto::Str("resource " + std::to_string(record->get_resType()) + " counted " +
                              std::to_string(record->get_current()) + " of " + std::to_string(record->get_maxNum()));
    }
    return nullptr;
}

void ResourceOwner::InstallAlterStep()
{
    main::DTOHandler::SetStep(kResourcesAlterStep, main::DTOHandler::Step::FromLambda(&ApplyAlterations));
    main::DTOHandler::SetCheck(kResourcesAlterStep, main::DTOHandler::Check::FromLambda(&CheckAlterations));
}

ResourcesTypes::DescMap* ResourcesTypes::GetDescMap()
{
    if (resourcesTypeDescMap == nullptr)
    {
        auto* map = Kelto::New<DescMap>();
        const auto add = [map](ResourcesType type, const char* text) { map->set_Item(type, ED1<System::String*>::N(Kelto::Str(text))); };
        add(ResourcesType::COIN, "Coins");
        add(ResourcesType::DIAMOND, "Diamonds");
        add(ResourcesType::ENERGY, "Energy");
        add(ResourcesType::SKILL_POINT, "Skill points");
        add(ResourcesType::TOTEM_SKILL_POINT, "Totem skill points");
        add(ResourcesType::COLOSSEO_CHALLENGE_TIME, "Arena challenges");
        // Stored once filled: a failure while adding leaves the field null, and the next call
        // starts again.
        resourcesTypeDescMap = map;
    }
    return resourcesTypeDescMap;
}

System::String* ResourcesTypes::GetDesc(ResourcesType type)
{
    // GetDescMap has entries just for the types it adds, so a new ResourcesType member needs its
    // line there before its text is asked for here.
    return GetDescMap()->get_Item(type)->V1;
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::Resource)
KELTO_DEFINE(vask::zuv::basal::domain::ResourceOwner)
KELTO_DEFINE(vask::zuv::basal::domain::ResourcesTypes)

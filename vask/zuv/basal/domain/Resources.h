// The player's resources (currencies, energy, counted allowances): one
// Resource per ResourcesType for the whole run, filled and changed by the
// server, counting up on its own between updates while it recovers, and the
// owner that holds them (ResourceOwner, a domain).
//
// Counting: a full record with a recovery period starts the resource's one
// counting fiber (a later full record restarts it, one without a period ends
// it). Each frame the fiber takes the server time elapsed since lastTime off
// recoverTime; once that reaches 0 one unit is added, onResourceChanged fires
// and recoverTime starts a whole period again (the overshoot is dropped). At
// or above the cap recoverTime stays at a whole period.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/ED.h"
#include "vask/zuv/basal/shared/MainTypes.h"

namespace dto
{
class ResourcesDTO;
class ResourcesAlterDTO;
class ResourcesBuyDTO;
class ResourcesListDTO;
class ResourcesBuyListDTO;
}  // namespace dto

namespace vask::zuv::basal::domain
{
class ResourceModel;

class Resource : public System::Object, public Item
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<Item>()))
public:
    void Ctor(ResourcesType type) { itemID = static_cast<int32_t>(type); }

    // Item
    KELTO_PROPERTY_DECL(int32_t, ItemID, override { return itemID; }, { itemID = value; })
    KELTO_METHOD_DECL(int64_t, get_ID, ()) override { return itemID; }
    KELTO_METHOD_DECL(ZuvItemType, get_ItemType, ()) override { return ZuvItemType::RESOURCES; }

    KELTO_PROPERTY_DECL(int32_t, Number, { return number; }, { number = value; })
    KELTO_PROPERTY_DECL(int32_t, MaxNumber, { return maxNumber; }, { maxNumber = value; })
    KELTO_PROPERTY_DECL(int64_t, AddUpNumber, { return addUpNumber; }, { addUpNumber = value; })
    KELTO_PROPERTY_DECL(int32_t, RecoverNum, { return recoverNum; }, { recoverNum = value; })
    // The recovery period in milliseconds; 0 or less: no recovery.
    KELTO_PROPERTY_DECL(int32_t, RecoverPoint, { return recoverPoint; }, { recoverPoint = value; })
    KELTO_PROPERTY_DECL(int64_t, LastRecoverAt, { return lastRecoverAt; }, { lastRecoverAt = value; })
    KELTO_PROPERTY_DECL(int32_t, BuyTime, { return buyTime; }, { buyTime = value; })
    KELTO_PROPERTY_DECL(int32_t, BuyMaxTime, { return buyMaxTime; }, { buyMaxTime = value; })
    // The next purchase's price, stored by the purchase replies and screens.
    KELTO_PROPERTY_DECL(ActionResult*, BuyCost, { return buyCost; }, { buyCost = value; })

    // The full record of the game data: every counter, the time left to the
    // next step, and the counting fiber (see the file's head). No event.
    KELTO_OVERLOAD_DECL(void, Update, (dto::ResourcesDTO* record));
    // An alteration: amount, cap, purchase counters, last recovery and time
    // left; the period, the total gained and the recover number stay.
    KELTO_OVERLOAD_DECL(void, Update, (dto::ResourcesAlterDTO* record));
    // The purchase counters of a purchase's reply.
    KELTO_OVERLOAD_DECL(void, Update, (dto::ResourcesBuyDTO* record));

    KELTO_METHOD_DECL(ResourcesType, GetResType, ()) { return static_cast<ResourcesType>(itemID); }
    KELTO_METHOD_DECL(int64_t, GetRecoverTime, ()) { return recoverTime; }
    // Milliseconds until MaxNumber is reached, 0 at or above it; 64-bit
    // throughout, so that no count or period overflows.
    KELTO_METHOD_DECL(int64_t, GetTotalRecoverTime, ());
    // The configuration row, fetched on first use and kept; the registry's
    // ArgumentException when the type has none.
    KELTO_METHOD_DECL(ResourceModel*, GetModel, ());
    KELTO_METHOD_DECL(System::String*, get_GainPathDesc, ());
    // What one purchase gives after BuyTime purchases, at the player's level.
    KELTO_METHOD_DECL(int32_t, GetBaseBuyNum, ());
    // BuyCost's demands and its first cost demand (none without one);
    // InvalidOperationException while no price is known.
    KELTO_METHOD_DECL(ActionResult::Demands*, GetBuyCosts, ());
    KELTO_METHOD_DECL(DemandResult*, GetBuyCost, ());
    // The counting coroutine: one step per frame, never ending.
    KELTO_METHOD_DECL(Kelto::Enumerator, DoCount, ());

    // Whether a counting fiber runs for this resource.
    bool IsCounting() const { return countFiber != 0; }

    KELTO_MEMBER(ResourceModel*, model, .Flags(Kelto::kFieldPrivate));
    // The server time at which recoverTime was last brought up to date.
    KELTO_MEMBER(int64_t, lastTime, .Flags(Kelto::kFieldPrivate));
    // Milliseconds left until the next step.
    KELTO_MEMBER(int64_t, recoverTime, .Flags(Kelto::kFieldPrivate));
    // The counting fiber's identifier, 0 while none runs.
    KELTO_MEMBER(uint32_t, countFiber, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, number, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, maxNumber, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, addUpNumber, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, recoverNum, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, recoverPoint, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, lastRecoverAt, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, buyTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, buyMaxTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ActionResult*, buyCost, .Flags(Kelto::kFieldPrivate));

private:
    void RestartCounting();
    void StopCounting();
    // Fires onResourceChanged of the main events with this type.
    void Announce(System::Object* sender);
    friend class ResourceOwner;
};

class ResourceOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<ResourcesType, Resource*>;

    // A resource for every ResourcesType member, in ascending order of value.
    void Ctor();

    KELTO_PROPERTY_GET_DECL(Map*, ResourceMap, { return resourceMap; })
    KELTO_METHOD_DECL(bool, HasResource, (ResourcesType type));
    // KeyNotFoundException for a type without resource.
    KELTO_METHOD_DECL(Resource*, GetResourceByType, (ResourcesType type));
    // 0 for a type without resource.
    KELTO_METHOD_DECL(int32_t, GetResourceNum, (ResourcesType type));

    // A record of a type without resource changes nothing and fires nothing;
    // otherwise it is applied and onResourceChanged fires with the owner as
    // sender.
    KELTO_OVERLOAD_DECL(void, UpdateResource, (dto::ResourcesBuyDTO* record));
    KELTO_OVERLOAD_DECL(void, UpdateResource, (dto::ResourcesAlterDTO* record));
    // Adds the signed change to the amount, held to the 32-bit range.
    KELTO_METHOD_DECL(void, ChangeResource, (ResourcesType type, int32_t alter));
    // The game data's full records, each to the resource of its type (no
    // event); a record of a type without resource is logged and skipped, and
    // an absent list changes nothing.
    KELTO_METHOD_DECL(void, UpdateResources, (dto::ResourcesListDTO* list));
    // The reply to a purchase: the next price stored on the bought type's
    // resource (when it has one and the reply names a price), then for each
    // purchase onResourceBuy (from sender, the reply's handler) with its
    // multiple and its purchase counters.
    // Amounts change only through the reply's alteration block.
    KELTO_METHOD_DECL(void, ApplyBuyReply, (dto::ResourcesBuyListDTO* reply, System::Object* sender));

    // The first step of the alteration block (its resource alterations),
    // applied to the registered owner; installed once by the context.
    static void InstallAlterStep();
    // The step itself: the message's _resourcesAlterList, element by element.
    static void ApplyAlterations(System::Object* message);
    // Its check: a resource counted below zero is refused.
    static System::String* CheckAlterations(System::Object* message);

    KELTO_MEMBER(Map*, resourceMap, .Flags(Kelto::kFieldPrivate));

private:
    Resource* Find(int32_t type);
};

class ResourcesTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The display name; KeyNotFoundException for the types without one
    // (all but COIN, DIAMOND, ENERGY, SKILL_POINT, TOTEM_SKILL_POINT and
    // COLOSSEO_CHALLENGE_TIME).
    KELTO_METHOD_DECL(static System::String*, GetDesc, (ResourcesType type));
    using DescMap = System::Collections::Generic::Dictionary<ResourcesType, ED1<System::String*>*>;

    // Built on first use.
    static DescMap* GetDescMap();
    KELTO_STATIC_MEMBER(DescMap*, resourcesTypeDescMap);
};
}  // namespace vask::zuv::basal::domain

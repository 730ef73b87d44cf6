/*
 * Answers what a lineup kind may do from one constant table and turns the kind into the matching
 * battle request. The family, auto-battle rule and request go through a lookup that rejects kinds
 * without a family, while the clone and health flags accept every listed kind. RequestBattle reads
 * the ids it needs from the caller's bag, converts the owner's current formation and hands both,
 * with the callback, to the battle service. No state is kept here, but a totem request first
 * records its challenge in the totem owner.
 */
#include "vask/zuv/formation/FormationIDS.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/dto/EmbattleDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::formation
{
using basal::domain::DomainUtil;
using fighter::FormationID;
namespace L = LudraLiterals;

namespace
{
// How a kind asks for its battle.
enum class Request : int32_t
{
    // Carried by the rows without a family. FightingKind rejects those first, so RequestBattle
    // meets this value only if a row pairs a family with it.
    NONE,
    CAMPAIGN,
    COLOSSEO,
    COLOSSEO_DEF,
    EXPEDITION,
    TOTEM_SECRET,
    TRIAL,
    UNION_WAR_DEF,
    UNION_WAR_ATT,
};

// How a kind answers whether automatic battle is allowed.
enum class Auto : int32_t
{
    NONE,
    // Gives the same false as NONE, but its rows have a family, so the question is answered
    // instead of raising a key error.
    NEVER,
    ALWAYS,
    CAMPAIGN_MARK_A,
};

// One row of the table; showHP and needClone are valid in every row, the other settings only where
// hasType is true.
struct Kind
{
    FormationID id;
    bool hasType;
    // Filled with MONSTER when hasType is false; FightingKind keeps that filler from reaching a
    // caller.
    FormationType type;
    bool showHP;
    bool needClone;
    Auto autoBattle;
    Request request;
};

// Rows are found by id, not by position, and a kind without a row raises on every table lookup.
// Kind and family names don't always agree: FURNACE, CANYOU, SAINTESS, CASTLE and NEST all fight
// in the TRIAL family, while the kind TRIAL has no family. GetFormationType(NEST) therefore gives
// FormationType::TRIAL, and GetFormationType(TRIAL) raises.
constexpr Kind kKinds[] = {
    {FormationID::MONSTER, false, FormationType::MONSTER, false, false, Auto::NONE, Request::NONE},
    {FormationID::CAMPAIGN, true, FormationType::CAMPAIGN, false, false, Auto::CAMPAIGN_MARK_A, Request::CAMPAIGN},
    {FormationID::COLOSSEO_ATK, true, FormationType::COLOSSEO_ATK, false, true, Auto::ALWAYS, Request::COLOSSEO},
    {FormationID::COLOSSEO_DEF, true, FormationType::COLOSSEO_DEF, false, true, Auto::NEVER, Request::COLOSSEO_DEF},
    {FormationID::EXPEDITION, true, FormationType::EXPEDITION, true, false, Auto::ALWAYS, Request::EXPEDITION},
    {FormationID::TRIAL, false, FormationType::MONSTER, false, false, Auto::NONE, Request::NONE},
    {FormationID::TOTEM_SECRET, true, FormationType::TOTEM_SECRET, false, true, Auto::ALWAYS, Request::TOTEM_SECRET},
    {FormationID::EXPEDITION_DEF, false, FormationType::MONSTER, false, false, Auto::NONE, Request::NONE},
    {FormationID::FURNACE, true, FormationType::TRIAL, false, false, Auto::ALWAYS, Request::TRIAL},
    {FormationID::CANYOU, true, FormationType::TRIAL, false, false, Auto::ALWAYS, Request::TRIAL},
    {FormationID::SAINTESS, true, FormationType::TRIAL, false, false, Auto::ALWAYS, Request::TRIAL},
    {FormationID::CASTLE, true, FormationType::TRIAL, false, true, Auto::ALWAYS, Request::TRIAL},
    {FormationID::NEST, true, FormationType::TRIAL, false, true, Auto::ALWAYS, Request::TRIAL},
    {FormationID::UNION_WAR_DEF, true, FormationType::UNION_WAR_DEF, false, false, Auto::NEVER, Request::UNION_WAR_DEF},
    {FormationID::UNION_WAR_ATT, true, FormationType::UNION_WAR_ATT, false, false, Auto::ALWAYS, Request::UNION_WAR_ATT},
};

// Ends a missing row, a row without a family and a request of NONE in the same exception. Being
// noreturn, it lets KindOf finish without a return value.
[[noreturn]] void Unknown()
{
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("The formation kind has no entry here");
}

// Scans the table in order and returns a reference into it, which stays valid for the whole run.
const Kind& KindOf(FormationID id)
{
    for (const Kind& kind : kKinds)
        if (kind.id == id)
            return kind;
    Unknown();
}

// The family, the auto-battle rule and the request exist only for kinds
// that fight (or store) a lineup of their own.
const Kind& FightingKind(FormationID id)
{
    const Kind& kind = KindOf(id);
    if (!kind.hasType)
        Unknown();
    return kind;
}

// Looks up the level named in the bag and compares its recorded mark; a level with no model or no
// record counts as not won.
bool CampaignLevelWonWithA(basal::Attr* params)
{
    const auto levelID = static_cast<int32_t>(FormationIDS::Entry(params, L::kCampaignLevelKey));
    // An absent entry arrives here as 0. Testing for a model first gives false for an id without
    // one, before the row is used for its type and chapter.
    if (!DomainUtil::HasModel(levelID))
        return false;
    auto* row = DomainUtil::GetModel<campaign::ZuvCampaignLevelsModel>(levelID);
    auto* owner = Kelto::NotNull(DomainUtil::GD<campaign::CampaignOwner>());
    campaign::CampaignLevelInfo* level = owner->GetCampaignLevelInfo(row->GetCampaignType(), row->get_Chapter(), levelID);
    return level != nullptr && level->Star == basal::domain::BattleMark::A;
}

// Converts the formation at the moment of the request, so the owner and its current formation must
// both exist by then.
dto::EmbattleDTO* CurrentLineup()
{
    auto* owner = Kelto::NotNull(DomainUtil::GD<FormationOwner>());
    return Kelto::NotNull(owner->GetCurFormation())->Change2EmbattleDTO();
}

server::BattleService* Battles()
{
    return Kelto::NotNull(Zuv::GetService<server::BattleService>());
}

}  // namespace

// Fetches the value as an object first, because the bag may hold either width and the boxed class
// tells which. The result is always 64 bits; callers that need an int32_t narrow it themselves.
int64_t FormationIDS::Entry(basal::Attr* bag, const char* key)
{
    System::Object* value = Kelto::NotNull(bag)->Get(Kelto::Str(key), static_cast<System::Object*>(nullptr));
    if (value == nullptr)
        return 0;
    // Unboxing is done only on an exact class match. Any other value goes through the bag's own
    // 32-bit read, with 0 as its default.
    if (value->GetKeltoClass() == Kelto::ClassOf<int64_t>())
        return *Kelto::Unbox<int64_t>(value);
    return bag->Get<int32_t>(Kelto::Str(key), 0);
}

FormationType FormationIDS::GetFormationType(FormationID self)
{
    return FightingKind(self).type;
}

bool FormationIDS::IsNeedClone(FormationID self)
{
    return KindOf(self).needClone;
}

bool FormationIDS::ShowHP(FormationID self)
{
    return KindOf(self).showHP;
}

// Written out apart from the table, so another kind that only stores its lineup must be added here
// as well as given a row. The panel relies on this answer for its button text, its loading mask
// and whether it closes the screen.
bool FormationIDS::IsNotFight(FormationID self)
{
    return self == FormationID::UNION_WAR_DEF || self == FormationID::COLOSSEO_DEF;
}

bool FormationIDS::IsAutoBattleEnable(FormationID self, basal::Attr* params)
{
    // The kind is checked before the bag is touched, and only CAMPAIGN reads the bag, so params
    // may be null for the other kinds.
    switch (FightingKind(self).autoBattle)
    {
    case Auto::ALWAYS:
        return true;
    case Auto::CAMPAIGN_MARK_A:
        return CampaignLevelWonWithA(params);
    case Auto::NEVER:
    case Auto::NONE:
        break;
    }
    return false;
}

// Checks the kind, then the bag, then sends exactly one request. The bag is required even for the
// defence kinds, which read nothing from it.
void FormationIDS::RequestBattle(FormationID self, basal::Attr* param, Callback* callback)
{
    const Kind& kind = FightingKind(self);
    Kelto::NotNull(param);
    switch (kind.request)
    {
    case Request::CAMPAIGN:
        Battles()->CampaignBattle(static_cast<int32_t>(Entry(param, L::kCampaignLevelKey)), CurrentLineup(), callback);
        break;
    case Request::COLOSSEO:
        // Both player ids are passed at 64 bits, unlike the campaign level above, which is
        // narrowed.
        Battles()->ColosseoBattle(Entry(param, L::kColosseoPlayerKey), Entry(param, L::kColosseoTargetKey),
                                  CurrentLineup(), callback);
        break;
    case Request::COLOSSEO_DEF:
    case Request::UNION_WAR_DEF:
        // The stored lineup is named by its kind's member name.
        Battles()->Embattle(util::Enums::GetName(self), CurrentLineup(), callback);
        break;
    case Request::EXPEDITION:
        Battles()->ExpeditionLevelsBattle(Entry(param, L::kExpeditionLevelKey), CurrentLineup(), callback);
        break;
    case Request::TOTEM_SECRET:
    {
        // The totem screens learn which challenge the coming battle is for.
        const auto totemID = static_cast<int32_t>(Entry(param, L::kTotemSecretIDKey));
        auto* totems = Kelto::NotNull(DomainUtil::GD<totemsecret::TotemSecretOwner>());
        // Set before the request goes out. When the owner has no such challenge the field becomes
        // null, so the one from an earlier battle doesn't linger.
        totems->CurrTotemSecretInfo = totems->HasTotemSecret(totemID) ? totems->GetTotemSecret(totemID) : nullptr;
        Battles()->TotemSecretBattle(CurrentLineup(), totemID, callback);
        break;
    }
    case Request::TRIAL:
        DoTrialBattle(param, callback);
        break;
    case Request::UNION_WAR_ATT:
        Battles()->UnionCastleBattle(static_cast<int32_t>(Entry(param, L::kCastleIndexKey)),
                                     Entry(param, L::kCastleLevelKey), CurrentLineup(), callback);
        break;
    case Request::NONE:
        Unknown();
    }
}

// Serves all five kinds of the TRIAL family. The kind itself isn't sent; the trial id in the bag
// is what tells them apart.
void FormationIDS::DoTrialBattle(basal::Attr* param, Callback* response)
{
    Battles()->TrialBattle(static_cast<int32_t>(Entry(param, L::kTrialIDKey)), CurrentLineup(), response);
}
}  // namespace vask::zuv::formation

namespace vask::zuv::formation
{
// Pairs each value of the header's enum with its name; the two lists have to be kept in step.
KELTO_DEFINE_ENUM_MEMBERS(FormationType, ::Kelto::kGameAssembly, "vask.zuv.formation", "FormationType",
                          ::Kelto::Member("MONSTER", FormationType::MONSTER),
                          ::Kelto::Member("CAMPAIGN", FormationType::CAMPAIGN),
                          ::Kelto::Member("COLOSSEO_ATK", FormationType::COLOSSEO_ATK),
                          ::Kelto::Member("COLOSSEO_DEF", FormationType::COLOSSEO_DEF),
                          ::Kelto::Member("EXPEDITION", FormationType::EXPEDITION),
                          ::Kelto::Member("TRIAL", FormationType::TRIAL),
                          ::Kelto::Member("TOTEM_SECRET", FormationType::TOTEM_SECRET),
                          ::Kelto::Member("EXPEDITION_DEF", FormationType::EXPEDITION_DEF),
                          ::Kelto::Member("UNION_WAR_DEF", FormationType::UNION_WAR_DEF),
                          ::Kelto::Member("UNION_WAR_ATT", FormationType::UNION_WAR_ATT))
}

KELTO_DEFINE(vask::zuv::formation::FormationIDS)

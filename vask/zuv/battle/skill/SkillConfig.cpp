/*
 * Loads the battle skill tables as one job of the domain phase. ConfigDomainAsync hands
 * LoadDomains to the phase, which reads the effects, shakes, buffs and skills in that order and
 * then gives every skill row the same shake map. The effect owner goes to the phase's
 * registration, while buff and skill rows are added through DomainUtil.
 */
#include "vask/zuv/battle/skill/SkillConfig.h"

#include <string>

#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/SkillShake.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::skill
{
namespace
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;
using basal::domain::ModelPackage;

// Parses a table's config bytes into a package of T rows. NotNull stops a parse that yields
// nothing here, so callers never receive a null package.
template <class T>
ModelPackage<T>* ReadPackage(const char* table)
{
    auto* bytes = basal::domain::DomainHost::GetConfigBytes(Kelto::Str(table)).array;
    return Kelto::NotNull(util::JsonUtil::ToObject<ModelPackage<T>>(bytes));
}
}  // namespace

void SkillConfig::LoadDomains(DomainPhase::Registration* registration)
{
    DomainPhase::Register(registration, EffectModelOwner::Create(ReadPackage<ZuvEffectModel>(L::kEffectTableName)));
    // Built once and kept until the skill rows exist, which take it at the end.
    auto* shakes = MakeShakeMap(ReadPackage<ZuvSkillShakeModel>(L::kSkillShakeTableName));
    // Buffs before skills: the skill rows' packs look their buff rows up.
    DomainUtil::AddItemModelsByText<ZuvBuffModel>(Kelto::Str(L::kBuffTableName));
    // The result is kept, unlike that of the buff load: null means the table did not load, and the
    // job must fail instead of going on without skills.
    auto* skills = DomainUtil::AddItemModelsByText<ZuvSkillModel>(Kelto::Str(L::kSkillTableName));
    if (skills == nullptr)
        Kelto::Raise<System::InvalidOperationException>(std::string("The skill table did not load: ") +
                                                        L::kSkillTableName);
    // The map is not part of the skill table, so each row gets it by hand; all rows point to one
    // map, and a change to it shows in every skill.
    auto* rows = Kelto::NotNull(skills->get_ModelList());
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
        rows->get_Item(i)->ShakeModelMap = shakes;
}

// Runs the base step first, then returns the steps of the phase job; LoadDomains is passed as a
// function and is not called here directly.
basal::Config::Steps* SkillConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::SkillConfig)

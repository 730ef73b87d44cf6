/*
 * ConfigDomainAsync hands LoadDomains to the phase runner, and LoadDomains puts each object it
 * makes on the registration it is given.
 */
#include "vask/zuv/ranking/RankingConfig.h"

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/ranking/ZuvRankingLiterals.h"

namespace vask::zuv::ranking
{
void RankingConfig::LoadDomains(DomainPhase::Registration* registration)
{
    Kelto::NotNull(registration);
    basal::domain::DomainUtil::AddItemModelsByText<RankingModelImpl>(Kelto::Str(LudraLiterals::kRankingTableName));
    // The constructor raises before Register is reached, so a bad table adds no column owner,
    // while the RankingOwner below is still made.
    try
    {
        DomainPhase::Register(registration, Kelto::New<RankingTypeUIModelOwner>());
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
    }
    DomainPhase::Register(registration, Kelto::New<RankingOwner>());
}

basal::Config::Steps* RankingConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}
}  // namespace vask::zuv::ranking

KELTO_DEFINE(vask::zuv::ranking::RankingConfig)

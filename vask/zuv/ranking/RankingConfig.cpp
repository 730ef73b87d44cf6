#include "vask/zuv/ranking/RankingConfig.h"

#include "LudraEngine/Debug.h"
#include "Runtime/Literals/ZuvRankingLiterals.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/ranking/Ranking.h"

namespace vask::zuv::ranking
{
void RankingConfig::LoadDomains(Pending* made)
{
    Kelto::NotNull(made);
    basal::domain::DomainUtil::AddItemModelsByText<RankingModelImpl>(Kelto::Str(LudraLiterals::kRankingTableName));
    try
    {
        made->Add(System::TypeOfClass(Kelto::ClassOf<RankingTypeUIModelOwner>()));
        made->Add(Kelto::New<RankingTypeUIModelOwner>());
    }
    catch (const Kelto::ScriptThrow& e)
    {
        made->RemoveAt(made->get_Count() - 1);
        LudraEngine::Debug::LogException(e.Get());
    }
    made->Add(System::TypeOfClass(Kelto::ClassOf<RankingOwner>()));
    made->Add(Kelto::New<RankingOwner>());
}

basal::Config::Steps* RankingConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DoConfigDomain();
}

Kelto::Enumerator RankingConfig::DoConfigDomain()
{
    if (domainAction == nullptr)
        domainAction = Action::FromLambda([] { LoadDomains(pending); });
    pending = Kelto::New<Pending>();
    co_yield basal::CommonUtil::InvokeAsync(static_cast<Action*>(domainAction));
    for (int32_t i = 0; i + 1 < pending->get_Count(); i += 2)
        Zuv::RegisterDomain(pending->get_Item(i), pending->get_Item(i + 1));
    pending = nullptr;
}
}  // namespace vask::zuv::ranking

KELTO_DEFINE(vask::zuv::ranking::RankingConfig)

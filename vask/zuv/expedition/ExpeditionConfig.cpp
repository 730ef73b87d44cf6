#include "vask/zuv/expedition/ExpeditionConfig.h"

#include <string>

#include "Runtime/Literals/LiteralRegistry.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/expedition/ExpeditionModels.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionSync.h"

namespace vask::zuv::expedition
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

System::String* ExpeditionAssetBundleName::get_EXPEDITION_PANEL()
{
    return Kelto::Str(L::kExpeditionBundle);
}

namespace
{
// The loader logs what it could not read; the phase fails naming the table.
template <class Row>
void Load(const char* table)
{
    if (DomainUtil::AddItemModelsByText<Row>(Kelto::Str(table)) == nullptr)
        Kelto::Raise<System::InvalidOperationException>(std::string("expedition: the table ") + table + " cannot be read");
}
}  // namespace

void ExpeditionConfig::LoadDomains(DomainPhase::Registration* registration)
{
    Load<ExpeditionLevelsModel>(L::kExpeditionLevelsTableName);
    Load<ExpeditionChallangeLevelsModel>(L::kExpeditionChallangeLevelsTableName);
    DomainPhase::Register(registration, Kelto::New<ExpeditionOwner>());
}

basal::Config::Steps* ExpeditionConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void ExpeditionConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    ExpeditionSync::InstallAlterSteps();
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE(vask::zuv::expedition::ExpeditionAssetBundleName)
KELTO_DEFINE(vask::zuv::expedition::ExpeditionConfig)

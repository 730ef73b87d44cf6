// The battle module's configuration: the battlefield table loaded in the
// domain phase (the skill module's tables are skill::SkillConfig's job), the
// reply handler added to the server and the local battle service registered. The handler opens a local battle from every
// successful battle reply (campaign, trial, totem, expedition, arena and
// guild castle); the line-up and settlement replies are not its business.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/server/SOHandler.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::battle
{
class LocalBattleService;

class BattleSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    // A description that cannot open a battle is logged; nothing opens. A
    // reply while a battle is open is dropped with a warning naming it.
    KELTO_METHOD_DECL(void, CreateBattle, (basal::ZuvResponse * response));
    // The service battles open in; none: the context's.
    KELTO_MEMBER(LocalBattleService*, service);
};

class BattleConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigOther, ()) override;

    // The job's work: registers the battlefield owner.
    static void LoadDomains(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::battle

// The criterion kinds a story group or scene waits for: each waits, inside
// its fiber, for one game or battle event that matches its record, through a
// one-shot catcher whose listener goes when it catches. Waves count from 1
// in every record. The guide's two kinds join with the guide.
#pragma once

#include <cstdint>

#include "vask/zuv/drama/DramaKinds.h"

namespace vask::zuv::battle
{
enum class Camp : int32_t;
}
namespace vask::zuv::battlestage
{
class StageBattlefield;
class StageBattler;
}

namespace vask::zuv::drama
{
class BattleStartParam;
class ChallengeCampaignParam;
class RoundParam;
class UseSkillParam;

using Steps = System::Collections::IEnumerator;

// The first wave-ready of the record's wave.
class BattleStartDramaCriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    KELTO_METHOD_DECL(static BattleStartDramaCriteria*, Create, (BattleStartParam * param));
    Steps* Wait() override;
    KELTO_MEMBER(BattleStartParam*, param, .Flags(Kelto::kFieldPrivate));
};

// Any skill of the named battler in the record's wave and round.
class UseSkillDramaCriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    void Ctor(UseSkillParam* param);
    KELTO_METHOD_DECL(bool, Judge, (battlestage::StageBattlefield * field, battlestage::StageBattler* battler, int64_t skillID));

    KELTO_MEMBER(battle::Camp, camp, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, posIndex, .Flags(Kelto::kFieldPrivate));
    // Zero-based.
    KELTO_MEMBER(int32_t, waveIndex, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, round, .Flags(Kelto::kFieldPrivate));

protected:
    // Steps over the stage's event: start (true) or end of a skill.
    Steps* WaitSkill(bool start);
};

class UseSkillStartDramaCriteria : public UseSkillDramaCriteria
{
    KELTO_SCRIPT_CLASS(UseSkillDramaCriteria)
public:
    void Ctor(UseSkillParam* param) { UseSkillDramaCriteria::Ctor(param); }
    KELTO_METHOD_DECL(static UseSkillStartDramaCriteria*, Create, (UseSkillParam * param));
    Steps* Wait() override { return WaitSkill(true); }
};

class UseSkillEndDramaCriteria : public UseSkillDramaCriteria
{
    KELTO_SCRIPT_CLASS(UseSkillDramaCriteria)
public:
    void Ctor(UseSkillParam* param) { UseSkillDramaCriteria::Ctor(param); }
    KELTO_METHOD_DECL(static UseSkillEndDramaCriteria*, Create, (UseSkillParam * param));
    Steps* Wait() override { return WaitSkill(false); }
};

// The start, or the end, of the record's round of its wave.
class RoundStartDramaCriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    KELTO_METHOD_DECL(static RoundStartDramaCriteria*, Create, (RoundParam * param));
    // The battlefield is at the record's wave and round.
    KELTO_METHOD_DECL(static bool, Matches, (RoundParam * param, battlestage::StageBattlefield* field));
    Steps* Wait() override;
    KELTO_MEMBER(RoundParam*, param, .Flags(Kelto::kFieldPrivate));
};

class RoundEndDramaCriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    KELTO_METHOD_DECL(static RoundEndDramaCriteria*, Create, (RoundParam * param));
    Steps* Wait() override;
    KELTO_MEMBER(RoundParam*, param, .Flags(Kelto::kFieldPrivate));
};

// A battle made while the formation's open parameters name the record's level.
class ChallengeCampaignDramaCriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    KELTO_METHOD_DECL(static ChallengeCampaignDramaCriteria*, Create, (ChallengeCampaignParam * param));
    Steps* Wait() override;
    KELTO_MEMBER(ChallengeCampaignParam*, param, .Flags(Kelto::kFieldPrivate));
};

class WaitSelectSkillStartDramaCriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    KELTO_METHOD_DECL(static WaitSelectSkillStartDramaCriteria*, Create, ());
    Steps* Wait() override;
};

// The player's name made.
class PlayerNameCreatedDriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    KELTO_METHOD_DECL(static PlayerNameCreatedDriteria*, Create, ());
    Steps* Wait() override;
};
}  // namespace vask::zuv::drama

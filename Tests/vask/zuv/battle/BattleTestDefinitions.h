// The script classes of the battle's test stand-ins (BattleTestSupport.h):
// include from one source file of an executable only.
#pragma once

#include "Tests/vask/zuv/battle/BattleTestSupport.h"

KELTO_DEFINE_IN(battletest::FakeBattler, ::Kelto::kGameAssembly, "Tests", "FakeBattler")
KELTO_DEFINE_IN(battletest::FakeSkillRow, ::Kelto::kGameAssembly, "Tests", "FakeSkillRow")
KELTO_DEFINE_IN(battletest::ScriptedFirer, ::Kelto::kGameAssembly, "Tests", "ScriptedFirer")
KELTO_DEFINE_IN(battletest::FakeSkill, ::Kelto::kGameAssembly, "Tests", "FakeSkill")
KELTO_DEFINE_IN(battletest::FakeStatusBuff, ::Kelto::kGameAssembly, "Tests", "FakeStatusBuff")

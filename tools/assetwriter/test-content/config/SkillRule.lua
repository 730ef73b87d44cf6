SkillRule = {}
function SkillRule.new(cls) return setmetatable({}, {__index = cls}) end
-- Damage factor per myriad, by skill level; harms and cures by level.
function SkillRule:Factor(skill, level) return 14000 + level * 1000 end
function SkillRule:Added(skill, level) return level * 7 end
function SkillRule:SelfHarm(firer, bout, level, damage) return level * 3 end
function SkillRule:TargetHarm(firer, bout, level, damage) return level * 100 end
function SkillRule:SelfCure(firer, bout, level, damage) return level + 1 end
function SkillRule:TargetCure(firer, bout, level, damage) return level + 2 end
function SkillRule:BrokenHarm(firer, bout, level, damage) error("no harm today") end
function SkillRule:SatisfyLevel1015000001(level) return level * 5 end
-- The other skills the lord's and the generals' rows list.
function SkillRule:SatisfyLevel1015000003(level) return level * 5 end
function SkillRule:SatisfyLevel1015000005(level) return level * 5 end
function SkillRule:SatisfyLevel1015000006(level) return level * 5 end
function SkillRule:DescParam1015000001_0(level) return level * 1.5 end
function SkillRule:DescParam1015000001_1(level) return 20 end
function SkillRule:UpgradeCost1015000001_0(level) return level * 100 end
function SkillRule:UpgradeCost1015000001_1(level) return level - 1 end
function SkillRule:UpgradeCost1015000004_0(level) return 1 end
function SkillRule:UpgradeCost1015000004_1(level) return (level - 1) * 50 end
-- The campaign battle's rules: harm is the counted damage, cure the counted cure.
function SkillRule:CpFactor(skill, level) return 10000 end
function SkillRule:CpAdded(skill, level) return level * 2 end
function SkillRule:CpHarm(firer, bout, level, damage) return damage end
function SkillRule:CpCure(firer, bout, level, damage) return 40 + level * 5 end

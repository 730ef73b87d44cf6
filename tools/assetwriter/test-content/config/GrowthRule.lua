GrowthRule = {}
function GrowthRule.new(cls) return setmetatable({}, {__index = cls}) end
-- The experience to pass a level, and the top level at a player's level.
function GrowthRule:MaxExp1003000001(level) return level * level * 100 end
function GrowthRule:TopLevel1003000001(playerLevel) return playerLevel + 10 end
function GrowthRule:MaxExp1003000002(level) return 4294967296 + level end
function GrowthRule:TopLevel1003000002(playerLevel) return 60 end

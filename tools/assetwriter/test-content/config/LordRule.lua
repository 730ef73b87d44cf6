LordRule = {}
function LordRule.new(cls) return setmetatable({}, {__index = cls}) end
function LordRule:UpStarCost1021000001_0(star) return star * 1000 end
-- The level a totem needs to rise from a quality (asked with its member name).
function LordRule:UpgradeQualityLevel(quality) return 5 end
-- The stones a fighter already owned becomes, at its initial stars.
function LordRule:Fighter2ChipNum(star) return star * 10 end

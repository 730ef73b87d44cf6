LordRule = {}
function LordRule.new(cls) return setmetatable({}, {__index = cls}) end
function LordRule:UpStarCost1021000001_0(star) return star * 1000 end

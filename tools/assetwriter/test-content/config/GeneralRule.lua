GeneralRule = {}
function GeneralRule.new(cls) return setmetatable({}, {__index = cls}) end
-- What the star after `star` costs of each up-star alias.
function GeneralRule:UpStarCost1013000001_0(star) return star * 10 end
function GeneralRule:UpStarCost1013000001_1(star) return 0 end

TotemRule = {}
function TotemRule.new(cls) return setmetatable({}, {__index = cls}) end
function TotemRule:UpStarCost1058000001_0(star) return star + 1 end
-- Quality costs are asked with the quality's member name.
function TotemRule:QualityCost1058000001_0(quality) if quality == "GREEN" then return 3 end return 0 end
function TotemRule:QualityCost1058000001_1(quality) return 0 end

GuideCondition = {}
GuideCondition.__index = GuideCondition
function GuideCondition.new(class) return setmetatable({}, class) end
-- The first guide starts in the city once the opening story has played.
function GuideCondition:Condition_1(p) return p:Get('JudgeInManor')() end

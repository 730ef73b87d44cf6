GuideStepCondition = {}
GuideStepCondition.__index = GuideStepCondition
function GuideStepCondition.new(class) return setmetatable({}, class) end
-- The menu's step shows at once and counts as done once the menu is open.
function GuideStepCondition:Condition_101(p) return true end
function GuideStepCondition:Completed_101(p) return p:Get('JudgeMenuOpend')() end

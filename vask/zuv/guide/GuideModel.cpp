#include "vask/zuv/guide/GuideModel.h"

#include <charconv>
#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::basal
{
namespace
{
int32_t CountOf(Guide::Numbers* list)
{
    return list != nullptr ? list->get_Count() : 0;
}
}  // namespace

void Guide::CheckLevel()
{
    if (completedLevel != 0 && domain::DomainHost::GetPlayerLevel() >= completedLevel)
        state = GuideState::END;
}

void Guide::InitProgress(int32_t value)
{
    if (value == static_cast<int32_t>(GuideState::UNSTART) || value == static_cast<int32_t>(GuideState::STARTING) ||
        value == static_cast<int32_t>(GuideState::END))
    {
        state = static_cast<GuideState>(value);
        return;
    }
    // A saved step past the list would resume at no step.
    if (value < 0 || value > CountOf(stepIDs) - 2)
    {
        state = GuideState::END;
        return;
    }
    if (value < completeProgress - 1)
        state = CountOf(defaultStepIDs) > 0 ? GuideState::STARTING : GuideState::UNDER_WAY;
    else
        state = GuideState::END;
    progress = value + 1;
}

int32_t Guide::get_CurStepID()
{
    if (state == GuideState::UNDER_WAY && progress >= 0 && progress < CountOf(stepIDs))
        return stepIDs->get_Item(progress);
    if (state == GuideState::STARTING && defaultProgress >= 0 && defaultProgress < CountOf(defaultStepIDs))
        return defaultStepIDs->get_Item(defaultProgress);
    return 0;
}

void Guide::DoNext()
{
    if (state == GuideState::STARTING)
    {
        defaultProgress += 1;
        if (defaultProgress == CountOf(defaultStepIDs))
            state = GuideState::UNDER_WAY;
    }
    else if (state == GuideState::UNDER_WAY)
        progress += 1;
    if (progress >= CountOf(stepIDs))
        state = GuideState::END;
}

System::String* Guide::Change2RemoteDB()
{
    const int32_t value = state == GuideState::UNDER_WAY ? progress : static_cast<int32_t>(state);
    return Kelto::Str(std::to_string(id) + "," + std::to_string(value));
}

GuideDisplayType GuideStep::GetDisplayType()
{
    return util::Enums::ToEnum<GuideDisplayType>(DisplayType);
}

bool GuideStep::get_SaveStep()
{
    return Strings::ParseBooleanWord(Save);
}

GuideRemoteData::Values* GuideRemoteData::Parse(System::String* text)
{
    auto* values = Kelto::New<Values>();
    if (text == nullptr)
        return values;
    const std::string all = text->ToUTF8();
    if (all.empty())
        return values;
    bool haveKey = false;
    int32_t key = 0;
    size_t at = 0;
    for (;;)
    {
        const size_t comma = all.find(',', at);
        const std::string part = all.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int32_t number = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        if (error != std::errc() || end != part.data() + part.size() || part.empty())
        {
            LudraEngine::Debug::LogError(Kelto::Str("The stored guide progress \"" + all + "\" holds \"" + part +
                                                    "\", which is no number; the rest is left out"));
            break;
        }
        if (haveKey)
            values->set_Item(key, number);
        else
            key = number;
        haveKey = !haveKey;
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return values;
}

KELTO_DEFINE_ENUM_MEMBERS(GuideState, ::Kelto::kGameAssembly, "vask.zuv.basal", "GuideState",
                          ::Kelto::Member("UNSTART", GuideState::UNSTART), ::Kelto::Member("STARTING", GuideState::STARTING),
                          ::Kelto::Member("UNDER_WAY", GuideState::UNDER_WAY), ::Kelto::Member("END", GuideState::END))
KELTO_DEFINE_ENUM_MEMBERS(GuideDisplayType, ::Kelto::kGameAssembly, "vask.zuv.basal", "GuideDisplayType",
                          ::Kelto::Member("NONE", GuideDisplayType::NONE),
                          ::Kelto::Member("FUN_OPEN_GUIDE", GuideDisplayType::FUN_OPEN_GUIDE),
                          ::Kelto::Member("EMPTY", GuideDisplayType::EMPTY),
                          ::Kelto::Member("IDENTIFY_GUIDE", GuideDisplayType::IDENTIFY_GUIDE),
                          ::Kelto::Member("FINGER_GUIDE", GuideDisplayType::FINGER_GUIDE))
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::Guide)
KELTO_DEFINE(vask::zuv::basal::IntroduceParam)
KELTO_DEFINE(vask::zuv::basal::GuideStepParam)
KELTO_DEFINE(vask::zuv::basal::GuideStep)
KELTO_DEFINE(vask::zuv::basal::GuideRemoteData)

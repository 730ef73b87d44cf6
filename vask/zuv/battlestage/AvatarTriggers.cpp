/*
 * Translates between avatar actions and animator trigger names through two dictionaries, built
 * together from a pair of parallel tables. Both lookups run Fill first, so callers need no setup
 * step.
 */
#include "vask/zuv/battlestage/AvatarTriggers.h"

#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"

namespace vask::zuv::battlestage
{
namespace
{
// In the order of LudraLiterals::kAvatarTriggerNames.
constexpr AvatarState kStates[] = {AvatarState::READY,    AvatarState::ATTACK_1, AvatarState::ATTACK_2,
                                   AvatarState::ATTACK_3, AvatarState::ATTACK_4, AvatarState::ATTACK_5,
                                   AvatarState::RUN,      AvatarState::CELEBRATE, AvatarState::HURT,
                                   AvatarState::DRAMA_1};
// States and names are paired by index alone. A missing entry on either side stops the build here,
// but two swapped entries would still compile and mix up their triggers.
static_assert(sizeof(kStates) / sizeof(kStates[0]) ==
              sizeof(LudraLiterals::kAvatarTriggerNames) / sizeof(LudraLiterals::kAvatarTriggerNames[0]));
}  // namespace

void AvatarTriggers::Fill()
{
    // DATAS alone tells whether both maps exist; they are assigned together after the loop.
    if (DATAS != nullptr)
        return;
    auto* datas = Kelto::New<DataMap>();
    auto* mapping = Kelto::New<StateMap>();
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof(kStates) / sizeof(kStates[0])); ++i)
    {
        auto* data = Kelto::New<Data>();
        data->triggerName = Kelto::Str(LudraLiterals::kAvatarTriggerNames[i]);
        // Add raises on a key already present, so neither a state nor a name may appear twice in
        // the tables.
        datas->Add(static_cast<int32_t>(kStates[i]), data);
        mapping->Add(data->triggerName, static_cast<int32_t>(kStates[i]));
    }
    DATAS = datas;
    MAPPING = mapping;
}

System::String* AvatarTriggers::GetTriggerName(AvatarState state)
{
    Fill();
    return DATAS->get_Item(static_cast<int32_t>(state))->triggerName;
}

AvatarState AvatarTriggers::ForTriggerName(System::String* name)
{
    Fill();
    return static_cast<AvatarState>(MAPPING->get_Item(name));
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::AvatarTriggers)
KELTO_DEFINE_IN(vask::zuv::battlestage::AvatarTriggers::Data, ::Kelto::kGameAssembly, "vask.zuv.battlestage",
                "AvatarTriggers/Data")

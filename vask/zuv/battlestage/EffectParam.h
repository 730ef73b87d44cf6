// How one play of a battle effect is anchored: four points and four
// transforms (slots 0 to 3), whether it is mirrored, whether the effect
// refuses mirroring, and the sounds that go with it.
#pragma once

#include <cstdint>

#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::skill
{
class ZuvEffectModel;
}

namespace vask::zuv::battlestage
{
// One sound of an effect: its audio name and its delay in milliseconds.
class EffectAudioParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static EffectAudioParam*, Create, (System::String * name, int32_t delay));
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(int32_t, Delay);
};

class EffectParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using AudioList = System::Collections::Generic::List<EffectAudioParam*>;
    static constexpr int32_t kSlots = 4;

    // Every point (0, 0), no transform, not mirrored, no sounds.
    void Ctor();

    KELTO_METHOD_DECL(bool, get_Mirror, ()) { return mirror; }
    KELTO_METHOD_DECL(void, set_Mirror, (bool value)) { mirror = value; }
    KELTO_METHOD_DECL(bool, get_IsNoReversal, ()) { return noReversal; }
    KELTO_METHOD_DECL(void, set_IsNoReversal, (bool value)) { noReversal = value; }
    // Slots 0 to 3; any other index raises IndexOutOfRangeException.
    KELTO_METHOD_DECL(LudraEngine::Vector2, GetPos, (int32_t index));
    KELTO_METHOD_DECL(void, SetPos, (int32_t index, LudraEngine::Vector2 pos));
    KELTO_METHOD_DECL(LudraEngine::Transform*, GetTarget, (int32_t index));
    KELTO_METHOD_DECL(void, SetTarget, (int32_t index, LudraEngine::Transform* target));
    // True once the first sound was added.
    KELTO_METHOD_DECL(bool, HasAudio, ()) { return AudioParamList != nullptr; }
    KELTO_METHOD_DECL(AudioList*, get_AudioParamList, ()) { return AudioParamList; }
    KELTO_METHOD_DECL(void, set_AudioParamList, (AudioList * value)) { AudioParamList = value; }
    // Appends a sound, making the list on first use.
    KELTO_METHOD_DECL(void, AddAudio, (System::String * name, int32_t delay));
    // Every sound of the effect row with its delay (0 past the delays).
    KELTO_METHOD_DECL(void, AddAudioOf, (skill::ZuvEffectModel * effectModel));

    KELTO_MEMBER(Kelto::Array<LudraEngine::Vector2>*, posList);
    KELTO_MEMBER(Kelto::Array<LudraEngine::Transform*>*, targetList);
    KELTO_MEMBER(bool, mirror);
    KELTO_MEMBER(bool, noReversal);
    KELTO_MEMBER(AudioList*, AudioParamList);
};
}  // namespace vask::zuv::battlestage

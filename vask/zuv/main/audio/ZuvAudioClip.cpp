/*
 * Supplies the two lookups of the clip behaviour that need engine types: the name is read from the
 * engine clip at each call, and the object is the behaviour's own.
 */
#include "vask/zuv/main/audio/ZuvAudioClip.h"

#include "LudraEngine/Audio.h"
#include "LudraEngine/GameObject.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"

namespace vask::zuv::main
{
System::String* AudioClipBehaviour::get_ClipName()
{
    LudraEngine::AudioClip* clip = audioClip;
    return LudraEngine::Object::op_Implicit(clip) ? clip->get_name() : nullptr;
}

LudraEngine::GameObject* AudioClipBehaviour::get_GameObject()
{
    return get_gameObject();
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::ZuvAudioClip)
KELTO_DEFINE_NAMED(vask::zuv::main::AudioClipBehaviour, LudraLiterals::kConfigManagerNamespace, "__ZuvAudioClip")

// One named sound of the audio bundles: the interface the audio manager
// keeps clips by, and the behaviour every object of those bundles carries.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class AudioClip;
class GameObject;
}  // namespace LudraEngine

namespace vask::zuv::main
{
class ZuvAudioClip
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* get_ClipName() = 0;
    // Plays at pitch 1 whatever the game's time scale.
    virtual bool get_IsIgnoreTimescale() = 0;
    virtual LudraEngine::AudioClip* get_Clip() = 0;
    virtual LudraEngine::GameObject* get_GameObject() = 0;

protected:
    ~ZuvAudioClip() = default;
};

// The clip behaviour of the audio bundles' objects, both fields set in the
// prefab; its name is the engine clip's.
class AudioClipBehaviour : public LudraEngine::KeltoBehaviour, public ZuvAudioClip
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::ZuvAudioClip>()))
public:
    // The clip's name; none without a clip.
    System::String* get_ClipName() override;
    bool get_IsIgnoreTimescale() override { return isIgnoreTimescale; }
    LudraEngine::AudioClip* get_Clip() override { return audioClip; }
    LudraEngine::GameObject* get_GameObject() override;

    KELTO_MEMBER(bool, isIgnoreTimescale);
    KELTO_MEMBER(LudraEngine::AudioClip*, audioClip);
};
}  // namespace vask::zuv::main

// The interface the audio module publishes; the core only stores and returns it.
#pragma once

class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetApplicationPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
};

IAudio* GetIAudio();
void SetIAudio(IAudio* instance);

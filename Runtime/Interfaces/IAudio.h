// The interface the audio module publishes; the core only stores and returns it.
#pragma once

class IAudio
{
public:
    virtual ~IAudio() = default;
};

IAudio* GetIAudio();
void SetIAudio(IAudio* instance);

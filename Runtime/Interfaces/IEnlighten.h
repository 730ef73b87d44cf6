// The interface the realtime global-illumination runtime publishes; the core only stores and returns it.
#pragma once

class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
};

IEnlighten* GetIEnlighten();
void SetIEnlighten(IEnlighten* instance);

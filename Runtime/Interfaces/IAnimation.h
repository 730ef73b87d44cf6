// The interface the animation module publishes; the core only stores and returns it.
#pragma once

class IAnimation
{
public:
    virtual ~IAnimation() = default;
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* instance);

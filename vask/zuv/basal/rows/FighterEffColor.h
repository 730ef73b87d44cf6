// A display colour of the fighter-call screen, as the table writes it: an
// object with one key, EffectColor, whose channels r, g, b and a run from 0
// to 255 (the screen divides them by 255). The table reader fills classes,
// not value types, so the channels are a small object of their own. It has
// no binary form: fighter rows carry it in JSON only.
#pragma once

#include "LudraEngine/Color.h"
#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::fighter
{
class EffectColorChannels : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(float, r);
    KELTO_MEMBER(float, g);
    KELTO_MEMBER(float, b);
    KELTO_MEMBER(float, a);
};

class FighterEffColor : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(EffectColorChannels*, EffectColor);

    // The channels as a colour (NullReferenceException without them).
    LudraEngine::Color GetColor()
    {
        EffectColorChannels* c = Kelto::NotNull(EffectColor.Get());
        return LudraEngine::Color(c->r, c->g, c->b, c->a);
    }
};
}  // namespace vask::zuv::fighter

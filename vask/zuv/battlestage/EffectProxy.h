// One effect on one stage battler, shared by every user of its id on that
// battler (buffs, the full-energy effect): loaded once through the stage's
// element manager, shown on the layer its mount point names and played
// with the figure's positions and targets; disposed with its last user.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace vask::zuv::skill
{
class ZuvEffectModel;
}
namespace vask::zuv::battlestage
{
class Effect;
class EffectParam;
class StageBattler;

class EffectProxy : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    KELTO_METHOD_DECL(static EffectProxy*, Create,
                      (StageBattler * battler, skill::ZuvEffectModel* model, EffectParam* param));
    KELTO_PROPERTY_GET_DECL(System::String*, EffectID, ;)
    KELTO_PROPERTY_GET_DECL(bool, HasRef, { return refCount > 0; })
    KELTO_METHOD_DECL(void, AddRef, ()) { ++refCount; }
    KELTO_METHOD_DECL(void, RedRef, ()) { --refCount; }
    // The first user loads; the others wait for that load. A proxy disposed
    // before the load ends hands the element back, and its waiters end.
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadEffect, ());
    // Shown and played the first time; stopped and played again later.
    KELTO_METHOD_DECL(void, Play, ());
    KELTO_METHOD_DECL(void, Stop, ());
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(int32_t, refCount);
    KELTO_MEMBER(skill::ZuvEffectModel*, model);
    KELTO_MEMBER(EffectParam*, param);
    KELTO_MEMBER(StageBattler*, battler);
    KELTO_MEMBER(Effect*, effect);
    KELTO_MEMBER(bool, loading);
    KELTO_MEMBER(bool, playStarted);
    KELTO_MEMBER(bool, disposed);
};
}  // namespace vask::zuv::battlestage

// One battle effect on the stage: an instance of the effect's prefab with
// the controller that plays it. Shown effects stand a thousandth of a unit
// nearer each, so that later effects on one layer draw over earlier ones.
#pragma once

#include <cstdint>

#include "vask/zuv/battlestage/StageElement.h"
#include "vask/zuv/battlestage/StageLayers.h"

namespace vask::zuv::basal
{
class SimpleCResult;
}
namespace vask::zuv::skill
{
class ZuvEffectModel;
}
namespace vask::zuv::battlestage
{
class BattlefieldRoot;
class EffectControllerX;
class EffectParam;

class Effect : public System::Object, public StageElement
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<StageElement>()))
public:
    // The depth step between two shown effects, and how many steps the count
    // takes before it starts again: layers are whole units apart, so an
    // ever-growing count would, after a thousand effects, put a new effect
    // in front of the next layer's figures and in time in front of the
    // camera.
    static constexpr float kDepthStep = -0.001f;
    static constexpr int32_t kCountWrap = 1000;

    KELTO_METHOD_DECL(static Effect*, Create, (skill::ZuvEffectModel * effectModel));
    // A new battlefield starts the count again, so an effect's depth does
    // not depend on the battles before it.
    KELTO_METHOD_DECL(static void, ResetCount, ()) { count = 0; }

    KELTO_PROPERTY_GET_DECL(skill::ZuvEffectModel*, EffectModel, { return effectModel; })
    int32_t get_ID() override { return id; }
    StageElementState get_State() override { return state; }
    LudraEngine::GameObject* get_View() override { return effectView; }
    // Only from NOT_LOADED. A prefab the storage cannot give is logged and
    // leaves the effect not loaded.
    System::Collections::IEnumerator* Load() override;
    // Only while loaded; a loading effect is left alone.
    void Unload() override;

    // Under the root's effect container, at the layer's depth and one step
    // nearer than the effect shown before it.
    KELTO_METHOD_DECL(void, Show, (BattlefieldRoot * root, StageLayer layer));
    // None unless loaded. An effect that refuses mirroring plays unmirrored.
    KELTO_METHOD_DECL(basal::SimpleCResult*, Play, (EffectParam * param));
    KELTO_METHOD_DECL(void, Stop, ());
    KELTO_METHOD_DECL(void, Pause, ());

    KELTO_STATIC_MEMBER(int32_t, count);
    KELTO_MEMBER(LudraEngine::GameObject*, effectView);
    KELTO_MEMBER(EffectControllerX*, controller);
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(StageElementState, state);
    KELTO_MEMBER(skill::ZuvEffectModel*, effectModel);

private:
    Kelto::Enumerator Loading();
};
}  // namespace vask::zuv::battlestage

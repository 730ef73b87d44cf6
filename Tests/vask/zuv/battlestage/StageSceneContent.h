// The battle scene's content for the stage's screen tests and benchmark, in
// the asset writer's description language: effect prefabs with their
// controller, the root with its camera, stage object and tips, the battle,
// pause and result screens, the fixture fighters' figures with the shadow,
// and the backdrops.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/EffectControllerX.h"
#include "vask/zuv/battlestage/StageAssets.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"

namespace stagescene
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

namespace L = LudraLiterals;

inline std::string Id(int id)
{
    return std::to_string(id);
}

// A game object with a transform (under `parent` when not 0) and the
// components listed after it.
inline std::string Object(int id, const std::string& name, int parent, std::initializer_list<int> components = {})
{
    std::string text =
        "object " + Id(id) + " GameObject\nset name " + name + "\nset active 1\nref component " + Id(id + 1) + "\n";
    for (int c : components)
        text += "ref component " + Id(c) + "\n";
    text += "object " + Id(id + 1) + " Transform\n";
    if (parent != 0)
        text += "ref parent " + Id(parent + 1) + "\n";
    return text;
}

// A tip of the root: an inactive object under the root.
inline std::string Tip(int id, const char* name)
{
    return "object " + Id(id) + " GameObject\nset name " + name + "\nset active 0\nref component " + Id(id + 1) +
           "\nobject " + Id(id + 1) + " Transform\nref parent 301\n";
}

// A sprite renderer drawing a white square, a unit across, tinted by the
// colour. (A texture with clear corners would not do: a sprite's texture
// coordinates are its vertices' positions over the texture's size unless the
// sprite names a transform, so a unit square samples a texel or two at the
// texture's corner.)
inline std::string Sprite(int id, const char* color = "1 1 1 1")
{
    return "object " + Id(id) + " SpriteRenderer\nset color " + color + "\nref sprite " + Id(id + 1) +
           "\nref material " + Id(id + 3) + "\nobject " + Id(id + 1) +
           " Sprite\nset name Dot\nset rect 0 0 32 32\nset pixelsToUnits 32\n"
           "set vertices -0.5 -0.5 0 0.5 -0.5 0 0.5 0.5 0 -0.5 0.5 0\nset indices 0 1 2 0 2 3\nref texture " +
           Id(id + 2) + "\nobject " + Id(id + 2) + " Texture2D\nset solid 4 4 255 255 255 255\nobject " + Id(id + 3) +
           " Material\nset name DotMaterial\nref shader " + Id(id + 4) + "\nobject " + Id(id + 4) +
           " Shader\nset builtin Sprites-Default.shader\n";
}

// An effect prefab: the controller on an object with a sprite below it.
inline std::string EffectBundle(const std::string& name, int id)
{
    return "bundle " + std::string(L::kStageEffectBundlePrefix) + name + "\n" + Object(id, name, 0, {id + 2}) +
           "behaviour " + Id(id + 2) + " Vask.dll - EffectControllerX\nfield mirror bool false\n" +
           Object(id + 10, "Spark", id, {id + 12}) + Sprite(id + 12, "1 0.5 0.2 1") + "asset " + name + " " + Id(id) +
           "\n";
}

// A fighter's figure bundle: a white square standing half a unit up.
inline std::string Figure(const char* avatar, int id)
{
    return "bundle " + std::string(L::kStageAvatarBundlePrefix) + avatar + "\nobject " + Id(id) +
           " GameObject\nset name " + avatar + "\nset active 1\nref component " + Id(id + 1) + "\nref component " +
           Id(id + 2) + "\nobject " + Id(id + 1) + " Transform\nset position 0 0.5 0\n" + Sprite(id + 2) + "asset " +
           avatar + " " + Id(id) + "\n";
}

inline std::string Bundles()
{
    std::string text = EffectBundle("fx", 100) + EffectBundle("still", 200);
    // The root: its controller names the camera object and the stage object.
    text +=
        "bundle " + std::string(L::kBattleStageBundleNames[0]) + "\n" + Object(300, "Root", 0, {302}) +
        "behaviour 302 Vask.dll vask.zuv.battlestage BattleFieldRootController\nfield battleCamera ref 310 GameObject\n"
        "field battleStage ref 320 GameObject\nfield startBattleTip ref 330 GameObject\n"
        "field nextBattleTip ref 340 GameObject\nfield bossBattleTip ref 350 GameObject\n" +
        "object 310 GameObject\nset name BattleCamera\nset active 1\nref component 311\nref component 312\n"
        "object 311 Transform\nset position 0 0 -50\nref parent 301\nobject 312 Camera\nset orthographic 1\n"
        "set orthographicSize 2.5\nset clipPlanes 0.3 100\nset clearFlags 2\nset backgroundColor 0.1 0.1 0.15 1\n" +
        Object(320, "Stage", 300) + Tip(330, "StartTip") + Tip(340, "NextTip") + Tip(350, "BossTip") + "asset " +
        L::kStageRootName + " 300\n";
    // The screens: the battle screen's areas, the pause and result screens.
    text += "bundle " + std::string(L::kBattleStageBundleNames[1]) + "\n" + Object(400, "Widget", 0, {402}) +
            "behaviour 402 Vask.dll vask.zuv.battlestage BattleWidgetUIController\nfield coinLabel ref 0 GameObject\n"
            "field boxLabel ref 0 GameObject\nfield operationContainer ref 410 GameObject\n"
            "field skillContainer ref 420 GameObject\nfield energyContainer ref 430 GameObject\n"
            "field coldDownContainer ref 440 GameObject\n" +
            Object(410, "Operation", 400) + Object(420, "Skills", 400) + Object(430, "Energy", 400) +
            Object(440, "Waiting", 400) + "asset " + L::kStageWidgetUIName + " 400\n" + Object(450, "Display", 0) +
            "asset " + L::kStageAvatarUIName + " 450\n" + Object(500, "Stop", 0) + "asset " + L::kStageStopUIName +
            " 500\n" + Object(510, "Win", 0) + "asset " + L::kStageWinUIName + " 510\n" + Object(520, "Fail", 0) +
            "asset " + L::kStageFailUIName + " 520\n" + Object(530, "Totem", 0) + "asset " +
            L::kStageTotemResultUIName + " 530\n";
    // The figures of the battle fixture's fighters, standing half a unit up,
    // the shadow and the overhead display.
    int figure = 800;
    for (const char* avatar : {"avatar_lord", "avatar_three", "avatar_boss", "avatar_imp", "avatar_totem"})
    {
        text += Figure(avatar, figure);
        figure += 10;
    }
    text += "bundle " + std::string(L::kBattleStageBundleNames[3]) + "\n" + Object(900, "Shadow", 0, {902}) +
            Sprite(902) + "asset " + L::kBattleStageBundleNames[3] + " 900\n";
    for (const char* fx :
         {"500311", L::kStageHurtEffectID, L::kStagePluvioseEffectID, "fx_strike", "fx_blast", "fx_mend"})
        text += EffectBundle(fx, 100);
    // Two backdrops of two sprites each.
    for (const char* bg : {"meadow", "cave", "bg_plain"})
    {
        const int id = 600;
        text += "bundle " + std::string(L::kStageBGBundlePrefix) + bg + "\n" + Object(id, bg, 0, {id + 2}) +
                Sprite(id + 2, "0.3 0.4 0.5 1") + "object " + Id(id + 10) +
                " GameObject\nset name Far\nset active 1\n" + "ref component " + Id(id + 11) + "\nref component " +
                Id(id + 12) + "\nobject " + Id(id + 11) +
                " Transform\nset position 0 0 0.5\nset scale 12 8 1\nref parent " + Id(id + 1) + "\n" +
                Sprite(id + 12, "0.2 0.3 0.2 1") + "asset " + bg + " " + Id(id) + "\n";
    }
    return text;
}

// The scene's behaviours, for the harness's class declaration.
inline void DeclareSceneClasses()
{
    Kelto::ClassOf<vask::zuv::battlestage::EffectControllerX>();
    Kelto::ClassOf<vask::zuv::battlestage::BattleFieldRootController>();
    Kelto::ClassOf<vask::zuv::battlestage::BattleWidgetUIController>();
}

// What the stage asked of the game's audio: "<name> <delay>" while `kept`,
// and with `logged` an event log line; the music it was asked to play; the
// two mutes are kept as set. Each executable defines the class once.
class HeardAudio : public System::Object, public vask::zuv::main::AudioManager
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::AudioManager>()))
public:
    void PlayMusic(System::String* name, bool, bool) override { Music().push_back(name->ToUTF8()); }
    void PlayAudio(System::String* name, bool stopTheSame) override { PlayAudio(name, 0, stopTheSame); }
    void PlayAudio(System::String* name, int32_t delay, bool) override
    {
        if (kept)
            Heard().push_back(name->ToUTF8() + " " + std::to_string(delay));
        if (logged)
            Events().Add("sound %s delay=%d", name->ToUTF8().c_str(), delay);
    }
    void StopCurrMusic() override {}
    void StopAllAudio() override {}
    void MuteMusic(bool muted) override { mutedMusic = muted; }
    void MuteAudio(bool muted) override { mutedAudio = muted; }
    bool get_IsMuteMusic() override { return mutedMusic; }
    bool get_IsMuteAudio() override { return mutedAudio; }
    float get_AudioSpeed() override { return 1; }
    void set_AudioSpeed(float) override {}
    void ResetAudioSpeed() override {}
    static std::vector<std::string>& Heard()
    {
        static std::vector<std::string> heard;
        return heard;
    }
    static std::vector<std::string>& Music()
    {
        static std::vector<std::string> music;
        return music;
    }
    static inline bool logged = false;
    static inline bool kept = true;
    static inline bool mutedMusic = false;
    static inline bool mutedAudio = false;
};

// The fixture battle of three waves on the plain: the lord (10000) and the
// general (10001) against two imps (0, 3), then an imp (101) and a totem
// (104), then the boss (200).
inline dto::BattlefieldDTO* ThreeWaves()
{
    using namespace stagetest;
    // Not the simulation's battler, which a file of the same unity chunk may name.
    using stagetest::Battler;
    return Field(
        1, {Team(1, {Formation({Battler(kLord, 1, 0, 1000, {{kStrike, 1}}),
                                Battler(kGeneral, 2, 1, 800, {{kStrike, 1}, {kBlast, 2}}, 60)})}),
            Team(0, {Formation({Battler(kImp, 4, 0, 500, {{kStrike, 1}}), Battler(kImp, 4, 3, 500, {{kStrike, 1}})}),
                     Formation({Battler(kImp, 4, 1, 300, {{kStrike, 1}})}, Battler(kTotem, 3, 4, 100, {{kStrike, 1}})),
                     Formation({Battler(kBoss, 4, 0, 600, {{kStrike, 1}})})})});
}

// The coin's resource row, which a coin award names its kind by.
inline void AddCoinRow()
{
    auto* row = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
    row->ItemID = static_cast<int32_t>(vask::zuv::basal::domain::ResourcesType::COIN);
    row->Alias = Kelto::Str("coin");
    vask::zuv::basal::domain::DomainUtil::get_ItemModelOwner()->AddModel(row);
}

inline ScreenHarness*& PlayingHarness()
{
    static ScreenHarness* harness = nullptr;
    return harness;
}

// Prefabs made at once out of the playing harness's bundles (in place of the
// storage's loads, which finish on the loader thread in real time), so that
// every load ends in the frame it started and a playback repeats frame for
// frame.
inline vask::zuv::battlestage::PrefabLoad* MadeAtOnce(System::String* bundle, System::String* name)
{
    auto* load = Kelto::New<vask::zuv::battlestage::PrefabLoad>();
    load->SetResult(PlayingHarness()->Instantiate(bundle->ToUTF8().c_str(), name->ToUTF8().c_str()));
    load->SetSucceed();
    return load;
}
}  // namespace stagescene

// The services the fighter screens share, on the player's own frames: the
// avatars of the topmost screen, and the received fighters shown one by one
// in the received-fighter view; each scenario in a player of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")

namespace
{
using LudraEngine::GameObject;
using vask::zuv::Zuv;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::ZuvAction;
using vask::zuv::fighter::FighterAvatarManager;
using vask::zuv::fighter::FighterReceiveInfo;
using vask::zuv::fighter::FighterReceiveManager;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
}

// The context as the game's entry makes it: its events, fibers rooted on a
// behaviour, the asset storage.
ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    Zuv::Init();
    auto* root = Kelto::New<GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(root->AddComponent<assettest::FiberRoot>());
    return harness;
}

// A fighter avatar: a mesh renderer whose own material draws at `queue`.
GameObject* Avatar(const char* name, int32_t queue)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    auto* renderer = go->AddComponent<LudraEngine::MeshRenderer>();
    auto* material = Kelto::New<LudraEngine::Material>(
        LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader)));
    material->set_renderQueue(queue);
    auto* materials = Kelto::Array<LudraEngine::Material*>::New(1);
    (*materials)[0] = material;
    renderer->set_sharedMaterials(materials);
    return go;
}

int32_t QueueOf(GameObject* avatar)
{
    return avatar->GetComponent<LudraEngine::Renderer>()->get_sharedMaterial()->get_renderQueue();
}

int RunAvatars()
{
    ScreenHarness& harness = Launch();
    FighterAvatarManager* avatars = FighterAvatarManager::GetIns();
    harness.Check(FighterAvatarManager::GetIns() == avatars, "one instance");
    Kelto::Handle<GameObject> a1(Avatar("A1", 3001)), a2(Avatar("A2", 3002)), b(Avatar("B", 3005));

    // Screen A places two, screen B one: A's hide, each grown by a tenth.
    avatars->AddAvatar(Kelto::Str("A"), a1.Get());
    avatars->AddAvatar(Kelto::Str("A"), a2.Get());
    harness.Check(a1->get_activeSelf() && a2->get_activeSelf(), "a screen's own avatars stay shown");
    avatars->AddAvatar(Kelto::Str("B"), b.Get());
    harness.Check(!a1->get_activeSelf() && !a2->get_activeSelf() && b->get_activeSelf(), "B's avatar hides A's");
    const LudraEngine::Vector3 scale = b->get_transform()->get_localScale();
    harness.Check(scale.x > 1.0999f && scale.x < 1.1001f && scale.y == scale.x && scale.z == scale.x, "grown by 1.1");

    // While hidden, A's last avatar draws elsewhere and its first is
    // destroyed by other means. B goes: B's avatar is destroyed, A's that
    // is left shows again at the queue recorded when A added it.
    a2->GetComponent<LudraEngine::Renderer>()->get_sharedMaterial()->set_renderQueue(100);
    LudraEngine::Object::DestroyImmediate(a1.Get());
    avatars->DisposeAvatar(Kelto::Str("B"));
    harness.RunFrames(1);
    harness.Check(!LudraEngine::Object::op_Implicit(b.Get()), "B's avatar is given back and destroyed");
    harness.Check(a2->get_activeSelf() && QueueOf(a2.Get()) == 3002, "A's avatar shows at its recorded queue");
    avatars->DisposeAvatar(Kelto::Str("never added"));
    harness.Check(a2->get_activeSelf(), "a name never added does nothing");

    // Equal queues: the name met first in the map comes back.
    Kelto::Handle<GameObject> c(Avatar("C", 4000)), d(Avatar("D", 4000)), e(Avatar("E", 5000));
    avatars->AddAvatar(Kelto::Str("C"), c.Get());
    avatars->AddAvatar(Kelto::Str("D"), d.Get());
    avatars->AddAvatar(Kelto::Str("E"), e.Get());
    avatars->DisposeAvatar(Kelto::Str("E"));
    harness.Check(c->get_activeSelf() && !d->get_activeSelf() && !a2->get_activeSelf(), "the first of equals shows");

    // No queue above 0 left: nothing shows. The lists stay, emptied.
    avatars->DisposeAvatar(Kelto::Str("C"));
    avatars->DisposeAvatar(Kelto::Str("D"));
    Kelto::Handle<GameObject> low(Avatar("Low", 0)), top(Avatar("Top", 3000));
    avatars->AddAvatar(Kelto::Str("Low"), low.Get());
    avatars->AddAvatar(Kelto::Str("Top"), top.Get());
    avatars->DisposeAvatar(Kelto::Str("Top"));
    harness.Check(!low->get_activeSelf(), "a queue of 0 is not shown");
    harness.Check(avatars->avatarMap->ContainsKey(Kelto::Str("Top")) &&
                      avatars->avatarMap->get_Item(Kelto::Str("Top"))->get_Count() == 0 &&
                      !avatars->renderQueueMap->ContainsKey(Kelto::Str("Top")),
                  "a disposed name keeps an empty list and loses its queue");

    auto* bare = Kelto::New<GameObject>(Kelto::Str("Bare"));
    harness.Check(Kelto::testing::RaisedClass([&] { avatars->AddAvatar(Kelto::Str("F"), bare); }) ==
                      "NullReferenceException",
                  "an avatar without a renderer raises");
    return harness.Finish();
}

FighterReceiveInfo* Received(int32_t itemID, ZuvAction action = ZuvAction::FIGHTER_RECRUIT_NORMAL)
{
    auto* info = Kelto::New<FighterReceiveInfo>();
    info->set_ItemID(itemID);
    info->set_Star(2);
    info->set_Action(action);
    info->set_Called(false);
    return info;
}

std::vector<int32_t>& Opened()
{
    static std::vector<int32_t> opened;
    return opened;
}

int RunReceived()
{
    ScreenHarness& harness = Launch();
    auto* manager = Kelto::New<vask::zuv::basal::ViewManager>();
    Zuv::AddElement(Zuv::KeyOf<vask::zuv::basal::ViewManager>(), manager);
    auto* screen = Kelto::New<GameObject>(Kelto::Str("FighterReceive"));
    manager->Register(Kelto::New<vask::zuv::basal::View>(
        Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW), Kelto::New<vask::zuv::basal::GameObjectViewRootLoader>(screen),
        vask::zuv::basal::ViewType::BOX));
    // The view reads the entry being shown when it opens.
    FighterReceiveManager* receive = FighterReceiveManager::Create();
    vask::zuv::basal::ViewEvents* events = Zuv::get_Events()->get_View();
    events->onOpened->Add(vask::zuv::basal::ViewEvents::ArgsEvent::Handler::FromLambda(
        [receive](vask::zuv::basal::ViewEvents::ArgsEvent::Info*) {
            FighterReceiveInfo* shown = receive->get_CurFighterReceiveInfo();
            Opened().push_back(shown != nullptr ? shown->get_ItemID() : -1);
        }));
    const int32_t listeners = events->onClosed->get_Count();
    auto settle = [&](const char* what) {
        harness.RunUntil(
            [&] {
                vask::zuv::basal::View* v = manager->GetView(Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW));
                return v->get_State() == vask::zuv::basal::ViewState::OPENED ||
                       v->get_State() == vask::zuv::basal::ViewState::CLOSED;
            },
            what, 120);
        harness.RunFrames(3);
    };
    auto close = [&](const char* what) {
        Kelto::Handle<vask::zuv::basal::ViewResult> closing(manager->CloseView(Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW)));
        harness.RunUntil([&] { return closing->get_IsFinished(); }, what, 120);
        settle(what);
    };
    auto idle = [&] {
        return receive->get_CurFighterReceiveInfo() == nullptr && receive->first &&
               events->onClosed->get_Count() == listeners;
    };

    // Three from one reply: one after another, each close showing the next;
    // the last close returns to idle, and a fourth opens the view at once.
    receive->AddInfo(Received(11));
    receive->AddInfo(Received(12));
    receive->AddInfo(Received(13));
    settle("the first opens");
    harness.Check(Opened() == std::vector<int32_t>({11}), "the view opens once, for the first");
    close("the first closes");
    harness.Check(Opened() == std::vector<int32_t>({11, 12}), "closing it shows the second");
    close("the second closes");
    close("the third closes");
    harness.Check(Opened() == std::vector<int32_t>({11, 12, 13}) && idle(), "after the third, idle");
    receive->AddInfo(Received(14));
    settle("a later one opens");
    harness.Check(Opened().size() == 4 && Opened().back() == 14, "a later entry opens the view at once");
    close("the later one closes");
    harness.Check(idle(), "idle again");

    // A treasure box's fighter waits for the box screen to open the view
    // itself; what comes after it waits for that view to close.
    receive->AddInfo(Received(21, ZuvAction::TREASURE_BOX_GOLD_OPEN_NORMAL));
    receive->AddInfo(Received(22));
    harness.RunFrames(10);
    harness.Check(Opened().size() == 4 && receive->get_CurFighterReceiveInfo()->get_ItemID() == 21 && !receive->first,
                  "the marked entry opens nothing and holds the showing");
    manager->OpenView(Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW), nullptr);
    settle("the box screen opens the view");
    close("the box screen's view closes");
    harness.Check(Opened().size() == 6 && Opened()[4] == 21 && Opened()[5] == 22, "its close shows the next");
    close("the next closes");
    harness.Check(idle(), "idle at the end");

    harness.Check(Kelto::testing::RaisedClass([&] { receive->AddInfo(nullptr); }) == "ArgumentNullException",
                  "no entry is refused");
    return harness.Finish();
}
}  // namespace

TEST(FighterAvatarManager, OnlyTheTopScreensAvatarsShowAndComeBackWithTheirQueue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunAvatars()), ::testing::ExitedWithCode(0), "");
}

TEST(FighterReceiveManager, ReceivedFightersShowOneByOneAndMarkedOnesWaitForTheirScreen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunReceived()), ::testing::ExitedWithCode(0), "");
}

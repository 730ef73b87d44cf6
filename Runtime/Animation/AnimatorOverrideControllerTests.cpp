/*
 * Checks which clips an override controller reports and when it has bindings. The fixture produces
 * real clips, controllers and overrides, and loads each controller and override through
 * AwakeFromLoad, which is where an override links itself to its controller. Both tests compare
 * clip references rather than play anything.
 */
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"

namespace
{
class AnimatorOverrideControllerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Destroys in reverse order of making, so an override made after its controller goes
        // before it, and the clips made first go last.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectHighLevel(*it, true);
    }
    template <class T>
    T& Make()
    {
        auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(object);
        return *object;
    }
    PPtr<AnimationClip> Clip()
    {
        AnimationClip& clip = Make<AnimationClip>();
        return PPtr<AnimationClip>(&clip);
    }
    // The shared two-state graph playing the clips.
    AnimatorController& Controller(std::vector<PPtr<AnimationClip>> clips)
    {
        AnimatorController& controller = Make<AnimatorController>();
        controller.SetController(animassettest::MakeController(controller.GetBlobAllocator()), 0);
        controller.GetAnimationClipList() = std::move(clips);
        controller.AwakeFromLoad(kDefaultAwakeFromLoad);
        return controller;
    }
    AnimatorOverrideController& Override(RuntimeAnimatorController* controller,
                                         std::vector<AnimationClipOverride> pairs)
    {
        AnimatorOverrideController& overrides = Make<AnimatorOverrideController>();
        // The controller and pairs are set before the load, because AwakeFromLoad links to
        // whatever m_Controller names at that moment.
        overrides.m_Controller = PPtr<RuntimeAnimatorController>(controller);
        overrides.m_Clips = std::move(pairs);
        overrides.AwakeFromLoad(kDefaultAwakeFromLoad);
        return overrides;
    }
    std::vector<Object*> m_Made;
};
}  // namespace

TEST_F(AnimatorOverrideControllerTest, TheFirstPairOfABaseClipReplacesItInTheControllersOrder)
{
    const PPtr<AnimationClip> walk = Clip(), run = Clip(), sneak = Clip(), sprint = Clip(), other = Clip();
    AnimatorController& controller = Controller({walk, run});
    using Clips = std::vector<PPtr<AnimationClip>>;
    struct Case
    {
        std::vector<AnimationClipOverride> pairs;
        Clips played;
        Clips overrides;
    };
    // Each case gives the pairs, then the clips to play, then the override references as stored.
    // In the second, run has two pairs and the first one, sprint, wins. In the third, the pair for
    // other is ignored because the base list {walk, run} does not hold that clip.
    const Case cases[] = {
        {{}, {walk, run}, {walk, run}},
        {{{run, sprint}, {run, sneak}}, {walk, sprint}, {walk, sprint}},
        {{{other, sneak}, {walk, sneak}}, {sneak, run}, {sneak, run}},
        // An empty override plays the base clip and is reported as stored.
        {{{walk, PPtr<AnimationClip>()}}, {walk, run}, {PPtr<AnimationClip>(), run}},
    };
    for (const Case& c : cases)
    {
        AnimatorOverrideController& overrides = Override(&controller, c.pairs);
        EXPECT_EQ(overrides.GetAnimationClips(), c.played) << "case " << (&c - cases);
        EXPECT_EQ(overrides.GetOverrideClips(), c.overrides) << "case " << (&c - cases);
        EXPECT_EQ(overrides.GetAnimationClipsToRegister(), c.overrides);
        EXPECT_NE(overrides.GetAnimationSetBindings(), nullptr);
    }
    // An override of an override starts from the inner one's list.
    AnimatorOverrideController& inner = Override(&controller, {{run, sprint}});
    // The inner list is {walk, sprint}, so the outer pairs are matched against sprint, not run:
    // walk becomes other and sprint becomes sneak. The graph still comes from the controller at
    // the end.
    AnimatorOverrideController& outer = Override(&inner, {{sprint, sneak}, {walk, other}});
    EXPECT_EQ(outer.GetAnimationClips(), (Clips{other, sneak}));
    EXPECT_EQ(outer.GetAsset(), controller.GetAsset());
}

TEST_F(AnimatorOverrideControllerTest, WithoutAControllerThereAreNoBindingsButThePairsAreKept)
{
    const PPtr<AnimationClip> walk = Clip(), run = Clip(), sneak = Clip();
    AnimatorOverrideController& overrides = Override(nullptr, {{walk, sneak}});
    EXPECT_EQ(overrides.GetAnimationSetBindings(), nullptr);
    EXPECT_TRUE(overrides.GetAnimationClips().empty());
    EXPECT_EQ(overrides.StringFromID(7), "");
    ASSERT_EQ(overrides.m_Clips.size(), 1u);
    // Once the controller is there, the kept pair applies.
    overrides.m_Controller = PPtr<RuntimeAnimatorController>(&Controller({walk, run}));
    // Changing m_Controller alone does not link this object to the new controller; the load does
    // that.
    overrides.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_NE(overrides.GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(overrides.GetAnimationClips(), (std::vector<PPtr<AnimationClip>>{sneak, run}));

    // A loop of overrides resolves to nothing and links to nothing.
    AnimatorOverrideController& a = Override(nullptr, {});
    AnimatorOverrideController& b = Override(&a, {});
    // Closes the loop a -> b -> a. While b was loaded, a still had no controller, so b found no
    // target and did not link itself to a.
    a.m_Controller = PPtr<RuntimeAnimatorController>(&b);
    a.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(a.GetAnimationSetBindings(), nullptr);
    // Had both overrides been linked, each would pass the message to the other without end. That
    // this call returns is the check.
    a.NotifyObjectUsers(kDidModifyAnimatorController);
    EXPECT_EQ(b.GetAsset(), nullptr);
}

/*
 * Checks that the global group list follows enabling, activation and destruction. Groups are built
 * on real game objects, and ListedGroups copies the list into a vector so that order and content
 * are compared together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/BakedLighting/LightProbeGroup.h"
#include "Tests/Runtime/Graphics/BakedLighting/LightProbesTestSupport.h"

namespace
{
std::vector<LightProbeGroup*> ListedGroups()
{
    std::vector<LightProbeGroup*> groups;
    for (ListNode<LightProbeGroup>& node : GetLightProbeGroups())
        groups.push_back(node.GetData());
    return groups;
}

template <class T>
T* ProduceObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

class LightProbeGroupTest : public ::testing::Test
{
protected:
    // The list is shared by the whole process, so groups left behind would show up in later tests.
    void TearDown() override
    {
        for (GameObject* go : m_Made)
            DestroyObjectHighLevel(go);
    }
    // The components are attached before activation; without activation the group stays unlisted.
    LightProbeGroup& MakeGroup(bool active)
    {
        GameObject* go = ProduceObject<GameObject>();
        GameObject::AddComponentInternal(*go, *ProduceObject<Transform>());
        auto* group = ProduceObject<LightProbeGroup>();
        go->AddComponentInternal(group);
        if (active)
            go->Activate();
        m_Made.push_back(go);
        return *group;
    }
    std::vector<GameObject*> m_Made;
};

TEST_F(LightProbeGroupTest, EnabledActiveGroupsAreListedInTheOrderTheyWereEnabled)
{
    LightProbeGroup& first = MakeGroup(true);
    LightProbeGroup& second = MakeGroup(true);
    LightProbeGroup& inactive = MakeGroup(false);
    EXPECT_EQ(ListedGroups(), (std::vector<LightProbeGroup*>{&first, &second}));

    // Enabling again moves the group to the end, once.
    first.AddToManager();
    EXPECT_EQ(ListedGroups(), (std::vector<LightProbeGroup*>{&second, &first}));

    inactive.RemoveFromManager();  // never listed: nothing changes
    // Disabling unlinks the group, and enabling it again appends it, so second ends up behind
    // first.
    second.SetEnabled(false);
    EXPECT_EQ(ListedGroups(), (std::vector<LightProbeGroup*>{&first}));
    second.SetEnabled(true);
    EXPECT_EQ(ListedGroups(), (std::vector<LightProbeGroup*>{&first, &second}));
    // The group itself stays enabled here; deactivating its game object is enough to unlist it.
    first.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(ListedGroups(), (std::vector<LightProbeGroup*>{&second}));
}

TEST_F(LightProbeGroupTest, ADestroyedGroupLeavesTheList)
{
    // Listed without going through its game object, then destroyed as is.
    auto* group = ProduceObject<LightProbeGroup>();
    group->AddToManager();
    ASSERT_EQ(ListedGroups(), (std::vector<LightProbeGroup*>{group}));
    DestroySingleObject(group);
    // RemoveFromManager is not called by the test, so destruction alone must unlink the group, or
    // the list would keep a dangling node.
    EXPECT_TRUE(GetLightProbeGroups().empty());
}
}  // namespace

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Tests/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class KeltoBridgeServicesTest : public BridgeTest
{
};

TEST_F(KeltoBridgeServicesTest, ACopyOfAGameObjectGetsItsOwnScriptInstance)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* original = AddBehaviour(*go, Script("Recorder"));
    Object* copy = CloneObject(*go);
    ASSERT_NE(copy, nullptr);
    m_Objects.push_back(copy->GetInstanceID());
    auto* copied = static_cast<GameObject&>(*copy).QueryComponent<KeltoBehaviour>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->GetInstance(), nullptr);
    EXPECT_NE(copied->GetInstance(), original->GetInstance());
    EXPECT_EQ(copied->GetClass(), original->GetClass());
    EXPECT_EQ(CountEntries("missing"), 0);
    // The copy wakes like any new behaviour.
    EXPECT_TRUE(copied->DidAwake());
}

TEST_F(KeltoBridgeServicesTest, AScriptBehaviourIsNamedByItsScriptClass)
{
    GameObject* go = NewGameObject(true);
    go->SetName("Hero");
    KeltoBehaviour* b = AddBehaviour(*go, Script("Recorder"));
    EXPECT_EQ(LudraObjectToString(b), "Hero (Tests.Recorder)");
    EXPECT_EQ(LudraObjectToString(go), "Hero (LudraEngine.GameObject)");
    EXPECT_EQ(LudraObjectToString(nullptr), "null");
}
}  // namespace

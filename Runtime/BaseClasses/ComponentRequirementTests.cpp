/*
 * Checks, on real game objects, that adding a component brings in the components it requires, that
 * refused additions report exact texts, and that a needed component cannot be removed. Each test
 * builds its own objects, drives them through AddComponent, CheckForAbstractClass or
 * CanReplaceComponent, and destroys them at the end. Results are read back from the component list
 * and from the error string passed in.
 */
#include "Runtime/BaseClasses/ComponentRequirement.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
// Names come from the stored class identifiers in list order, so a comparison checks the order of
// the components as well as their presence.
std::vector<std::string> ClassNames(GameObject& go)
{
    std::vector<std::string> names;
    for (int i = 0; i < go.GetComponentCount(); ++i)
        names.push_back(Object::ClassIDToString(go.GetComponentClassIDAtIndex(i)));
    return names;
}

TEST(ComponentRequirement, RequiredComponentsComeFirst)
{
    GameObject& go = CreateGameObject("Label", nullptr);
    std::string error;
    Ludra::Component* text = AddComponent(go, ClassID_TextMesh, &error);
    ASSERT_NE(text, nullptr) << error;
    EXPECT_EQ(text->GetClassID(), ClassID_TextMesh);
    // Only TextMesh was asked for: MeshRenderer is there as its requirement, and stands before it
    // in the list.
    EXPECT_EQ(ClassNames(go), (std::vector<std::string>{"Transform", "MeshRenderer", "TextMesh"}));
    EXPECT_TRUE(error.empty());

    // Joint's requirement is inherited by the hinge joint.
    GameObject& door = KeltoCreateGameObject(nullptr);
    EXPECT_STREQ(door.GetName(), "New Game Object");
    EXPECT_TRUE(door.IsActive());
    ASSERT_NE(AddComponent(door, "LudraEngine.HingeJoint", &error), nullptr) << error;
    EXPECT_EQ(ClassNames(door), (std::vector<std::string>{"Transform", "Rigidbody", "HingeJoint"}));
    DestroyObjectHighLevel(&go);
    DestroyObjectHighLevel(&door);
}

TEST(ComponentRequirement, RefusalsCarryTheirTexts)
{
    GameObject& go = KeltoCreateGameObject("Thing");
    struct Case
    {
        int32_t classID;
        const char* text;
    };
    // These two set up the first two cases: the Rigidbody conflicts with BoxCollider2D, and the
    // Camera makes a second Camera a duplicate.
    ASSERT_NE(AddComponent(go, ClassID_Rigidbody), nullptr);
    ASSERT_NE(AddComponent(go, ClassID_Camera), nullptr);
    const Case cases[] = {
        {ClassID_BoxCollider2D,
         "Can't add component 'BoxCollider2D' to Thing because it conflicts with the existing 'Rigidbody' derived "
         "component!"},
        {ClassID_Camera, "Can't add component 'Camera' to Thing because such a component is already added to the game "
                         "object!"},
        {ClassID_Collider, "Cannot add component of type 'Collider' because it is abstract. Add component of type that "
                           "is derived from 'Collider' instead."},
        {ClassID_GameObject, "Can't add component because 'GameObject' is not derived from Component."},
    };
    for (const Case& c : cases)
    {
        std::string error;
        // An unchanged count shows that a refusal leaves nothing behind, not even a required
        // component added on the way.
        const int before = go.GetComponentCount();
        EXPECT_EQ(AddComponent(go, c.classID, &error), nullptr);
        EXPECT_EQ(error, c.text);
        EXPECT_EQ(go.GetComponentCount(), before);
    }
    // Colliders may repeat.
    EXPECT_NE(AddComponent(go, ClassID_BoxCollider), nullptr);
    EXPECT_NE(AddComponent(go, ClassID_BoxCollider), nullptr);

    std::string error;
    EXPECT_EQ(AddComponent(go, "NoSuchThing", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'NoSuchThing' doesn't exist!");

    // A required abstract class lists its concrete classes.
    GameObject& bare = CreateGameObject("Bare", nullptr);
    error.clear();
    EXPECT_FALSE(CheckForAbstractClass(bare, ClassID_Joint2D, &error));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The class names listed after the first one are left open.
    EXPECT_EQ(error.rfind("Adding component failed. Add required component of type 'SpringJoint2D' or ", 0), 0u)
        << error;
    EXPECT_NE(error.find("' to the game object 'Bare' first."), std::string::npos);
    DestroyObjectHighLevel(&go);
    DestroyObjectHighLevel(&bare);
}

TEST(ComponentRequirement, RemovingWhatOthersNeed)
{
    GameObject& go = KeltoCreateGameObject("Door");
    ASSERT_NE(AddComponent(go, ClassID_HingeJoint), nullptr);
    ASSERT_NE(AddComponent(go, ClassID_BoxCollider), nullptr);
    std::string error;
    // The test never adds a Rigidbody itself; it came in as the requirement of HingeJoint, which
    // is why the removal is refused.
    EXPECT_FALSE(CanReplaceComponent(*go.QueryComponentImplementation(ClassID_Rigidbody), &error));
    EXPECT_EQ(error, "Can't remove Rigidbody because HingeJoint depends on it");
    EXPECT_TRUE(CanReplaceComponent(*go.QueryComponentImplementation(ClassID_BoxCollider), &error));
    // The refusal above filled this same string, so finding it empty shows that a successful check
    // clears old text.
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(CanReplaceComponent(*go.QueryComponentTransform(), &error));
    EXPECT_EQ(error.rfind("Can't destroy Transform component of 'Door'.", 0), 0u);
    DestroyObjectHighLevel(&go);
}
}  // namespace

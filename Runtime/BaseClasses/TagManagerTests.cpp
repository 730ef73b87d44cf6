/*
 * Checks the tag manager through its lookups: built-in names, names read from stored lists, and
 * sorting values relative to the default layer. The managers are filled by calling the Read steps
 * directly, with no stream involved. The log checks count entries in a shared log, so each clears
 * it before the call under test.
 */
#include "Runtime/BaseClasses/TagManager.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
// A manager that has read empty lists, so that only the built-in names are registered.
TagManager* MakeTagManager()
{
    TagManager* manager = Make<TagManager>();
    manager->ReadTags({});
    manager->ReadLayers(nullptr);
    manager->ReadSortingLayers({});
    return manager;
}
}  // namespace

TEST(TagManager, BuiltInNamesAndNumbers)
{
    TagManager* tags = MakeTagManager();
    EXPECT_EQ(tags->StringToTag("MainCamera"), 5u);
    EXPECT_EQ(tags->StringToTag("Player"), 6u);
    EXPECT_EQ(tags->StringToTag("Nobody"), 0xFFFFFFFFu);
    EXPECT_EQ(tags->TagToString(4), "");
    EXPECT_EQ(tags->TagToString(7), "GameController");
    EXPECT_EQ(tags->StringToLayer("Ignore Raycast"), 2u);
    EXPECT_EQ(tags->StringToLayer("Nothing"), 0xFFFFFFFFu);
    EXPECT_EQ(tags->LayerToString(4), "Water");
    Logged().clear();
    EXPECT_EQ(tags->LayerToString(32), "");
    EXPECT_EQ(CountLogged("Layer index out of bounds"), 1);
    EXPECT_STREQ(tags->GetName(), "TagManager");
}

TEST(TagManager, ReadingStoredListsRegistersProjectNames)
{
    TagManager* tags = Make<TagManager>();
    tags->ReadTags({"Enemy", "", "Pickup"});
    std::vector<std::string> layers(32);
    // Slot 4 belongs to a built-in layer, so the stored Lava must lose to Water; slot 9 is a user
    // layer and takes its stored name.
    layers[4] = "Lava";
    layers[9] = "Ground";
    tags->ReadLayers(&layers);
    EXPECT_EQ(tags->StringToTag("Enemy"), 20000u);
    EXPECT_EQ(tags->StringToTag("Pickup"), 20001u);
    EXPECT_EQ(tags->LayerToString(4), "Water");
    EXPECT_EQ(tags->LayerToString(9), "Ground");
    EXPECT_EQ(tags->StringToLayer("Ground"), 9u);
    EXPECT_EQ(tags->GetTagsForWriting(), (std::vector<std::string>{"Enemy", "Pickup"}));

    Logged().clear();
    tags->RegisterTag(20005, "Enemy");
    EXPECT_EQ(CountLogged("Default GameObject Tag: Enemy already registered"), 1);
    EXPECT_EQ(tags->StringToTag("Enemy"), 20000u);
}

TEST(TagManager, SortingLayerValuesAreRelativeToDefault)
{
    TagManager* tags = Make<TagManager>();
    tags->ReadSortingLayers({{"Back", 7, false}, {"Default", 0, false}, {"Front", 9, false}});
    EXPECT_EQ(tags->GetSortingLayerValueFromUniqueID(7), -1);
    EXPECT_EQ(tags->GetSortingLayerValueFromUniqueID(9), 1);
    EXPECT_EQ(tags->GetSortingLayerValueFromUniqueID(0), 0);
    EXPECT_EQ(tags->GetSortingLayerValueFromUniqueID(12), 0);

    // A list without a Default entry gets one put in front, which moves Back to index 1 and its
    // value from -1 to 1.
    tags->ReadSortingLayers({{"Back", 7, false}});
    ASSERT_EQ(tags->GetSortingLayers().size(), 2u);
    EXPECT_EQ(tags->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(tags->GetDefaultSortingLayerIndex(), 0);
    EXPECT_EQ(tags->GetSortingLayerValueFromUniqueID(7), 1);
}

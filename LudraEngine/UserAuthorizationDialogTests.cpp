// The authorization dialog is hidden from the component menu by an empty
// path and keeps its size constants.
#include <gtest/gtest.h>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/UserAuthorizationDialog.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
using namespace LudraEngine;

TEST(UserAuthorizationDialogTest, IsHiddenFromTheComponentMenuAndKeepsItsSize)
{
    Kelto::ScriptClass* k = Kelto::ClassOf<UserAuthorizationDialog>();
    auto* menu = static_cast<AddComponentMenu*>(Kelto::FindAttributeObject(k->attributeObjects, Kelto::ClassOf<AddComponentMenu>()));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_AddComponentMenu->ToUTF8(), "");
    EXPECT_EQ(UserAuthorizationDialog::width, 385);
    EXPECT_EQ(UserAuthorizationDialog::height, 155);
}
}  // namespace

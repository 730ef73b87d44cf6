/*
 * Checks the order, the merging of duplicates and the filtering of the error set through its
 * public calls.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ShaderErrors, SortedUniqueErrorsBeforeWarnings)
{
    ShaderErrors errors;
    errors.AddShaderError("b warning", 3, true, false);
    errors.AddShaderError("late error", 9, false, false);
    errors.AddShaderError("z error", 2, false, false);
    errors.AddShaderError("a error", 2, false, true);
    errors.AddShaderError("late error", 9, false, false);
    EXPECT_EQ(errors.Size(), 4u);
    std::vector<std::string> order;
    for (const ShaderErrors::ShaderError& e : errors.GetErrors())
        order.push_back(e.message);
    EXPECT_EQ(order, (std::vector<std::string>{"a error", "z error", "late error", "b warning"}));
    EXPECT_TRUE(errors.HasErrors());

    errors.ClearNonProgramErrors();
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.GetErrors().begin()->message, "a error");
}

TEST(ShaderErrors, OnlyWarningsAreNoErrors)
{
    ShaderErrors errors;
    errors.AddShaderError("obsolete", 1, true, false);
    EXPECT_FALSE(errors.HasErrors());
    const ShaderErrors::ShaderError& e = *errors.GetErrors().begin();
    EXPECT_EQ(e.platform, -1);
    EXPECT_TRUE(e.file.empty());
    EXPECT_TRUE(e.messageDetails.empty());
}

// What the tests of a feature's screens share: a body run on the screen
// harness's engine in a process of its own (its failures end that process
// with 1), parts made in code at the top unless given a parent, and the
// sprites a pool of parts shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/ScreenTestSteps.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"

namespace vask::zuv::testing
{
// The harness's classes are declared by `classes` before it starts.
inline void InHarness(void (*classes)(), const std::function<void()>& body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScreenHarnessOptions options;
            options.classes = classes;
            ScreenHarness::Start(options);
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

inline LudraEngine::GameObject* NewObject(const char* name, LudraEngine::GameObject* parent = nullptr)
{
    return testtree::NewObject(name, parent);
}

template <class T>
LudraEngine::GameObject* NewWith(const char* name, LudraEngine::GameObject* parent = nullptr)
{
    return testtree::NewWith<T>(name, parent);
}

inline LudraEngine::GameObject* Label(const char* name, LudraEngine::GameObject* parent = nullptr)
{
    return NewWith<vask::widgets::UILabel>(name, parent);
}

// A part's sprite name, empty for none.
inline std::string SpriteOf(LudraEngine::GameObject* go)
{
    System::String* name = go->GetComponent<vask::widgets::UISprite>()->get_spriteName();
    return name != nullptr ? name->ToUTF8() : std::string();
}

// The shown children's sprites of a pool, in order.
inline std::vector<std::string> ShownSprites(System::Collections::Generic::List<LudraEngine::GameObject*>* pool)
{
    std::vector<std::string> names;
    for (int32_t i = 0; pool != nullptr && i < pool->get_Count(); ++i)
        if (pool->get_Item(i)->get_activeSelf())
            names.push_back(SpriteOf(pool->get_Item(i)));
    return names;
}
}  // namespace vask::zuv::testing

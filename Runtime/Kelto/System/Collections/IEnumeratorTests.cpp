#include <gtest/gtest.h>

#include <utility>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace
{
// An argument that owns something: its release is counted.
struct Owner
{
    explicit Owner(int* released_) : released(released_) {}
    Owner(Owner&& other) noexcept : released(std::exchange(other.released, nullptr)) {}
    Owner(const Owner&) = delete;
    ~Owner()
    {
        if (released != nullptr)
            ++*released;
    }
    int* released;
};

Kelto::Enumerator Steps([[maybe_unused]] Owner owner, int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i)
        co_yield nullptr;
}

// A coroutine's arguments are released when it runs to its end or is
// disposed, at that moment and once: not left to a later collection's
// finaliser, and not again when the collector frees the enumerator.
TEST(CoroutineEnumeratorTest, ArgumentsAreReleasedOnceAtTheEndOrTheDispose)
{
    Kelto::Initialize();
    struct Case
    {
        const char* name;
        int32_t stepsTaken;  // before the end or the dispose
        bool dispose;
        int releasedBeforeIt;
    };
    const Case cases[] = {
        {"runs to its end", 3, false, 0},
        {"disposed half-way", 1, true, 0},
        {"disposed after its end", 3, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int released = 0;
        {
            Kelto::Handle<System::Collections::IEnumerator> steps(Steps(Owner(&released), 2).Get());
            for (int32_t i = 0; i < c.stepsTaken; ++i)
                steps->MoveNext();
            EXPECT_EQ(steps->get_Current(), nullptr);
            if (c.dispose)
            {
                EXPECT_EQ(released, c.releasedBeforeIt);
                dynamic_cast<System::IDisposable*>(steps.Get())->Dispose();
            }
            EXPECT_EQ(released, 1);
            EXPECT_FALSE(steps->MoveNext());
        }
        Kelto::Collect();
        Kelto::Collect();
        EXPECT_EQ(released, 1);
    }
}
}  // namespace

/*
 * Checks that arrays made without clearing are indistinguishable from ordinary ones to the runtime
 * and the collector. The first test fills arrays, collects, then examines their blocks, class and
 * contents; the second covers the lengths that are handed to Array<T>::New. Handles keep the
 * arrays alive across the collection.
 */
#include <gc/gc.h>
#include <gc/gc_inline.h>
#include <gc/gc_mark.h>
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Kelto/Runtime/KeltoUnclearedArray.h"

namespace
{
class KeltoUnclearedArrayTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

// A large and a small array: of their true class and length, in an unscanned
// block of the collector's own with room for them, and holding what was
// written into them across a collection.
TEST_F(KeltoUnclearedArrayTest, ArraysAreOfTheirClassInUnscannedBlocksAndKeepWhatIsWritten)
{
    // 5 << 20 is 5242880 elements, so the int32 array takes 20 MiB.
    for (const int32_t length : {5 << 20, 3})
    {
        Kelto::Handle<Kelto::Array<uint8_t>> bytes(Kelto::NewUnclearedArray<uint8_t>(length));
        Kelto::Handle<Kelto::Array<int32_t>> words(Kelto::NewUnclearedArray<int32_t>(length));
        for (int32_t i = 0; i < length; ++i)
        {
            // The cast wraps at 256: element 37 holds 259 - 256 = 3.
            bytes->Elements()[i] = static_cast<uint8_t>(i * 7);
            words->Elements()[i] = i * 3;
        }
        Kelto::Collect();
        for (System::Array* array : {static_cast<System::Array*>(bytes.Get()), static_cast<System::Array*>(words.Get())})
        {
            size_t size = 0;
            EXPECT_EQ(GC_get_kind_and_size(array, &size), GC_I_PTRFREE) << length;
            EXPECT_EQ(GC_base(array), array);
            // The factor is the element size, 1 for uint8_t and 4 for int32_t.
            EXPECT_GE(size, Kelto::kArrayDataOffset + static_cast<size_t>(length) * (array == bytes.Get() ? 1 : 4));
            EXPECT_EQ(array->get_Length(), length);
        }
        EXPECT_EQ(bytes->GetKeltoClass(), Kelto::ClassOf<Kelto::Array<uint8_t>>());
        EXPECT_EQ(words->GetKeltoClass(), Kelto::ClassOf<Kelto::Array<int32_t>>());
        // Succeeds only if the C++ header copied from the empty array carries the right dynamic
        // type.
        EXPECT_NE(dynamic_cast<Kelto::Array<int32_t>*>(static_cast<System::Object*>(words.Get())), nullptr);
        bool same = true;
        for (int32_t i = 0; i < length; ++i)
            same = same && bytes->Elements()[i] == static_cast<uint8_t>(i * 7) && words->Elements()[i] == i * 3;
        EXPECT_TRUE(same) << length;
    }
}

TEST_F(KeltoUnclearedArrayTest, EmptyAndNegativeLengthsAnswerAsNewDoes)
{
    EXPECT_EQ(Kelto::NewUnclearedArray<uint8_t>(0)->get_Length(), 0);
    EXPECT_THROW(Kelto::NewUnclearedArray<uint8_t>(-1), Kelto::ScriptThrow);
}
}  // namespace

/*
 * Pins down the bytes that the streamed binary writer produces and checks that the streamed
 * reader, plain or byte-swapping, gives the same values back. Small structs with a Transfer method
 * are the subjects: one body serves both directions, so the order of its calls is the stream
 * layout. Tests write a subject to a byte array, compare sizes or bytes worked out by hand, then
 * read it back through ReadWith or a reader set up in place. Others build cut or impossible
 * streams directly and look at the captured log too. A reader is used in a fixed order: Init,
 * InitRead, Transfer, End.
 */
#include <cstring>
#include <memory>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Containers/LudraStr.h"
#include "Runtime/File/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/GUID.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ResourceImageTestSupport.h"

namespace streamtest
{
// TransferPersistentReference fills this type and finds the two conversion functions below through
// argument-dependent lookup, so they have to stay in the same namespace as LocalId.
struct LocalId
{
    int32_t localSerializedFileIndex = 0;
    int64_t localIdentifierInFile = 0;
};
// A fake persistent layer: instance identifier n lives in file 2 at path n * 100.
inline void InstanceIDToLocalSerializedObjectIdentifier(int32_t id, LocalId& out)
{
    // Identifier 0 maps to file 0 and path 0, which makes a null reference twelve zero bytes in
    // the stream.
    out.localSerializedFileIndex = id == 0 ? 0 : 2;
    out.localIdentifierInFile = int64_t(id) * 100;
}
inline void LocalSerializedObjectIdentifierToInstanceID(const LocalId& local, int32_t& id)
{
    // Undoes the mapping above: file 2 with path 4200 gives 42, and a pair from another file gives
    // the null identifier 0.
    id = local.localSerializedFileIndex == 2 ? int32_t(local.localIdentifierInFile / 100) : 0;
}

// A reference field reduced to its instance identifier. The flags of the transfer decide whether
// the stream holds that number itself or the LocalId pair made from it.
struct Ref
{
    int32_t id = 0;
    static const char* GetTypeString() { return "PPtr<Thing>"; }
    template <class T>
    void Transfer(T& transfer)
    {
        TransferPersistentReference<LocalId>(id, transfer);
    }
};

// Mixes the kinds of field whose layouts differ: counted and padded, counted in bulk, narrow,
// keyed and fixed width. ByteSwapRecordStream walks the same layout by hand, so a field added,
// removed or moved here needs the same change there.
struct Record
{
    LudraStr m_Name;
    dynamic_array<Vector3f> m_Points;
    uint16_t m_Short = 0;
    bool m_Flag = false;
    std::map<LudraStr, int32_t> m_Map;
    std::set<int32_t> m_Set;
    dynamic_array<uint8_t> m_Bytes;
    ColorRGBA32 m_Color;
    Ref m_Ref;
    double m_Double = 0;
    static const char* GetTypeString() { return "Record"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Points, "m_Points");
        transfer.Transfer(m_Short, "m_Short");
        transfer.Transfer(m_Flag, "m_Flag");
        // The short and the flag take three bytes, so this pads one more and the map's count
        // starts on a multiple of four. In the record from MakeRecord the flag ends at 43 and the
        // map starts at 44.
        transfer.Align();
        transfer.Transfer(m_Map, "m_Map");
        transfer.Transfer(m_Set, "m_Set");
        transfer.Transfer(m_Bytes, "m_Bytes");
        transfer.Transfer(m_Color, "m_Color");
        transfer.Transfer(m_Ref, "m_Ref");
        transfer.Transfer(m_Double, "m_Double");
    }
    bool operator==(const Record& o) const
    {
        // The sizes are compared first because the loop indexes both arrays with the bound of this
        // one.
        if (m_Points.size() != o.m_Points.size())
            return false;
        for (size_t i = 0; i < m_Points.size(); ++i)
            if (!(m_Points[i] == o.m_Points[i]))
                return false;
        return m_Name == o.m_Name && m_Short == o.m_Short && m_Flag == o.m_Flag && m_Map == o.m_Map && m_Set == o.m_Set &&
               m_Bytes.size() == o.m_Bytes.size() && m_Color == o.m_Color && m_Ref.id == o.m_Ref.id &&
               m_Double == o.m_Double;
    }
};

// Wraps one value so that it can be written and read as a whole object. The wrapper adds no bytes
// of its own, so the stream is exactly the stored form of the value.
template <class T>
struct Single
{
    T value{};
    static const char* GetTypeString() { return "Single"; }
    template <class TF>
    void Transfer(TF& transfer)
    {
        transfer.Transfer(value, "value");
    }
};

// A raw block with its count in front and a number behind it. The number comes back right only if
// the reader consumes the block and its padding exactly as they were written.
struct Typeless
{
    uint32_t size = 0;
    uint8_t bytes[8] = {};
    int32_t after = 0;
    static const char* GetTypeString() { return "Typeless"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The address is passed because a reader stores the count through it. The data call below
        // uses that count, so the two calls cannot change places.
        transfer.TransferTypeless(&size, "data");
        // The buffer holds 8 bytes; a larger count passes null in place of a buffer that it would
        // overrun.
        transfer.TransferTypelessData(size, size <= 8 ? bytes : nullptr);
        transfer.Transfer(after, "after");
    }
};

Record MakeRecord()
{
    Record r;
    r.m_Name = "hello";
    r.m_Points.push_back(Vector3f(1, 2, 3));
    r.m_Points.push_back(Vector3f(-4.5f, 5, 6));
    // The two bytes differ, so a reader that failed to swap them would return 0xEFBE.
    r.m_Short = 0xBEEF;
    r.m_Flag = true;
    r.m_Map["b"] = 2;
    r.m_Map["a"] = 1;
    // A set iterates in sorted order, so the stream holds 3 and then 7.
    r.m_Set = {7, 3};
    r.m_Bytes.push_back(9);
    r.m_Color = ColorRGBA32(10, 20, 30, 40);
    r.m_Ref.id = 42;
    r.m_Double = 3.25;
    return r;
}

// Reverses every multi-byte value of a stream written for Record.
dynamic_array<uint8_t> ByteSwapRecordStream(const dynamic_array<uint8_t>& in)
{
    dynamic_array<uint8_t> out = in;
    size_t p = 0;
    // Reverses the n bytes at p in the copy and moves p past them. The input stays in native
    // order, so counts can still be read from it during the walk.
    auto swap = [&](size_t n) {
        std::reverse(out.begin() + p, out.begin() + p + n);
        p += n;
    };
    // Rounds p up to a multiple of four: 9 becomes 12, and 12 stays 12.
    auto align = [&] { p = (p + 3) & ~size_t(3); };
    int32_t n;
    // The count has to be fetched before swap, which moves p beyond it.
    std::memcpy(&n, &in[p], 4);
    swap(4);
    // Characters are single bytes and are stepped over unreversed. For "hello" p goes from 4 to 9,
    // and the padding takes it to 12.
    p += size_t(n);
    align();  // name
    std::memcpy(&n, &in[p], 4);
    swap(4);
    // A point is three separate floats, so two points make six swaps of four bytes and not two of
    // twelve.
    for (int i = 0; i < n * 3; ++i)
        swap(4);  // points
    swap(2);
    // The flag is one byte and has no order to reverse; align then skips the byte written by Align
    // in Record::Transfer.
    p += 1;
    align();
    std::memcpy(&n, &in[p], 4);
    swap(4);
    for (int i = 0; i < n; ++i)
    {
        // An entry is a key length, the key's characters, padding and a four-byte value. The key
        // "a" with its value takes 4 + 1 + 3 + 4 = 12 bytes.
        int32_t len;
        std::memcpy(&len, &in[p], 4);
        swap(4);
        p += size_t(len);
        align();
        swap(4);
    }
    std::memcpy(&n, &in[p], 4);
    swap(4);
    for (int i = 0; i < n; ++i)
        swap(4);
    // The byte array is padded after its elements, as a string is: one element takes 4 + 1 + 3
    // bytes.
    std::memcpy(&n, &in[p], 4);
    swap(4);
    p += size_t(n);
    align();
    p += 4;  // colour bytes keep their order in either byte order
    // The 32-bit and the 64-bit half of the reference are reversed separately. No padding lies
    // between them, so the second half need not start on a multiple of eight.
    swap(4);
    swap(8);  // reference
    swap(8);  // double
    // Shows that the walk and the writer agree on the whole layout. For the record from MakeRecord
    // both come to 116 bytes.
    EXPECT_EQ(p, out.size());
    return out;
}

// Reads one object from the start of the data, with kSwap choosing the byte order and flags the
// form of references. Errors met on the way show up in the captured log and not in a return value.
template <bool kSwap, class T>
void ReadWith(T& object, const dynamic_array<uint8_t>& data, uint32_t flags = 0)
{
    MemoryCacheReader cacher(data);
    StreamedBinaryRead<kSwap> stream;
    CachedReader& reader = stream.Init(flags);
    // The cached reader belongs to the stream and needs its source and range before the first
    // Transfer. The source is declared ahead of the stream and so outlives it.
    reader.InitRead(cacher, 0, data.size());
    object.Transfer(stream);
    reader.End();
}
}  // namespace streamtest

using namespace streamtest;

// The base class supplies CapturedLog and LogContains, with which the tests check that a message
// was or was not logged.
class StreamedBinary : public SerializeLogTest
{
};

// A string is a 32-bit length, its characters without a terminator, and zero bytes up to the next
// multiple of four.
TEST_F(StreamedBinary, StringAndVectorByteLayouts)
{
    Single<LudraStr> five, four;
    five.value = "abcde";
    four.value = "abcd";
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(five, bytes);
    ASSERT_EQ(bytes.size(), 4u + 5u + 3u);
    // The expected length bytes are 05 00 00 00, so the comparison holds on a little-endian
    // machine.
    EXPECT_EQ(std::memcmp(bytes.data(), "\x05\0\0\0abcde\0\0\0", 12), 0);
    // The write replaces what the array held: 4 + 4 = 8 bytes remain, and a length that is already
    // a multiple of four gets no padding.
    WriteObjectToVector(four, bytes);
    EXPECT_EQ(bytes.size(), 8u);

    Single<dynamic_array<Vector3f>> points;
    for (int i = 0; i < 3; ++i)
        points.value.push_back(Vector3f(float(i), float(i) + 0.5f, -float(i)));
    WriteObjectToVector(points, bytes);
    EXPECT_EQ(bytes.size(), 4u + 36u);

    // Reverse every float and the count; the swapping reader gives the same values.
    dynamic_array<uint8_t> swapped = bytes;
    // The count and the nine floats are all four bytes wide, so one loop over ten words reverses
    // the whole stream.
    for (size_t p = 0; p < swapped.size(); p += 4)
        std::reverse(swapped.begin() + p, swapped.begin() + p + 4);
    Single<dynamic_array<Vector3f>> back;
    ReadWith<true>(back, swapped);
    ASSERT_EQ(back.value.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back.value[i], points.value[i]);
}

// One record covers both byte orders: it is read back as written, then from a copy whose values
// were reversed by hand. The log has to stay empty through both reads.
TEST_F(StreamedBinary, RecordRoundTripsInBothByteOrders)
{
    Record record = MakeRecord();
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(record, bytes);
    EXPECT_EQ(bytes.size() % 4, 0u);
    Record plain;
    ReadObjectFromVector(plain, bytes);
    EXPECT_TRUE(plain == record);

    Record swapped;
    ReadWith<true>(swapped, ByteSwapRecordStream(bytes));
    EXPECT_TRUE(swapped == record);
    EXPECT_TRUE(CapturedLog().empty());
}

TEST_F(StreamedBinary, ReferencesUseFileLocalIdentifiersOnlyWithTheFlag)
{
    Single<Ref> ref;
    ref.value.id = 7;
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(ref, bytes, kTransferFileLocalReferences);
    // Four bytes of file index and eight of path, with no padding in between.
    ASSERT_EQ(bytes.size(), 12u);
    int32_t file;
    int64_t path;
    std::memcpy(&file, bytes.data(), 4);
    // The path starts at offset 4, which is not a multiple of eight, so it is copied out and not
    // read through a cast pointer.
    std::memcpy(&path, bytes.data() + 4, 8);
    EXPECT_EQ(file, 2);
    // The fake layer stores instance 7 at path 7 * 100.
    EXPECT_EQ(path, 700);
    Single<Ref> back;
    ReadWith<false>(back, bytes, kTransferFileLocalReferences);
    EXPECT_EQ(back.value.id, 7);

    ref.value.id = 0;
    WriteObjectToVector(ref, bytes, kTransferFileLocalReferences);
    EXPECT_EQ(std::memcmp(bytes.data(), "\0\0\0\0\0\0\0\0\0\0\0\0", 12), 0);

    ref.value.id = 9;
    // Without the flag the first half is the instance identifier itself and the path is written as
    // 0.
    WriteObjectToVector(ref, bytes, 0);
    std::memcpy(&file, bytes.data(), 4);
    std::memcpy(&path, bytes.data() + 4, 8);
    EXPECT_EQ(file, 9);
    EXPECT_EQ(path, 0);
    // Without the flag the stored path identifier is ignored.
    path = 12345;
    std::memcpy(bytes.data() + 4, &path, 8);
    // The path's eight bytes are still read, so that a following field would start in the right
    // place, but only the first half reaches the identifier.
    ReadWith<false>(back, bytes, 0);
    EXPECT_EQ(back.value.id, 9);
}

TEST_F(StreamedBinary, EmptyTypelessDataIsPaddedByBothSides)
{
    struct Prefixed
    {
        uint8_t lead = 1;
        Typeless body;
        static const char* GetTypeString() { return "Prefixed"; }
    };
    // Start the count at an odd position so that the padding matters.
    Single<uint8_t> lead;
    // The lead byte puts the count at offset 1. After the count the position is 5, so the empty
    // block still needs three padding bytes to reach 8.
    Typeless empty;
    empty.after = 0x01020304;
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    lead.Transfer(write);
    empty.Transfer(write);
    // The memory writer grows its array in whole blocks; completing the write cuts it back to the
    // bytes really written.
    writer.CompleteWriting();
    EXPECT_EQ(bytes.size(), 1u + 4u + 3u + 4u);

    Single<uint8_t> leadBack;
    Typeless back;
    MemoryCacheReader readCacher(bytes);
    StreamedBinaryRead<false> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(readCacher, 0, bytes.size());
    leadBack.Transfer(read);
    back.Transfer(read);
    // End gives the position reached. Its being 12 shows that the reader skipped the same three
    // padding bytes.
    EXPECT_EQ(reader.End(), bytes.size());
    EXPECT_EQ(back.after, 0x01020304);
    (void)sizeof(Prefixed);
}

TEST_F(StreamedBinary, ImpossibleCountsAreRefusedWithoutAllocating)
{
    Single<dynamic_array<Vector3f>> points;
    // One negative count, one whose byte size is far beyond the stream, and one that is too large
    // by a single element.
    for (int32_t count : {-1, 0x7FFFFFFF, 2})
    {
        dynamic_array<uint8_t> bytes;
        // Twelve bytes follow the count, room for exactly one point, so a count of 2 asks for 24
        // bytes and has to be refused.
        bytes.resize_initialized(4 + 12, 0);
        std::memcpy(bytes.data(), &count, 4);
        // Cleared on each pass, so that a message left by an earlier count cannot satisfy the
        // check for this one.
        CapturedLog().clear();
        ReadWith<false>(points, bytes);
        EXPECT_TRUE(points.value.empty()) << count;
        EXPECT_TRUE(LogContains("does not fit")) << count;
    }
    Typeless typeless;
    dynamic_array<uint8_t> bytes;
    bytes.resize_initialized(8, 0);
    // The count claims a gigabyte while four bytes follow it; the reader has to bring the size
    // back to 0.
    const int32_t huge = 1 << 30;
    std::memcpy(bytes.data(), &huge, 4);
    ReadWith<false>(typeless, bytes);
    EXPECT_EQ(typeless.size, 0u);
}

// The array starts under one memory label and the reader is set up with another. The reader's
// label has to be taken over even though no element is read.
TEST_F(StreamedBinary, EmptyArrayTakesTheReaderLabel)
{
    Single<dynamic_array<int32_t>> values;
    values.value.set_memory_label(kMemDynamicArray);
    dynamic_array<uint8_t> bytes;
    // Four zero bytes are a stored count of 0.
    bytes.resize_initialized(4, 0);
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead<false> stream;
    CachedReader& reader = stream.Init(0, kMemTypeTree);
    reader.InitRead(cacher, 0, bytes.size());
    values.Transfer(stream);
    reader.End();
    EXPECT_TRUE(values.value.empty());
    EXPECT_EQ(values.value.get_memory_label(), kMemTypeTree);
}

namespace
{
// Reverses the stream word by word, which matches a byte-swapped file only if every value is four
// bytes wide and starts on a multiple of four. Up to three bytes at the end stay as they are.
dynamic_array<uint8_t> WordSwapped(const dynamic_array<uint8_t>& bytes)
{
    dynamic_array<uint8_t> swapped = bytes;
    for (size_t p = 0; p + 4 <= swapped.size(); p += 4)
        std::reverse(swapped.begin() + p, swapped.begin() + p + 4);
    return swapped;
}

// Takes native-order bytes in both cases and does the reversal itself, so that a test can loop
// over the two orders with one stream.
template <class T>
void ReadEitherOrder(T& object, const dynamic_array<uint8_t>& bytes, bool swapped)
{
    if (swapped)
        ReadWith<true>(object, WordSwapped(bytes));
    else
        ReadWith<false>(object, bytes);
}
}  // namespace

// A GUID is its four words in order; a byte-swapped file swaps each word on
// its own.
TEST_F(StreamedBinary, GUIDsAreFourWordsAndSwapWordByWord)
{
    // The second value has sixteen different bytes, so a swapped word order or a swapped byte
    // would show.
    for (const LudraGUID& guid : {LudraGUID(), LudraGUID(0x01020304u, 0x05060708u, 0x090a0b0cu, 0x0d0e0f10u)})
    {
        Single<LudraGUID> one;
        one.value = guid;
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(one, bytes);
        ASSERT_EQ(bytes.size(), 16u);
        for (int w = 0; w < 4; ++w)
        {
            uint32_t word = 0;
            std::memcpy(&word, &bytes[size_t(w) * 4], 4);
            EXPECT_EQ(word, guid.data[w]);
        }
        Single<LudraGUID> back;
        // On a little-endian machine the first word is stored as 04 03 02 01 and becomes 01 02 03
        // 04, while the four words keep their places.
        ReadEitherOrder(back, bytes, true);
        EXPECT_EQ(back.value, guid);
    }
}

TEST_F(StreamedBinary, FixedCapacityArraysStoreTheirCapacityAndReadersKeepWhatFits)
{
    FixedArrays<6> six;
    six.Fill(100);
    six.after = 2.5f;
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(six, bytes);
    // Count 6 and six numbers, count 6 and six two-word cells, the float.
    ASSERT_EQ(bytes.size(), 4u + 24u + 4u + 48u + 4u);
    int32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 6);
    // The second count follows the first array: 4 + 6 * 4 = 28.
    std::memcpy(&count, bytes.data() + 28, 4);
    EXPECT_EQ(count, 6);

    FixedArrays<2> two;
    two.Fill(7);
    two.after = -4.0f;
    dynamic_array<uint8_t> fewer;
    WriteObjectToVector(two, fewer);

    for (bool swapped : {false, true})
    {
        // More stored than fit: the first four are kept, the rest skipped.
        FixedArrays<4> four;
        // The trailing float is right only if the reader steps over the two surplus numbers and
        // the two surplus cells, 8 and 16 bytes.
        ReadEitherOrder(four, bytes, swapped);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(four.numbers[i], 100 + i) << swapped;
            EXPECT_EQ(four.cells[i], six.cells[i]) << swapped;
        }
        EXPECT_EQ(four.keptNumbers, 4u);
        EXPECT_EQ(four.after, 2.5f) << swapped;

        // Fewer stored: the elements after them keep their values.
        FixedArrays<4> partly;
        // Two elements are stored for four places. Numbers 7 and 8 arrive, while the last two
        // places keep the -1 they started with.
        ReadEitherOrder(partly, fewer, swapped);
        EXPECT_EQ(partly.numbers[0], 7);
        EXPECT_EQ(partly.numbers[1], 8);
        EXPECT_EQ(partly.numbers[2], -1);
        EXPECT_EQ(partly.numbers[3], -1);
        EXPECT_EQ(partly.cells[1], two.cells[1]);
        EXPECT_EQ(partly.cells[2], FixedCell());
        EXPECT_EQ(partly.keptNumbers, 2u);
        EXPECT_EQ(partly.after, -4.0f) << swapped;
    }
    // Neither a surplus nor a shortage of stored elements counts as an error.
    EXPECT_TRUE(CapturedLog().empty());
}

namespace streamtest
{
// Not plain data: transferred field by field, 13 stream bytes each.
struct Key
{
    float time = 0;
    int32_t flags = 0;
    bool on = false;
    int32_t last = 0;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(flags, "flags");
        // One stream byte with no Align behind it, so last starts at offset 9 of the element. The
        // struct in memory pads here, which is why an array of these cannot be copied in one
        // piece.
        transfer.Transfer(on, "on");
        transfer.Transfer(last, "last");
    }
};

// A field whose presence depends on a value read before it.
struct Optional
{
    int32_t present = 0;
    int32_t value = 0;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(present, "present");
        // On reading, the test sees the value that the line above has just read. An element
        // therefore takes 4 or 8 bytes, and an array's length in bytes does not follow from its
        // count.
        if (present != 0)
            transfer.Transfer(value, "value");
    }
};
// Aligns inside the element: not read from memory.
struct Padded
{
    bool on = false;
    int32_t value = 0;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(on, "on");
        // Pads the flag to four bytes, giving 8 per element if the element starts on a multiple of
        // four.
        transfer.Align();
        transfer.Transfer(value, "value");
    }
};
}  // namespace streamtest

// Arrays of small structs are read from memory while their elements lie in
// the locked block; elements that cross a block's end, that read more than
// basic values, or that vary in size read as they always did.
TEST_F(StreamedBinary, ArraysOfSmallStructsReadTheSameAcrossBlocksAndWhenCut)
{
    Single<dynamic_array<Key>> keys;
    for (int i = 0; i < 40; ++i)
        keys.value.push_back(Key{float(i) * 0.5f, i * 3, i % 3 == 0, -i});
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(keys, bytes);
    ASSERT_EQ(bytes.size(), 4u + 40u * 13u);
    // Compares only the first whole elements, so the cut stream below can leave its incomplete
    // last element out.
    auto same = [&](const Single<dynamic_array<Key>>& back, size_t whole) {
        for (size_t i = 0; i < whole && i < back.value.size(); ++i)
        {
            const Key& a = back.value[i];
            const Key& b = keys.value[i];
            EXPECT_TRUE(a.time == b.time && a.flags == b.flags && a.on == b.on && a.last == b.last) << i;
        }
    };
    // Blocks of 64 bytes: most elements lie in one, some cross.
    for (bool reused : {false, true})
    {
        std::vector<uint8_t*> blocks;
        // The 524 bytes give nine blocks, the last with 12 bytes. Element 4 runs from 4 + 4 * 13 =
        // 56 to 69 and so crosses the end of the first block. The pointers refer into bytes, which
        // must not change until the reading is done.
        for (size_t at = 0; at < bytes.size(); at += 64)
            blocks.push_back(bytes.data() + at);
        MemoryCacherReadBlocks cacher(blocks.data(), bytes.size(), 64);
        Single<dynamic_array<Key>> back;
        // Starts with seven filled elements, none of which may survive: the array has to grow to
        // 40 and hold only stream values.
        if (reused)
            back.value.resize_initialized(7, Key{9, 9, true, 9});
        StreamedBinaryRead<false> stream;
        CachedReader& reader = stream.Init(0);
        reader.InitRead(cacher, 0, bytes.size());
        back.Transfer(stream);
        EXPECT_EQ(reader.End(), bytes.size());
        ASSERT_EQ(back.value.size(), 40u);
        same(back, 40);
    }
    // Cut inside the 3rd element: two whole ones, then the reader's error.
    dynamic_array<uint8_t> cut;
    // The count, two elements of 13 bytes and 6 bytes of the third, which end in the middle of its
    // flags.
    cut.resize_initialized(4 + 2 * 13 + 6, 0);
    std::memcpy(cut.data(), bytes.data(), cut.size());
    // The copied count says 40, so it is overwritten to announce just the three elements.
    const int32_t three = 3;
    std::memcpy(cut.data(), &three, 4);
    Single<dynamic_array<Key>> back;
    CapturedLog().clear();
    ReadWith<false>(back, cut);
    ASSERT_EQ(back.value.size(), 3u);
    same(back, 2);
    EXPECT_TRUE(LogContains("out of bounds"));

    Single<dynamic_array<Optional>> optional;
    // Elements with an even index have present 0, so their value is not written and reads back as
    // the default 0. Those with an odd index return 100 + i.
    for (int i = 0; i < 6; ++i)
        optional.value.push_back(Optional{i % 2, 100 + i});
    WriteObjectToVector(optional, bytes);
    Single<dynamic_array<Optional>> optionalBack;
    ReadWith<false>(optionalBack, bytes);
    ASSERT_EQ(optionalBack.value.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(optionalBack.value[size_t(i)].value, i % 2 ? 100 + i : 0) << i;

    Single<dynamic_array<Padded>> padded;
    for (int i = 0; i < 5; ++i)
        padded.value.push_back(Padded{i % 2 == 0, 7 * i});
    WriteObjectToVector(padded, bytes);
    // Eight bytes per element: the flag, three of padding and the value.
    ASSERT_EQ(bytes.size(), 4u + 5u * 8u);
    Single<dynamic_array<Padded>> paddedBack;
    ReadObjectFromVector(paddedBack, bytes);
    ASSERT_EQ(paddedBack.value.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(paddedBack.value[size_t(i)].on == (i % 2 == 0) && paddedBack.value[size_t(i)].value == 7 * i) << i;
}

namespace
{
template <class First>
struct TwoArrays
{
    First first;
    dynamic_array<uint32_t> second;
    static const char* GetTypeString() { return "TwoArrays"; }
    template <class TF>
    void Transfer(TF& transfer)
    {
        // The order decides which array meets the resource image first.
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// The first array's count and image offset, then a second array in the
// stream itself: its one element 42.
dynamic_array<uint8_t> ImageArrayStream(int32_t count, int32_t offset)
{
    dynamic_array<uint8_t> bytes;
    // With the image set, the first two words belong to the first array and the last two are an
    // ordinary array of one element.
    const int32_t words[] = {count, offset, 1, 42};
    bytes.resize_initialized(sizeof(words), 0);
    std::memcpy(bytes.data(), words, sizeof(words));
    return bytes;
}

template <class T>
bool ReadWithImage(T& object, const dynamic_array<uint8_t>& bytes, ResourceImage& image)
{
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead<false> stream;
    CachedReader& reader = stream.Init(0);
    reader.InitRead(cacher, 0, bytes.size());
    // The image has to be set before Transfer, because the array read there looks for it.
    imagetest::SetActiveImage(reader, image);
    object.Transfer(stream);
    // Asked before End, so the answer is the state that the object's Transfer left behind.
    const bool stillActive = reader.HasActiveResourceImage();
    reader.End();
    return stillActive;
}
}  // namespace

// With a resource image set, the first array read takes its elements from
// the image at the offset the stream gives; the next reads from the stream.
TEST_F(StreamedBinary, TheFirstArrayReadWithAResourceImageTakesItsElementsFromIt)
{
    const uint32_t imageWords[] = {7, 8, 9, 10};
    const std::unique_ptr<ResourceImage> owned = imagetest::ImageOf(imageWords, sizeof(imageWords));
    ResourceImage& image = *owned;
    ASSERT_EQ(image.GetSize(), sizeof(imageWords));

    // Offsets count bytes from the image's start. Offset 4 skips the word 7, and three words from
    // there end exactly at 16. Four words would end at 20, beyond the image, so that case is
    // refused and the array keeps its initial 1.
    const struct
    {
        int32_t count, offset;
        std::vector<uint32_t> first;  // what the first array holds after
        bool refused;
    } cases[] = {
        {3, 4, {8, 9, 10}, false},
        {0, 0, {}, false},
        {4, 4, {1}, true},   // passes the image's end: left as it was
        {1, -4, {1}, true},  // a negative offset
    };
    for (const auto& c : cases)
    {
        CapturedLog().clear();
        TwoArrays<dynamic_array<uint32_t>> arrays;
        arrays.first.push_back(1);
        // The image is no longer active after the first array, whether that array was filled,
        // empty or refused.
        EXPECT_FALSE(ReadWithImage(arrays, ImageArrayStream(c.count, c.offset), image));
        EXPECT_EQ(std::vector<uint32_t>(arrays.first.begin(), arrays.first.end()), c.first) << c.offset;
        EXPECT_NE(arrays.first.data(), reinterpret_cast<const uint32_t*>(image.GetData() + 4));  // a copy
        // The second array comes out the same in all four cases, so a refused first array still
        // consumes its count and offset.
        EXPECT_EQ(std::vector<uint32_t>(arrays.second.begin(), arrays.second.end()), std::vector<uint32_t>{42});
        EXPECT_EQ(LogContains("lies outside its resource image"), c.refused) << c.offset;
    }
    // A standard vector lies in the stream whatever is set: the image is left
    // for the engine array after it.
    TwoArrays<std::vector<uint32_t>> other;
    dynamic_array<uint8_t> bytes;
    // The standard vector uses 1 and 5 as count and element. The engine array then takes 3 and 4
    // as count and image offset, which gives 8, 9 and 10.
    const int32_t words[] = {1, 5, 3, 4};
    bytes.resize_initialized(sizeof(words), 0);
    std::memcpy(bytes.data(), words, sizeof(words));
    EXPECT_FALSE(ReadWithImage(other, bytes, image));
    EXPECT_EQ(other.first, std::vector<uint32_t>{5});
    EXPECT_EQ(std::vector<uint32_t>(other.second.begin(), other.second.end()), (std::vector<uint32_t>{8, 9, 10}));
}

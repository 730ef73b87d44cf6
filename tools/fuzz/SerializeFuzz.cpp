// Feeds arbitrary bytes to the type-tree readers and, when a tree is
// accepted, to the safe reader over the rest of the input.
//   byte 0: bit 0 blob encoding (else nested), bit 1 byte-swapped
//   bytes 1..4: length of the tree part
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <map>
#include <vector>

#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
// Nested record held in Target::inners, so the readers meet an array whose elements carry a string
// array of their own.
struct Inner
{
    int32_t a = 0;
    bool b = false;
    std::vector<LudraStr> names;
    static const char* GetTypeString() { return "Inner"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.Align();
        transfer.Transfer(names, "names");
    }
};

// Sample object whose one Transfer serves four uses: GenerateTypeTree derives the tree from it,
// WriteObjectToVector the bytes, and the safe and streamed reads fill it. The call order there is
// the serialized layout, so reordering fields makes earlier seeds stop matching the streamed read.
struct Target
{
    float f = 0;
    uint8_t small = 0;
    dynamic_array<int32_t> values;
    std::vector<Inner> inners;
    std::map<LudraStr, int32_t> table;
    LudraStr text;
    double d = 0;
    uint32_t typelessSize = 0;
    uint8_t typeless[64] = {};
    AnimationCurveVec3 curve;
    GradientNEW gradient;
    BitField mask;
    static const char* GetTypeString() { return "Target"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(f, "f");
        transfer.Transfer(small, "small");
        transfer.Align();
        transfer.Transfer(values, "values");
        transfer.Transfer(inners, "inners");
        transfer.Transfer(table, "table");
        transfer.Transfer(text, "text");
        transfer.Transfer(d, "d");
        transfer.TransferTypeless(&typelessSize, "typeless");
        // The size was transferred just before and comes from the input, so it may exceed the
        // 64-byte array: 64 passes typeless, 65 passes null instead of a buffer that is too short.
        transfer.TransferTypelessData(typelessSize, typelessSize <= sizeof(typeless) ? typeless : nullptr);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(mask, "mask");
    }
};

// With LUDRA_FUZZ_WRITE_SEEDS=<folder>, writes valid inputs of both
// encodings and byte orders there as a starting corpus.
void WriteSeeds(const char* folder)
{
    Target target;
    target.f = 1.5f;
    target.values.push_back(3);
    // The first element keeps an empty names array and the second gets one entry, so a seed covers
    // both cases.
    target.inners.resize(2);
    target.inners[1].names.push_back(LudraStr("abc"));
    target.table[LudraStr("k")] = 4;
    target.text = "hello";
    target.typelessSize = 3;
    target.curve.AddKey(AnimationCurveVec3::Keyframe(1.0f, Vector3f(1, 2, 3)));
    target.mask.m_Bits = 0x20;
    TypeTree tree;
    GenerateTypeTree(target, tree, 0);
    dynamic_array<uint8_t> object;
    WriteObjectToVector(target, object);
    for (int mode = 0; mode < 2; ++mode)
    {
        dynamic_array<uint8_t> treeBytes;
        if (mode & 1)
            WriteTypeTreeBlob(tree, treeBytes, false);
        else
            WriteTypeTreeNested(tree, treeBytes, 9, false);
        std::vector<uint8_t> input;
        // mode doubles as the header byte: 1 sets bit 0, which LLVMFuzzerTestOneInput takes as
        // blob, and bit 1 stays clear to match the false given to both writers.
        input.push_back(uint8_t(mode));
        const uint32_t treeSize = uint32_t(treeBytes.size());
        // Copied in host byte order, as the memcpy on the reading side expects.
        input.insert(input.end(), reinterpret_cast<const uint8_t*>(&treeSize), reinterpret_cast<const uint8_t*>(&treeSize) + 4);
        input.insert(input.end(), treeBytes.begin(), treeBytes.end());
        input.insert(input.end(), object.begin(), object.end());
        const std::string path = std::string(folder) + "/seed" + std::to_string(mode);
        if (FILE* file = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(input.data(), 1, input.size(), file);
            std::fclose(file);
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("LUDRA_FUZZ_WRITE_SEEDS"))
        WriteSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialised = [] {
        fuzz::SilenceLog();
        InitializeStdConverters();
        InitializeGlobalNameConversion();
        return true;
    }();
    (void)initialised;
    if (size < 5)
        return 0;
    const bool blob = data[0] & 1;
    const bool swap = (data[0] & 2) != 0;
    uint32_t treeSize;
    std::memcpy(&treeSize, data + 1, 4);
    data += 5;
    size -= 5;
    // Folds the length into 0..size so that data + treeSize stays inside the input: with 100 bytes
    // left, 250 becomes 250 % 101 = 48, while 40 stays 40. The + 1 lets the tree take all the
    // bytes and keeps the divisor at 1 when none are left.
    treeSize = treeSize % (uint32_t(size) + 1);

    TypeTree tree;
    const uint8_t* cursor = data;
    if (!ReadTypeTree(tree, cursor, data + treeSize, blob ? 17 : 9, swap))
        return 0;

    dynamic_array<uint8_t> object;
    // Starts at the declared tree length, not at cursor, so bytes the tree reader leaves unread
    // are not taken as object data.
    object.assign(data + treeSize, data + size);
    Target target;
    SafeReadObjectFromVector(target, tree, object, swap ? kTransferSwapBytes : kNoTransferInstructionFlags);
    // Also read the bytes as a plain stream of the running layout.
    Target streamed;
    // A second Target keeps values left by the safe read out of this one.
    ReadObjectFromVector(streamed, object);
    return 0;
}

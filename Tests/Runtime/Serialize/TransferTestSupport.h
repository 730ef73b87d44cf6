// Writes an object's stored form to memory and reads it back, for the tests
// of classes with their own Transfer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TransferUtilityObject.h"

namespace transfertest
{
// Runs `transfer` with a reader over `bytes`.
template <class F>
void ReadWith(const std::vector<uint8_t>& bytes, F&& transfer)
{
    ReadStreamedFromMemory(bytes.data(), bytes.size(), transfer);
}

// Runs `transfer` with a writer and returns what it wrote.
template <class F>
std::vector<uint8_t> WriteWith(F&& transfer)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    transfer(write);
    writer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

template <class T>
void Read(T& object, const std::vector<uint8_t>& bytes)
{
    ReadWith(bytes, [&](auto& read) { object.Transfer(read); });
}

template <class T>
std::vector<uint8_t> Write(T& object)
{
    return WriteWith([&](auto& write) { object.Transfer(write); });
}

// A fuzz target's seed: its flag byte, then the stored form. False when the
// file cannot be written.
inline bool WriteFuzzSeed(const std::string& path, uint8_t flag, const std::vector<uint8_t>& body)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written =
        std::fwrite(&flag, 1, 1, file) == 1 && std::fwrite(body.data(), 1, body.size(), file) == body.size();
    return std::fclose(file) == 0 && written;
}

// Through the class's registered transfer, for classes whose Transfer is
// instantiated only in their own source.
template <class T>
void ReadVirtual(T& object, const std::vector<uint8_t>& bytes)
{
    ReadWith(bytes, [&](auto& read) { object.VirtualRedirectTransfer(read); });
}

template <class T>
std::vector<uint8_t> WriteVirtual(T& object)
{
    return WriteWith([&](auto& write) { object.VirtualRedirectTransfer(write); });
}

// Writes source, then reads it into target with the safe reader along
// source's type tree as edit changed it (an older version, an old name).
// The source may be a plain record that writes an older layout.
template <class Source, class Target, class Edit>
void SafeReadThroughTree(Source& source, Target& target, Edit edit)
{
    TypeTree tree;
    GenerateTypeTree(source, tree, 0);
    edit(tree);
    const std::vector<uint8_t> bytes = Write(source);
    dynamic_array<uint8_t> data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader cacher(data);
    SafeBinaryRead read;
    CachedReader& reader = read.Init(tree.Root(), 0, data.size(), 0, kMemSerialization);
    reader.InitRead(cacher, 0, data.size());
    RedirectTransfer(target, read);
    reader.End();
}
}  // namespace transfertest

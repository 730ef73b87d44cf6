/*
 * Routes an object's transfer to the functions registered for its class. One table, indexed by
 * class identifier, holds a redirect record per class; the VirtualRedirectTransfer overloads look
 * up the record of the object's run-time class and call the entry for their transfer kind. A class
 * with no record transfers no fields and raises no error here. A second table caches the type
 * texts of references, which are built on first request and shared by later callers.
 */
#include "Runtime/BaseClasses/ObjectTransfer.h"

#include <atomic>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Written at class registration (start-up), read by every transfer.
std::atomic<const TransferRedirects*> gTransferRedirects[Object::kMaxClassIDCapacity];

std::atomic<const char*> gPPtrTypeStrings[Object::kMaxClassIDCapacity];
// The owners of those texts, written under the lock.
LudraStr* gPPtrTypeStringOwners[Object::kMaxClassIDCapacity];
Mutex gPPtrTypeStringMutex;

bool IsClassIDInRange(int32_t classID)
{
    return classID >= 0 && classID < Object::kMaxClassIDCapacity;
}

const TransferRedirects* FindRedirects(const Object& object)
{
    const int32_t classID = object.GetClassIDVirtualInternal();
    return IsClassIDInRange(classID) ? gTransferRedirects[classID].load(std::memory_order_acquire) : nullptr;
}

const char* ClassNameOf(const Object& object)
{
    const char* name = Object::ClassIDToString(object.GetClassIDVirtualInternal());
    return name != nullptr ? name : "Object";
}
}  // namespace

void SetClassTransferRedirects(int32_t classID, const TransferRedirects* redirects)
{
    // The pointer is stored as given, so the record must outlive the transfers that use it. An
    // identifier out of range is dropped silently.
    if (IsClassIDInRange(classID))
        gTransferRedirects[classID].store(redirects, std::memory_order_release);
}

const TransferRedirects* GetClassTransferRedirects(int32_t classID)
{
    return IsClassIDInRange(classID) ? gTransferRedirects[classID].load(std::memory_order_acquire) : nullptr;
}

const char* GetPPtrTypeString(int32_t classID)
{
    if (!IsClassIDInRange(classID))
        return "PPtr<Object>";
    if (const char* cached = gPPtrTypeStrings[classID].load(std::memory_order_acquire))
        return cached;
    const char* className = Object::ClassIDToString(classID);
    // Before the class is registered there is no name to keep.
    if (className == nullptr)
        return "PPtr<Object>";
    Mutex::AutoLock lock(gPPtrTypeStringMutex);
    // Another thread may have stored the text between the first check and the lock. Without this
    // second look both would build one, and the later would replace the owner of a text already
    // handed out.
    if (const char* cached = gPPtrTypeStrings[classID].load(std::memory_order_acquire))
        return cached;
    // Kept for the life of the process: type trees point at it. The string
    // object is held too, so that it stays reachable (a leak checker sees the
    // text's owner, not only a pointer into its characters).
    LudraStr* text = NewWithLabel<LudraStr>(kMemSerialization, "PPtr<");
    text->append(className);
    text->push_back('>');
    gPPtrTypeStringOwners[classID] = text;
    // Stored last, with release order: a reader that sees the pointer also sees the finished
    // characters. The text must not change afterwards, since growing it could move them.
    gPPtrTypeStrings[classID].store(text->c_str(), std::memory_order_release);
    return text->c_str();
}

void Object::VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer)
{
    if (const TransferRedirects* redirects = FindRedirects(*this))
        redirects->write(*this, transfer);
}

void Object::VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer)
{
    if (const TransferRedirects* redirects = FindRedirects(*this))
        redirects->read(*this, transfer);
}

void Object::VirtualRedirectTransfer(RemapPPtrTransfer& transfer)
{
    if (const TransferRedirects* redirects = FindRedirects(*this))
        redirects->remap(*this, transfer);
}

void Object::VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer)
{
    if (const TransferRedirects* redirects = FindRedirects(*this))
        redirects->readSwapped(*this, transfer);
}

void Object::VirtualRedirectTransfer(ProxyTransfer& transfer)
{
    // The root is opened and closed even for a class without redirects, so the fields written in
    // between become its children.
    transfer.BeginTransfer("Base", ClassNameOf(*this), reinterpret_cast<char*>(this), 0);
    if (const TransferRedirects* redirects = FindRedirects(*this))
        redirects->proxy(*this, transfer);
    transfer.EndTransfer();
}

void Object::VirtualRedirectTransfer(SafeBinaryRead& transfer)
{
    ConversionFunction converter = nullptr;
    const int found = transfer.BeginTransfer("Base", ClassNameOf(*this), &converter, true);
    // Zero leaves the object untouched and skips EndTransfer. A negative result runs the converter
    // if there is one, a positive one reads the fields; both then close the root.
    if (found == 0)
        return;
    if (found < 0)
    {
        if (converter != nullptr)
            converter(this, transfer);
    }
    else if (const TransferRedirects* redirects = FindRedirects(*this))
    {
        redirects->safeRead(*this, transfer);
    }
    transfer.EndTransfer();
}

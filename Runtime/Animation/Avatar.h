// The asset that describes a character's skeleton for the animator: the
// avatar skeleton with its poses, the optional human description and the
// root-motion skeleton, compiled into one blob of its own, with the names
// behind the blob's identifiers. Animators link themselves to it and are
// told when it changes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/UserList.h"
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"

namespace cobrel
{
namespace animation
{
struct AvatarConstant;
}
}  // namespace cobrel

class Avatar final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_Avatar;
    using Super = NamedObject;
    static void RegisterClass();
    static const ObjectTransferRedirects<Avatar> kTransferRedirects;

    Avatar(MemLabelId label, ObjectCreationMode mode);
    ~Avatar() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // Null when never read or when the stored blob failed its checks.
    const cobrel::animation::AvatarConstant* GetAsset() const;
    // A human with at least one skeleton node that passed the checks.
    bool IsHuman() const;
    // Rebuilds the human-to-avatar node map when its length is wrong.
    void CheckConsistency() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    UserList& GetUserList() { return m_UserList; }
    std::map<uint32_t, std::string>& GetTOS() { return m_TOS; }
    // For the content builder and tests: the blob is read into this
    // allocator; a set blob replaces what was read.
    cobrel::memory::ChainedAllocator& GetBlobAllocator() { return m_Allocator; }
    cobrel::animation::AvatarConstant* GetAvatarForWriting() { return m_Avatar; }
    void SetAvatar(cobrel::animation::AvatarConstant* avatar, uint32_t size);
    uint32_t GetAvatarSize() const { return m_AvatarSize; }

private:
    void CheckAvatarAfterRead();

    cobrel::memory::ChainedAllocator m_Allocator;
    cobrel::animation::AvatarConstant* m_Avatar = nullptr;
    bool m_AvatarUsable = false;  // passed the checks after reading
    std::map<uint32_t, std::string> m_TOS;
    uint32_t m_AvatarSize = 0;
    UserList m_UserList;
};

void RegisterClass_Avatar();

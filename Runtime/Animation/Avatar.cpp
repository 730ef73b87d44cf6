/*
 * Holds an avatar's compiled blob and decides who may see it. Transfer passes the member allocator
 * to the blob transfer as user data, and a read ends in CheckAvatarAfterRead, which sets the flag
 * that GetAsset consults. A blob that passes goes on to CheckConsistency, which can add a rebuilt
 * node map from the same allocator. AwakeFromLoad and MainThreadCleanup tell the linked users
 * through the user list.
 */
#include "Runtime/Animation/Avatar.h"

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"

Avatar::Avatar(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_Allocator(4096, kMemAnimation), m_UserList(this)
{
}

Avatar::~Avatar()
{
    // A blob that was read lives in m_Allocator, so the pointer goes before its memory does.
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

const cobrel::animation::AvatarConstant* Avatar::GetAsset() const
{
    // A blob that failed its checks stays in m_Avatar; callers here get null for it, while
    // GetAvatarForWriting still returns it.
    return m_AvatarUsable ? m_Avatar : nullptr;
}

bool Avatar::IsHuman() const
{
    const cobrel::animation::AvatarConstant* avatar = GetAsset();
    return avatar != nullptr && cobrel::animation::AvatarIsHuman(*avatar);
}

void Avatar::SetAvatar(cobrel::animation::AvatarConstant* avatar, uint32_t size)
{
    m_Avatar = avatar;
    m_AvatarSize = size;
    // A blob set here counts as usable without going through ValidateAvatarConstant, so the caller
    // answers for its content.
    m_AvatarUsable = avatar != nullptr;
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    cobrel::animation::AvatarConstant* avatar = m_Avatar;
    if (avatar == nullptr || !cobrel::animation::AvatarIsHuman(*avatar) || avatar->m_AvatarSkeleton.IsNull())
        return;
    const cobrel::skeleton::Skeleton& humanSkeleton = *avatar->m_Human->m_Skeleton;
    // The map needs one entry per human skeleton node: with 25 nodes and a stored count of 20, a
    // new array of 25 is built.
    if (avatar->m_HumanSkeletonIndexCount == humanSkeleton.m_Count)
        return;
    int32_t* indices = m_Allocator.ConstructArray<int32_t>(humanSkeleton.m_Count, 4);
    if (indices == nullptr)
        return;
    cobrel::skeleton::SkeletonBuildIndexArray(indices, humanSkeleton, *avatar->m_AvatarSkeleton);
    // Count and array change only after the allocation has succeeded, so a failure leaves the old
    // pair together.
    avatar->m_HumanSkeletonIndexCount = humanSkeleton.m_Count;
    avatar->m_HumanSkeletonIndexArray = indices;
}

void Avatar::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Each animator detaches itself when told and links again when it sets
    // itself up.
    m_UserList.SendMessage(kDidModifyAvatar);
}

void Avatar::MainThreadCleanup()
{
    // Users are told before the base class starts its own cleanup.
    m_UserList.SendMessage(kDidModifyAvatar);
    Super::MainThreadCleanup();
}

void Avatar::CheckAvatarAfterRead()
{
    if (TakeSharedCountCuts() != 0)
        WarningStringObject(std::string("Avatar ") + GetName() +
                                " stores arrays of one length with different lengths; the shorter is kept",
                            GetInstanceID());
    m_AvatarUsable = m_Avatar != nullptr && cobrel::animation::ValidateAvatarConstant(*m_Avatar, m_Allocator);
    if (m_AvatarUsable)
    {
        // A node map of the wrong length is mended, as after any load.
        CheckConsistency();
        return;
    }
    // An avatar without a blob is simply unusable and logs no error.
    if (m_Avatar != nullptr)
        ErrorStringObject(std::string("Avatar ") + GetName() + " has a damaged skeleton description; it is not used",
                          GetInstanceID());
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping transfer ends after the base class and visits neither the blob nor the names.
    if constexpr (RemappingTransfer<TransferFunction>)
        return;
    else
    {
        // Discards cuts counted earlier, so the warning after this read concerns this avatar
        // alone.
        if constexpr (TransferFunction::kIsReading)
            TakeSharedCountCuts();
        void* previous = transfer.GetUserData();
        transfer.SetUserData(&m_Allocator);
        TransferBlobSerialize(m_Avatar, "m_Avatar", m_AvatarSize, "m_AvatarSize", transfer);
        // The caller's user data is put back before anything else is transferred.
        transfer.SetUserData(previous);
        transfer.Transfer(m_TOS, "m_TOS");
        if constexpr (TransferFunction::kIsReading)
            CheckAvatarAfterRead();
    }
}

const ObjectTransferRedirects<Avatar> Avatar::kTransferRedirects;

void Avatar::RegisterClass()
{
    RegisterObjectClass<Avatar>("Avatar", false);
}

void RegisterClass_Avatar()
{
    RegisterInitializeClassCallback(ClassID_Avatar, &Avatar::RegisterClass,
                                    &cobrel::animation::AvatarConstant::InitializeClass, nullptr, nullptr);
}

// What an animator state plays: the abstract base of the clip asset, with
// the list of users (animators, controllers) it notifies when it changes.
#pragma once

#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/UserList.h"
#include "Runtime/Math/Vector3.h"

class AnimationClip;
struct MessageIdentifier;

// Cannot be created itself: a subclass has to supply the timing, speed and clip queries. The base
// contributes only the user list and its upkeep.
class Motion : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_Motion;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<Motion>("Motion", true); }

    Motion(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_UserList(this) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    virtual float GetAverageDuration() = 0;
    virtual float GetAverageAngularSpeed() = 0;
    virtual Vector3f GetAverageSpeed() = 0;
    virtual float GetApparentSpeed() = 0;
    virtual bool IsLooping() = 0;
    virtual bool IsHumanMotion() = 0;
    virtual bool IsLegacy() = 0;
    // Links this motion's user list with the caller's dependency list, so that later messages
    // reach the owner of that list. RuntimeAnimatorController passes its own list here for each
    // clip.
    virtual void AddSelfToDependencies(UserList& dependencies) { dependencies.AddUser(m_UserList); }
    virtual std::vector<PPtr<AnimationClip>> GetAnimationClips() const = 0;

    void NotifyObjectUsers(const MessageIdentifier& message) { m_UserList.SendMessage(message); }
    // Drops the links on the main thread, so no user stays connected to a motion that is going
    // away.
    void MainThreadCleanup() override { m_UserList.Clear(); }
    void ThreadedCleanup() {}

protected:
    UserList m_UserList;
};

void RegisterClass_Motion();

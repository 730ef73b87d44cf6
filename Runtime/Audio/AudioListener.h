// The component that places the ears of the scene: while registered with
// the audio manager it hands its position, velocity and orientation to the
// sound kit each update, and sources measure their distance to it.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Vector3.h"

class AudioListener final : public AudioBehaviour
{
public:
    static constexpr int32_t kClassID = ClassID_AudioListener;
    using Super = AudioBehaviour;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<AudioListener> kTransferRedirects;

    AudioListener(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override { Super::AwakeFromLoad(mode); }
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Hangs the game object's filter units on the manager's "FX_IgnoreVol"
    // group, in component order.
    void ApplyFilters();
    // Releases the units of the game object's built-in filters.
    void Cleanup();

    // Where the listener was at its last update.
    const Vector3f& GetPosition() const { return m_LastPosition; }

    ListNode<AudioListener> m_Node{this};

private:
    void DoUpdate();

    Vector3f m_LastPosition{0, 0, 0};
    int m_VelocityUpdateMode = 0;
};

void RegisterClass_AudioListener();

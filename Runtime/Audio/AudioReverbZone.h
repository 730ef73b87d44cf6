// A component that places one 3D reverb of the sound kit at its game
// object: fully heard within its minimum distance, fading out towards its
// maximum. Its sound is one of the reverb presets or, with the user preset,
// its own fields.
#pragma once

#include <cstdint>

#include "Platform/Native/FMOD/fmod.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GameCode/Behaviour.h"

class AudioReverbZone final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_AudioReverbZone;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioReverbZone> kTransferRedirects;
    // The first preset number past the table: the zone's own fields.
    static constexpr int kUserPreset = 27;

    AudioReverbZone(MemLabelId label, ObjectCreationMode mode);
    ~AudioReverbZone() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Moves the reverb with the game object (called every frame by the manager).
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Row `preset` for 0 to 26; the user properties otherwise (negative
    // numbers included: nothing reads outside the table).
    FMOD_REVERB_PROPERTIES GetReverbProperty(int preset) const;
    // Copies the preset's values into the fields; clears the room rolloff.
    void ChangeProperties();
    void Init();
    void SetFMODValues();
    void Cleanup();
    FMOD::Reverb* GetFMODReverb() const { return m_FMODReverb; }

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int m_ReverbPreset = 1;
    int m_Room = 0;
    int m_RoomHF = 0;
    float m_DecayTime = 0.0f;
    float m_DecayHFRatio = 0.0f;
    int m_Reflections = 0;
    float m_ReflectionsDelay = 0.0f;
    int m_Reverb = 0;
    float m_ReverbDelay = 0.0f;
    float m_HFReference = 0.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 0.0f;
    float m_Density = 0.0f;
    float m_LFReference = 0.0f;
    int m_RoomLF = 0;

    ListNode<AudioReverbZone> m_Node{this};

private:
    void VerifyValues();
    FMOD_VECTOR Position() const;

    FMOD::Reverb* m_FMODReverb = nullptr;
};

void RegisterClass_AudioReverbZone();

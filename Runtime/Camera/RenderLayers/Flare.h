// Lens flares: rows of textured quads along the line from a light's place
// on the screen through the screen centre, faded in and out as the light
// becomes visible or hidden behind colliders. The Flare asset describes the
// quads, a LensFlare component puts one in the world, a FlareLayer on a
// camera lets that camera draw them, and the process-wide FlareManager keeps
// one slot per flare and one visibility per slot and camera.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/BitField.h"

class Camera;
class ChannelAssigns;
class Texture;
namespace Ludra
{
class Material;
}

class Flare final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_Flare;
    using Super = NamedObject;
    static void RegisterClass();
    static const ObjectTransferRedirects<Flare> kTransferRedirects;

    struct FlareElement
    {
        uint32_t m_ImageIndex = 0;
        float m_Position = 0.0f;
        float m_Size = 0.5f;
        ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
        bool m_UseLightColor = true;
        bool m_Rotate = false;
        bool m_Zoom = true;
        bool m_Fade = true;

        static const char* GetTypeString() { return "FlareElement"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    Flare(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // Draws the quads for a flare at camera-space position with brightness
    // and the light's colour, through the pass already set.
    void Render(const Vector3f& position, float brightness, const ColorRGBAf& lightColor,
                const ChannelAssigns& channels);
    // Where image lies in the texture (u from the left, v from the bottom);
    // an image past the layout's has no rectangle (false).
    bool GetImageRect(uint32_t image, Rectf& out) const;

    std::vector<FlareElement>& GetElements() { return m_Elements; }
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    void SetUseFog(bool fog) { m_UseFog = fog; }

private:
    std::vector<FlareElement> m_Elements;
    PPtr<Texture> m_FlareTexture;
    int32_t m_TextureLayout = 0;
    bool m_UseFog = true;
    float m_HalfTexelX = -1.0f;
    float m_HalfTexelY = -1.0f;
};

class FlareManager
{
public:
    struct Slot
    {
        ColorRGBAf color;
        Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
        PPtr<Flare> flare;
        uint32_t ignoreLayers = ~0u;
        float brightness = 0.0f;
        float fadeSpeed = 3.0f;
        bool directional = false;
        bool used = true;
    };

    // Made on first use, with the flare material.
    static FlareManager& Get();
    int AddFlare();
    void UpdateFlare(int slot, Flare* flare, const Vector3f& position, bool directional, float brightness,
                     const ColorRGBAf& color, float fadeSpeed, uint32_t layerBit, uint32_t ignoreLayers);
    void DeleteFlare(int slot);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // For the render manager's current camera.
    void Update();
    void RenderFlares();

    const std::vector<Slot>& GetSlots() const { return m_Slots; }
    // The camera's visibility of a slot; -1 without a list or slot.
    float GetVisibility(const Camera& camera, int slot) const;
    // The frame step Update advances by (the time manager's delta while the
    // world plays, else 1); installed by the player.
    using DeltaTimeSource = float (*)();
    static void SetDeltaTimeSource(DeltaTimeSource source);

private:
    std::map<int32_t, std::vector<float>> m_Visibilities;  // by camera instance id
    std::vector<Slot> m_Slots;
};

class LensFlare final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_LensFlare;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<LensFlare> kTransferRedirects;

    LensFlare(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void TransformChanged();

    void SetFlare(Flare* flare);
    void SetBrightness(float brightness) { m_Brightness = brightness; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    void SetFadeSpeed(float speed) { m_FadeSpeed = speed; }
    void SetDirectional(bool directional) { m_Directional = directional; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    int GetHandle() const { return m_Handle; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }

private:
    void WriteSlot();

    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color;
    float m_Brightness = 0.0f;
    float m_FadeSpeed = 3.0f;
    BitField m_IgnoreLayers;
    int32_t m_Handle = -1;
    bool m_Directional = false;
};

class FlareLayer final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_FlareLayer;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<FlareLayer> kTransferRedirects;

    FlareLayer(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    void AddToManager() override;
    void RemoveFromManager() override;
};

// The flare asset, the lens flare and the flare layer.
void RegisterClass_Flares();

// The name of a network view on every peer, with its text and compact wire
// forms.
//
// A scene identifier is fixed in its level and qualified by the level prefix
// at load; an allocated one is drawn from the batches the server hands out,
// so its number alone tells the owner. All zero means "none yet" (and, when
// buffered calls are removed, "every view").
#pragma once

#include <cstdint>
#include <string>

class BitStream;

class NetworkViewID
{
public:
    enum Type : uint32_t
    {
        kAllocated = 0,
        kScene = 1,
    };

    NetworkViewID() = default;
    NetworkViewID(uint32_t levelPrefix, uint32_t id, uint32_t type) : m_LevelPrefix(levelPrefix), m_ID(id), m_Type(type) {}
    static NetworkViewID Allocated(uint32_t id) { return NetworkViewID(0, id, kAllocated); }

    // Appends the 16- or 32-bit form; an identifier outside the four
    // encodable ranges writes nothing.
    void Write(BitStream& stream) const;
    // Starts from all zero; false when the stream holds too few bits, and then
    // the identifier stays all zero and the read position where it was.
    bool Read(BitStream& stream);

    std::string ToString() const;
    void SetSceneID(uint32_t id) { *this = NetworkViewID(0, id, kScene); }
    void ReplaceLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }

    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    uint32_t GetIndex() const { return m_ID; }
    uint32_t GetType() const { return m_Type; }
    bool IsSceneID() const { return m_Type == kScene; }
    bool IsAllocatedID() const { return m_Type == kAllocated; }
    bool IsZero() const { return m_LevelPrefix == 0 && m_ID == 0 && m_Type == 0; }

    friend bool operator==(const NetworkViewID& a, const NetworkViewID& b)
    {
        return a.m_LevelPrefix == b.m_LevelPrefix && a.m_ID == b.m_ID && a.m_Type == b.m_Type;
    }
    friend bool operator!=(const NetworkViewID& a, const NetworkViewID& b) { return !(a == b); }

    static const char* GetTypeString() { return "NetworkViewID"; }
    // Serialized inside NetworkView as m_ViewID: m_ID then m_Type.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }

private:
    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = 0;
};

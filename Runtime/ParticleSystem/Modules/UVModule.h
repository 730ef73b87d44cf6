// Walks particles through the tiles of a texture sheet: a sheet index in
// [0, 1) per particle, over the whole sheet or along one row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

// The accessors hand out plain references and Transfer stores what it reads, so neither enforces a
// range. CheckConsistency has to run after such changes and before Update, which divides by the
// tile counts.
class UVModule : public ParticleSystemModule
{
public:
    // Added to the particle's seed before drawing. Two different offsets keep the curve blend and
    // the row choice from using the same random number.
    static constexpr uint32_t kFrameRandomOffset = 0x13740583u;
    static constexpr uint32_t kRowRandomOffset = 0xAF502044u;
    enum AnimationType
    {
        kWholeSheet = 0,
        kSingleRow = 1
    };

    UVModule();
    void Update(const ParticleSystemParticles& ps, float* sheetIndex, size_t fromIndex, size_t toIndex) const;
    void CheckConsistency();
    void GetNumTiles(int& x, int& y) const
    {
        x = m_TilesX;
        y = m_TilesY;
    }

    MinMaxCurve& GetCurve() { return m_Curve; }
    int& TilesX() { return m_TilesX; }
    int& TilesY() { return m_TilesY; }
    int& AnimationMode() { return m_AnimationType; }
    int& RowIndex() { return m_RowIndex; }
    float& Cycles() { return m_Cycles; }
    bool& RandomRow() { return m_RandomRow; }

    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "frameOverTime");
        transfer.Transfer(m_TilesX, "tilesX");
        transfer.Transfer(m_TilesY, "tilesY");
        transfer.Transfer(m_AnimationType, "animationType");
        transfer.Transfer(m_RowIndex, "rowIndex");
        transfer.Transfer(m_Cycles, "cycles");
        transfer.Transfer(m_RandomRow, "randomRow");
        // The bool before this may leave the stream off its alignment, so the padding comes last.
        transfer.Align();
    }

private:
    MinMaxCurve m_Curve;
    int32_t m_TilesX;
    int32_t m_TilesY;
    // A plain integer rather than the enum, so a value outside the enum can be held until
    // CheckConsistency clamps it.
    int32_t m_AnimationType;
    // Counts from 0 and matters only for kSingleRow with m_RandomRow off.
    int32_t m_RowIndex;
    float m_Cycles;
    bool m_RandomRow;
};

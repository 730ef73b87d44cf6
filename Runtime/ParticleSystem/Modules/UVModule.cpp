/*
 * Turns each particle's age into a sheet index that runs through the whole texture sheet or stays
 * inside one row. Update evaluates the curve at the normalized age, multiplies by the cycle count
 * and keeps the fraction, which is the index itself or a position within a row. It does no range
 * checks, so it relies on the limits that CheckConsistency puts on the stored settings.
 */
#include "Runtime/ParticleSystem/Modules/UVModule.h"

#include <algorithm>
#include <cmath>

UVModule::UVModule()
    : ParticleSystemModule(false), m_TilesX(1), m_TilesY(1), m_AnimationType(kWholeSheet), m_RowIndex(0),
      m_Cycles(1.0f), m_RandomRow(true)
{
}

void UVModule::CheckConsistency()
{
    m_AnimationType = std::clamp<int32_t>(m_AnimationType, kWholeSheet, kSingleRow);
    m_TilesX = std::max<int32_t>(m_TilesX, 1);
    m_TilesY = std::max<int32_t>(m_TilesY, 1);
    // Whole cycles only; NaN and anything below 2 become one cycle.
    const float whole = std::isfinite(m_Cycles) ? std::trunc(std::min(m_Cycles, 1e9f)) : 1.0f;
    m_Cycles = whole > 1.0f ? whole : 1.0f;
    // Needs the corrected m_TilesY from above: with zero tiles the upper bound would be -1, below
    // the lower one, which std::clamp does not allow.
    m_RowIndex = std::clamp<int32_t>(m_RowIndex, 0, m_TilesY - 1);
    m_Curve.SetScalar(Clamp01(m_Curve.GetScalar()));
}

void UVModule::Update(const ParticleSystemParticles& ps, float* sheetIndex, size_t fromIndex, size_t toIndex) const
{
    const bool singleRow = m_AnimationType == kSingleRow;
    // Float tile counts: the products of two stored counts may not fit an int.
    const float n = float(m_TilesX) * float(m_TilesY);
    const float rowLength = float(m_TilesX) * (1.0f / n);
    const float fixedRowStart = rowLength * std::floor(float(m_TilesY) * (rowLength * float(m_RowIndex)));
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        const float r = GenerateRandom(ps.randomSeed[i] + kFrameRandomOffset);
        const float f = m_Cycles * m_Curve.Evaluate(t, r);
        // Two cycles at mid-life give f = 1.0 and so 0: a finished cycle starts again at the first
        // tile.
        const float frac = f - std::floor(f);
        if (!singleRow)
        {
            sheetIndex[i] = frac;
            continue;
        }
        float rowStart = fixedRowStart;
        if (m_RandomRow)
        {
            // A draw of exactly 1 would name the row past the last.
            const float row = std::floor(float(m_TilesY) * GenerateRandom(ps.randomSeed[i] + kRowRandomOffset));
            rowStart = rowLength * std::min(row, float(m_TilesY - 1));
        }
        // With two rows, row 1 and frac 0.25 this is 0.5 * 0.75 + 1.0 * 0.25 = 0.625.
        sheetIndex[i] = rowStart * (1.0f - frac) + (rowStart + rowLength) * frac;
    }
}

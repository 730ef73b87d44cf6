/*
 * Keeps nine spherical harmonic coefficients for each of three colour channels, one channel after
 * the other, adds light to them and remaps them through a cubic. AddDirectionalLight multiplies by
 * kNormalizationConstants; LinearToGammaSpace divides that factor out first and puts it back last.
 * The cubic needs products of functions known only by their coefficients, which Product forms from
 * a table of integrals over EvaluateBasis. The order of the nine terms must therefore agree in all
 * of these places.
 */
#include "Runtime/Math/SphericalHarmonicsL2.h"

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Entry by entry the constant of EvaluateBasis times 1, 2/3 or 1/4 for degree 0, 1 or 2, sign
// included. Entry 6 is 0.94617470 / 12, as its basis function is written with z * z - 1/3 instead
// of 3 * z * z - 1.
const float SphericalHarmonicsL2::kNormalizationConstants[9] = {
    0.28209478f, -0.32573497f, 0.32573497f, -0.32573497f, 0.27313709f, -0.27313709f, 0.078847893f, -0.27313709f, 0.13656855f};

static void EvaluateBasis(double x, double y, double z, double out[9])
{
    out[0] = 0.28209479177387814;
    out[1] = -0.48860251190291992 * y;
    out[2] = 0.48860251190291992 * z;
    out[3] = -0.48860251190291992 * x;
    out[4] = 1.0925484305920792 * x * y;
    out[5] = -1.0925484305920792 * y * z;
    out[6] = 0.94617469575756008 * (z * z - 1.0 / 3.0);
    out[7] = -1.0925484305920792 * x * z;
    out[8] = 0.54627421529603959 * (x * x - y * y);
}

namespace
{
struct TripleProduct
{
    int i, j, k;
    float g;
};

// The non-zero integrals of Y_i * Y_j * Y_k over the sphere. The integrand
// is a polynomial of degree 6, which Gauss-Legendre in cos(theta) with 4
// nodes and 8 equal steps in phi integrate exactly.
struct TripleProducts
{
    std::vector<TripleProduct> terms;

    TripleProducts()
    {
        static const double kNodes[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526};
        static const double kWeights[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
        const int kPhiSteps = 8;
        double g[9][9][9] = {};
        // The node weights sum to 2, so w sums to 4 pi, the area of the sphere. g[0][0][0] is then
        // 0.282095 cubed times 4 pi, which is 0.282095 again.
        for (int a = 0; a < 4; ++a)
        {
            double z = kNodes[a];
            double r = std::sqrt(1.0 - z * z);
            for (int p = 0; p < kPhiSteps; ++p)
            {
                double phi = (p + 0.5) * 2.0 * 3.14159265358979323846 / kPhiSteps;
                double y[9];
                EvaluateBasis(r * std::cos(phi), r * std::sin(phi), z, y);
                double w = kWeights[a] * 2.0 * 3.14159265358979323846 / kPhiSteps;
                for (int i = 0; i < 9; ++i)
                    for (int j = 0; j < 9; ++j)
                        for (int k = 0; k < 9; ++k)
                            g[i][j][k] += w * y[i] * y[j] * y[k];
            }
        }
        // Integrals that are zero in theory come out as rounding noise; the threshold drops them
        // so that Product doesn't loop over them.
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                for (int k = 0; k < 9; ++k)
                    if (std::fabs(g[i][j][k]) > 1e-9)
                        terms.push_back({i, j, k, static_cast<float>(g[i][j][k])});
    }
};
}

static const TripleProducts& GetTripleProducts()
{
    // Built on the first call; C++ initialises a local static once even when several threads
    // arrive together.
    static const TripleProducts products;
    return products;
}

void SphericalHarmonicsL2::SetZero()
{
    for (float& v : sh)
        v = 0.0f;
}

SphericalHarmonicsL2& SphericalHarmonicsL2::operator+=(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += other.sh[i];
    return *this;
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += weight * other.sh[i];
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL1& other, float weight)
{
    SphericalHarmonicsL2 expanded;
    expanded.Expand(other);
    AddWeighted(expanded, weight);
}

void SphericalHarmonicsL2::Expand(const SphericalHarmonicsL1& l1)
{
    for (int c = 0; c < kColorChannels; ++c)
    {
        float* dst = sh + c * 9;
        const float* src = l1.sh + c * 4;
        dst[0] = src[0];
        // The four-term form is ordered constant, x, y, z and this one constant, y, z, x. For
        // green, l1.sh[5] goes to sh[12].
        dst[1] = src[2];
        dst[2] = src[3];
        dst[3] = src[1];
        for (int i = 4; i < 9; ++i)
            dst[i] = 0.0f;
    }
}

void SphericalHarmonicsL2::AddAmbientLight(const ColorRGBAf& color)
{
    sh[0] += color.r;
    sh[9] += color.g;
    sh[18] += color.b;
}

// d must have unit length, as the basis polynomials assume a point on the sphere. White light adds
// 2.956793 * 0.2820948 * 0.28209478, about 0.2353, to each constant term.
void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& d, const ColorRGBAf& color)
{
    const float kFactor = 2.956793f; // 16 pi / 17
    float basis[9] = {
        0.2820948f,
        -0.4886025f * d.y,
        0.4886025f * d.z,
        -0.4886025f * d.x,
        1.0925485f * d.x * d.y,
        -1.0925485f * d.y * d.z,
        0.9461747f * (d.z * d.z - 1.0f / 3.0f),
        -1.0925485f * d.x * d.z,
        0.5462742f * (d.x * d.x - d.y * d.y),
    };
    const float channel[3] = {color.r, color.g, color.b};
    for (int c = 0; c < kColorChannels; ++c)
        for (int i = 0; i < 9; ++i)
            sh[c * 9 + i] += channel[c] * kFactor * basis[i] * kNormalizationConstants[i];
}

#if defined(__SSE2__)

// The three channels ride in the lanes of one vector (the fourth lane is
// unused); every lane sees the same operations in the same order as the
// plain form below, so both give the same bits.
static void Product(const __m128 p[9], const __m128 q[9], __m128 out[9])
{
    // out is cleared before p and q are read, so it must not be either of them; p and q may be the
    // same array.
    for (int k = 0; k < 9; ++k)
        out[k] = _mm_setzero_ps();
    for (const TripleProduct& t : GetTripleProducts().terms)
        out[t.k] = _mm_add_ps(out[t.k], _mm_mul_ps(_mm_mul_ps(p[t.i], q[t.j]), _mm_set1_ps(t.g)));
}

void SphericalHarmonicsL2::LinearToGammaSpace()
{
    __m128 f[9], b[9], c[9];
    for (int i = 0; i < 9; ++i)
    {
        __m128 coeff = _mm_setr_ps(sh[i], sh[9 + i], sh[18 + i], 0.0f);
        // These scales are the reciprocals of 3.5449078 and 2.9567931 below, so scaling in and out
        // cancels for the linear part of the cubic.
        __m128 scale = _mm_set1_ps(i == 0 ? 0.2820948f : 0.33820426f);
        f[i] = _mm_mul_ps(_mm_div_ps(coeff, _mm_set1_ps(kNormalizationConstants[i])), scale);
    }
    // b becomes the square of f and c its cube, each cut back to nine terms; what lies above
    // degree 2 is dropped.
    Product(f, f, b);
    Product(b, f, c);
    for (int i = 0; i < 9; ++i)
    {
        __m128 g = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.3f), f[i]), _mm_mul_ps(_mm_set1_ps(2.0545499f), b[i]));
        g = _mm_add_ps(g, _mm_mul_ps(_mm_set1_ps(0.754545f), c[i]));
        __m128 back = _mm_mul_ps(_mm_mul_ps(g, _mm_set1_ps(i == 0 ? 3.5449078f : 2.9567931f)), _mm_set1_ps(kNormalizationConstants[i]));
        // _mm_store_ps needs a 16-byte aligned address.
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, back);
        sh[i] = lanes[0];
        sh[9 + i] = lanes[1];
        sh[18 + i] = lanes[2];
    }
}

#else

static void Product(const float p[9], const float q[9], float out[9])
{
    for (int k = 0; k < 9; ++k)
        out[k] = 0.0f;
    for (const TripleProduct& t : GetTripleProducts().terms)
        out[t.k] += p[t.i] * q[t.j] * t.g;
}

void SphericalHarmonicsL2::LinearToGammaSpace()
{
    for (int c = 0; c < kColorChannels; ++c)
    {
        float* coeff = sh + c * 9;
        float f[9], b[9], cube[9];
        for (int i = 0; i < 9; ++i)
            f[i] = coeff[i] / kNormalizationConstants[i] * (i == 0 ? 0.2820948f : 0.33820426f);
        Product(f, f, b);
        Product(b, f, cube);
        for (int i = 0; i < 9; ++i)
        {
            // Evaluated left to right as in the vector form; regrouping the terms would change the
            // rounding and the two forms would no longer agree.
            float g = 2.3f * f[i] - 2.0545499f * b[i] + 0.754545f * cube[i];
            coeff[i] = g * (i == 0 ? 3.5449078f : 2.9567931f) * kNormalizationConstants[i];
        }
    }
}

#endif

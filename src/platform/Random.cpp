/*
 * Supplies pseudo-random numbers, random points in simple shapes and smooth 2D noise. The Random
 * methods draw from one shared generator reached through G(), so each draw moves the sequence on
 * for the others, and InitState makes what follows repeatable. PerlinNoise stands apart: it hashes
 * grid corners through a fixed table, so the seed does not affect it.
 */
#include "platform/Random.h"

#include <cmath>

namespace {
// xoshiro128** : small, fast and with a well-known quality record.
struct Rng {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next() {
        // The result and t both need s[1] as it was before the mixing below, so these two lines
        // must stay first.
        uint32_t result = Rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
    void Seed(uint32_t seed) {
        uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        for (auto& v : s) {
            z += 0x9E3779B97F4A7C15ull;
            uint64_t x = z;
            x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
            x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
            v = uint32_t(x ^ (x >> 31));
        }
        // An all-zero state would stay zero for good, since shifts, xors and rotations cannot
        // leave it.
        if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
    }
};
Rng& G() {
    static Rng rng;
    return rng;
}
}  // namespace

void Random::InitState(uint32_t seed) { G().Seed(seed); }
uint32_t Random::NextUInt() { return G().Next(); }
// Keeps the top 24 bits, which a float holds exactly; dividing by 16777215 lets both 0 and 1 come
// out.
float Random::value() { return float(G().Next() >> 8) / float((1u << 24) - 1); }
float Random::Range(float a, float b) { return a + (b - a) * value(); }
int Random::Range(int a, int b) {
    // Also keeps span above zero for the modulo. With a = 3, b = 7 and a draw of 10, the result is
    // 3 + 10 % 4 = 5.
    if (b <= a) return a;
    uint32_t span = uint32_t(b - a);
    return a + int(G().Next() % span);
}

// Draws from the enclosing cube and retries outside the ball, which keeps points evenly spread;
// about 52% of tries succeed.
Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float l = glm::length(p);
        // Retries points so near the centre that dividing by their length would be imprecise or a
        // division by zero.
        if (l > 1e-3f) return p / l;
    }
}
Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

namespace {
const int kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int P(int i) { return kPerm[i & 255]; }
// Eases 0..1 with zero slope at both ends, so neighbouring cells join without creases; 0.5 maps to
// 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Grad(int h, float x, float y) {
    switch (h & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
}  // namespace

float PerlinNoise(float x, float y) {
    // floor rather than truncation keeps the fraction in range for negatives: x = -0.25 gives cell
    // -1 and xf 0.75.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float xf = x - float(xi), yf = y - float(yi);
    float u = Fade(xf), v = Fade(yf);
    // Neighbouring cells hash a shared corner to the same gradient, which makes the noise
    // continuous. The mask in P repeats the pattern every 256 units.
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = Mathf::LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = Mathf::LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    float n = Mathf::LerpUnclamped(x1, x2, v);  // about -1..1
    return Mathf::Clamp01(n * 0.5f + 0.5f);
}

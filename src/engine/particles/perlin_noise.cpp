/*
 * Computes repeatable 2D gradient noise: a shuffled table picks a gradient for each corner of the
 * cell around the point, and the four contributions are blended with a smooth curve.
 */
#include "engine/particles/perlin_noise.h"

#include <cmath>

namespace corvane {
namespace {

// A fixed permutation of 0..255, repeated, so that lattice points hash without a table lookup modulo.
struct Permutation {
    int p[512];
    Permutation() {
        unsigned state = 0x9E3779B9u;
        int values[256];
        for (int i = 0; i < 256; ++i) values[i] = i;
        // A Fisher-Yates shuffle from a fixed seed, so the table is the same on every run.
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            const int j = int((state >> 8) % unsigned(i + 1));
            const int swap = values[i];
            values[i] = values[j];
            values[j] = swap;
        }
        for (int i = 0; i < 512; ++i) p[i] = values[i & 255];
    }
};

const Permutation kPermutation;

// Its slope is 0 at 0 and 1, so neighbouring cells join without a visible crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    // Adding 256 brings negative cells into range: -1 becomes 255. The pattern therefore repeats
    // every 256 units.
    const int xi = int(std::fmod(fx, 256.0f) + 256) & 255, yi = int(std::fmod(fy, 256.0f) + 256) & 255;
    const float dx = x - fx, dy = y - fy;
    const int* p = kPermutation.p;
    // The largest index is 255 + 255 + 1 = 511, the table's last entry.
    const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const float u = Fade(dx), v = Fade(dy);
    const float bottom = Gradient(aa, dx, dy) + (Gradient(ba, dx - 1, dy) - Gradient(aa, dx, dy)) * u;
    const float top =
        Gradient(ab, dx, dy - 1) + (Gradient(bb, dx - 1, dy - 1) - Gradient(ab, dx, dy - 1)) * u;
    // The raw noise lies within about [-1, 1].
    const float value = (bottom + (top - bottom) * v) * 0.5f + 0.5f;
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

}  // namespace corvane

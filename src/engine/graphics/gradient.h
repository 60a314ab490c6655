#pragma once

#include <vector>

#include "base/math.h"
#include "script/object.h"

namespace corvane {

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

/// Colours over [0, 1]: colour and alpha keys, blended linearly or stepped. Without keys it is white.
class Gradient : public Object {
public:
    /// With `Fixed`, a time takes the first key at or after it, and the last key beyond them all.
    Color Evaluate(float time) const;
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);

    GradientMode mode = GradientMode::Blend;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace corvane

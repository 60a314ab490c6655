#pragma once

// Space is left-handed: x right, y up, z forward. Angles are degrees.
// GLM's types start out uninitialised: give every member and local a value, if only {}.

#include <cmath>
#include <glm/common.hpp>
#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>

namespace corvane {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  ///< Its constructor takes w first.
using Matrix4x4 = glm::mat4;   ///< Indexed [column][row].

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr Vector3 kRight{1, 0, 0};
constexpr Vector3 kUp{0, 1, 0};
constexpr Vector3 kForward{0, 0, 1};
constexpr Quaternion kNoRotation{1, 0, 0, 0};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static Color FromVector(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
    Vector4 ToVector() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return min() + size() * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box.
struct Bounds {
    Vector3 center{};
    Vector3 extents{};  ///< Half the size.

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    /// Corner 0 to 7.
    Vector3 Corner(int index) const;
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// The box around this one's corners under `matrix`.
    Bounds Transformed(const Matrix4x4& matrix) const;
    bool operator==(const Bounds&) const = default;
};

struct Ray {
    Vector3 origin{};
    Vector3 direction = kForward;

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    bool operator==(const Ray&) const = default;
};

/// NaN gives 0.
inline float Clamp01(float value) {
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

/// Truncates toward zero, like a cast, but is defined for every input: it saturates, and NaN gives 0.
template <class Integer = int>
Integer SaturatingCast(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    return std::isnan(value) ? 0 : static_cast<Integer>(value);
}

inline bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The unit vector; zero when the length is 1e-5 or less.
template <class Vector>
Vector Normalized(Vector v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector(0);
}

inline Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 p) {
    return Vector3(m[0]) * p.x + Vector3(m[1]) * p.y + Vector3(m[2]) * p.z + Vector3(m[3]);
}

inline Vector3 MultiplyVector(const Matrix4x4& m, Vector3 v) {
    return Vector3(m[0]) * v.x + Vector3(m[1]) * v.y + Vector3(m[2]) * v.z;
}

Matrix4x4 Inverse(const Matrix4x4& matrix);
/// Scales, then rotates, then translates.
Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
/// The inverse of `TRS(translation, rotation, Vector3(1))`, without a general inverse.
Matrix4x4 InverseTR(Vector3 translation, Quaternion rotation);

// These give a unit quaternion for every input; the identity where no rotation is defined.

Quaternion ValidRotation(Quaternion rotation);
/// Applied z, then x, then y.
Quaternion FromEuler(Vector3 degrees);
Quaternion AngleAxis(float degrees, Vector3 axis);
/// The shortest arc that turns `from` into `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to);
/// Turns z into `forward`, with y as near to `up` as it can be.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);

/// The inverse of `FromEuler`, each angle from 0 up to 360.
Vector3 ToEuler(Quaternion rotation);

}  // namespace corvane

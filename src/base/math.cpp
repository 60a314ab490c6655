/*
 * Implements the box, matrix and rotation helpers on top of GLM. Rotations built from an axis or
 * from directions pass through one normalising step, which also turns degenerate results into the
 * identity, so several functions let a division by zero run on into it.
 */
#include "base/math.h"

#include <glm/gtc/quaternion.hpp>

namespace corvane {

Vector3 Bounds::Corner(int index) const {
    // Bits 0, 1 and 2 choose the side on x, y and z: corner 5 lies at +x, -y, +z.
    return center + extents * Vector3(index & 1 ? 1 : -1, index & 2 ? 1 : -1, index & 4 ? 1 : -1);
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    Vector3 reach{};
    // Absolute values add up the farthest reach of each axis. A box with extents of 1, turned 45
    // degrees about z, reaches 0.707 + 0.707 = 1.414 along x.
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(Vector3(matrix[axis]) * extents[axis]);
    return {MultiplyPoint(matrix, center), reach};
}

Matrix4x4 Inverse(const Matrix4x4& matrix) {
    return glm::inverse(matrix);
}

Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(translation, 1)};
}

Matrix4x4 InverseTR(Vector3 translation, Quaternion rotation) {
    // The turn transposed, and the move undone along the turned axes.
    const glm::mat3 back = glm::transpose(glm::mat3_cast(rotation));
    Matrix4x4 inverse(back);
    inverse[3] = Vector4(-(back * translation), 1);
    return inverse;
}

Quaternion ValidRotation(Quaternion rotation) {
    const float squared = glm::dot(rotation, rotation);
    if (std::abs(squared - 1) < 1e-6f) return rotation;
    // A NaN fails the first comparison, so it gives the identity, like zero and infinity.
    return squared > 1e-20f && std::isfinite(squared) ? rotation / std::sqrt(squared) : kNoRotation;
}

Quaternion FromEuler(Vector3 degrees) {
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const float half = degrees * kDegreesToRadians * 0.5f;
    return ValidRotation(Quaternion(std::cos(half), Normalized(axis) * std::sin(half)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    const float w = lengths + glm::dot(from, to);
    // The sum and the cross product form a quaternion of half the angle once normalised: unit
    // vectors at 90 degrees give w 1 and a vector of length 1, hence 0.707 each. A zero vector
    // gives 0/0 here, and so the identity.
    if (w >= lengths * 1e-6f) return ValidRotation(Quaternion(w, glm::cross(from, to)) / lengths);

    // Opposite directions: half a turn about any axis across them, the upright one if possible.
    const Vector3 unit = glm::normalize(from);
    const Vector3 hint = std::abs(unit.y) < 0.99f ? kUp : kRight;
    // Removing the part along `unit` leaves an axis across it; w of 0 means half a turn.
    return ValidRotation(Quaternion(0, hint - unit * glm::dot(hint, unit)));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = forward / glm::length(forward);
    const Vector3 x = Normalized(glm::cross(up, z));
    // Zero when `forward` is parallel to `up`, and also when `forward` is zero, since `Normalized`
    // turns the NaN into zero.
    if (x == Vector3(0)) return FromToRotation(kForward, forward);
    return ValidRotation(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
}

Vector3 ToEuler(Quaternion rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double cosX = std::hypot(m[2].x, m[2].z);
    const double x = std::atan2(-m[2].y, cosX);
    // Looking straight up or down, y and z turn about the same axis; y takes it all.
    const glm::dvec3 radians = cosX > 1e-6
                                   ? glm::dvec3(x, std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y))
                                   : glm::dvec3(x, std::atan2(-m[0].z, m[0].x), 0);
    Vector3 degrees = glm::degrees(radians);
    for (int axis = 0; axis < 3; ++axis) {
        // Tiny negative angles from rounding become tiny positive ones instead of nearly 360; -90
        // becomes 270.
        degrees[axis] = degrees[axis] < -1e-4f ? degrees[axis] + 360 : std::abs(degrees[axis]);
    }
    return degrees;
}

}  // namespace corvane

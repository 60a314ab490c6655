#pragma once

#include <vector>

#include "base/math.h"

namespace corvane {

/// Lines for the scene's authors: what gizmo drawing asks for, kept as a list of coloured segments until
/// `Clear`. The game never shows them.
class Gizmos {
public:
    struct Line {
        Vector3 from{}, to{};
        Color color;
    };

    static Color color();
    static void SetColor(Color color);
    /// Applied to what follows.
    static Matrix4x4 matrix();
    static void SetMatrix(const Matrix4x4& matrix);

    static void DrawLine(Vector3 from, Vector3 to);
    /// The twelve edges of a box.
    static void DrawWireCube(Vector3 center, Vector3 size);

    static const std::vector<Line>& lines();
    static void Clear();
};

}  // namespace corvane

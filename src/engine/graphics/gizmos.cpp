/*
 * Collects coloured line segments in one global state. The current colour and matrix apply to
 * later lines only, because `DrawLine` stores transformed points and a copy of the colour. `Clear`
 * empties the list but keeps the colour and matrix.
 */
#include "engine/graphics/gizmos.h"

#include "base/global.h"

namespace corvane {
namespace {

struct GizmoState {
    Color color = kWhite;
    Matrix4x4 matrix{1};
    std::vector<Gizmos::Line> lines;
};

}  // namespace

Color Gizmos::color() {
    return Global<GizmoState>().color;
}

void Gizmos::SetColor(Color color) {
    Global<GizmoState>().color = color;
}

Matrix4x4 Gizmos::matrix() {
    return Global<GizmoState>().matrix;
}

void Gizmos::SetMatrix(const Matrix4x4& matrix) {
    Global<GizmoState>().matrix = matrix;
}

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
    GizmoState& state = Global<GizmoState>();
    state.lines.push_back({MultiplyPoint(state.matrix, from), MultiplyPoint(state.matrix, to), state.color});
}

void Gizmos::DrawWireCube(Vector3 center, Vector3 size) {
    // `Bounds` takes half the size, measured from the centre.
    const Bounds box{center, size * 0.5f};
    // Corner 0 starts edges to 1, 2 and 4, corner 3 one to 7, and corner 7 none, which makes
    // twelve without duplicates.
    for (int a = 0; a < 8; ++a) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Each edge joins two corners that differ in one axis; take it from the lower one.
            if (!(a & bit)) DrawLine(box.Corner(a), box.Corner(a | bit));
        }
    }
}

const std::vector<Gizmos::Line>& Gizmos::lines() {
    return Global<GizmoState>().lines;
}

void Gizmos::Clear() {
    Global<GizmoState>().lines.clear();
}

}  // namespace corvane

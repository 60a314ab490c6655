/*
 * Records where an object has been and turns that path into a ribbon mesh. LateUpdate adds points
 * at the back of the queue and drops expired ones from the front, so the queue stays ordered from
 * tail to head. CollectDraws walks it the other way and rebuilds the mesh on each call, because
 * the ribbon turns with the camera. Points are world positions, so only localBounds has to convert
 * them.
 */
#include "engine/graphics/trail_renderer.h"

#include "engine/graphics/camera.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace corvane {

// Forgetting the old path keeps the ribbon from stretching between where the object was disabled
// and where it reappears.
void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    points_.clear();
}

// The oldest point is at the front, so expiry can stop at the first one still young enough.
void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    // Comes after expiry, so a trail that has stopped emitting still shrinks away.
    if (!emitting) return;
    const Vector3 head = transform().position();
    // The distance is measured from the last recorded point, not the last frame, so slow movement
    // adds up: at 0.04 a frame and a minimum of 0.1, a point is added on the third frame. The
    // empty test must come first, as back() needs an element.
    if (points_.empty() || glm::length(head - points_.back().position) >= minVertexDistance) {
        points_.push_back({head, now});
    }
}

Bounds TrailRenderer::localBounds() const {
    if (points_.empty()) return {};
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    // The ribbon reaches half its width to each side of the path; the wider end is taken for all
    // points.
    const float width = std::max(startWidth, endWidth) * 0.5f;
    // Starts at a real point, not at the origin, which the path may be far from.
    Bounds box{MultiplyPoint(toLocal, points_.front().position), {}};
    for (const Point& point : points_)
        box.Encapsulate(Bounds{MultiplyPoint(toLocal, point.position), Vector3(width)});
    return box;
}

// One point has no direction, so a ribbon needs two. This only creates the mesh; its geometry is
// whatever CollectDraws last put there.
const Mesh* TrailRenderer::mesh() const {
    if (points_.size() < 2) return nullptr;
    if (!ribbon_) ribbon_ = New<Mesh>();
    return ribbon_;
}

void TrailRenderer::CollectDraws(std::vector<DrawItem>& out) const {
    // The call to mesh() also creates ribbon_ and guarantees two points, so count - 1 below is
    // never zero.
    if (!mesh() || sharedMaterials.empty()) return;
    const Camera* camera = Camera::current();
    const Vector3 eye = camera ? camera->transform().position() : Vector3(0, 0, -10);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    const size_t count = points_.size();
    for (size_t i = 0; i < count; ++i) {
        // From the newest point (the head) back along the path.
        const Point& point = points_[count - 1 - i];
        // The neighbours are clamped at the ends. With 3 points the head uses points 1 and 2, the
        // middle 0 and 2, the tail 0 and 1.
        const Vector3 next = points_[count - 1 - std::min(i + 1, count - 1)].position;
        const Vector3 previous = points_[count - 1 - (i ? i - 1 : 0)].position;
        const Vector3 along = Normalized(previous - next);
        // Perpendicular to both the path and the line to the eye, which turns the flat side to the
        // camera.
        const Vector3 side = Normalized(glm::cross(along, eye - point.position));
        // Goes by the point's place in the list, not its age or distance. Widths 1 to 0 at t =
        // 0.25 give a half width of 0.375.
        const float t = float(i) / float(count - 1);
        const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        vertices.insert(vertices.end(), {point.position - side * half, point.position + side * half});
        uv.insert(uv.end(), {{t, 0}, {t, 1}});
        const Color color = colorGradient ? colorGradient->Evaluate(t) : kWhite;
        colors.insert(colors.end(), 2, color);
        if (i) {
            const int b = int(i) * 2;
            // Each point owns two vertices, so a pair of triangles joins it to the previous point.
            // For i = 1 they are 0, 2, 1 and 1, 2, 3.
            triangles.insert(triangles.end(), {b - 2, b, b - 1, b - 1, b, b + 1});
        }
    }
    ribbon_->SetVertices(std::move(vertices));
    ribbon_->SetUV(std::move(uv));
    ribbon_->SetColors(std::move(colors));
    ribbon_->SetTriangles(std::move(triangles));
    // The vertices are already in world space, so the matrix is the identity.
    out.push_back({ribbon_, 0, 0, Matrix4x4(1)});
}

}  // namespace corvane

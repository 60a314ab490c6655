#pragma once

#include <vector>

#include "base/math.h"
#include "engine/graphics/texture.h"

namespace corvane {

/// Triangles with per-vertex attributes, in submeshes that renderers pair with their materials.
///
/// Attribute arrays other than `vertices` are either empty or as long as it. Setting `vertices` to a
/// different length clears the others and the triangles.
class Mesh : public EngineObject {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return vertices_.size(); }

    void SetVertices(std::vector<Vector3> vertices);
    /// These throw when the length is neither 0 nor the vertex count.
    void SetNormals(std::vector<Vector3> normals);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);

    /// Each submesh is a draw of its own, so a count beyond any real model is refused.
    static constexpr int kMaxSubMeshes = 1 << 16;
    int subMeshCount() const { return submeshes_.size(); }
    /// At least one; refuses more than `kMaxSubMeshes`.
    void SetSubMeshCount(int count);
    /// Indices into the vertices, three to a triangle. Throws for an index out of range.
    const std::vector<int>& GetTriangles(int submesh = 0) const;
    void SetTriangles(std::vector<int> triangles, int submesh = 0);
    /// All submeshes' triangles one after the other.
    std::vector<int> triangles() const;
    /// One submesh of these.
    void SetAllTriangles(std::vector<int> triangles);

    /// The box of the vertices, kept up to date by `SetVertices`.
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    void RecalculateBounds();
    /// Smooth normals from the triangles.
    void RecalculateNormals();
    void Clear();

    /// Reads Wavefront OBJ text: one submesh for each object or group that has faces. Faces are
    /// fanned into triangles, and the winding is turned for this left-handed space.
    static Ref<Mesh> FromObj(const std::string& text, const std::string& what);
    /// A unit quad in the xy plane, facing -z, with UVs from its lower left.
    static Ref<Mesh> Quad(float width = 1, float height = 1);

    /// Bumped by every change, so that the GPU copy follows.
    unsigned version() const { return version_; }
    mutable GpuHandle gpuVertices;
    mutable GpuHandle gpuIndices;
    mutable GpuHandle gpuLayout;

protected:
    void ReleaseResources() override;

private:
    void Touch() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> submeshes_{1};
    Bounds bounds_;
    unsigned version_ = 1;
};

}  // namespace corvane

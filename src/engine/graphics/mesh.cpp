/*
 * Holds a mesh's arrays consistent with each other and builds meshes from OBJ text or as a quad.
 * Vertices come first: the attribute setters check their lengths against the vertex count and
 * SetTriangles checks its indices against it. The array setters and SetSubMeshCount raise the
 * version, by which a GPU copy can tell that it is stale. The builders go through the same
 * setters, so their results pass the same checks.
 */
#include "engine/graphics/mesh.h"

#include <fmt/format.h>
#include <tiny_obj_loader.h>

#include <map>
#include <sstream>

#include "base/error.h"
#include "engine/graphics/gpu_objects.h"

namespace corvane {
namespace {

template <class T>
void RequireLength(const std::vector<T>& values, size_t count, const char* what) {
    if (!values.empty() && values.size() != count) {
        throw Error(fmt::format("{} of a mesh: {} values for {} vertices", what, values.size(), count));
    }
}

}  // namespace

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // A new count makes the per-vertex arrays the wrong length and may leave indices out of range,
    // so they are emptied; the number of submeshes stays. With an equal count they remain valid,
    // so moving vertices keeps the topology. The comparison has to come before the move below.
    if (vertices.size() != vertices_.size()) {
        normals_.clear();
        uv_.clear();
        colors_.clear();
        for (auto& submesh : submeshes_) submesh.clear();
    }
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    RequireLength(normals, vertices_.size(), "normals");
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    RequireLength(uv, vertices_.size(), "UVs");
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    RequireLength(colors, vertices_.size(), "colours");
    colors_ = std::move(colors);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    if (count > kMaxSubMeshes)
        throw Error(
            fmt::format("Mesh.subMeshCount: a mesh has at most {} submeshes, not {}", kMaxSubMeshes, count));
    // Zero and negative counts become 1. Growing adds empty submeshes, and shrinking drops the
    // last ones with their triangles.
    submeshes_.resize(std::max(count, 1));
    Touch();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) {
        throw Error(fmt::format("a mesh of {} submeshes has no submesh {}", subMeshCount(), submesh));
    }
    return submeshes_[submesh];
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
    // Called only for its range check, which throws for a submesh that does not exist.
    GetTriangles(submesh);
    if (triangles.size() % 3)
        throw Error(fmt::format("{} indices make no whole triangles", triangles.size()));
    // Every index is checked before the list is stored, so a throw leaves the submesh as it was.
    // RecalculateNormals indexes the vertices without a test and relies on this.
    for (const int index : triangles) {
        if (index < 0 || index >= vertexCount()) {
            throw Error(
                fmt::format("a triangle's index {} is out of range for {} vertices", index, vertexCount()));
        }
    }
    submeshes_[submesh] = std::move(triangles);
    Touch();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& submesh : submeshes_) all.insert(all.end(), submesh.begin(), submesh.end());
    return all;
}

void Mesh::SetAllTriangles(std::vector<int> triangles) {
    SetSubMeshCount(1);
    SetTriangles(std::move(triangles));
}

void Mesh::RecalculateBounds() {
    // There is no first vertex to start the box from, so an empty mesh gets the default bounds.
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 low = vertices_[0], high = vertices_[0];
    for (const Vector3& v : vertices_) low = glm::min(low, v), high = glm::max(high, v);
    bounds_ = Bounds::FromMinMax(low, high);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size(), Vector3(0));
    for (const auto& submesh : submeshes_) {
        for (size_t i = 0; i + 2 < submesh.size(); i += 3) {
            const Vector3 a = vertices_[submesh[i]], b = vertices_[submesh[i + 1]],
                          c = vertices_[submesh[i + 2]];
            // Clockwise triangles face the viewer in a left-handed space.
            const Vector3 face = glm::cross(b - a, c - a);
            // The cross product is as long as twice the triangle's area, so adding it unnormalised
            // lets large faces weigh more at a shared vertex. For a = (0,0,0), b = (0,1,0), c =
            // (1,0,0) it is (0,0,-1), towards a viewer on the -z side.
            for (int k = 0; k < 3; ++k) normals[submesh[i + k]] += face;
        }
    }
    for (Vector3& n : normals) n = Normalized(n);
    normals_ = std::move(normals);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // One empty submesh is left, since a mesh has at least one.
    submeshes_.assign(1, {});
    bounds_ = {};
    Touch();
}

void Mesh::ReleaseResources() {
    // The handles go to ReleaseGpu instead of being deleted here, because a mesh may die when no
    // graphics context is current.
    ReleaseGpu(GpuKind::Buffer, gpuVertices);
    ReleaseGpu(GpuKind::Buffer, gpuIndices);
    ReleaseGpu(GpuKind::VertexArray, gpuLayout);
}

Ref<Mesh> Mesh::FromObj(const std::string& text, const std::string& what) {
    tinyobj::attrib_t attributes;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning, error;
    std::istringstream stream(text);
    // Materials live in the scene's own files, so .mtl references are ignored.
    struct NoMaterials : tinyobj::MaterialReader {
        bool operator()(const std::string&, std::vector<tinyobj::material_t>*, std::map<std::string, int>*,
                        std::string*, std::string*) override {
            return true;
        }
    } noMaterials;
    // The last argument asks for triangulation, so the loops below can read three indices to a
    // face.
    if (!tinyobj::LoadObj(&attributes, &shapes, &materials, &warning, &error, &stream, &noMaterials, true)) {
        throw Error(fmt::format("{}: not a mesh: {}", what, error.empty() ? warning : error));
    }

    // A vertex for each distinct (position, normal, uv) corner; OBJ is right-handed, so x is mirrored.
    std::map<std::tuple<int, int, int>, int> corners;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::vector<int>> groups;
    for (const auto& shape : shapes) {
        if (shape.mesh.indices.empty()) continue;
        auto& triangles = groups.emplace_back();
        for (size_t face = 0; face < shape.mesh.indices.size() / 3; ++face) {
            int triangle[3];
            for (int k = 0; k < 3; ++k) {
                const auto& index = shape.mesh.indices[face * 3 + k];
                const auto key =
                    std::make_tuple(index.vertex_index, index.normal_index, index.texcoord_index);
                // The map offers the number the next vertex would get. A corner seen before keeps
                // its old number and adds nothing; a cube with 8 positions and a normal for each
                // face ends up with 24 vertices, because each position meets three normals.
                auto [found, added] = corners.emplace(key, int(vertices.size()));
                if (added) {
                    const float* p = &attributes.vertices[size_t(index.vertex_index) * 3];
                    vertices.push_back({-p[0], p[1], p[2]});
                    if (index.normal_index >= 0) {
                        const float* n = &attributes.normals[size_t(index.normal_index) * 3];
                        normals.push_back({-n[0], n[1], n[2]});
                    } else {
                        // A corner without a normal or UV still gets a zero entry, so the three
                        // arrays stay equally long and pass the length checks.
                        normals.push_back({});
                    }
                    if (index.texcoord_index >= 0) {
                        const float* t = &attributes.texcoords[size_t(index.texcoord_index) * 2];
                        uv.push_back({t[0], t[1]});
                    } else {
                        uv.push_back({});
                    }
                }
                triangle[k] = found->second;
            }
            // Mirroring x turns the winding; swapping two corners turns it back.
            triangles.insert(triangles.end(), {triangle[0], triangle[2], triangle[1]});
        }
    }

    auto mesh = New<Mesh>();
    const bool hasNormals = !attributes.normals.empty();
    // Vertices go in first, as the other setters compare against them, and the submeshes must
    // exist before SetTriangles can fill them.
    mesh->SetVertices(std::move(vertices));
    mesh->SetUV(std::move(uv));
    mesh->SetSubMeshCount(std::max<int>(groups.size(), 1));
    for (size_t i = 0; i < groups.size(); ++i) mesh->SetTriangles(std::move(groups[i]), i);
    if (hasNormals) {
        mesh->SetNormals(std::move(normals));
    } else {
        // Needs the triangles in place, and works on the mirrored positions, so these normals need
        // no mirroring of their own.
        mesh->RecalculateNormals();
    }
    return mesh;
}

Ref<Mesh> Mesh::Quad(float width, float height) {
    auto mesh = New<Mesh>();
    const float x = width / 2, y = height / 2;
    // The corners run from the lower left through lower right and upper right to upper left,
    // centred on the origin: a 2 by 1 quad spans -1 to 1 in x and -0.5 to 0.5 in y.
    mesh->SetVertices({{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}});
    mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetNormals(std::vector<Vector3>(4, -kForward));
    mesh->SetColors(std::vector<Color>(4, kWhite));
    // Both triangles run clockwise as seen from -z, matching the normals set above.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

}  // namespace corvane

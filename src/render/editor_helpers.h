#pragma once

#include <string>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/scene/scene_component.h"

namespace corvane {

class SceneObject;

/// Outlines the renderers of its hierarchy and of `renderers` as wire boxes, for the scene's authors; the
/// game itself never asks for it.
class DrawRendererBounds : public SceneComponent {
public:
    bool enableParticle = false;
    bool local = true;
    std::vector<Ref<Transform>> renderers;

    /// Adds the boxes to `Gizmos`.
    void OnDrawGizmosSelected();

private:
    std::vector<Ref<Transform>> transforms;
};

namespace VertexPainter {

enum class PaintType { All = 0, R = 1, G = 2, B = 3, A = 4, Smooth = 5 };

/// What a vertex painting tool keeps on the object it paints.
class VertexPaintObject : public SceneComponent {
public:
    float CubeLength = 0.1f;
    Ref<Mesh> curMesh;
    std::vector<Color> oldColor;
};

/// The painting tool's arithmetic.
class VertexPainterUtils {
public:
    /// The shared mesh of its mesh filter, or of its skinned renderer; null when it has both or neither.
    static Mesh* GetMesh(SceneObject* object);
    static float LinearFalloff(float distance, float brushRadius);
    static Color VTXColorLerp(Color colorA, Color colorB, float value);
    static Color VTXOneChannelLerp(Color colorA, float intensity, float value, PaintType channel);
    /// Each of / : * ? < > | and " becomes "_".
    static std::string SanitizeForFileName(const std::string& name);
};

}  // namespace VertexPainter
}  // namespace corvane

#pragma once

#include "engine/graphics/render_pipeline.h"
#include "support/host_test.h"

namespace corvane {

/// A game with a main camera "eye" at (0, 0, -5) that clears to black, and Lua helpers:
///
///     quad(name, color, position, [queue], [shader])  a 2 x 2 quad facing the camera; gives its renderer
///     pixel(x, y)                                    the colour of a screen pixel after the last frame
class RenderTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Run(R"(
            function quad(name, color, position, queue, shader)
                local object = Host.SceneObject(name)
                local mesh = Host.Mesh()
                mesh.vertices = {Host.Vector3(-1, -1, 0), Host.Vector3(1, -1, 0), Host.Vector3(1, 1, 0),
                                 Host.Vector3(-1, 1, 0)}
                mesh.uv = {Host.Vector2(0, 0), Host.Vector2(1, 0), Host.Vector2(1, 1), Host.Vector2(0, 1)}
                mesh.triangles = {0, 2, 1, 0, 3, 2}
                object:AddComponent(Host.MeshFilter).sharedMesh = mesh
                local material = Host.Material(Host.Shader.Find(shader or "Unlit/Texture"))
                material:SetColor("_Color", color)
                if queue then material.renderQueue = queue end
                local renderer = object:AddComponent(Host.MeshRenderer)
                renderer.sharedMaterial = material
                object.transform.position = position
                return renderer
            end
            local eye = Host.SceneObject("eye")
            eye.tag = "MainCamera"
            camera = eye:AddComponent(Host.Camera)
            camera.clearFlags = Host.CameraClearFlags.SolidColor
            camera.backgroundColor = Host.Color(0, 0, 0, 1)
            eye.transform.position = Host.Vector3(0, 0, -5)
            function pixel(x, y)
                local texture = Host.Texture2D(1, 1)
                texture:ReadPixels(Host.Rect(x, y, 1, 1), 0, 0)
                return texture:GetPixel(0, 0)
            end)");
    }

    static Color Pixel(int x, int y) {
        return RenderPipeline::ReadPixels(nullptr, {float(x), float(y), 1, 1}).at(0);
    }
};

}  // namespace corvane

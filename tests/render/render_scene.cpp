/*
 * Gives the render tests their common scene and a way to keep pictures. RenderSceneTest::SetUp
 * runs a script that defines global helpers for meshes, features and volumes and creates the
 * camera; derived fixtures call it before their own scripts. SaveShot reads a render texture back
 * and writes it as a PNG.
 */
#include "render/render_scene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/texture.h"

namespace corvane {

void SaveShot(const std::string& name, RenderTexture* texture) {
    const char* folder = std::getenv("CORVANE_TEST_SHOTS");
    // An empty variable counts as unset; otherwise the path below would begin at the root of the
    // file system.
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    RenderTexture& source = texture ? *texture : RenderPipeline::screen();
    auto image = New<Texture2D>(source.width(), source.height());
    std::vector<Color> texels =
        RenderPipeline::ReadPixels(&source, {0, 0, float(source.width()), float(source.height())});
    // Makes the picture opaque: whatever alpha the shaders left in the target would show up as
    // transparency in the PNG.
    for (Color& c : texels) c.a = 1;
    image->SetPixels(texels);
    // Binary mode keeps Windows from turning newline bytes of the PNG into two bytes.
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary) << image->EncodeToPNG();
}

void RenderSceneTest::SetUp() {
    HostTest::SetUp();
    // The triangle order 0, 2, 1 makes a quad face -z, towards the camera at z -5, and the same
    // order makes a floor face up. `settings` and `profile` are local to this script, so a test
    // may have a global `settings` of its own; `volume` adds to the hidden list and assigns the
    // whole list again. `features` builds new renderer data on each call, so a second call
    // replaces the features of the first. `pixel` sets the active render texture back to nil, so
    // that later reads fall on the screen again.
    Run(R"(
        local function mesh(vertices)
            local m = Host.Mesh()
            m.vertices = vertices
            m.uv = {Host.Vector2(0, 0), Host.Vector2(1, 0), Host.Vector2(1, 1), Host.Vector2(0, 1)}
            m.triangles = {0, 2, 1, 0, 3, 2}
            m:RecalculateNormals()
            return m
        end
        local function renderer(name, m, color, shader)
            local object = Host.SceneObject(name)
            object:AddComponent(Host.MeshFilter).sharedMesh = m
            local material = Host.Material(Host.Shader.Find(shader or "Unlit/Texture"))
            material:SetColor("_Color", color)
            local r = object:AddComponent(Host.MeshRenderer)
            r.sharedMaterial = material
            return r
        end
        function quad(name, color, position, shader, layer)
            local r = renderer(name, mesh({Host.Vector3(-1, -1, 0), Host.Vector3(1, -1, 0), Host.Vector3(1, 1, 0),
                                            Host.Vector3(-1, 1, 0)}), color, shader)
            r.sceneObject.transform.position = position
            r.sceneObject.layer = layer or 0
            return r
        end
        function floor(name, color, size, shader)
            local s = size / 2
            return renderer(name, mesh({Host.Vector3(-s, 0, -s), Host.Vector3(s, 0, -s), Host.Vector3(s, 0, s),
                                        Host.Vector3(-s, 0, s)}), color, shader)
        end
        function features(...)
            local data = Host.RendererData()
            data.rendererFeatures = {...}
            Host.RenderPipeline.rendererData = data
            return ...
        end
        function override(parameter, value)
            parameter.value = value
            parameter.overrideState = true
        end
        local settings = {}
        local profile = Host.VolumeProfile()
        Host.SceneObject("volume"):AddComponent(Host.Volume).sharedProfile = profile
        function volume(setting)
            settings[#settings + 1] = setting
            profile.components = settings
            return setting
        end
        function pixel(x, y, target)
            Host.RenderTexture.active = target
            local texture = Host.Texture2D(1, 1)
            texture:ReadPixels(Host.Rect(x, y, 1, 1), 0, 0)
            Host.RenderTexture.active = nil
            return texture:GetPixel(0, 0)
        end
        function brightness(c) return (c.r + c.g + c.b) / 3 end
        function rgb(c) return Host.Vector3(c.r, c.g, c.b) end

        local eye = Host.SceneObject("eye")
        eye.tag = "MainCamera"
        camera = eye:AddComponent(Host.Camera)
        camera.clearFlags = Host.CameraClearFlags.SolidColor
        camera.backgroundColor = Host.Color(0, 0, 1, 1)
        eye.transform.position = Host.Vector3(0, 0, -5))");
}

}  // namespace corvane

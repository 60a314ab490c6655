/*
 * Checks shader helper components by what they leave in materials, global shader state and camera
 * flags. The tests build objects from C++, a Lua snippet or scene JSON, change a field or a shader
 * value, advance with Frames and compare. Field changes are expected outside the component after
 * the next frame, while adding, loading and destroying have effects that are checked at once.
 * Keywords, global textures and global integers belong to Shader and not to an object, so a test
 * that changes them touches state shared with others.
 */
#include "render/shader_helpers.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/render_test.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "support/host_test.h"

namespace corvane {
namespace {

using ShaderHelpersTest = HostTest;

// Both shaders have the same source apart from the name, so the name alone decides which
// properties the effect drives. The material is filled before the component is added, because the
// effect takes its starting values from it at that moment.
TEST_F(ShaderHelpersTest, TheInterfaceEffectKeepsToTheGroupsThatItsShaderHas) {
    const std::pair<const char*, bool> cases[] = {{"Morvek/CustomTransparent", false},
                                                  {"Morvek/UIEffect", true}};
    for (const auto& [shaderName, drivesAll] : cases) {
        SCOPED_TRACE(shaderName);
        Ref<SceneObject> object = SceneObject::Create("image");
        auto shader = Shader::Parse(std::string("#shader ") + shaderName +
                                        "\n#pass P\n#vertex\nvoid main(){}\n#fragment\nvoid main(){}\n",
                                    "test");
        auto material = Material::WithShader(shader);
        material->SetInt("_OpenDistort", 1);
        material->SetVector("_MaskMap2_ST", {2, 2, 0, 0});
        material->SetFloat("_DistortMain", 0.5f);
        object->AddComponent<Image>().SetMaterial(material);
        auto& effect = object->AddComponent<UIEffectShader>();
        // For the shader without these groups the fields stay at zero although the material holds
        // (2, 2) and 0.5.
        EXPECT_EQ(effect.MaskMap2_ST, drivesAll ? Vector4(2, 2, 0, 0) : Vector4(0));
        EXPECT_EQ(effect.DistortMain, drivesAll ? 0.5f : 0);

        effect.MaskMap2_ST = {3, 3, 0, 0};
        effect.DistortMain = 0.25f;
        effect.MainTex_ST = {1, 1, 0.5f, 0};
        Frames(1);
        // The main texture's tiling is written for both shaders. The other two must keep the
        // material's own 2 and 0.5 where the shader lacks the group, even though the fields now
        // say 3 and 0.25.
        EXPECT_EQ(material->GetVector("_MainTex_ST"), Vector4(1, 1, 0.5f, 0));
        EXPECT_EQ(material->GetVector("_MaskMap2_ST"), drivesAll ? Vector4(3, 3, 0, 0) : Vector4(2, 2, 0, 0));
        EXPECT_EQ(material->GetFloat("_DistortMain"), drivesAll ? 0.25f : 0.5f);
        // The next case creates another object named "image", and this one would otherwise still
        // be there when its frame runs.
        object->DestroyImmediate();
    }
}

// The "off" camera is disabled before culling is added to it, so the test can tell restoring the
// former state from simply enabling: afterwards the two cameras must read true and false.
TEST_F(ShaderHelpersTest, ACulledCameraIsOffWhileThePipelineRendersAndBackAfter) {
    Run(R"(
        local eye = Host.SceneObject("eye")
        culled = eye:AddComponent(Host.Camera)
        culled.clearFlags = Host.CameraClearFlags.SolidColor
        culled.backgroundColor = Host.Color(1, 1, 1, 1)
        eye:AddComponent(Host.CameraCulling)
        local other = Host.SceneObject("other"):AddComponent(Host.Camera)
        off = Host.SceneObject("off"):AddComponent(Host.Camera)
        off.enabled = false
        off.sceneObject:AddComponent(Host.CameraCulling))");
    // Holds one entry per camera that begins rendering, true if it sits on "eye". Two frames with
    // "other" as the sole rendering camera give exactly {false, false}.
    std::vector<bool> during;
    Connection probe = RenderPipeline::beginCameraRendering().Connect(
        [&](RenderContext&, Camera& camera) { during.push_back(camera.sceneObject().name() == "eye"); });
    Frames(2);
    EXPECT_THAT(during, ElementsAre(false, false));
    Run("eq({culled.enabled, off.enabled}, {true, false})");
    // The white clear never reached the screen.
    EXPECT_NE(RenderPipeline::ReadPixels(nullptr, {5, 5, 1, 1}).at(0), kWhite);
}

TEST_F(ShaderHelpersTest, TheGrayRampBakesOnChangeAndSwitchesItsKeyword) {
    LoadScene(R"([{"name": "gray", "components": [{"type": "artist.ToggleGray", "gradient": {
        "colorKeys": [{"color": [1, 0, 0, 1], "time": 0.5}, {"color": [0, 0, 1, 1], "time": 1}]}}]}])");
    auto& gray = *SceneObject::Find("gray")->GetComponent<artist::ToggleGray>();
    // The keyword is on straight after loading and goes off with the first frame, as the scene
    // does not set isGray.
    EXPECT_TRUE(Shader::IsKeywordEnabled("_OPENFLASH_ON"));
    Frames(1);
    EXPECT_FALSE(Shader::IsKeywordEnabled("_OPENFLASH_ON"));
    Texture2D& ramp = *gray.texture();
    EXPECT_EQ(Shader::GetGlobalTexture("_GradientTexture"), &ramp);
    EXPECT_EQ((std::pair(ramp.width(), ramp.height())), std::pair(255, 1));
    // Stepped: up to the middle the first key, after it the second.
    EXPECT_EQ(ramp.GetPixel(0, 0), (Color{1, 0, 0, 1}));
    // The 255 pixels run from 0 to 254, so 127 is the middle one. This pair pins the step to two
    // neighbouring pixels.
    EXPECT_EQ(ramp.GetPixel(127, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(ramp.GetPixel(128, 0), (Color{0, 0, 1, 1}));

    // A stable gradient does not bind the ramp again; a changed key rebakes it all.
    Shader::SetGlobalTexture("_GradientTexture", nullptr);
    gray.isGray = true;
    Frames(1);
    // The null serves as a marker: had this frame bound the ramp, it would be gone. The keyword
    // still follows isGray, so the two updates are independent.
    EXPECT_EQ(Shader::GetGlobalTexture("_GradientTexture"), nullptr);
    EXPECT_TRUE(Shader::IsKeywordEnabled("_OPENFLASH_ON"));
    // A single key at time 1 covers the whole ramp, hence green at both ends. The address is
    // compared with the earlier one, so rebaking has to reuse the same texture.
    gray.gradient->SetColorKeys({{{0, 1, 0, 1}, 1}});
    Frames(1);
    EXPECT_EQ(Shader::GetGlobalTexture("_GradientTexture"), &ramp);
    EXPECT_EQ(ramp.GetPixel(0, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(ramp.GetPixel(254, 0), (Color{0, 1, 0, 1}));

    SceneObject::Find("gray")->DestroyImmediate();
    EXPECT_FALSE(Shader::IsKeywordEnabled("_OPENFLASH_ON"));
}

using GrayRampDrawTest = RenderTest;

TEST_F(GrayRampDrawTest, WhileGrayWhatTheShaderDrawsTakesTheRampsColour) {
    Run(R"(quad("grey", Host.Color(0.3, 0.5, 0.7, 1), Host.Vector3(0, 0, 0), nil, "Custom/GrayRamp"))");
    auto& gray = SceneObject::Create("gray")->AddComponent<artist::ToggleGray>();
    gray.gradient->SetColorKeys({{{0, 1, 0, 1}, 1}});
    gray.isGray = true;
    Frames(1);
    EXPECT_EQ(Pixel(640, 360), (Color{0, 1, 0, 1}));
    gray.isGray = false;
    Frames(1);
    const Color grey = Pixel(640, 360);
    EXPECT_NEAR(grey.r, 0.3, 0.01);
    EXPECT_NEAR(grey.g, 0.5, 0.01);
    EXPECT_NEAR(grey.b, 0.7, 0.01);
}

// The 3 is planted from outside, and one frame must bring it back to 0.
TEST_F(ShaderHelpersTest, TheRotationCounterIsResetEveryFrame) {
    LoadScene(R"([{"name": "rot", "components": [{"type": "artist.UpdateRotNum"}]}])");
    Shader::SetGlobalInt("_ReverseModel", 3);
    Frames(1);
    EXPECT_EQ(Shader::GetGlobalInt("_ReverseModel"), 0);
}

}  // namespace
}  // namespace corvane

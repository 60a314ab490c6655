/*
 * Renders fish quads with the fish shadow feature on and reads back pixels and the pass's cached
 * materials. The fixture leaves the pass, the shadow material and the parent of the casters in
 * script globals, which the tests then change between frames. One test covers which casters throw
 * a shadow and for which cameras; the other follows the material clones kept for skeletal casters
 * from their making to their clearing. A change to the pass shows only after a further frame.
 */
#include "engine/graphics/shader.h"
#include "render/render_scene.h"

namespace corvane {
namespace {

class FishShadowTest : public RenderSceneTest {
protected:
    // The shadow colour is black at alpha 0.5, so over the blue background it leaves a blue of
    // 0.5. The tests tell shadow from no shadow by that value against 1.
    void SetUp() override {
        RenderSceneTest::SetUp();
        Run(R"(
            features(Host.FishShadowRenderPassFeature())
            pass = Host.FishShadowRenderPassFeature.FeatureInstance.ScriptablePass
            shadowMaterial = Host.Material(Host.Shader.Find("Custom/FishShadow"))
            shadowMaterial:SetColor("_ShadowColor", Host.Color(0, 0, 0, 0.5))
            shadowMaterial:SetVector("_ShadowOffset", Host.Vector4(1.5, 0, 0.5, 0))
            root = Host.SceneObject("fishes"))");
    }
};

TEST_F(FishShadowTest, DrawsTheShadowOfEachCasterThatIsShownOnTheLayersAndCasts) {
    Run(R"(
        fish = quad("fish", Host.Color(1, 1, 1, 1), Host.Vector3(0, 0, 0), nil, 3)
        fish.sceneObject.transform.parent = root.transform)");
    // Each entry is a line of script that spoils one condition; the empty one is the control,
    // where the shadow must appear. The fish is on layer 3 and the usual mask 8 is 1 << 3, so a
    // mask of 1 leaves it out.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"pass.LayerMask = 1", false},
        {"fish.shadowCastingMode = Host.ShadowCastingMode.Off", false},
        {"fish.enabled = false", false},
        {"fish.sceneObject:SetActive(false)", false},
        {"pass.ShadowGameobject = nil", false},
        {"pass.OverrideMaterial = nil", false},
    };
    for (const auto& [change, shadowed] : cases) {
        SCOPED_TRACE(change);
        // Script state outlasts a case, so everything the cases touch is put back before the
        // change is applied. Otherwise one disabled condition would hide the shadow in all the
        // later cases.
        Run(std::string(R"(
            pass.ShadowGameobject, pass.OverrideMaterial, pass.LayerMask = root, shadowMaterial, 8
            fish.shadowCastingMode = Host.ShadowCastingMode.On
            fish.enabled = true
            fish.sceneObject:SetActive(true)
        )") +
            change);
        Frames(1);
        // The shadow lies 1.5 to the right of the fish and half a unit behind it.
        Run(std::string("near(rgb(pixel(830, 360)), Host.Vector3(0, 0, ") + (shadowed ? "0.5" : "1") +
            "), 0.02)");
    }
    // A caster that no camera sees casts nothing, even where its shadow would be in view.
    Run(R"(
        pass.OverrideMaterial = shadowMaterial
        fish.sceneObject.transform.position = Host.Vector3(-6.3, 0, 0)
        shadowMaterial:SetVector("_ShadowOffset", Host.Vector4(2, 0, 0, 0)))");
    Frames(2);
    // The offset of 2 puts the shadow over pixel 60 from either position. What differs is the
    // fish: at x = -6.3 it is wholly outside the view, at -5.9 its edge comes in.
    Run(R"(
        near(rgb(pixel(60, 360)), Host.Vector3(0, 0, 1), 0.02)
        fish.sceneObject.transform.position = Host.Vector3(-5.9, 0, 0))");
    Frames(2);
    Run(R"(
        near(rgb(pixel(60, 360)), Host.Vector3(0, 0, 0.5), 0.02)
        fish.sceneObject.transform.position = Host.Vector3(0, 0, 0)
        shadowMaterial:SetVector("_ShadowOffset", Host.Vector4(1.5, 0, 0.5, 0)))");
    // Cameras that render into textures get the shadow too.
    Run(R"(
        local other = Host.SceneObject("other"):AddComponent(Host.Camera)
        other.clearFlags, other.backgroundColor = Host.CameraClearFlags.SolidColor, Host.Color(0, 0, 1, 1)
        other.sceneObject.transform.position = Host.Vector3(0, 0, -5)
        other.targetTexture = Host.RenderTexture(640, 360, 24)
        target = other.targetTexture)");
    Frames(1);
    // The target is half the screen's size each way, so this is the same spot as (830, 360) above.
    Run("near(rgb(pixel(415, 180, target)), Host.Vector3(0, 0, 0.5), 0.02)");
    // A mask of 0 takes in no layer, so nothing casts and the full blue returns.
    Run("pass.ShadowGameobject, pass.OverrideMaterial, pass.LayerMask = root, shadowMaterial, 0");
    Frames(1);
    Run("near(rgb(pixel(830, 360)), Host.Vector3(0, 0, 1), 0.02)");
}

TEST_F(FishShadowTest, SkeletalCastersGetClonesWithTheirOwnTextureThatLastUntilCleared) {
    // The shader has to be registered before the script below, which makes its quads with it by
    // name.
    Shader::Register(*Shader::Parse(R"(#shader SkeletalAnimation/Fish
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
#pass Skin
#vertex
layout(location = 0) in vec3 in_position;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0)); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)",
                                    "skeletal.glsl"));
    // A mask of -1 has every bit set and so takes in all layers. The textures are 1, 2 and 3 wide,
    // which lets a clone's texture width tell which fish it was filled from. The plain quad casts
    // as well but gets no clone, hence three entries for four casters.
    Run(R"(
        pass.ShadowGameobject, pass.OverrideMaterial, pass.LayerMask = root, shadowMaterial, -1
        fishes = {}
        for i = 1, 3 do
            local fish = quad("fish" .. i, Host.Color(1, 1, 1, 1), Host.Vector3(3 * i - 6, 0, 0), "SkeletalAnimation/Fish")
            fish.sharedMaterial.mainTexture = Host.Texture2D(i, 1)
            fish.sceneObject.transform.parent = root.transform
            fishes[i] = fish
        end
        plain = quad("plain", Host.Color(1, 1, 1, 1), Host.Vector3(0, 2, 0))
        plain.sceneObject.transform.parent = root.transform)");
    Frames(1);
    Run(R"(
        local cache = pass.SkeletalMaterialCache
        eq(#cache, 3)
        for i = 1, 3 do eq(cache[i].mainTexture.width, i) end
        first = {cache[1], cache[2], cache[3]}
        fishes[1].enabled = false)");
    Frames(1);
    // Clones belong to slots, not to fish. With fish 1 hidden, slot 1 keeps its material but now
    // carries the texture of fish 2, and the spare third clone stays in the cache for later use.
    Run(R"(
        local cache = pass.SkeletalMaterialCache
        eq({#cache, cache[1] == first[1], cache[2] == first[2], cache[1].mainTexture.width}, {3, true, true, 2})
        -- A slot that a script empties or destroys gets a new clone.
        Host.EngineObject.DestroyImmediate(cache[2])
        cache[3] = nil
        fishes[1].enabled = true)");
    Frames(1);
    // Slot 1 survives, while slots 2 and 3 hold new clones with the right textures. The list
    // "first" is refilled so that it names the current clones when ClearInstance runs. Reading
    // them afterwards must fail although the script still holds them, which shows that they were
    // destroyed and not merely dropped from the cache. A feature made after the clearing becomes
    // the new FeatureInstance.
    Run(R"(
        local cache = pass.SkeletalMaterialCache
        eq({#cache, cache[1] == first[1], cache[2] == first[2], cache[3] == first[3]}, {3, true, false, false})
        eq({cache[2].mainTexture.width, cache[3].mainTexture.width}, {2, 3})
        first = {cache[1], cache[2], cache[3]}
        Host.FishShadowRenderPassFeature.ClearInstance()
        eq({#pass.SkeletalMaterialCache, pass.OverrideMaterial, pass.ShadowGameobject}, {0, nil, nil})
        for i = 1, 3 do fails("destroyed", function() return first[i].shader end) end

        local second = Host.FishShadowRenderPassFeature()
        eq(Host.FishShadowRenderPassFeature.FeatureInstance == second, true))");
}

}  // namespace
}  // namespace corvane

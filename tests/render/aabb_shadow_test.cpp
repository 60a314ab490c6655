/*
 * Drives the shadow components from Lua scripts and checks what they leave behind: pixels, light
 * camera settings, shader globals and material properties. The fixture builds a light and a helper
 * for boxes; a test then sets up its scene in one script, lets frames run so that the components
 * fit their box and camera, and checks the result in another. Scripts share state through Lua
 * globals such as lightObject and shadow, as a local ends with its script. The order of scripts
 * and frames matters, because the box of one frame takes in the centre of the one before.
 */
#include "render/render_scene.h"

namespace corvane {
namespace {

// Keeps no C++ state of its own: what the tests share are the Lua globals that SetUp defines.
class AabbShadowTest : public RenderSceneTest {
protected:
    void SetUp() override {
        RenderSceneTest::SetUp();
        // A box is a mesh of one triangle with the corners min, max and max. It has no area, yet
        // its bounds span exactly min to max, and with its object left at the origin these are
        // world coordinates too. The renderer is returned because a test can reach the material,
        // the enabled switch and the object from it. Each call makes a new material, so boxes do
        // not share one.
        Run(R"(
            lightObject = Host.SceneObject("light")
            lightObject:AddComponent(Host.Light)
            function box(name, min, max, layer)
                local m = Host.Mesh()
                m.vertices = {min, max, max}
                m.triangles = {0, 1, 2}
                local object = Host.SceneObject(name)
                object.layer = layer or 0
                object:AddComponent(Host.MeshFilter).sharedMesh = m
                local r = object:AddComponent(Host.MeshRenderer)
                r.sharedMaterial = Host.Material(Host.Shader.Find("Unlit/Texture"))
                return r
            end)");
    }
};

// Renders a real shadow with each component and its receiving shader, then compares the brightness
// of three points on the ground. The caster does not hide the dark point from the camera: seen
// from height 10, its edge at z 1 and height 1 covers the ground up to 10 / 9, about 1.11, while
// the point lies at 1.6.
TEST_F(AabbShadowTest, ReceiversDarkenWhereTheLightPutsTheShadow) {
    // The light falls at 45 degrees towards +z, so the shadow of a 2 x 2 caster at height 1 lies one unit
    // further along z than the caster; a camera straight above sees its far half.
    Run(R"(
        lightObject.transform.eulerAngles = Host.Vector3(45, 0, 0)
        camera.sceneObject.transform.position = Host.Vector3(0, 10, 0)
        camera.sceneObject.transform.eulerAngles = Host.Vector3(90, 0, 0)
        function shadowScene(receiver)
            local parent = Host.SceneObject("casters")
            local ground = floor("ground", Host.Color(1, 1, 1, 1), 10, receiver)
            local caster = floor("caster", Host.Color(1, 0, 0, 1), 2)
            caster.sceneObject.transform.position = Host.Vector3(0, 1, 0)
            ground.sceneObject.transform.parent = parent.transform
            caster.sceneObject.transform.parent = parent.transform
            return parent
        end
        function seen(x, z)
            local at = camera:WorldToScreenPoint(Host.Vector3(x, 0, z))
            return brightness(pixel(math.floor(at.x), math.floor(at.y)))
        end)");
    // Pairs a receiver shader with the script that adds its component. The second script uses
    // parent, so it has to run after the shadowScene call that the loop puts in front of it.
    const std::pair<const char*, const char*> cases[] = {
        {"Custom/ShadowReceiver", "lightObject:AddComponent(Host.AABBShadow)"},
        {"Custom/FishShadowReceiver", R"(
            local shadow = lightObject:AddComponent(Host.AABBShadowFish)
            shadow.ParentTransformShadow = {parent.transform})"},
    };
    for (const auto& [receiver, component] : cases) {
        SCOPED_TRACE(receiver);
        Run(std::string("parent = shadowScene('") + receiver + "')\n" + component);
        Frames(1);
        // The fish shadow's materials take its keyword only from an enable after its start.
        Run(R"(
            local shadow = lightObject:GetComponent(Host.AABBShadowFish)
            if shadow then shadow.enabled = false; shadow.enabled = true end)");
        // The pixels read below come from this frame, the first one drawn after the switch off and
        // on.
        Frames(1);
        // The shadow covers z 0 to 2 and x -1 to 1. So (0, 1.6) lies inside it, (0, -2.5) lies in
        // front of both shadow and caster, and (2.5, 1.6) is level with the dark point but past
        // the side. Casters, component and light camera are then destroyed at once, so that the
        // second case does not start with leftovers of the first.
        Run(R"(
            local dark, lit, beside = seen(0, 1.6), seen(0, -2.5), seen(2.5, 1.6)
            assert(dark < 0.6 and lit > 0.9 and beside > 0.9, string.format("%g %g %g", dark, lit, beside))
            Host.EngineObject.DestroyImmediate(parent)
            for _, c in ipairs({Host.AABBShadow, Host.AABBShadowFish}) do
                local shadow = lightObject:GetComponent(c)
                if shadow then Host.EngineObject.DestroyImmediate(shadow) end
            end
            local depth = Host.SceneObject.Find("light/DepthCamera")
            if depth then Host.EngineObject.DestroyImmediate(depth) end)");
    }
}

// A box wider than a float holds gives no place or shape to the light camera, which keeps the last it had.
TEST_F(AabbShadowTest, ABoxBeyondTheFloatsLeavesTheLightCameraAsItWas) {
    // The first box gives a fit with known numbers: half its diagonal is sqrt(9 + 16 + 144) = 13,
    // the camera's height, and its aspect is 3 / 12 = 0.25.
    Run(R"(
        lightObject.transform.eulerAngles = Host.Vector3(90, 0, 0)
        local r = box("box", Host.Vector3(-3, -4, -12), Host.Vector3(3, 4, 12))
        shadow = lightObject:AddComponent(Host.AABBShadow))");
    Frames(1);
    // Each coordinate fits a float, which ends near 3.4e38, but its square of 1e76 does not, so a
    // diagonal worked out in floats becomes infinite.
    Run(R"(
        box("huge", Host.Vector3(-1e38, -1e38, -1e38), Host.Vector3(1e38, 1e38, 1e38)))");
    // The second frame starts from the centre that the huge box left behind, so a bad value
    // carried over from the first would show here.
    Frames(2);
    Run(R"(
        local cam = shadow.lightCam
        near(cam.sceneObject.transform.position, Host.Vector3(0, 13, 0), 1e-4)
        near(cam.aspect, 0.25, 1e-4))");
}

// Counted are the renderers of active objects, switched on or not, on the chosen layers.
TEST_F(AabbShadowTest, TheBoxHoldsEveryRendererOfAnActiveObject) {
    // The light is inactive while the component gets its fields, so the mask is in place when it
    // wakes. Mask 1 is the bit of layer 0 and leaves out the box on layer 5. What remains is "on"
    // and "switched off", whose union runs from (-1, -1, -1) to (1, 1, 6); this is checked before
    // a frame has run.
    Run(R"(
        box("on", Host.Vector3(-1, -1, -1), Host.Vector3(1, 1, 1))
        box("switched off", Host.Vector3(0, 0, 5), Host.Vector3(1, 1, 6)).enabled = false
        hidden = box("hidden", Host.Vector3(-200, 0, 0), Host.Vector3(-199, 1, 1)).sceneObject
        hidden:SetActive(false)
        box("other layer", Host.Vector3(0, 100, 0), Host.Vector3(1, 101, 1), 5)
        lightObject:SetActive(false)
        shadow = lightObject:AddComponent(Host.AABBShadow)
        shadow.layerMask = 1
        lightObject:SetActive(true)
        near(shadow.bounds.min, Host.Vector3(-1, -1, -1))
        near(shadow.bounds.max, Host.Vector3(1, 1, 6)))");
    Frames(1);
    // The frame changes nothing, as the old centre (0, 0, 2.5) lies inside the box. Moving "on"
    // below the hidden object makes it inactive through its parent, though its own switch stays
    // on. The next box is then "switched off", z 5 to 6, stretched to that centre: z 2.5 to 6.
    Run(R"(
        near(shadow.bounds.min, Host.Vector3(-1, -1, -1))
        near(shadow.bounds.max, Host.Vector3(1, 1, 6))
        Host.SceneObject.Find("on").transform.parent = hidden.transform)");
    Frames(1);
    // The box also keeps the centre of the frame before.
    Run(R"(
        near(shadow.bounds.min, Host.Vector3(0, 0, 2.5))
        near(shadow.bounds.max, Host.Vector3(1, 1, 6)))");
}

// Checks the whole fit against numbers worked out by hand, then that an empty box leaves it alone
// and that disabling the component clears its keyword.
TEST_F(AabbShadowTest, TheLightCameraStandsBeforeTheBoxAndFramesIt) {
    Run(R"(
        lightObject.transform.eulerAngles = Host.Vector3(90, 0, 0)
        local r = box("box", Host.Vector3(-3, -4, -12), Host.Vector3(3, 4, 12))
        box("elsewhere", Host.Vector3(100, 0, 0), Host.Vector3(101, 1, 1), 5)
        box("hidden", Host.Vector3(-200, 0, 0), Host.Vector3(-199, 1, 1)).sceneObject:SetActive(false)
        -- Fields come before the start, as from scene data.
        lightObject:SetActive(false)
        shadow = lightObject:AddComponent(Host.AABBShadow)
        shadow.layerMask = 1
        shadow.CameraSize = 1
        lightObject:SetActive(true))");
    Frames(1);
    // Looking down, the camera has world z as its up direction, so the half height is 12 and the
    // aspect 3 / 12. The far plane at 21 reaches past the bottom of the box, 13 + 4 = 17 below the
    // camera. The matrix is compared by what it does to a point with no zero coordinate, so that
    // each column counts.
    Run(R"(
        local cam = shadow.lightCam
        eq(cam.sceneObject.name, "DepthCamera")
        near(shadow.bounds.extents, Host.Vector3(3, 4, 12))
        -- Half the box's diagonal, 13, against the light, which points down.
        near(cam.sceneObject.transform.position, Host.Vector3(0, 13, 0), 1e-4)
        for i, v in ipairs({cam.orthographicSize, cam.aspect, cam.nearClipPlane, cam.farClipPlane}) do
            near(v, ({12, 0.25, 0, 21})[i], 1e-4)
        end
        eq({cam.orthographic, cam.depth, cam.targetTexture == shadow.depthRT}, {true, -100, true})
        eq({shadow.depthRT.width, shadow.depthRT.height, shadow.depthRT.depth}, {1024, 1024, 16})
        eq(Host.Shader.GetGlobalTexture("_ShadowDepthTex") == shadow.depthRT, true)
        local p = Host.Vector4(0.3, -0.2, 0.7, 1)
        near(Host.Shader.GetGlobalMatrix("_LightVP") * p, cam.projectionMatrix * (cam.worldToCameraMatrix * p))
        near(Host.Shader.GetGlobalFloat("_Bias"), 0.03)
        eq(Host.Shader.IsKeywordEnabled("_GLOBALRECEIVESHADOW_ON"), true)

        -- With nothing left to shadow the box is empty, and the camera keeps its last fit.
        Host.EngineObject.DestroyImmediate(Host.SceneObject.Find("box")))");
    // The two boxes still in the scene do not count: one is on layer 5, the other inactive.
    Frames(1);
    Run(R"(
        local cam = shadow.lightCam
        near(cam.sceneObject.transform.position, Host.Vector3(0, 13, 0), 1e-4)
        near(cam.orthographicSize, 12, 1e-4)
        near(cam.aspect, 0.25, 1e-4)
        shadow.enabled = false)");
    // No frame runs in between, so the keyword has to go with the disable itself.
    Run(R"(eq(Host.Shader.IsKeywordEnabled("_GLOBALRECEIVESHADOW_ON"), false))");
}

TEST_F(AabbShadowTest, TheBoxAlwaysHoldsTheLastCentre) {
    // The centre before the first fit is the origin, so the box reaches in x from 0 to 101 and its
    // middle is 50.5.
    Run(R"(
        lightObject.transform.eulerAngles = Host.Vector3(90, 0, 0)
        box("far", Host.Vector3(99, 0, 0), Host.Vector3(101, 1, 1))
        shadow = lightObject:AddComponent(Host.AABBShadow)
        near(shadow.bounds.center.x, 50.5))");
    Frames(1);
    // Now the box reaches from the last centre to the far side: (50.5 + 101) / 2 = 75.75. It
    // closes in on the renderer frame by frame instead of jumping there.
    Run("near(shadow.bounds.center.x, 75.75)");
}

TEST_F(AabbShadowTest, TheFishShadowWritesItsRenderersMaterials) {
    // The two fishes have a material each, and one is inactive. That separates the renderers whose
    // materials are written, which include the resting one, from those that shape the box, which
    // do not.
    Run(R"(
        lightObject.transform.eulerAngles = Host.Vector3(90, 0, 0)
        local parent = Host.SceneObject("fishes")
        local swimming = box("swimming", Host.Vector3(-1, -1, -1), Host.Vector3(1, 1, 1))
        local resting = box("resting", Host.Vector3(49, -1, -1), Host.Vector3(51, 1, 1))
        swimming.sceneObject.transform.parent = parent.transform
        resting.sceneObject.transform.parent = parent.transform
        resting.sceneObject:SetActive(false)
        materials = {swimming.sharedMaterial, resting.sharedMaterial}
        shadow = lightObject:AddComponent(Host.AABBShadowFish)
        shadow.ParentTransformShadow = {parent.transform})");
    Frames(1);
    // The resting fish begins at x 49, so a box that ends before it has left it out. After the
    // first start the receive keyword is still off on both materials; a disable and a new enable
    // switch it on, and destroying the component switches it off again. The disable also gives up
    // the depth texture. Lua counts from 1, hence row + 1 for the vectors numbered from 0.
    Run(R"(
        eq(#shadow.ChildrenShadow, 2)
        assert(shadow.bounds.center.x + shadow.bounds.extents.x < 49, "the resting fish widens the box")
        eq(Host.Shader.IsKeywordEnabled("_SCRIPTENABLESHADOWS"), true)
        -- Each row is the light's view-projection of a point, one coordinate at a time.
        local p = Host.Vector4(0.3, -0.2, 0.7, 1)
        local projected = shadow.m_LightVP * p
        local coordinates = {projected.x, projected.y, projected.z, projected.w}
        for _, m in ipairs(materials) do
            eq({m:GetTexture("_DyShadow") == shadow.depthRT, m:IsKeywordEnabled("_GLOBALRECEIVESHADOW_ON")}, {true, false})
            near(m:GetFloat("_CustomShadowBias"), 0.03)
            for row = 0, 3 do
                local v = m:GetVector("_LightDyVP" .. row)
                near(v.x * p.x + v.y * p.y + v.z * p.z + v.w * p.w, coordinates[row + 1], 1e-4)
            end
        end
        shadow.enabled = true
        shadow.enabled = false
        eq({materials[1]:IsKeywordEnabled("_GLOBALRECEIVESHADOW_ON"), shadow.depthRT}, {false, nil})
        shadow.enabled = true
        eq(materials[2]:IsKeywordEnabled("_GLOBALRECEIVESHADOW_ON"), true)
        Host.EngineObject.DestroyImmediate(shadow)
        eq(materials[2]:IsKeywordEnabled("_GLOBALRECEIVESHADOW_ON"), false))");
    Frames(1);
    // The light camera goes with its component, although the light object itself stays.
    Run(R"(eq(Host.SceneObject.Find("light/DepthCamera"), nil))");
}

TEST_F(AabbShadowTest, PlaneHeightGoesToTheCustomShadowMaterials) {
    // The position has three different coordinates, so the value that arrives tells which axis was
    // read: 3 for z, 2 for y. Each call of heights makes a new setter and fills its fields before
    // the next frame.
    Run(R"(
        local r = box("plane", Host.Vector3(0, 0, 0), Host.Vector3(1, 1, 1))
        r.sceneObject.transform.position = Host.Vector3(1, 2, 3)
        plain = r.sharedMaterial
        shadowed = Host.Material(Host.Shader.Find("Custom/CustomShadowPlane"))
        r.sharedMaterials = {plain, shadowed}
        function heights(mode)
            local setter = Host.SceneObject("setter"):AddComponent(Host.GetFishPlaneHeight)
            setter.enumHeight = mode
            setter.RenderMat = {r}
        end
        heights(Host.GetFishPlaneHeight.EnumHeight["z轴高度"]))");
    Frames(1);
    // The plain material shares the renderer but has neither property, and the setter must not add
    // them.
    Run(R"(
        eq({shadowed:GetInt("_OpenShadow"), shadowed:GetFloat("_PlanWorldSpacePosY")}, {1, 3})
        eq({plain:HasProperty("_OpenShadow"), plain:HasProperty("_PlanWorldSpacePosY")}, {false, false})
        heights(Host.GetFishPlaneHeight.EnumHeight["y轴高度"]))");
    Frames(1);
    // The first setter was not destroyed, so a 2 also shows that it does not put its 3 back over
    // the second one's value.
    Run(R"(eq(shadowed:GetFloat("_PlanWorldSpacePosY"), 2))");
}

// The caster's second material draws the same mesh again as its shadow. The line of sight from the
// camera to the origin passes height 2 at z -4, well in front of the caster at z -1 to 1, so the
// pixel shows the plane below it.
TEST_F(AabbShadowTest, APlaneShadowMaterialFlattensItsMeshOntoThePlane) {
    Run(R"(
        lightObject.transform.eulerAngles = Host.Vector3(90, 0, 0)
        camera.sceneObject.transform.position = Host.Vector3(0, 3, -6)
        camera.sceneObject.transform.eulerAngles = Host.Vector3(20, 0, 0)
        local caster = floor("caster", Host.Color(1, 0, 0, 1), 2)
        caster.sceneObject.transform.position = Host.Vector3(0, 2, 0)
        shadow = Host.Material(Host.Shader.Find("Custom/CustomShadowPlane"))
        shadow:SetFloat("_PlanWorldSpacePosY", 0)
        caster.sharedMaterials = {caster.sharedMaterial, shadow}
        function under()
            local at = camera:WorldToScreenPoint(Host.Vector3(0, 0, 0))
            return rgb(pixel(math.floor(at.x), math.floor(at.y)))
        end)");
    Frames(1);
    // Until _OpenShadow is set, the second material leaves the pixel pure blue.
    Run(R"(
        near(under(), Host.Vector3(0, 0, 1), 0.02)
        shadow:SetInt("_OpenShadow", 1))");
    Frames(1);
    // The shadow halves the blue behind it, where an opaque one would have replaced it.
    Run("near(under(), Host.Vector3(0, 0, 0.5), 0.02)");
}

// A copy of a shadowing light, however it is made, is like a fresh one: one light camera of its own under
// it, rendering into its own depth texture, and eight corners. A light camera that the scene assigned is a
// part of the object, and the copy's is the copy of it.
TEST_F(AabbShadowTest, CopiesMakeTheirOwnLightCameraOnce) {
    // The light carries three components: two that build a camera and one that is given its camera
    // before the first frame. That makes three children, two of them named DepthCamera.
    Run(R"(
        box("caster", Host.Vector3(-1, 0, -1), Host.Vector3(1, 2, 1))
        lightObject:AddComponent(Host.AABBShadow)
        fish = lightObject:AddComponent(Host.AABBShadowFish)
        local assigned = Host.SceneObject("assigned")
        assigned.transform.parent = lightObject.transform
        lightObject:AddComponent(Host.AABBShadowFish).lightCam = assigned:AddComponent(Host.Camera))");
    // The originals build their cameras here, so the copies below start with copied children and
    // have to end up with no extra ones.
    Frames(1);
    // The last copy is taken from a copy that has not yet seen a frame. Its corner list would hold
    // 16 entries if the new eight were added to the copied eight.
    Run(R"(
        local Object = Host.EngineObject
        copies = {Object.Instantiate(lightObject), lightObject:Clone(), Object.Instantiate(fish).sceneObject}
        copies[4] = Object.Instantiate(copies[1])
        -- Before the first frame too, which refits the box.
        eq(#copies[4]:GetComponent(Host.AABBShadow).boundsVertexList, 8))");
    Frames(1);
    // The table own holds the copy's direct children, so finding a light camera in it proves that
    // the component does not still point at the original's.
    Run(R"(
        for _, copy in ipairs(copies) do
            local built, own = 0, {}
            for i = 0, copy.transform.childCount - 1 do
                local child = copy.transform:GetChild(i).sceneObject
                if child.name == "DepthCamera" then built = built + 1 end
                own[child] = true
            end
            eq({built, copy.transform.childCount}, {2, 3})
            local shadow = copy:GetComponent(Host.AABBShadow)
            local fishes = copy:GetComponentsInChildren(Host.AABBShadowFish)
            for _, made in ipairs({shadow, fishes[1]}) do
                eq({#made.boundsVertexList, own[made.lightCam.sceneObject]}, {8, true})
                eq({made.lightCam.sceneObject.name, made.lightCam.targetTexture == made.depthRT}, {"DepthCamera", true})
            end
            eq({own[fishes[2].lightCam.sceneObject], fishes[2].lightCam.sceneObject.name}, {true, "assigned"})
        end)");
}

}  // namespace
}  // namespace corvane

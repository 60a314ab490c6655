/*
 * Checks how a fish is moved, turned and given screen-space hit areas, and how the manager drives
 * many fish in a frame. An update runs the BeforeUpdate hook, advances along the spline, turns the
 * fish by its swim type, places the 2D colliders from the boxes in its model and ends with
 * EndUpdate. The manager does this for its registered fish, and tests also call update or a single
 * collider step directly to look at one stage. The camera, the manager and the fish builder are
 * Lua globals shared by the scripts of a test.
 */
#include "support/host_test.h"

namespace corvane {
namespace {

/// A main camera at the origin looking along z, the manager on it, and fish whose model has one "aim_box"
/// and one "normal_box", swimming toward -x at depth 20.
class CSFishTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // project() holds only while the camera stands at the origin and looks along z; with a
        // field of view of 60 it puts (2, 0, 20) at about (702, 360). In make_fish the order of
        // the collider list matters: the first object becomes the hit box for normal_box, the
        // second the marker for aim_box. fish_camera stays unset, so a fish goes through the
        // manager's camera unless a test gives it one.
        Run(R"(
            H, Object, V = Host, Host.SceneObject, Host.Vector3
            local eye = Object("camera")
            eye.tag = "MainCamera"
            camera = eye:AddComponent(H.Camera)
            camera.farClipPlane = 100
            mgr = H.CSFishMgr.Instance
            mgr.fishing_camera, mgr.canvas_width, mgr.canvas_height, mgr.scale_factor = camera, 1280, 720, 1
            Type = H.CSFish.FishSwimType

            -- Where the camera puts a point, worked out by hand.
            function project(p)
                local tan = math.tan(math.rad(camera.fieldOfView / 2))
                return V(640 * (1 + p.x / (p.z * tan * 1280 / 720)), 360 * (1 + p.y / (p.z * tan)), p.z)
            end

            function child(name, parent, position)
                local object = Object(name)
                object.transform:SetParent(parent.transform, false)
                object.transform.localPosition = position or V(0, 0, 0)
                return object
            end

            function make_fish(swim_type, model_type)
                local root = Object("fish")
                root.transform.position = V(0, 0, 20)
                local model = child("model", root)
                local aim = child("aim_box", model, V(0.5, 0.25, 0))
                aim:AddComponent(H.MeshCollider)
                local box = child("normal_box", model)
                box:AddComponent(H.MeshCollider)
                box.transform.localScale = V(2, 1, 1)
                local spline = root:AddComponent(H.CardinalSplineTo)
                spline:SetLineData(10, {V(0, 0, 20), V(-10, 0, 20)})
                spline:Init()
                local fish = H.CSFish()
                fish.fish, fish.cardinal_spline_to, fish.swim_type = root, spline, swim_type
                fish.fish_model_type = model_type or "3D"
                fish.swim_fish = model
                local hit, marker = Object("hit"), Object("marker")
                hit:AddComponent(H.BoxCollider2D)
                fish:set_collider2ds({hit, marker})
                mgr:AddFishForUpdate(fish)
                return fish, {root = root, model = model, aim = aim, box = box, hit = hit, marker = marker}
            end)");
    }
};

TEST_F(CSFishTest, FacesAsEachSwimTypeSays) {
    // The checks are stored as closures and run after the frames, when the fish have covered about
    // 1 of their 10 units and are still swimming. ANIM_TURN must stop at 90 * 0.5 = 45 degrees,
    // although its updates come at intervals that need not add up to 0.5 s. A swim type of 0 means
    // unset and may be assigned again, while values outside the enumeration are refused.
    Run(R"(
        local cases = {
            {Type.NONE, function(t) near(t.localEulerAngles, V(0, 0, 0)) end},
            {Type.TANGENT, function(t) near(t.forward, V(-1, 0, 0)); near(t.up, V(0, 1, 0)) end},
            {Type.FLIP_X, function(t) near(t.localScale, V(1, 1, 1)); near(t.forward, V(0, 0, 1)) end},
            {Type.FLIP_X_WITH_PLAYER_SIT, function(t) near(t.forward, V(0, 0, 1)) end},
            {Type.ROTATE_X, function(t) near(t.forward, V(-1, 0, 0)) end},
            {Type.ANIM_TURN, function(t) near(t.localEulerAngles.x, 45) end},
            {Type.KEEP_UP, function(t) near(t.forward, V(-1, 0, 0)); near(t.up, V(0, 0, 1)) end},
            {Type.KEEP_ROTATE_X, function(t) near(t.localEulerAngles, V(0, 0, 90)) end},
        }
        checks = {}
        for i, case in ipairs(cases) do
            local fish, parts = make_fish(case[1])
            if case[1] == Type.ANIM_TURN then
                fish.rotation_time, fish.rotation_speed, fish.update_interval = 0.5, 90, 0.1
            end
            checks[i] = function() case[2](parts.root.transform) end
        end
        local fish = Host.CSFish()
        eq(fish.swim_type, 0)  -- unset, which turns the fish no way
        for _, bad in ipairs({9, -1, 2^31}) do
            fails("CSFish.swim_type expects", function() fish.swim_type = bad end)
        end
        fish.swim_type = Type.KEEP_UP
        fish.swim_type = 0
        eq(fish.swim_type, 0))");
    Frames(60);
    Run(R"(for _, check in ipairs(checks) do check() end)");
}

TEST_F(CSFishTest, MirroredFishFlipWithTheirDirectionAndTheirModel) {
    Run(R"(
        tangent, parts = make_fish(Type.TANGENT)
        tangent.flip_type = 1
        inverse = make_fish(Type.FLIP_X)
        inverse.inverse = true)");
    Frames(3);
    // The inverse fish is both mirrored in x and turned by 180 degrees about y. Together these
    // leave its local x axis pointing along world +x and reverse only its z axis.
    Run(R"(
        near(parts.root.transform.localScale, V(1, 1, 1))
        near(parts.root.transform.forward, V(-1, 0, 0))
        near(inverse.fish.transform.localScale, V(-1, 1, 1))
        near(inverse.fish.transform.localEulerAngles.y, 180))");
}

TEST_F(CSFishTest, AimPointsAndHitBoxesSitOnTheProjectedBoxes) {
    Run(R"(
        fish, parts = make_fish(Type.TANGENT)
        fish.fish_camera = camera)");
    Frames(20);
    // With its own camera a fish gets a hit box that bounds the eight projected corners of
    // normal_box. Facing -x turns the box's long side along the depth, so it reaches from about 19
    // to 21, and the aim box lies at 20.5. A far plane at 19 therefore still takes in the nearest
    // corners but not the aim point, and one at 10 excludes both.
    Run(R"(
        fish:update()  -- the path has moved on since the frame's update
        local expected = project(parts.aim.transform.position)
        near(parts.marker.transform.position, V(expected.x, expected.y, 0))
        local min, max = V(math.huge, math.huge, 0), V(-math.huge, -math.huge, 0)
        local matrix = parts.box.transform.localToWorldMatrix
        for _, x in ipairs({-0.5, 0.5}) do for _, y in ipairs({-0.5, 0.5}) do for _, z in ipairs({-0.5, 0.5}) do
            local s = project(matrix:MultiplyPoint(V(x, y, z)))
            min, max = V(math.min(min.x, s.x), math.min(min.y, s.y), 0), V(math.max(max.x, s.x), math.max(max.y, s.y), 0)
        end end end
        local hit = parts.hit:GetComponent(H.BoxCollider2D)
        near(hit.size, H.Vector2(max.x - min.x, max.y - min.y))
        near(parts.hit.transform.position, (min + max) * 0.5)
        eq({parts.hit.activeSelf, parts.marker.activeSelf}, {true, true})

        -- A fish without a hit box still has its aim point in the second place.
        local marker = Object("marker")
        fish:set_collider2ds({[2] = marker})
        fish:update_aim_collider2d()
        near(marker.transform.position, V(expected.x, expected.y, 0))
        fish:set_collider2ds({parts.hit, parts.marker})

        -- Beyond the far plane both hide; one corner inside keeps the hit box.
        camera.farClipPlane = 19
        fish:update_aim_collider2d()
        fish:update_normal_collider2d()
        eq({parts.hit.activeSelf, parts.marker.activeSelf}, {true, false})
        camera.farClipPlane = 10
        fish:update_normal_collider2d()
        eq(parts.hit.activeSelf, false))");
}

TEST_F(CSFishTest, WhatACameraProjectsWithReachesTheNextFishOfTheFrame) {
    // The literal needs the lua delimiter because the script contains a parenthesis followed by a
    // quote, which would end a plain one. The first fish updates before the camera changes, so
    // matrices kept from that update would put the second fish's marker in the wrong place. The
    // order of the cases matters: the two resets undo the two assignments, and the second round
    // starts from the same camera. Corners are compared only for a fish with its own camera, as
    // the other kind does not get its hit box from them.
    Run(R"lua(
        fishes, parts = {}, {}
        for i = 1, 2 do fishes[i], parts[i] = make_fish(Type.TANGENT) end
        parts[2].root.transform.position = V(3, -2, 25)
        shifted = function(move)
            local place = camera.transform.position
            move()
            local view, projection = camera.worldToCameraMatrix, camera.projectionMatrix
            camera.transform.position, camera.fieldOfView = place, 60
            return view, projection
        end
        local view = shifted(function() camera.transform.position = V(2, 1, -3) end)
        local _, projection = shifted(function() camera.fieldOfView = 35 end)
        cases = {
            {"view", function() camera.worldToCameraMatrix = view end},
            {"projection", function() camera.projectionMatrix = projection end},
            {"reset view", function() camera:ResetWorldToCameraMatrix() end},
            {"reset projection", function() camera:ResetProjectionMatrix() end},
        }
        -- A fish with its own camera and one that goes through the manager's.
        for _, own in ipairs({true, false}) do
            for _, fish in ipairs(fishes) do fish.fish_camera = own and camera or nil end
            for _, case in ipairs(cases) do
                fishes[1]:update()
                case[2]()
                fishes[2]:update()
                local at = camera:WorldToScreenPoint(parts[2].aim.transform.position)
                local place = parts[2].marker.transform.position
                if math.abs(place.x - at.x) > 0.5 or math.abs(place.y - at.y) > 0.5 then
                    error(case[1] .. (own and " (own camera)" or "") .. ": the aim point is at " ..
                        tostring(place) .. ", the camera puts the box at " .. tostring(at))
                end
                if own then
                    local min, max = V(math.huge, math.huge, 0), V(-math.huge, -math.huge, 0)
                    local matrix = parts[2].box.transform.localToWorldMatrix
                    for _, x in ipairs({-0.5, 0.5}) do for _, y in ipairs({-0.5, 0.5}) do for _, z in ipairs({-0.5, 0.5}) do
                        local s = camera:WorldToScreenPoint(matrix:MultiplyPoint(V(x, y, z)))
                        min = V(math.min(min.x, s.x), math.min(min.y, s.y), 0)
                        max = V(math.max(max.x, s.x), math.max(max.y, s.y), 0)
                    end end end
                    near(parts[2].hit.transform.position, (min + max) * 0.5, 0.5)
                end
            end
        end)lua");
}

TEST_F(CSFishTest, AFishWithoutAPathFailsItsUpdateAndTheOthersGoOn) {
    // Position (-7, -7) marks a hit box that no update has touched. One fish has its path unset
    // and another has the component destroyed, since both must fail alike.
    Run(R"(
        lines, record = recorder()
        fishes, parts = {}, {}
        for i = 1, 3 do
            fishes[i], parts[i] = make_fish(Type.TANGENT)
            fishes[i].fish_camera = camera
            fishes[i].BeforeUpdate = function() record("before", i) end
            fishes[i].EndUpdate = function() record("end", i) end
            parts[i].hit.transform.position = V(-7, -7, 0)
        end
        fishes[2].cardinal_spline_to = nil
        H.EngineObject.DestroyImmediate(parts[3].root:GetComponent(H.CardinalSplineTo)))");
    Frames(1);
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("path"), HasSubstr("path")));
    // The manager goes from the fish added last to the first. BeforeUpdate still runs for the two
    // without a path, but their updates stop before the colliders move and before EndUpdate. The
    // manager logs such an error and carries on; a direct call to update raises it to the caller.
    Run(R"(
        eq(lines, {"before 3", "before 2", "before 1", "end 1"})
        for i = 2, 3 do near(parts[i].hit.transform.position, V(-7, -7, 0)) end
        eq(parts[1].hit.transform.position.x ~= -7, true)
        fails("path", function() fishes[2]:update() end)
        fails("path", function() fishes[3]:update() end))");
}

// Boxes destroyed with their model have no place to project: the update fails there, as without a path, and
// a new model mends it.
TEST_F(CSFishTest, AFishWhoseBoxesAreGoneFailsItsUpdate) {
    Run(R"(
        lines, record = recorder()
        fish, parts = make_fish(Type.TANGENT)
        fish.EndUpdate = function() record("end") end
        H.EngineObject.DestroyImmediate(parts.model))");
    Frames(1);
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("the aim box is missing or has been destroyed")));
    // The update stopped at the aim box, so the log holds one message and EndUpdate never ran.
    // Destroyed boxes are an error, but a model that has no aim_box from the start is not: the new
    // one has only a normal_box and updates to the end.
    Run(R"(
        eq(lines, {})
        fails("the aim box", function() fish:update_aim_collider2d() end)
        fails("the normal box", function() fish:update_normal_collider2d() end)
        local model = child("model", parts.root)
        child("normal_box", model):AddComponent(H.MeshCollider)
        fish.swim_fish = model
        fish:update()
        eq(lines, {"end"}))");
}

TEST_F(CSFishTest, WithoutItsOwnCameraAFishMapsTheCanvas) {
    // The hit box is placed from the box's world x and z, and its height of 7 plays no part. With
    // inverse set, the offsets are taken from half the canvas and then scaled: (640 - 1) * 0.5 =
    // 319.5 and (360 - 2) * 0.5 = 179. A small-collider fish projects the box's position through
    // the manager's camera instead, without the scale factor. In both modes the size is the box's
    // own scale, 2 by 1, not a projected one.
    Run(R"(
        fish, parts = make_fish(Type.NONE)
        fish.inverse = true
        mgr.scale_factor = 0.5
        parts.box.transform.position = V(1, 7, 2)
        fish:update_normal_collider2d()
        local hit = parts.hit:GetComponent(H.BoxCollider2D)
        near(parts.hit.transform.position, V((640 - 1) * 0.5, (360 - 2) * 0.5, 0))
        near(hit.size, H.Vector2(2, 1))

        fish.is_small_collider_fish = true
        parts.box.transform.position = V(2, 0, 20)
        fish:update_normal_collider2d()
        local at = project(V(2, 0, 20))
        near(parts.hit.transform.position, V(at.x, at.y, 0))
        near(hit.size, H.Vector2(2, 1)))");
}

TEST_F(CSFishTest, ThreeDimensionalFishTellTheirMaterialsWhichWayTheyFace) {
    // The renderers are added after make_fish has assigned the model, so swim_fish is cleared and
    // assigned again to have them picked up.
    Run(R"(
        fish, parts = make_fish(Type.TANGENT)
        marked, plain = H.Material(nil), H.Material(nil)
        marked:SetInt("_RotEnum", 7)
        local a = child("skin", parts.model):AddComponent(H.MeshRenderer)
        local b = child("fins", parts.model):AddComponent(H.MeshRenderer)
        a.sharedMaterial, b.sharedMaterial = marked, plain
        fish.swim_fish = nil
        fish.swim_fish = parts.model
        fish:set_collider2ds({parts.hit, parts.marker}))");
    Frames(3);
    // The fish writes to a copy of a material that has the _RotEnum property, so the shared
    // original keeps its 7. A material without the property is left in place and not copied.
    Run(R"(
        local a, b = parts.model:GetAllComponents(H.MeshRenderer)[1], parts.model:GetAllComponents(H.MeshRenderer)[2]
        eq({a.sharedMaterial:GetInt("_RotEnum"), marked:GetInt("_RotEnum"), b.sharedMaterial == plain}, {1, 7, true}))");
}

TEST_F(CSFishTest, TheManagerUpdatesEachFishOnItsIntervalAndSurvivesRemovals) {
    Run(R"(
        times = {}
        slow = make_fish(Type.NONE)
        slow.update_interval = 0.1
        slow.EndUpdate = function() times[#times + 1] = H.Time.time end)");
    Frames(40);
    // A fish is due only when more than its interval has passed. At 60 frames a second that is the
    // seventh frame, so 40 frames give at least five updates. A time scale of 0 stops the updates
    // altogether.
    Run(R"(
        eq(#times >= 5, true)
        for i = 2, #times do eq(times[i] - times[i - 1] > 0.1, true) end
        H.Time.timeScale = 0
        count = #times)");
    Frames(10);
    Run(R"(
        eq(#times, count)
        H.Time.timeScale = 1
        mgr:RemoveFromUpdate(slow)

        updates = {}
        fishes = {}
        for i = 1, 4 do
            local fish = make_fish(Type.NONE)
            fish.EndUpdate = function() updates[i] = (updates[i] or 0) + 1 end
            fishes[i] = fish
        end
        -- The last removes itself and the first; the third removes two more.
        fishes[4].EndUpdate = function()
            updates[4] = (updates[4] or 0) + 1
            mgr:RemoveFromUpdate(fishes[4]); mgr:RemoveFromUpdate(fishes[1])
        end
        fishes[3].EndUpdate = function()
            updates[3] = (updates[3] or 0) + 1
            mgr:RemoveFromUpdate(fishes[3]); mgr:RemoveFromUpdate(fishes[2])
        end)");
    Frames(1);
    // The fourth fish updates first and removes itself and the first, then the third removes
    // itself and the second. The list thus shrinks at both ends during the walk, and no fish may
    // be updated twice. Once the manager's object is destroyed, Instance hands out a different
    // manager.
    Run(R"(
        for i = 1, 4 do eq((updates[i] or 0) <= 1, true) end
        eq({updates[3], updates[4]}, {1, 1})
        H.EngineObject.DestroyImmediate(mgr.sceneObject)
        eq(H.CSFishMgr.Instance ~= mgr, true))");
}

TEST_F(CSFishTest, HooksMayDestroyTheFishOrReplaceItsLists) {
    // The first two fish lose their colliders, model or whole object inside their own
    // BeforeUpdate, so the rest of the update must look these up again after the hook. The third
    // swims along +z, which is also the up direction of KEEP_UP; a cross product of the two is
    // zero and cannot supply a sideways axis.
    Run(R"(
        local replaced, parts = make_fish(Type.TANGENT)
        replaced.BeforeUpdate = function()
            replaced:set_collider2ds({})
            replaced.swim_fish = nil
        end
        local doomed, doomedParts = make_fish(Type.KEEP_UP)
        doomed.BeforeUpdate = function() H.EngineObject.DestroyImmediate(doomedParts.root) end
        -- Straight along the up hint: the look rotation must still be a rotation.
        local upward, upParts = make_fish(Type.KEEP_UP)
        upParts.root:GetComponent(H.CardinalSplineTo):SetLineData(10, {V(0, 0, 20), V(0, 0, 30)})
        rotation = upParts.root.transform)");
    Frames(5);
    // A quaternion is a rotation only at length 1, so a zero or NaN result from the parallel
    // directions would fail here.
    Run(R"(
        local q = rotation.rotation
        near(math.sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1))");
}

TEST_F(CSFishTest, ABulletGetsTheTriggerOfAScreenHitBox) {
    // The bullet starts far from the hit box, so that the later move creates the overlap. The
    // handler table is attached before InitAllLuaFunction is called.
    Run(R"(
        fish, parts = make_fish(Type.TANGENT)
        fish.fish_camera = camera
        bullet = Object("bullet")
        local collider = bullet:AddComponent(H.BoxCollider2D)
        collider.isTrigger, collider.size = true, H.Vector2(4, 4)
        bullet.transform.position = V(-100, -100, 0)
        local script = bullet:AddComponent(H.LuaFullBehaviour)
        hits = {}
        script:AttachLuaBehavior({OnTriggerEnter2D = function(self, other) hits[#hits + 1] = other.sceneObject.name end})
        script:InitAllLuaFunction())");
    Frames(3);
    Run(R"(
        eq(hits, {})
        bullet.transform.position = parts.hit.transform.position)");
    Frames(4);
    // The overlap lasts for several frames but is reported once, on entry. The marker cannot
    // appear in the list, because it has no collider.
    Run(R"(eq(hits, {"hit"}))");
}

}  // namespace
}  // namespace corvane

/*
 * Checks collision queries and overlap events, in two and three dimensions, from the scripts'
 * side. Queries such as Raycast and OverlapPoint answer at once from where colliders are now, so
 * they need no frame. Enter, stay and exit events come only as frames run, so those tests move a
 * body, run frames, and compare the recorded calls. The scenes are built with the script helpers
 * that the fixture defines, and expected distances follow from the sizes and places given there.
 */
#include "support/host_test.h"

namespace corvane {
namespace {

class PhysicsTest : public HostTest {
protected:
    // The base set-up goes first because Run needs the host it prepares. The helpers are globals,
    // so each later Run can use them. Listeners look up note when an event arrives, which is why a
    // test may assign a fresh recorder to calls and note and have older listeners write to it.
    // Collision events hand over an object with a gameObject, trigger events one with a
    // sceneObject, so listen tells them apart by name.
    void SetUp() override {
        HostTest::SetUp();
        Run(R"(
            Object, Vector2, Vector3 = Host.SceneObject, Host.Vector2, Host.Vector3
            calls, note = recorder()
            function body(name, class, x, y, z)
                local object = Object(name)
                object.transform.position = Vector3(x, y, z or 0)
                return object:AddComponent(class)
            end
            -- A listener that notes the events it gets, with the other object's name.
            function listen(collider, events)
                local behaviour = collider.sceneObject:AddComponent(Host.LuaFullBehaviour)
                local t = {}
                for event in events:gmatch("%w+") do
                    t[event] = function(self, other)
                        local name = event:find("Collision") and other.gameObject.name or other.sceneObject.name
                        note(self.sceneObject.name, event, name)
                    end
                end
                behaviour:AttachLuaBehavior(t)
                behaviour:InitAllLuaFunction()
                return behaviour
            end)");
    }
};

TEST_F(PhysicsTest, RaysAndBoxesHitTheNearestColliderOnTheirLayers) {
    // Layer masks are bit sets: 4 is layer 2 alone, -5 is every layer but that one, and -1 is all
    // of them. In the box casts, the box at x = 3 spans 2 to 4 and meets the sphere of radius 4,
    // whereas the one at x = 10 starts at 9 and passes it by. The last part changes a mesh in
    // place and then swaps meshes, so a collision shape kept from an earlier state would give a
    // wrong answer.
    Run(R"(
        local close = body("near", Host.BoxCollider, 0, 0, 5)
        local far = body("far", Host.SphereCollider, 0, 0, 10)
        local trigger = body("trigger", Host.BoxCollider, 0, 0, 2)
        trigger.isTrigger = true
        far.radius = 2
        local ray = Host.Ray(Vector3(0, 0, 0), Vector3(0, 0, 1))
        local Physics = Host.Physics

        local hit, info = Physics.Raycast(ray)
        eq({hit, info.collider == trigger}, {true, true})
        near(info.distance, 1.5)
        hit, info = Physics.Raycast(ray, 100, -5, Host.QueryTriggerInteraction.Ignore)
        eq({hit, info.collider == close, info.transform == close.transform}, {true, true, true})
        near(info.point, Vector3(0, 0, 4.5))
        near(info.normal, Vector3(0, 0, -1))

        close.sceneObject.layer = 2  -- ignored by ray casts unless asked for
        Physics.queriesHitTriggers = false
        hit, info = Physics.Raycast(ray)
        eq(info.collider == far, true)
        near(info.distance, 8)
        eq(Physics.Raycast(ray, 7.9), false)
        eq((Physics.Raycast(ray, 100, 4)), true)

        -- Moved and scaled colliders are found where they are now.
        far.transform.localScale = Vector3(2, 2, 2)
        close.transform.position = Vector3(0, 30, 0)
        hit, info = Physics.Raycast(ray, 100, -1)
        near(info.distance, 6)

        hit, info = Physics.BoxCast(Vector3(3, 0, 0), Vector3(1, 1, 1), Vector3(0, 0, 1))
        eq({hit, info.collider == far}, {true, true})
        eq(Physics.BoxCast(Vector3(10, 0, 0), Vector3(1, 1, 1), Vector3(0, 0, 1)), false)
        Host.EngineObject.DestroyImmediate(far.sceneObject)
        eq(Physics.Raycast(ray, 100, -1), false)

        -- A mesh collider has its mesh's triangles, and follows the mesh.
        local wall = body("wall", Host.MeshCollider, 0, 0, 20)
        eq(Physics.Raycast(ray, 100, -1), false)
        local mesh = Host.Mesh()
        mesh.vertices = {Vector3(-1, -1, 0), Vector3(1, -1, 0), Vector3(0, 1, 0)}
        mesh.triangles = {0, 1, 2}
        wall.sharedMesh = mesh
        hit, info = Physics.Raycast(ray, 100, -1)
        eq(info.collider == wall, true)
        near(info.distance, 20)
        mesh.vertices = {Vector3(5, -1, 0), Vector3(6, -1, 0), Vector3(5, 1, 0)}
        eq(Physics.Raycast(ray, 100, -1), false)

        -- A new mesh in place of one that nothing else holds is a new shape, though the allocator may give
        -- it the old one's place and it has had as many changes.
        local function triangle(x)
            local made = Host.Mesh()
            made.vertices = {Vector3(x - 1, -1, 0), Vector3(x + 1, -1, 0), Vector3(x, 1, 0)}
            made.triangles = {0, 1, 2}
            return made
        end
        wall.sharedMesh = triangle(0)
        eq(Physics.Raycast(ray, 100, -1), true)
        wall.sharedMesh = nil
        collectgarbage()
        collectgarbage()
        wall.sharedMesh = triangle(5)
        eq(Physics.Raycast(ray, 100, -1), false))");
}

TEST_F(PhysicsTest, PointsFindTheTwoDimensionalCollidersThatHoldThem) {
    // The fish is an arrow shape with a notch on its right. Placed at x = 3, it has (3.7, 0) at
    // its local (0.7, 0), inside the notch and so outside the polygon, but it holds (3.5, 0.8).
    // The bubble spans x from 2 to 3, so (2.6, 0) lies in both. Turning triggers off removes the
    // bubble, layer 2 hides the fish unless mask 4 asks for it, and disabling the fish hides it
    // even from -1.
    Run(R"(
        local P = Host.Physics2D
        local fish = body("fish", Host.PolygonCollider2D, 3, 0)
        fish.points = {Vector2(-1, -1), Vector2(1, -1), Vector2(0, 0), Vector2(1, 1), Vector2(-1, 1)}
        local bubble = body("bubble", Host.BoxCollider2D, 2.5, 0)
        bubble.isTrigger = true
        eq({P.OverlapPoint(Vector2(3.7, 0)), P.OverlapPoint(Vector2(3.5, 0.8)) == fish}, {nil, true})
        eq(#P.OverlapPointAll(Vector2(2.6, 0)), 2)
        P.queriesHitTriggers = false
        eq(P.OverlapPointAll(Vector2(2.6, 0)), {fish})
        fish.sceneObject.layer = 2
        eq(P.OverlapPoint(Vector2(2.6, 0)), nil)
        eq(P.OverlapPoint(Vector2(2.6, 0), 4), fish)
        fish.enabled = false
        eq(P.OverlapPoint(Vector2(2.6, 0), -1), nil))");
}

TEST_F(PhysicsTest, SizesAndPlacesBeyondReachCollideWithNothing) {
    // Each collider has one thing that cannot be simulated: a size that is NaN or huge, a place at
    // 1e20, an infinite radius, a NaN offset, or a polygon whose points lie on one line and
    // enclose nothing. They must be passed over without an error, by the ray here and by the
    // frames that follow.
    Run(R"(
        local huge, nan = 1e30, 0 / 0
        local boxes = {}
        for i, size in ipairs({Vector3(nan, 1, 1), Vector3(huge, 1, 1), Vector3(1, 1, 1)}) do
            boxes[i] = body("box" .. i, Host.BoxCollider, 0, 0, 5 * i)
            boxes[i].size = size
        end
        boxes[3].transform.position = Vector3(0, 0, 1e20)
        local sphere = body("sphere", Host.SphereCollider, 0, 0, 30)
        sphere.radius = math.huge
        local flat = body("flat", Host.BoxCollider2D, 0, 0)
        flat.offset = Vector2(nan, 0)
        local lines = body("lines", Host.PolygonCollider2D, 0, 0)
        lines.points = {Vector2(0, 0), Vector2(1, 0), Vector2(2, 0)}
        listen(flat, "OnTriggerEnter2D OnCollisionEnter2D")
        eq(Host.Physics.Raycast(Host.Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)), 100, -1), false))");
    Frames(3);
    // Box 3 kept its ordinary size, so moving it back within reach must make it solid again: being
    // passed over is not lasting.
    Run(R"(
        eq(calls, {})
        local back = Host.SceneObject.Find("box3"):GetComponent(Host.BoxCollider)
        back.transform.position = Vector3(0, 0, 15)
        eq((Host.Physics.Raycast(Host.Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)), 100, -1)), true))");
}

TEST_F(PhysicsTest, OverlapsRaiseEnterStayAndExitInTheFixedStep) {
    // At the start the bullet is at x = 0 and the fish spans 2 to 4, so the first frames must
    // bring no call. A body without a listener takes part in overlaps all the same.
    Run(R"(
        bullet = body("bullet", Host.BoxCollider2D, 0, 0)
        bullet.isTrigger = true
        bullet.size = Vector2(0.2, 0.2)
        fish = body("fish", Host.PolygonCollider2D, 3, 0)
        fish.points = {Vector2(-1, -1), Vector2(1, -1), Vector2(0, 0), Vector2(1, 1), Vector2(-1, 1)}
        listen(bullet, "OnTriggerEnter2D OnTriggerStay2D OnTriggerExit2D"))");
    Frames(3);
    Run(R"(
        eq(calls, {})
        bullet.transform.position = Vector3(2.5, 0, 0))");
    // Two frames give one enter and one stay: the step that finds a new overlap raises only the
    // enter.
    Frames(2);
    Run(R"(
        eq(calls, {"bullet OnTriggerEnter2D fish", "bullet OnTriggerStay2D fish"})
        calls, note = recorder()
        bullet.transform.position = Vector3(3.7, 0, 0))");  // in the notch of the fish
    // The bullet now spans 3.6 to 3.8 and is 0.2 high, while the notch is already 1.2 high at 3.6,
    // so the two no longer touch although the bullet is within the bounding box of the fish.
    Frames(2);
    Run(R"(
        eq(calls, {"bullet OnTriggerExit2D fish"})
        calls, note = recorder()
        a = body("a", Host.BoxCollider, 0, 0, 0)
        b = body("b", Host.SphereCollider, 0.5, 0, 0)
        listen(a, "OnCollisionEnter OnCollisionExit")
        listen(b, "OnCollisionEnter"))");
    Frames(2);
    // Both objects hear of the same contact, and sorting keeps the test from depending on which is
    // told first.
    Run(R"(
        table.sort(calls)
        eq(calls, {"a OnCollisionEnter b", "b OnCollisionEnter a"})
        calls, note = recorder()
        b.transform.position = Vector3(5, 0, 0))");
    Frames(2);
    // b also lost its contact, but it listens for the enter alone, so one exit is recorded.
    Run(R"(eq(calls, {"a OnCollisionExit b"}))");
}

TEST_F(PhysicsTest, AListenerThatDestroysWhatItHitsEndsTheOverlapQuietly) {
    // The bullet overlaps all three bodies at once, so the first enter destroys the bullet while
    // two more hits are still due. The one call allowed is that first hit: neither the other
    // enters nor an exit for the destroyed pair may follow.
    Run(R"(
        bullet = body("bullet", Host.BoxCollider2D, 0, 0)
        bullet.isTrigger = true
        for i = 1, 3 do body("fish" .. i, Host.BoxCollider2D, 0.1 * i, 0) end
        local behaviour = listen(bullet, "OnTriggerExit2D")
        behaviour:SetLuaCallback("OnTriggerEnter2D", function(self, other)
            note("hit", other.sceneObject.name)
            Host.EngineObject.DestroyImmediate(other.sceneObject)
            Host.EngineObject.DestroyImmediate(self.sceneObject)
        end))");
    Frames(3);
    Run(R"(eq(#calls, 1))");
}

}  // namespace
}  // namespace corvane

/*
 * Checks the helpers that scripts call on scene objects (search, hierarchy, layers, sizes, button
 * sprites, transforms and custom data), plus map helpers called straight from C++. The fixture
 * puts short names and a tree builder into script globals, and each test makes its own objects
 * with them. Where a helper works at the end of the frame, the test looks once before and once
 * after Frames(1), so the order of those calls matters.
 */
#include <map>
#include <set>

#include "engine/scene/screen.h"
#include "services/static_helpers.h"
#include "support/host_test.h"

namespace corvane {
namespace {

class SceneHelpersTest : public HostTest {
protected:
    // The short names are globals so that later Run calls can use them. The tree function calls
    // itself with the new object as parent, and passes false to SetParent so that a child keeps
    // its local values.
    void SetUp() override {
        HostTest::SetUp();
        Run(R"(
            H, Object, Vector2, Vector3 = Host, Host.SceneObject, Host.Vector2, Host.Vector3
            -- Objects from a nested table: {name, children...}.
            function tree(shape, parent)
                local object = Object(shape[1])
                if parent then object.transform:SetParent(parent.transform, false) end
                for i = 2, #shape do tree(shape[i], object) end
                return object
            end)");
    }
};

TEST_F(SceneHelpersTest, TheSearchByNameTriesChildrenBeforeDepthAndEarlierSubtreesFirst) {
    // "Button" exists three levels below "a" and two below "b". The deeper one wins because the
    // whole subtree of "a" is searched before "b". "Twin" is found directly under the root, since
    // children are tried before going deeper. FindGameObject finds "b1/Button" although "b1" is no
    // child of the root, while FindTransformByPath starts at the root and finds no "Button" there.
    // Adding a component twice with TryAddComponent gives back the same one.
    Run(R"(
        root = tree({"root", {"a", {"a1", {"a2", {"Button"}}}}, {"b", {"b1", {"Button"}}, {"Twin"}}, {"Twin"}})
        local found = H.UI.FindTransform(root, "Button")
        eq(found.parent.parent.parent.name, "a")
        eq(root:FindTransform("Twin").parent == root.transform, true)
        eq(root:FindGameObject("b1/Button").name, "Button")
        eq({root:FindTransform(nil), H.UI.FindTransform(nil, "a"), root:FindTransformByPath("Button")}, {nil, nil, nil})
        eq(root:FindTransformByPath("b/b1").name, "b1")
        eq(root:GetChildByName("a/a1").name, "a1")

        -- Without a name only the object itself counts.
        local probe = root.transform:Find("b"):GetComponent(H.Transform).sceneObject:AddComponent(H.CustomDataSet)
        eq(root:FindComponentByType(H.CustomDataSet), nil)
        eq(root:FindComponentByType(H.CustomDataSet, "b"), probe)
        eq(root:FindComponentByName("CustomDataSet", "b"), probe)
        eq(root:FindComponentByName("NoSuchType", "b"), nil)
        eq(root:TryAddComponent(H.CustomDataSet) == root:TryAddComponent(H.CustomDataSet), true))");
}

TEST_F(SceneHelpersTest, StaticHelpersAnswerForMissingThings) {
    // A destroyed object counts as missing just like nil, while plain values and data objects
    // count as present. GetDllObj needs both a known type and the right library name, and a dot
    // leads to a nested type. The box stands at z = 5, so the ray along +z hits it and the cast
    // along -z does not.
    Run(R"(
        local gone = Object("gone")
        Host.EngineObject.DestroyImmediate(gone)
        eq({H.Util.is_legal(nil), H.Util.is_legal(gone), H.Util.is_legal(Object("here")), H.Util.is_legal(3),
            H.Util.is_legal(H.CustomData())}, {false, false, true, true, true})
        eq(H.DllUtil.GetDllObj("Timer", "Corvane"), H.Timer)
        eq(H.DllUtil.GetDllObj("AnimationEventListener.AnimationEventData", "Corvane"), H.AnimationEventListener.AnimationEventData)
        eq({H.DllUtil.GetDllObj("Timer", "Other"), H.DllUtil.GetDllObj(nil, "Corvane"),
            H.DllUtil.GetDllObj("NoSuchType", "Corvane")}, {nil, nil, nil})
        local box = Object("box"):AddComponent(H.BoxCollider)
        box.transform.position = Vector3(0, 0, 5)
        local hit, info = H.PhysicUtil.Raycast(H.Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)))
        eq({hit, info.collider == box}, {true, true})
        hit = H.PhysicUtil.BoxCast(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(0, 0, -1), H.Quaternion.identity, 10, -1)
        eq(hit, false)
        eq({H.DeviceUtil.ScreenWidth, H.DeviceUtil.ScreenHeight}, {1280, 720}))");
    // The helper keeps the size it read earlier: the width stays 1280 after this call, and init
    // makes it read the new 720.
    Screen::SetResolution(720, 1280, false);
    Run(R"(
        eq(H.DeviceUtil.ScreenWidth, 1280)
        H.DeviceUtil.init()
        eq(H.DeviceUtil.ScreenWidth, 720))");
}

TEST(UtilTest, MapHelpersReplaceSkipOrRefuseKnownKeys) {
    std::map<std::string, int> map{{"b", 1}};
    const std::vector<std::string> keys{"a", "b", "c"};
    // Keys are handled in order and nothing is rolled back: "a" is added, then the known key "b"
    // throws, and "c" is never reached.
    EXPECT_THROW(Util::AddToKeysDirectory(&map, &keys, 7, "error"), Error);
    EXPECT_EQ(map, (std::map<std::string, int>{{"a", 7}, {"b", 1}}));
    // The mode is compared with case. "Replace" and no mode both leave "b" at 1, and "replace"
    // overwrites it with 9. The order matters, since a replaced value would spoil the later
    // checks.
    const std::pair<OptionalString, int> modes[] = {{"Replace", 1}, {std::nullopt, 1}, {"replace", 9}};
    for (const auto& [mode, expected] : modes) {
        Util::AddToKeysDirectory(&map, &keys, 9, mode);
        EXPECT_EQ(map["b"], expected);
    }
    // The missing "c" was added as well, whatever the mode did with known keys.
    EXPECT_EQ(map.size(), 3u);

    std::map<std::string, int> counted{{"a", 3}, {"b", 4}, {"c", 3}};
    // Returns how many entries went: "a" and "c" both hold 3.
    EXPECT_EQ(Util::RemoveAllValueFromDirectory(&counted, 3), 2);
    EXPECT_EQ(counted, (std::map<std::string, int>{{"b", 4}}));
    // With a set, an entry goes if its value is in it. The 5 matches nothing, so the count is one
    // and not two.
    const std::set<int> values{4, 5};
    EXPECT_EQ(Util::RemoveAllValueFromDirectory(&counted, &values), 1);
    using Map = std::map<std::string, int>;
    // A missing map counts as empty. The map type has to be written out because nullptr gives the
    // compiler nothing to deduce it from.
    EXPECT_EQ(Util::RemoveAllValueFromDirectory<Map>(nullptr, 1), 0);
}

TEST_F(SceneHelpersTest, HierarchyHelpersDestroyAtTheEndOfTheFrameUnlessToldNow) {
    // Removed children remain in place until the frame ends, so three are still counted here. The
    // raw string needs its own delimiter, because the text "root(Clone)" contains a closing
    // bracket followed by a quote, which would end a plain one.
    Run(R"lua(
        root = tree({"root", {"a"}, {"b"}, {"c"}})
        root:RemoveAllChildren()
        eq(#root:GetChildren(), 3)
        copy = root:Clone()
        eq({copy.name, copy:GetParent()}, {"root(Clone)", nil}))lua");
    Frames(1);
    // AddChild keeps the child's local position, so under a parent at (10, 0, 0) it moves in the
    // world instead. The child is still legal right after RemoveFromParent, within the same frame.
    // Removing a name that no child has changes nothing.
    Run(R"(
        eq(#root:GetChildren(), 0)
        local child = Object("child")
        child.transform.localPosition = Vector3(1, 2, 3)
        root.transform.position = Vector3(10, 0, 0)
        root:AddChild(child)
        eq({child:GetParent() == root, child.transform.localPosition == Vector3(1, 2, 3)}, {true, true})
        root:AddChild(nil)
        local leaf = tree({"leaf"}, child)
        child:RemoveFromParent()
        eq(H.Util.is_legal(child), true)
        root:RemoveChildByName("nothing"))");
    Frames(1);
    Run(R"(eq({H.Util.is_legal(root), #root:GetChildren()}, {true, 0}))");
    // Adding nil is reported and does not raise an error. It is the single entry, so removing the
    // unknown name was silent.
    EXPECT_THAT(TakeLog(), ElementsAre("[error] gameObject is null in AddChild!"));
}

TEST_F(SceneHelpersTest, LayersChangeForTheWholeSubtree) {
    // RenameLayerID touches just the objects on the old layer, so "b", moved to 3 by hand, stays
    // there. The unknown layer name leaves the layers as they were. The listed order is root, a,
    // a1, b, and "a" is inactive, which shows that inactive parts are reached too. The sorting
    // layer likewise has to get to a renderer below the inactive "a".
    Run(R"(
        root = tree({"root", {"a", {"a1"}}, {"b"}})
        root:GetChildByName("a"):SetActive(false)
        root:SetLayerID(5)
        root:GetChildByName("b").layer = 3
        root:SetLayer("no such layer")
        root:RenameLayerID(5, 8)
        local layers = {}
        for _, o in ipairs(root:GetAllComponents(H.Transform, true)) do layers[#layers + 1] = o.sceneObject.layer end
        eq(layers, {8, 8, 8, 3})
        root:SetLayer("UI")
        eq(root:GetChildByName("a/a1").layer, 5)

        local deep = root:GetChildByName("a/a1"):AddComponent(H.MeshRenderer)
        root:AddComponent_RectTransform()
        local canvas = root:AddComponent(H.Canvas)
        root:SetSortingLayerID(3)
        eq({deep.sortingLayerID, canvas.sortingLayerID}, {3, 3}))");
}

TEST_F(SceneHelpersTest, ContentSizeGrowsAroundThePivot) {
    // The growth is (100, 50). The lower corner moves by minus the growth times the pivot, the
    // upper corner by the rest: for the pivot (0, 1) that is (0, -50) and (100, 0). Setting the
    // width alone keeps the height of 100. An object without a RectTransform ignores the new size
    // and reports zero.
    Run(R"(
        local cases = {
            {Vector2(0.5, 0.5), Vector2(-50, -25), Vector2(50, 25)},
            {Vector2(0, 1), Vector2(0, -50), Vector2(100, 0)},
        }
        for _, case in ipairs(cases) do
            local object = Object("panel")
            local rect = object:AddComponent_RectTransform()
            rect.sizeDelta, rect.pivot = Vector2(100, 50), case[1]
            local min, max = rect.offsetMin, rect.offsetMax
            object:SetContentSize(Vector2(200, 100))
            near(rect.offsetMin - min, case[2])
            near(rect.offsetMax - max, case[3])
            eq(object:GetContentSize(), Vector2(200, 100))
            object:SetContentWidth(10)
            eq(object:GetContentSize(), Vector2(10, 100))
            object:SetAnchoredPositionX(7)
            eq(rect.anchoredPosition.x, 7)
        end
        local plain = Object("plain")
        plain:SetContentSize(5, 5)
        eq({plain:GetContentSize(), plain:GetComponent_RectTransform()}, {Vector2(0, 0), nil}))");
}

TEST_F(SceneHelpersTest, ButtonsShowTheirStateSpritesWithoutChangingState) {
    // Each state gets its own sprite object from one texture, so that the comparison tells them
    // apart. Without a target graphic the call does nothing. The setter's name is put together
    // from the state, as in "SetPressedState". Showing the disabled sprite last must still leave
    // the button interactable.
    Run(R"(
        local texture = H.Texture2D(4, 4)
        local function sprite() return H.Sprite.Create(texture, H.Rect(0, 0, 4, 4)) end
        local object = Object("button")
        object:AddComponent_RectTransform()
        local image = object:AddComponent(H.Image)
        local button = object:AddComponent(H.Button)
        local states = {"highlighted", "pressed", "selected", "disabled"}
        local sprites = {}
        for _, state in ipairs(states) do
            sprites[state] = sprite()
            button.spriteState[state .. "Sprite"] = sprites[state]
        end
        button.targetGraphic = nil
        button:SetPressedState()
        eq(image.sprite, nil)
        button.targetGraphic = image
        for _, state in ipairs(states) do
            button["Set" .. state:sub(1, 1):upper() .. state:sub(2) .. "State"](button)
            eq(image.sprite, sprites[state])
        end
        eq(button.interactable, true))");
}

TEST_F(SceneHelpersTest, TransformSettersKeepTheOtherComponents) {
    // Each case holds a method, its arguments, the property to read and the value expected there.
    // The objects start at (1, 2, 3), so an axis that was not named shows if it was changed. They
    // have no parent, so position and localPosition agree.
    Run(R"(
        local cases = {
            {"SetLocalPositionX", {9}, "localPosition", Vector3(9, 2, 3)},
            {"SetLocalPositionYZ", {8, 9}, "localPosition", Vector3(1, 8, 9)},
            {"SetLocalPosition", {7, 8, 9}, "localPosition", Vector3(7, 8, 9)},
            {"SetPositionXZ", {8, 9}, "position", Vector3(8, 2, 9)},
            {"SetPosition", {Vector3(4, 5, 6)}, "position", Vector3(4, 5, 6)},
            {"SetLocalEulerAngleY", {30}, "localEulerAngles", Vector3(0, 30, 0)},
            {"SetLocalScale", {2}, "localScale", Vector3(2, 2, 2)},
        }
        for _, case in ipairs(cases) do
            local object = Object("moved")
            object.transform.localPosition = Vector3(1, 2, 3)
            object[case[1]](object, unpack(case[2]))
            near(object.transform[case[3]], case[4])
        end)");
}

TEST_F(SceneHelpersTest, TagsShareOneSlotOfTheObjectsData) {
    // Both fields of the "Tag" slot are filled, and GetTag and GetStringTag each read their own.
    // The keys come back in the order in which they are written here.
    LoadScene(R"([{"name": "authored", "components": [
        {"type": "CustomDataSet", "data": {"Tag": {"numberValue": 3, "stringValue": "three"}, "Other": {}}}]}])");
    Run(R"(
        local authored = Object.Find("authored")
        eq({authored:GetTag(), authored:GetStringTag(), authored:GetCustomDataSet().Keys}, {3, "three", {"Tag", "Other"}}))");
    // Without a slot the tags are 0 and "", but once SetTag has made one, its unset string reads
    // as nil. Numbers become tags by rounding halves to the even neighbour (2.5 gives 2, 3.5 gives
    // 4), and huge ones stop at the 32-bit limits. A getter's default stands in for a missing or
    // nil slot, not for an empty field in an existing one. CustomData chooses the field to fill by
    // the type of its argument, and copies another CustomData. Curves are counted from 0.
    Run(R"(
        local object = Object("tagged")
        eq({object:GetTag(), object:GetStringTag(), object:GetCustomDataSet()}, {0, "", nil})
        object:SetTag(7)
        eq({object:GetTag(), object:GetStringTag(), object:GetCustomDataSet():ContainsKey("Tag")}, {7, nil, true})
        object:SetStringTag("seven")
        eq({object:GetTag(), object:GetStringTag()}, {7, "seven"})
        local set = object:GetCustomDataSet()
        eq(set.enabled, false)
        for _, case in ipairs({{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {1e12, 2147483647}, {-1e12, -2147483648}}) do
            set:SetNumberValue("Tag", case[1])
            eq(object:GetTag(), case[2])
        end

        -- Slots are shared; each setter changes its own field.
        local slot = H.CustomData("text")
        object:SetCustomData("k", slot)
        set:SetNumberValue("k", 1)
        eq({slot.numberValue, slot.stringValue, set:GetNumberValue("k", 5), set:GetNumberValue("none", 5)}, {1, "text", 1, 5})
        eq({set:GetStringValue("none", "d"), set:GetEngineObjectValue("k"), set:GetSystemObjectValue("k", 3)}, {"d", nil, nil})
        eq({set:RemoveKey("none"), set:RemoveKey("k") == slot, set.Count}, {nil, true, 1})
        eq(set.Keys, {"Tag"})
        set:SetCustomData("null", nil)
        eq({set:GetNumberValue("null", 4), set:TryAddCustomData("null") ~= nil}, {4, true})

        local copy = H.CustomData(slot)
        eq({copy ~= slot, copy.numberValue, copy.stringValue, H.CustomData(object).engineObjectValue == object,
            H.CustomData({1}).systemObjectValue[1], H.CustomData(2.5).numberValue, H.CustomData(nil).stringValue},
           {true, 1, "text", true, 1, 2.5, nil})
        object:RemoveCustomDataKey("Tag")
        eq(object:GetTag(), 0)

        local tutor = object:AddComponent(H.AnimationCurveTutor)
        tutor.mAnimCurves = {H.AnimationCurve.Linear(0, 0, 1, 1)}
        near(tutor:GetCurve(0):Evaluate(0.5), 0.5)
        fails("no curve at index 1", function() tutor:GetCurve(1) end))");
}

}  // namespace
}  // namespace corvane

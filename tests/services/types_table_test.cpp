/*
 * Checks `Host.Types`, the table through which Lua scripts get types by plain string names. The
 * one test runs a single Lua chunk in the game that its fixture starts. The chunk looks up the
 * listed names, compares some entries with the same types reached through `Host`, tries a write,
 * and then passes entries to `AddComponent` and `GetComponent`.
 */
#include "support/host_test.h"

namespace corvane {
namespace {

class TypesTableTest : public HostTest {};

// Repeated lookups must give the very same object; `rawequal` checks this without running a
// metamethod. The count of 86 guards the list itself, so a name dropped or added by accident fails
// before the loop. Each assert carries the name as its message, which tells which entry is gone.
// The names are keys that scripts spell, so `BoxColiider2D` must stay as it stands, though it
// leads to `Host.BoxCollider2D`.
TEST_F(TypesTableTest, HandsOutEveryTypeByName) {
    Run(R"(
        local Types = Host.Types
        local names = {
            "SceneObject", "Transform", "RectTransform", "Canvas", "CanvasRenderer", "CanvasScaler", "CanvasUpdate",
            "CanvasGroup", "EventTrigger", "Camera", "Animation", "Animator", "Collider", "Collision",
            "SceneComponent", "Font", "Light", "Physics", "Renderer", "MeshRenderer", "RenderTexture",
            "SkinnedMeshRenderer", "Rigidbody", "Rigidbody2D", "RigidbodyConstraints", "ParticleSystem",
            "ParticleSystemRenderer", "Sprite", "Skybox", "SpriteRenderer", "Texture", "TextMesh", "AudioClip",
            "AudioSource", "BoxCollider", "MeshCollider", "AssetBundle", "BillboardAsset", "LocalizationAsset",
            "Button", "Image", "Toggle", "Slider", "Material", "ContentSizeFitter", "HorizontalLayoutGroup",
            "TextAsset", "Outline", "ScrollView", "VerticalLayoutGroup", "Text", "InputField",
            "FlipPageCircularScrollView", "UICircularScrollView", "ExpandCircularScrollView",
            "ExpandTipsCircularScrollView", "PositionConstraint", "SdfText_Text", "SdfText_InputField",
            "SdfText_FontAsset", "LuaBehaviourCut1", "LuaBehaviourCut2", "LuaBehaviour", "LuaFullBehaviour",
            "CardinalSplineTo", "CSFish", "CSFishMgr", "UITouchPass", "AnimationEventListener",
            "Skeletal_SkeletonAnimation", "Mask", "Skeletal_SkeletonGraphic", "ShaderVariantCollection",
            "SortingLayerGroup", "PolygonCollider2D", "BoxColiider2D", "MeshFilter", "UIShow3D", "RawImage",
            "UiParticles_UIParticle", "WebView_WebViewObject", "LuaStateMachineBehavior",
            "LuaFullStateMachineBehavior", "CustomData", "CustomDataSet", "UserDefault",
        }
        eq(#names, 86)
        for _, name in ipairs(names) do
            assert(Types[name] ~= nil, name)
            assert(rawequal(Types[name], Types[name]), name)
        end
        assert(rawequal(Types.BoxColiider2D, Host.BoxCollider2D))
        assert(rawequal(Types.UserDefault, Host.UserDefault))
        assert(rawequal(Types.UICircularScrollView, Host.CircularScrollView.UICircularScrollView))
        fails("to assign", function() Types.Camera = 1 end)
        assert(Types() ~= nil)

        -- Types that this host gives no behaviour of their own can still be added and found.
        local object = Host.SceneObject("speaker")
        local source = object:AddComponent(Types.AudioSource)
        assert(rawequal(object:GetComponent(Types.AudioSource), source))
        assert(rawequal(object:GetComponent(Types.SdfText_Text), nil)))");
}

}  // namespace
}  // namespace corvane

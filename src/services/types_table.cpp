#include "base/log.h"
#include "engine/scene/scene_component.h"
#include "script/api.h"
#include "services/api.h"

namespace corvane {
namespace {

/// What a type that this host gives no behaviour of its own is made as, should nothing else declare it.
enum class Stand { Declared, Component, Asset, Value, Enumeration, Statics };

struct Entry {
    const char* property;  ///< As scripts read it from `Types`.
    const char* type;      ///< The declared name.
    Stand stand;
};

// In the order that scripts know. The engine's types keep their own names, a package's type is under its
// package's name, and the 2D box collider's property keeps the spelling that scripts use.
constexpr Entry kTypes[] = {
    {"SceneObject", "SceneObject", Stand::Declared},
    {"Transform", "Transform", Stand::Declared},
    {"RectTransform", "RectTransform", Stand::Declared},
    {"Canvas", "Canvas", Stand::Component},
    {"CanvasRenderer", "CanvasRenderer", Stand::Component},
    {"CanvasScaler", "CanvasScaler", Stand::Component},
    {"CanvasUpdate", "CanvasUpdate", Stand::Enumeration},
    {"CanvasGroup", "CanvasGroup", Stand::Component},
    {"EventTrigger", "EventTrigger", Stand::Component},
    {"Camera", "Camera", Stand::Component},

    {"Animation", "Animation", Stand::Component},
    {"Animator", "Animator", Stand::Component},
    {"Collider", "Collider", Stand::Component},
    {"Collision", "Collision", Stand::Value},
    {"SceneComponent", "SceneComponent", Stand::Declared},
    {"Font", "Font", Stand::Asset},
    {"Light", "Light", Stand::Component},
    {"Physics", "Physics", Stand::Statics},
    {"Renderer", "Renderer", Stand::Component},
    {"MeshRenderer", "MeshRenderer", Stand::Component},
    {"RenderTexture", "RenderTexture", Stand::Asset},
    {"SkinnedMeshRenderer", "SkinnedMeshRenderer", Stand::Component},
    {"Rigidbody", "Rigidbody", Stand::Component},
    {"Rigidbody2D", "Rigidbody2D", Stand::Component},
    {"RigidbodyConstraints", "RigidbodyConstraints", Stand::Enumeration},
    {"ParticleSystem", "ParticleSystem", Stand::Component},
    {"ParticleSystemRenderer", "ParticleSystemRenderer", Stand::Component},
    {"Sprite", "Sprite", Stand::Asset},
    {"Skybox", "Skybox", Stand::Component},
    {"SpriteRenderer", "SpriteRenderer", Stand::Component},
    {"Texture", "Texture", Stand::Asset},
    {"TextMesh", "TextMesh", Stand::Component},
    {"AudioClip", "AudioClip", Stand::Asset},
    {"AudioSource", "AudioSource", Stand::Component},
    {"BoxCollider", "BoxCollider", Stand::Component},
    {"MeshCollider", "MeshCollider", Stand::Component},

    {"AssetBundle", "AssetBundle", Stand::Asset},
    {"BillboardAsset", "BillboardAsset", Stand::Asset},
    {"LocalizationAsset", "LocalizationAsset", Stand::Asset},
    {"Button", "Button", Stand::Component},
    {"Image", "Image", Stand::Component},
    {"Toggle", "Toggle", Stand::Component},
    {"Slider", "Slider", Stand::Component},
    {"Material", "Material", Stand::Asset},
    {"ContentSizeFitter", "ContentSizeFitter", Stand::Component},
    {"HorizontalLayoutGroup", "HorizontalLayoutGroup", Stand::Component},
    {"TextAsset", "TextAsset", Stand::Asset},
    {"Outline", "Outline", Stand::Component},
    {"ScrollView", "ScrollView", Stand::Component},
    {"VerticalLayoutGroup", "VerticalLayoutGroup", Stand::Component},
    {"Text", "Text", Stand::Component},
    {"InputField", "InputField", Stand::Component},

    {"FlipPageCircularScrollView", "CircularScrollView.FlipPageCircularScrollView", Stand::Declared},
    {"UICircularScrollView", "CircularScrollView.UICircularScrollView", Stand::Declared},
    {"ExpandCircularScrollView", "CircularScrollView.ExpandCircularScrollView", Stand::Declared},
    {"ExpandTipsCircularScrollView", "CircularScrollView.ExpandTipsCircularScrollView", Stand::Declared},

    {"PositionConstraint", "PositionConstraint", Stand::Component},

    {"SdfText_Text", "SdfText.Text", Stand::Component},
    {"SdfText_InputField", "SdfText.InputField", Stand::Component},
    {"SdfText_FontAsset", "SdfText.FontAsset", Stand::Asset},

    {"LuaBehaviourCut1", "LuaBehaviourCut1", Stand::Declared},
    {"LuaBehaviourCut2", "LuaBehaviourCut2", Stand::Declared},
    {"LuaBehaviour", "LuaBehaviour", Stand::Declared},
    {"LuaFullBehaviour", "LuaFullBehaviour", Stand::Declared},
    {"CardinalSplineTo", "CardinalSplineTo", Stand::Declared},
    {"CSFish", "CSFish", Stand::Declared},
    {"CSFishMgr", "CSFishMgr", Stand::Declared},
    {"UITouchPass", "UITouchPass", Stand::Declared},
    {"AnimationEventListener", "AnimationEventListener", Stand::Declared},

    {"Skeletal_SkeletonAnimation", "Skeletal.SkeletonAnimation", Stand::Component},
    {"Mask", "Mask", Stand::Component},
    {"Skeletal_SkeletonGraphic", "Skeletal.SkeletonGraphic", Stand::Component},
    {"ShaderVariantCollection", "ShaderVariantCollection", Stand::Asset},

    {"SortingLayerGroup", "SortingLayerGroup", Stand::Declared},

    {"PolygonCollider2D", "PolygonCollider2D", Stand::Component},
    {"BoxColiider2D", "BoxCollider2D", Stand::Component},
    {"MeshFilter", "MeshFilter", Stand::Component},

    {"UIShow3D", "UIShow3D", Stand::Declared},

    {"RawImage", "RawImage", Stand::Component},
    {"UiParticles_UIParticle", "UiParticles.UIParticle", Stand::Component},
    {"WebView_WebViewObject", "WebView.WebViewObject", Stand::Component},

    {"LuaStateMachineBehavior", "LuaStateMachineBehavior", Stand::Declared},
    {"LuaFullStateMachineBehavior", "LuaFullStateMachineBehavior", Stand::Declared},
    {"CustomData", "CustomData", Stand::Declared},
    {"CustomDataSet", "CustomDataSet", Stand::Declared},
    {"UserDefault", "UserDefault", Stand::Declared},
};

static_assert(std::size(kTypes) == 86);

/// Declares a type that nothing else has: it can be added, found and made, and does nothing more.
void DeclareStandIn(Api& api, const Entry& entry) {
    switch (entry.stand) {
        case Stand::Declared: return;
        case Stand::Component: api.PlainClass<SceneComponent>(entry.type); return;
        case Stand::Asset: api.PlainClass<EngineObject>(entry.type); return;
        case Stand::Value: api.PlainClass<Object>(entry.type); return;
        case Stand::Statics: api.StaticClass(entry.type); return;
        case Stand::Enumeration: Registry::Add(entry.type, TypeInfo::Kind::Enum, nullptr); return;
    }
}

}  // namespace

void DeclareTypeTable(Api& api) {
    auto types = api.StaticClass("Types");
    for (const Entry& entry : kTypes) {
        if (!Registry::Find(entry.type)) DeclareStandIn(api, entry);
        const TypeInfo* type = Registry::Find(entry.type);
        if (!type) throw Error(std::string("Types.") + entry.property + " names no declared type");
        types.Constant(entry.property, type);
    }
}

}  // namespace corvane

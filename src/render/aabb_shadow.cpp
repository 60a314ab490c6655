/*
 * Sets up a directional light's shadow: an orthographic camera, fitted to a box around the
 * renderers, draws depth for the shaders to compare with. Each frame takes the same path: FitBox
 * builds the box and its corners, UpdateLightCam places the camera by them, UpdateShaderVP turns
 * the camera into m_LightVP, and the matrix is handed on. AABBShadow hands it on through shader
 * globals, AABBShadowFish through the shared materials of renderers gathered at start. InitRT has
 * to run before InitLightCam, which takes depthRT as the camera's target. GetFishPlaneHeight
 * stands apart and writes a plane height into materials once.
 */
#include "render/aabb_shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/shader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace corvane {
namespace {

constexpr const char* kReceiveKeyword = "_GLOBALRECEIVESHADOW_ON";

// A material shared by two renderers is visited twice, so f has to give the same result when
// repeated. Renderers and materials that are no longer alive are passed over.
template <class F>
void ForEachSharedMaterial(const std::vector<Ref<Renderer>>& renderers, F&& f) {
    for (const Ref<Renderer>& renderer : renderers) {
        if (!Alive(renderer.get())) continue;
        for (const Ref<Material>& material : renderer->sharedMaterials) {
            if (Alive(material.get())) f(*material);
        }
    }
}

}  // namespace

// The size is read when the texture is made, so a later change to rtWidth or rtHeight leaves the
// existing one as it is. A size of 0 or less becomes 1.
void LightBoxShadow::InitRT() {
    depthRT = New<RenderTexture>(std::max(rtWidth, 1), std::max(rtHeight, 1), 16, RenderTextureFormat::Depth);
    depthRT->SetName("ShadowDepth");
    // Depth is compared, not blended: filtering it would mix depths across silhouettes.
    depthRT->filterMode = FilterMode::Point;
    // Without clamping, a lookup just past one edge would take its depth from the opposite edge.
    depthRT->wrapMode = TextureWrapMode::Clamp;
}

void LightBoxShadow::InitLightCam() {
    const Ref<SceneObject> object = SceneObject::Create("DepthCamera");
    object->transient = true;
    Transform& camTransform = object->transform();
    // An identity pose under the light's object makes the camera look along the light and turn
    // with it, so UpdateLightCam only has to move it.
    camTransform.SetParent(&transform(), false);
    camTransform.SetLocalPosition(Vector3(0));
    camTransform.SetLocalRotation(kNoRotation);
    camTransform.SetLocalScale(Vector3(1));
    lightCam = &object->AddComponent<Camera>();
    lightCam->orthographic = true;
    lightCam->clearFlags = CameraClearFlags::SolidColor;
    lightCam->backgroundColor = Color{0, 0, 0, 1};
    lightCam->targetTexture = depthRT;
    lightCam->cullingMask = layerMask;
    lightCam->depth = -100;
    lightCam->allowPostProcessing = false;
}

void LightBoxShadow::FitBox(const std::vector<Renderer*>& renderers) {
    // The last centre stays inside the new box, so after a jump the box closes in over several
    // calls. With the centre at x = 10 and one renderer spanning 0 to 2, they give 0 to 10, 0 to
    // 5, 0 to 2.5 and then 0 to 2.
    bounds.extents = Vector3(0);
    for (const Renderer* renderer : renderers) bounds.Encapsulate(renderer->bounds());
    boundsVertexList.resize(8);
    for (int i = 0; i < 8; ++i) boundsVertexList[i] = bounds.Corner(i);
}

void LightBoxShadow::UpdateLightCam() {
    if (!Alive(lightCam.get()) || !Alive(directionalLight.get())) return;
    Transform& camTransform = lightCam->transform();
    const Vector3 forward = directionalLight->transform().forward();
    // Half the box's diagonal: no corner lies farther from the centre, whichever way the light
    // points.
    const float reach = glm::length(bounds.extents);
    const Vector3 centre = bounds.center;

    // The corners relative to the camera's axes; only its rotation matters, which the new place keeps.
    const Matrix4x4 toLocal = camTransform.worldToLocalMatrix();
    Vector3 low(kInfinity), high(-kInfinity);
    for (const Vector3& corner : boundsVertexList) {
        // A w of 0 drops the translation, which would shift the corners alike and cancel out in
        // the differences taken below.
        const Vector3 local(toLocal * Vector4(corner, 0));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    // The size tests are negated comparisons so that a NaN, which fails any comparison, is turned
    // away too.
    const float width = high.x - low.x, height = high.y - low.y;
    // Bounds that collapse, or that no float can hold, leave the light camera where it was.
    if (!(width > 1e-6f) || !(height > 1e-6f) || !std::isfinite(width / height) || !std::isfinite(reach))
        return;

    // Extents (2, 3, 6) seen along z at unit scale give reach 7, width 4, height 6 and depth 12.
    // Standing 7 before the centre, the camera has the box between 1 and 13 ahead of it, within a
    // near plane of 0 and a far plane of 7 + 12 = 19 plus Add_FarRender.
    camTransform.SetPosition(centre - forward * reach);
    lightCam->nearClipPlane = 0;
    lightCam->farClipPlane = reach + (high.z - low.z) + Add_FarRender;
    // CameraSize sets the margin around the box: height 6 gives a size of 6 at the default of 2,
    // and 3 at a CameraSize of 1. The width follows through the aspect.
    lightCam->orthographicSize = height * CameraSize * 0.5f;
    lightCam->SetAspect(width / height);
}

void LightBoxShadow::UpdateShaderVP() {
    if (!Alive(lightCam.get())) return;
    // GL draws into textures the same way up as onto the screen, so the device projection is the camera's.
    m_LightVP = lightCam->projectionMatrix() * lightCam->worldToCameraMatrix();
}

// --- AABBShadow ---------------------------------------------------------------------------------------

namespace {

// Every renderer on an object that is active in the hierarchy, switched on or not; the engine's own list
// of renderers holds only those switched on.
std::vector<Renderer*> CountedRenderers(int layerMask) {
    std::vector<Renderer*> counted;
    for (const SceneObject* root : SceneManager::AllRoots()) {
        if (!root->activeInHierarchy()) continue;
        for (Renderer* renderer : root->GetComponentsInChildren<Renderer>()) {
            if (Alive(renderer) && renderer->sceneObject().IsOnLayers(layerMask)) counted.push_back(renderer);
        }
    }
    return counted;
}

}  // namespace

void AABBShadow::Awake() {
    bounds = Bounds{};
    for (Renderer* renderer : CountedRenderers(layerMask)) bounds.Encapsulate(renderer->bounds());
    // A copy arrives with its original's corners.
    boundsVertexList.clear();
    for (int i = 0; i < 8; ++i) boundsVertexList.push_back(bounds.Corner(i));
    // UpdateLightCam takes its direction from this light; with none on the object it returns early
    // and the camera stays put.
    directionalLight = sceneObject().GetComponent<Light>();
    InitRT();
    Shader::SetGlobalTexture("_ShadowDepthTex", depthRT);
    Shader::EnableKeyword(kReceiveKeyword);
    InitLightCam();
}

void AABBShadow::Update() {
    GrabTex();
    // Sent each frame so that a Bias changed while running takes effect.
    Shader::SetGlobalFloat("_Bias", Bias);
}

void AABBShadow::GrabTex() {
    FitBox(CountedRenderers(layerMask));
    UpdateLightCam();
    UpdateShaderVP();
    Shader::SetGlobalMatrix("_LightVP", m_LightVP);
}

void AABBShadow::OnEnable() {
    Shader::EnableKeyword(kReceiveKeyword);
}

// The keyword is switched globally here, whereas AABBShadowFish switches the same name on single
// materials.
void AABBShadow::OnDisable() {
    Shader::DisableKeyword(kReceiveKeyword);
}

void AABBShadow::OnDestroy() {
    Shader::DisableKeyword(kReceiveKeyword);
}

// --- AABBShadowFish -----------------------------------------------------------------------------------

void AABBShadowFish::Start() {
    Shader::EnableKeyword("_SCRIPTENABLESHADOWS");
    // Has to come first: the box below and DepthTexGrab both walk the list it fills.
    GetRender();
    bounds = Bounds{};
    for (const Ref<Renderer>& renderer : ChildrenShadow) {
        if (Alive(renderer.get())) bounds.Encapsulate(renderer->bounds());
    }
    boundsVertexList.clear();
    for (int i = 0; i < 8; ++i) boundsVertexList.push_back(bounds.Corner(i));
    directionalLight = sceneObject().GetComponent<Light>();
    InitRT();
    if (!Alive(lightCam.get())) InitLightCam();
    // Sends the texture and bias, which Update does not repeat, so a Bias changed later needs
    // another call. The first fitted matrix comes with Update.
    DepthTexGrab();
}

void AABBShadowFish::GetRender() {
    ChildrenShadow.clear();
    for (const Ref<Transform>& parent : ParentTransformShadow) {
        if (!Alive(parent.get())) continue;
        // Passing true takes in inactive objects as well, so one switched on later is already in
        // the list; Update leaves it out of the box until then.
        for (Renderer* renderer : parent->sceneObject().GetComponentsInChildren<Renderer>(true))
            ChildrenShadow.emplace_back(renderer);
    }
    collected_ = true;
}

void AABBShadowFish::DepthTexGrab() {
    ForEachSharedMaterial(ChildrenShadow, [&](Material& material) {
        material.SetTexture("_DyShadow", depthRT);
        material.SetFloat("_CustomShadowBias", Bias);
    });
    WriteLightVP();
}

void AABBShadowFish::WriteLightVP() {
    static const int rows[4] = {PropertyToID("_LightDyVP0"), PropertyToID("_LightDyVP1"),
                                PropertyToID("_LightDyVP2"), PropertyToID("_LightDyVP3")};
    ForEachSharedMaterial(ChildrenShadow, [&](Material& material) {
        // The matrix is indexed by column first, so row r is gathered across the four columns: the
        // x translation at [3][0] lands in the w of _LightDyVP0.
        for (int r = 0; r < 4; ++r)
            material.SetVector(rows[r],
                               Vector4(m_LightVP[0][r], m_LightVP[1][r], m_LightVP[2][r], m_LightVP[3][r]));
    });
}

void AABBShadowFish::Update() {
    if (!collected_) return;
    std::vector<Renderer*> live;
    for (const Ref<Renderer>& renderer : ChildrenShadow) {
        if (Alive(renderer.get()) && renderer->sceneObject().activeInHierarchy()) live.push_back(renderer);
    }
    // With none of them active the box has no size and the camera keeps its last fit. The matrix
    // still goes to the materials of the whole collected list.
    FitBox(live);
    UpdateLightCam();
    UpdateShaderVP();
    WriteLightVP();
}

void AABBShadowFish::ApplyShadowKeyword(bool on) {
    ForEachSharedMaterial(ChildrenShadow, [&](Material& material) {
        if (on) {
            material.EnableKeyword(kReceiveKeyword);
        } else {
            material.DisableKeyword(kReceiveKeyword);
        }
    });
}

void AABBShadowFish::OnEnable() {
    ApplyShadowKeyword(true);
}

void AABBShadowFish::OnDisable() {
    ApplyShadowKeyword(false);
    if (depthRT) depthRT->Release();
    depthRT = nullptr;
}

void AABBShadowFish::OnDestroy() {
    ApplyShadowKeyword(false);
    // OnDisable may already have released the texture and left null here.
    if (depthRT) depthRT->Release();
    depthRT = nullptr;
    // The camera sits on an object of its own, which removing just this component would leave
    // behind.
    if (Alive(lightCam.get())) lightCam->sceneObject().Destroy();
    lightCam = nullptr;
}

// --- GetFishPlaneHeight -------------------------------------------------------------------------------

void GetFishPlaneHeight::Start() {
    // Heights are taken once, so a renderer moved later keeps its old one. Where renderers share a
    // material, the last in the list decides.
    for (const Ref<Renderer>& renderer : RenderMat) {
        if (!Alive(renderer.get())) continue;
        const Vector3 position = renderer->transform().position();
        for (const Ref<Material>& material : renderer->sharedMaterials) {
            if (!Alive(material.get()) || !material->shader() ||
                material->shader()->name().find("CustomShadow") == std::string::npos)
                continue;
            material->SetInt("_OpenShadow", 1);
            // A renderer at (1, 2, 3) writes 2 for WorldY and 3 for WorldZ.
            material->SetFloat("_PlanWorldSpacePosY",
                               enumHeight == EnumHeight::WorldY ? position.y : position.z);
        }
    }
}

}  // namespace corvane

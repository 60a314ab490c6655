/*
 * Scene components that push shader and camera state at fixed points of the frame.
 * `UIEffectShader` loads its fields from a material on enable and writes them back in `Update`,
 * with the same `Uses…` tests choosing the value groups in both directions. `CameraCulling`
 * brackets the pipeline's context rendering with two callbacks that share one saved flag. The
 * `artist` components drive global shader state, so what they set reaches beyond their own object.
 */
#include "render/shader_helpers.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/render_pipeline.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"

namespace corvane {
namespace {

// Compared with the whole shader name. If a shader is renamed without a change here, it is treated
// like any other shader and its skipped groups are written again.
constexpr const char* kFresnelSecond = "Morvek/FrenselSecond";
constexpr const char* kCustomTransparent = "Morvek/CustomTransparent";

std::string ShaderName(const Material& material) {
    return material.shader() ? material.shader()->name() : std::string();
}

bool UsesMask2(const Material& material) {
    const std::string name = ShaderName(material);
    return name != kFresnelSecond && name != kCustomTransparent;
}

bool UsesDistortion(const Material& material) {
    // The name is tested first, so "_OpenDistort" is not read from a material with the custom
    // transparent shader.
    return ShaderName(material) != kCustomTransparent && material.GetInt("_OpenDistort") != 0;
}

bool UsesDissolve(const Material& material) {
    return material.GetInt("_NoiseDissovle") != 0;
}

}  // namespace

void UIEffectShader::OnEnable() {
    const Graphic* image = sceneObject().GetComponent<Graphic>();
    material = image ? image->material() : nullptr;
    if (!Alive(material.get())) return;
    const Material& m = *material;
    // A group that is off at this point is not loaded, and its fields keep what they held before.
    if (UsesDissolve(m)) {
        NoiseTex_ST = m.GetVector("_NoiseTex_ST");
        Dissolve = m.GetFloat("_Dissolve");
        EdgeStrength = m.GetFloat("_EdgeStrength");
        EdgeWidth = m.GetFloat("_EdgeWidth");
    }
    MainTex_ST = m.GetVector("_MainTex_ST");
    MaskMap_ST = m.GetVector("_MaskMap_ST");
    if (UsesMask2(m)) MaskMap2_ST = m.GetVector("_MaskMap2_ST");
    if (UsesDistortion(m)) {
        DistortTex_ST = m.GetVector("_DistortTex_ST");
        DistortMain = m.GetFloat("_DistortMain");
        DistortDissolve = m.GetFloat("_DistortDissolve");
    }
}

// After `OnEnable` the fields lead: a value set directly on the material lasts only until the next
// `Update`.
void UIEffectShader::Update() {
    if (!Alive(material.get())) return;
    Material& m = *material;
    m.SetVector("_MainTex_ST", MainTex_ST);
    m.SetVector("_MaskMap_ST", MaskMap_ST);
    if (UsesMask2(m)) m.SetVector("_MaskMap2_ST", MaskMap2_ST);
    if (UsesDistortion(m)) {
        m.SetVector("_DistortTex_ST", DistortTex_ST);
        m.SetFloat("_DistortMain", DistortMain);
        m.SetFloat("_DistortDissolve", DistortDissolve);
    }
    if (UsesDissolve(m)) {
        m.SetVector("_NoiseTex_ST", NoiseTex_ST);
        m.SetFloat("_Dissolve", Dissolve);
        m.SetFloat("_EdgeStrength", EdgeStrength);
        m.SetFloat("_EdgeWidth", EdgeWidth);
    }
}

CameraCulling::CameraCulling() = default;

void CameraCulling::RegistCameraCallback() {
    // Dropping the old connections first keeps a repeated call from leaving two sets of handlers.
    // Without a camera nothing is connected and the flag stays false.
    if (HasRegistCameraCallback) UnRegistCameraCallback();
    TargetCamera = sceneObject().GetComponent<Camera>();
    if (!TargetCamera) return;
    begin_ = RenderPipeline::beginContextRendering().Connect(
        [this](RenderContext&, const std::vector<Camera*>&) { OnBeginContextRendering(); });
    end_ = RenderPipeline::endContextRendering().Connect(
        [this](RenderContext&, const std::vector<Camera*>&) { OnEndContextRendering(); });
    HasRegistCameraCallback = true;
}

void CameraCulling::UnRegistCameraCallback() {
    if (!HasRegistCameraCallback) return;
    begin_.Disconnect();
    end_.Disconnect();
    HasRegistCameraCallback = false;
}

void CameraCulling::OnBeginContextRendering() {
    if (!Alive(TargetCamera.get())) {
        // Unregistering clears the flag first, so if disabling leads to `OnDisable`, its own
        // unregister call returns at once.
        UnRegistCameraCallback();
        SetEnabled(false);
        return;
    }
    // Must be read before the camera is switched off; otherwise false would be saved and the end
    // callback would leave the camera off.
    IsCameraSrcEnable = TargetCamera->enabled();
    if (enabled() && TargetCamera->enabled()) TargetCamera->SetEnabled(false);
}

void CameraCulling::OnEndContextRendering() {
    // A camera that was on is saved as true, switched off, found different here and switched on
    // again. One that was already off compares equal and is left alone.
    if (Alive(TargetCamera.get()) && TargetCamera->enabled() != IsCameraSrcEnable) {
        TargetCamera->SetEnabled(IsCameraSrcEnable);
    }
}

namespace artist {

void UpdateRotNum::Update() {
    Shader::SetGlobalInt("_ReverseModel", 0);
}

void ToggleGray::Start() {
    if (gradient) gradient->mode = GradientMode::Fixed;
    if (!gradientTexture) {
        gradientTexture = New<Texture2D>(kWidth, 1, TextureFormat::RGBAHalf, false);
        gradientTexture->wrapMode = TextureWrapMode::Clamp;
        gradientTexture->filterMode = FilterMode::Bilinear;
    }
}

void ToggleGray::Update() {
    if (gradientTexture && gradient) {
        for (int x = 0; x < kWidth; ++x) {
            // Texel x stands for x / 254, so the 255 texels span the gradient from 0 through 0.5
            // at x = 127 to 1 at x = 254.
            const Vector4 difference =
                gradientTexture->GetPixel(x, 0).ToVector() - gradient->Evaluate(x / 254.0f).ToVector();
            // This is a squared distance over all four channels, so a texel passes as equal up to
            // a distance of about 0.00001. The first one beyond that rebakes the whole row and
            // ends the scan.
            if (glm::dot(difference, difference) < 9.9999994e-11f) continue;
            for (int i = 0; i < kWidth; ++i) gradientTexture->SetPixel(i, 0, gradient->Evaluate(i / 254.0f));
            gradientTexture->Apply();
            Shader::SetGlobalTexture("_GradientTexture", gradientTexture);
            break;
        }
    }
    if (isGray) {
        Shader::EnableKeyword("_OPENFLASH_ON");
    } else {
        Shader::DisableKeyword("_OPENFLASH_ON");
    }
}

void ToggleGray::OnEnable() {
    // Turned on whatever `isGray` says; the next `Update` sets the keyword by `isGray`.
    Shader::EnableKeyword("_OPENFLASH_ON");
}

void ToggleGray::OnDisable() {
    Shader::DisableKeyword("_OPENFLASH_ON");
}

void ToggleGray::OnDestroy() {
    if (gradientTexture) gradientTexture->Destroy();
    // `Start` created the texture, so it is destroyed here, and the null makes `Update` skip the
    // bake.
    gradientTexture = nullptr;
    Shader::DisableKeyword("_OPENFLASH_ON");
}

}  // namespace artist
}  // namespace corvane

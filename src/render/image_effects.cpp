/*
 * Applies two bloom effects to a camera's image and sets up a camera that draws into a shadow
 * texture. Each bloom blurs the source through small temporary textures and then composites the
 * result over the source; without a live material it copies the source, so the destination is
 * still filled. UnlitMobileBloom creates its material and destroys it in OnDisable, while
 * MobileBloom uses the one assigned to it. A temporary must stay held until the blit that reads it
 * is done. MobileFastShadow does its work once, in Awake.
 */
#include "render/image_effects.h"

#include <algorithm>

#include "engine/graphics/render_pipeline.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/screen.h"

namespace corvane {
namespace {

struct MobileBloomIds {
    int blurAmount = PropertyToID("_BlurAmount");
    int bloomColor = PropertyToID("_BloomColor");
    int bloomAmount = PropertyToID("_BloomAmount");
    int threshold = PropertyToID("_Threshold");
    int bloomTex = PropertyToID("_BloomTex");
};

const MobileBloomIds& Ids() {
    // Looked up at the first call and kept, so no lookup runs during static initialisation.
    static const MobileBloomIds ids;
    return ids;
}

RenderTexture* Temporary(int width, int height, RenderTextureFormat format) {
    // However small the image, a texture has at least one texel.
    return RenderTexture::GetTemporary(std::max(width, 1), std::max(height, 1), 0, format,
                                       FilterMode::Bilinear);
}

}  // namespace

void UnlitMobileBloom::Start() {
    FindShaders();
    if (CheckSupport()) CreateMaterials();
}

void UnlitMobileBloom::FindShaders() {
    // A shader assigned beforehand is kept; the search by name is the fallback.
    if (!BloomShader) BloomShader = Shader::Find(kShaderName);
}

bool UnlitMobileBloom::CheckSupport() {
    if (Alive(BloomShader.get()) && BloomShader->isSupported()) {
        rtFormat = RenderTextureFormat::Default;
        return true;
    }
    // Without a usable shader the component switches itself off and Start makes no material.
    SetEnabled(false);
    return false;
}

void UnlitMobileBloom::CreateMaterials() {
    // Start can run again from OnRenderImage, so a material that exists is not replaced.
    if (!BloomMaterial && Alive(BloomShader.get())) {
        BloomMaterial = Material::WithShader(BloomShader);
        BloomMaterial->SetName("UnlitMobileBloom");
    }
}

void UnlitMobileBloom::OnDisable() {
    if (BloomMaterial) BloomMaterial->DestroyImmediate();
    // Clearing the reference lets a later Start make a new material after the effect is enabled
    // again.
    BloomMaterial = nullptr;
}

void UnlitMobileBloom::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // OnDisable destroys the material, so the first image after that has to build it again.
    if (!Alive(BloomMaterial.get())) Start();
    if (!Alive(BloomMaterial.get()) || threshold == 0 || intensity == 0) {
        Graphics::Blit(source, destination);
        return;
    }
    // Whole-number division: 1280 x 720 gives 320 x 180, and a side under 4 gives 0, which
    // Temporary raises to 1.
    const int w = source->width() / 4, h = source->height() / 4;
    Material& m = *BloomMaterial;
    m.SetColor("_ColorMix", colorMix);
    // The threshold is sent as its distance below 0.8. The default settings give (1.5, 0, 0.75,
    // 0.55), and a higher threshold makes the last number smaller.
    m.SetVector("_Parameter", {BlurSize * 1.5f, 0, intensity, 0.8f - threshold});
    RenderTexture* a = Temporary(w, h, rtFormat);
    RenderTexture* b = Temporary(w, h, rtFormat);
    Graphics::Blit(source, a, &m, 0);
    Graphics::Blit(a, b, &m, 1);
    // Released before c is taken, so at most two of the three textures are held at once.
    RenderTexture::ReleaseTemporary(a);
    b->filterMode = FilterMode::Bilinear;
    RenderTexture* c = Temporary(w, h, rtFormat);
    Graphics::Blit(b, c, &m, 2);
    m.SetTexture("_Bloom", c);
    Graphics::Blit(source, destination, &m, 3);
    // The composite samples c through "_Bloom", so it can be released no earlier than this.
    RenderTexture::ReleaseTemporary(c);
    RenderTexture::ReleaseTemporary(b);
}

void MobileBloom::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!Alive(material.get())) {
        Graphics::Blit(source, destination);
        return;
    }
    Material& m = *material;
    const MobileBloomIds& ids = Ids();
    m.SetFloat(ids.blurAmount, BlurAmount);
    m.SetVector(ids.bloomColor, BloomColor.ToVector());
    m.SetFloat(ids.bloomAmount, BloomAmount);
    m.SetFloat(ids.threshold, BloomThreshold);

    const int width = Screen::width(), height = Screen::height();
    const RenderTextureFormat format = source->format();
    const auto sized = [&](int divisor) { return Temporary(width / divisor, height / divisor, format); };
    // Each row of the chain: the divisors, the first drawn with pass 0 and the rest with pass 1.
    std::vector<int> chain;
    // With no blur to spread, one half-size step is enough whatever NumberOfPasses says.
    const int passes = BlurAmount == 0 ? 1 : NumberOfPasses;
    switch (passes) {
        case 1: chain = {2}; break;
        case 2: chain = {4, 2}; break;
        case 3: chain = {4, 8, 4}; break;
        case 4: chain = {4, 8, 16, 8}; break;
        case 5: chain = {4, 8, 16, 8, 4}; break;
        // Any other count leaves the chain empty: the composite still runs, with a null bloom
        // texture.
        default: break;
    }
    RenderTexture* bloom = nullptr;
    RenderTexture* previous = source;
    // Each step reads the texture of the step before. Three passes on a 1920 x 1080 screen draw at
    // 480 x 270, 240 x 135 and 480 x 270.
    for (size_t i = 0; i < chain.size(); ++i) {
        RenderTexture* next = sized(chain[i]);
        Graphics::Blit(previous, next, &m, i == 0 ? 0 : 1);
        // The source belongs to the caller, so it is kept out of the releases.
        if (previous != source) RenderTexture::ReleaseTemporary(previous);
        previous = next;
    }
    if (!chain.empty()) bloom = previous;
    // The size is read while the texture is still held; it is released after the composite.
    lastBloomSize_ = bloom ? Vector2(bloom->width(), bloom->height()) : Vector2(0);
    m.SetTexture(ids.bloomTex, bloom);
    Graphics::Blit(source, destination, &m, 2);
    if (bloom) RenderTexture::ReleaseTemporary(bloom);
}

void MobileFastShadow::Awake() {
    Camera* camera = sceneObject().GetComponent<Camera>();
    shadowRT = New<RenderTexture>(kWidth, kHeight, 0, RenderTextureFormat::RInt);
    shadowRT->SetName("ShadowRT");
    if (camera) {
        camera->SetReplacementShader(replaceShader, "");
        camera->targetTexture = shadowRT;
    }
    // Camera and plane are independent: if one is absent, the other is still set up.
    Renderer* renderer = Alive(plane.get()) ? plane->GetComponent<Renderer>() : nullptr;
    if (renderer && renderer->material()) renderer->material()->SetTexture("_Shadow", shadowRT);
}

}  // namespace corvane

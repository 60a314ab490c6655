/*
 * Records a bloom over the camera image as a chain of full-screen draws. Setup copies the blended
 * volume into the material and the pass's fields, then enqueues the pass. OnCameraSetup sizes the
 * temporaries from those fields, and Execute draws down the pyramid, back up and into the camera
 * target before releasing them. Execute relies on the fields that Setup wrote and on the ids that
 * OnCameraSetup stored, so the three must run in that order.
 */
#include "render/bloom.h"

#include <cmath>

#include "render/common_draw.h"

namespace corvane {
namespace {

// Rounds up and never goes below 1, so 135 gives 68, and 1 gives 1 rather than an empty target.
int HalfUp(int size) {
    return std::max(1, int(std::ceil(size * 0.5)));
}

}  // namespace

CustomProceesingVq::CustomProceesingVq(Material* material)
    : mSourceTextureId(PropertyToID("_SourceTexture")),
      Source_id(PropertyToID("_SourceTexTemp")),
      mat(material) {
    renderPassEvent = RenderPassEvent::BeforeRenderingPostProcessing;
}

void CustomProceesingVq::Setup(CustomProceesingVq* pass, Material* material, BloomVolumeVq* volume,
                               ScriptableRenderer& renderer, const RenderingData& data) {
    // The negated comparison also counts a NaN intensity as off. The keyword is global, so it has
    // to be cleared here or it would stay on from an earlier camera.
    if (!volume || !data.cameraData.postProcessEnabled || !(volume->Intensity->value() > 0)) {
        Shader::DisableKeyword("_CUSTOMBLOOM");
        return;
    }
    if (!pass || !Alive(material)) return;
    Shader::EnableKeyword("_CUSTOMBLOOM");
    material->SetFloat("_PrefilterOffs", volume->PrefilterOffs->value());
    material->SetFloat("_Intensity", volume->Intensity->value());
    material->SetFloat("_SampleScale", volume->SampleScale->value());
    material->SetColor("_BloomColor", volume->BloomColor->value);
    material->SetFloat("_PostExposure", volume->PostExposure->value());
    // The three threshold parameters share one vector, in x, y and z; w is unused and stays 0.
    material->SetVector("_Curv", Vector4(volume->Threshold->value(), volume->MinThreshold->value(),
                                         volume->MinThresholdInsensity->value(), 0));
    if (Texture* lut = volume->Lut->value.get(); Alive(lut)) {
        material->SetTexture("_LutTex", lut);
        material->EnableKeyword("_OPENLUT_ON");
        material->SetInt("_OpenLut", 1);
    } else {
        material->DisableKeyword("_OPENLUT_ON");
        material->SetInt("_OpenLut", 0);
    }
    if (volume->OpenAdjustColor->value) {
        material->EnableKeyword("_VELMORAADJUST_ON");
        material->SetInt("_OpenVelMora", 1);
    } else {
        material->DisableKeyword("_VELMORAADJUST_ON");
        material->SetInt("_OpenVelMora", 0);
    }
    pass->isRT = volume->RTRender->value;
    if (pass->isRT) {
        Shader::EnableKeyword("_RENDERRT_ON");
    } else {
        Shader::DisableKeyword("_RENDERRT_ON");
    }
    pass->Skip_Iterion = volume->SkipBloom->value();
    renderer.EnqueuePass(pass);
}

void CustomProceesingVq::OnCameraSetup(CommandBuffer& cmd, const RenderingData& data) {
    // A skip of 0 to 2, the range of `SkipBloom`, gives 5 to 3 levels down and 3 to 1 up, so the
    // composite has an upward level to read.
    const int skip = Skip_Iterion;
    source = RenderTargetIdentifier::CameraTarget();
    descriptor = data.cameraData.cameraTargetDescriptor;
    descriptor.msaaSamples = 1;
    descriptor.colorFormat = isRT ? RenderTextureFormat::Default : RenderTextureFormat::RGB111110Float;
    cmd.GetTemporaryRT(Source_id, descriptor, FilterMode::Point);

    descriptor.colorFormat = RenderTextureFormat::Default;
    descriptor.sRGB = true;
    descriptor.width = std::max(1, descriptor.width / 2);
    descriptor.height = std::max(1, descriptor.height / 2);
    rt_id[0] = PropertyToID(rt_name);
    cmd.GetTemporaryRT(rt_id[0], descriptor, FilterMode::Point);
    // Starts from the half size, so each upward target matches a downward level: for 1920x1080
    // with skip 0 the downward sizes are 960x540, 480x270, 240x135, 120x68 and 60x34, and the
    // upward ones are the middle three.
    Updescriptor = descriptor;
    for (int i = 1; i < 5 - skip; ++i) {
        descriptor.width = HalfUp(descriptor.width);
        descriptor.height = HalfUp(descriptor.height);
        rt_id[i] = PropertyToID(rt_name + std::to_string(i));
        cmd.GetTemporaryRT(rt_id[i], descriptor, FilterMode::Point);
        if (i < 4 - skip) {
            Updescriptor.width = HalfUp(Updescriptor.width);
            Updescriptor.height = HalfUp(Updescriptor.height);
            rt_id2[i - 1] = PropertyToID(rt_name + std::to_string(i - 1) + "up");
            cmd.GetTemporaryRT(rt_id2[i - 1], Updescriptor, FilterMode::Bilinear);
        }
    }
    // Setup runs before the camera's own draws, which go to whatever target it leaves.
    cmd.SetRenderTarget(RenderTargetIdentifier::CameraTarget());
}

void CustomProceesingVq::Execute(RenderContext& context, const RenderingData&) {
    const int skip = Skip_Iterion;
    Material* material = mat;
    if (!Alive(material)) return;
    CommandBuffer* cmd = CommandBufferPool::Get("CustomPostProcessing");
    // The final draw writes the camera target while it still needs the original image, so that
    // image is copied first.
    CommonDraw::Draw(*cmd, source, Source_id, material, mSourceTextureId, -1);
    CommonDraw::Draw(*cmd, source, rt_id[0], material, mSourceTextureId, 0);
    for (int i = 1; i <= 4 - skip; ++i)
        CommonDraw::Draw(*cmd, rt_id[i - 1], rt_id[i], material, mSourceTextureId, i == 1 ? 1 : 2);
    const int bloomTex = PropertyToID("_BloomTex");
    // With skip 0, level 3 reads rt_id[4] and rt_id[3] into rt_id2[2], level 2 reads rt_id2[2] and
    // rt_id[2] into rt_id2[1], and level 1 ends in rt_id2[0]. The first step takes its source from
    // the downward chain because no upward level has been drawn yet.
    for (int level = 3 - skip; level >= 1; --level) {
        cmd->SetGlobalTexture(bloomTex, rt_id[level]);
        const int from = level == 3 - skip ? rt_id[level + 1] : rt_id2[level];
        CommonDraw::Draw(*cmd, from, rt_id2[level - 1], material, mSourceTextureId, 3);
    }
    cmd->SetGlobalTexture(bloomTex, Source_id);
    CommonDraw::Draw(*cmd, rt_id2[0], source, material, mSourceTextureId, 4);
    for (int i = 0; i < 5 - skip; ++i) cmd->ReleaseTemporaryRT(rt_id[i]);
    for (int i = 0; i < 3 - skip; ++i) cmd->ReleaseTemporaryRT(rt_id2[i]);
    cmd->ReleaseTemporaryRT(Source_id);
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    CommandBufferPool::Release(cmd);
}

}  // namespace corvane

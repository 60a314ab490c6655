/*
 * Binds the effect, bloom, editor and turbulence types to the names under which scripts reach
 * them. DeclareEffects is the way in and runs five local functions, one for each group, on the
 * same Api. Each function opens a builder for a type and chains its members onto it, pairing a
 * member pointer with a string. Nothing here runs an effect; the functions only describe types
 * whose behaviour lives in the included headers and their sources.
 */
#include "engine/scene/scene_object.h"
#include "render/api_topics.h"
#include "render/editor_helpers.h"
#include "render/effect_timing.h"
#include "render/fx_curve_animation.h"
#include "render/image_effects.h"
#include "render/particle_turbulence.h"
#include "render/shader_helpers.h"
#include "script/api.h"

namespace corvane {
namespace {

// The member pointer is checked by the compiler, the string beside it is not. Renaming a C++ field
// without its line here breaks the build, while a changed string builds and fails only in whatever
// looks up the old name. That goes for odd spellings too: they are part of the interface.
void DeclareShaderHelpers(Api& api) {
    api.Class<UIEffectShader, SceneComponent>("UIEffectShader")
        .Hidden()
        .Field<&UIEffectShader::MainTex_ST>("MainTex_ST")
        .Field<&UIEffectShader::MaskMap_ST>("MaskMap_ST")
        .Field<&UIEffectShader::MaskMap2_ST>("MaskMap2_ST")
        .Field<&UIEffectShader::DistortTex_ST>("DistortTex_ST")
        .Field<&UIEffectShader::DistortMain>("DistortMain")
        .Field<&UIEffectShader::DistortDissolve>("DistortDissolve")
        .Field<&UIEffectShader::NoiseTex_ST>("NoiseTex_ST")
        .Field<&UIEffectShader::EdgeStrength>("EdgeStrength")
        .Field<&UIEffectShader::EdgeWidth>("EdgeWidth")
        .Field<&UIEffectShader::Dissolve>("Dissolve");
    // Scripts may name it, and reach nothing of it.
    api.Class<CameraCulling, SceneComponent>("CameraCulling");
    // The dot in the script name is written by hand to mirror the C++ scope; nothing derives it
    // from the type.
    api.Class<artist::UpdateRotNum, SceneComponent>("artist.UpdateRotNum").Hidden();
    api.Class<artist::ToggleGray, SceneComponent>("artist.ToggleGray")
        .Hidden()
        .Field<&artist::ToggleGray::isGray>("isGray")
        .Field<&artist::ToggleGray::gradient>("gradient");
}

// Each base is declared ahead of the classes that name it: FXCurveAnimation_Base first, then
// FXCurveAnimation_GroupBase, then the sprite group built on that. Keep to this order when adding
// a class between them.
void DeclareEffectAnimations(Api& api) {
    // DurationTime, DelayTime and AutoDestory are listed on this base alone. The classes below
    // name it as their base instead of listing them again.
    api.Class<FXCurveAnimation_Base, SceneComponent>("FXCurveAnimation_Base")
        .Hidden()
        .Field<&FXCurveAnimation_Base::DurationTime>("DurationTime")
        .Field<&FXCurveAnimation_Base::DelayTime>("DelayTime")
        .Field<&FXCurveAnimation_Base::AutoDestory>("AutoDestory");
    // Despite its prefix this one derives straight from SceneComponent, so it stands outside the
    // animation classes and has none of the timing fields.
    api.Class<FXCurveAnimation_GroupProperty, SceneComponent>("FXCurveAnimation_GroupProperty")
        .Hidden()
        .Field<&FXCurveAnimation_GroupProperty::ShareObj>("ShareObj")
        .Field<&FXCurveAnimation_GroupProperty::MainMaterial>("MainMaterial");
    // Adds one field to the animation base. The sprite group names this class as its base, and so
    // stands two steps below FXCurveAnimation_Base.
    api.Class<FXCurveAnimation_GroupBase, FXCurveAnimation_Base>("FXCurveAnimation_GroupBase")
        .Hidden()
        .Field<&FXCurveAnimation_GroupBase::property>("property");
    api.Class<FXCurveAnimation_AnimationSpriteGroup, FXCurveAnimation_GroupBase>(
           "FXCurveAnimation_AnimationSpriteGroup")
        .Hidden()
        .Field<&FXCurveAnimation_AnimationSpriteGroup::TilingX>("TilingX")
        .Field<&FXCurveAnimation_AnimationSpriteGroup::TilingY>("TilingY")
        .Field<&FXCurveAnimation_AnimationSpriteGroup::StartFrame>("StartFrame")
        .Field<&FXCurveAnimation_AnimationSpriteGroup::Loop>("Loop");
    // WorldSpace, ValueScale and Repeat are listed here and again for FXCurveAnimation_Rotation,
    // because the two classes bind members of their own and not of the base. A change to one list
    // leaves the other as it was.
    api.Class<FXCurveAnimation_Position, FXCurveAnimation_Base>("FXCurveAnimation_Position")
        .Hidden()
        .Field<&FXCurveAnimation_Position::DisplacementCurve>("DisplacementCurve")
        .Field<&FXCurveAnimation_Position::Toward>("Toward")
        .Field<&FXCurveAnimation_Position::WorldSpace>("WorldSpace")
        .Field<&FXCurveAnimation_Position::ValueScale>("ValueScale")
        .Field<&FXCurveAnimation_Position::Repeat>("Repeat");
    api.Class<FXCurveAnimation_Rotation, FXCurveAnimation_Base>("FXCurveAnimation_Rotation")
        .Hidden()
        .Field<&FXCurveAnimation_Rotation::RotationCurve>("RotationCurve")
        .Field<&FXCurveAnimation_Rotation::Axis>("Axis")
        .Field<&FXCurveAnimation_Rotation::WorldSpace>("WorldSpace")
        .Field<&FXCurveAnimation_Rotation::ValueScale>("ValueScale")
        .Field<&FXCurveAnimation_Rotation::Repeat>("Repeat");

    // The one type in this function with no base and with a constructor, so scripts can make an
    // Item themselves. The components around it are declared without one.
    api.Class<Item>("Item")
        .Constructor<>()
        .Field<&Item::obj>("obj")
        .Field<&Item::time>("time")
        .Field<&Item::curTime>("curTime");
    api.Class<ObjectTimeDelay, SceneComponent>("ObjectTimeDelay")
        .Hidden()
        .Field<&ObjectTimeDelay::items>("items");
    // Here kHidden marks the single members and the class itself stays unmarked, where the
    // animation classes above carry Hidden() on the whole class. A member added without the flag
    // would be declared openly.
    api.Class<TailsActive, SceneComponent>("TailsActive")
        .Field<&TailsActive::trailRenderers>("trailRenderers", kHidden)
        .Method<&TailsActive::TailFun>("TailFun", kHidden);
    api.Class<ParticleAutoDestruction, SceneComponent>("ParticleAutoDestruction")
        .Field<&ParticleAutoDestruction::particleSystems>("particleSystems", kHidden);
}

void DeclareImageEffects(Api& api) {
    // UnlitMobileBloom and MobileBloom are bound as unrelated components. Similar names such as
    // threshold and BloomThreshold belong to separate fields, so neither list can stand in for the
    // other.
    api.Class<UnlitMobileBloom, SceneComponent>("UnlitMobileBloom")
        .Hidden()
        .Field<&UnlitMobileBloom::BloomShader>("BloomShader")
        .Field<&UnlitMobileBloom::colorMix>("colorMix")
        .Field<&UnlitMobileBloom::threshold>("threshold")
        .Field<&UnlitMobileBloom::intensity>("intensity")
        .Field<&UnlitMobileBloom::BlurSize>("BlurSize");
    // These fields are bound directly, with no setter in between, so no range is checked at this
    // point when a script assigns one.
    api.Class<MobileBloom, SceneComponent>("MobileBloom")
        .Field<&MobileBloom::NumberOfPasses>("NumberOfPasses")
        .Field<&MobileBloom::BlurAmount>("BlurAmount")
        .Field<&MobileBloom::BloomColor>("BloomColor")
        .Field<&MobileBloom::BloomAmount>("BloomAmount")
        .Field<&MobileBloom::BloomThreshold>("BloomThreshold")
        .Field<&MobileBloom::material>("material");
    api.Class<MobileFastShadow, SceneComponent>("MobileFastShadow")
        .Field<&MobileFastShadow::plane>("plane")
        .Field<&MobileFastShadow::replaceShader>("replaceShader");
}

// The using directive further down shortens only the C++ names and ends with this function. The
// strings still have to spell out "VertexPainter." themselves.
void DeclareEditorHelpers(Api& api) {
    api.Class<DrawRendererBounds, SceneComponent>("DrawRendererBounds")
        .Hidden()
        .Field<&DrawRendererBounds::enableParticle>("enableParticle")
        .Field<&DrawRendererBounds::local>("local")
        .Field<&DrawRendererBounds::renderers>("renderers")
        .Method<&DrawRendererBounds::OnDrawGizmosSelected>("OnDrawGizmosSelected");

    using namespace VertexPainter;
    // Open: a channel it does not name has an answer of its own in VTXOneChannelLerp.
    api.OpenEnum<PaintType>("VertexPainter.PaintType", {{"All", PaintType::All},
                                                        {"R", PaintType::R},
                                                        {"G", PaintType::G},
                                                        {"B", PaintType::B},
                                                        {"A", PaintType::A},
                                                        {"Smooth", PaintType::Smooth}});
    // Only the three fields are bound; the painting functions are declared apart from it, on the
    // static class below.
    api.Class<VertexPaintObject, SceneComponent>("VertexPainter.VertexPaintObject")
        .Field<&VertexPaintObject::CubeLength>("CubeLength")
        .Field<&VertexPaintObject::curMesh>("curMesh")
        .Field<&VertexPaintObject::oldColor>("oldColor");
    // Declared by name alone, without a C++ type, since there is no instance to bind: each entry
    // is a free-standing function called through the class name.
    api.StaticClass("VertexPainter.VertexPainterUtils")
        .Static<VertexPainterUtils::GetMesh>("GetMesh")
        .Static<VertexPainterUtils::LinearFalloff>("LinearFalloff")
        .Static<VertexPainterUtils::VTXColorLerp>("VTXColorLerp")
        .Static<VertexPainterUtils::VTXOneChannelLerp>("VTXOneChannelLerp")
        .Static<VertexPainterUtils::SanitizeForFileName>("SanitizeForFileName");
}

void DeclareTurbulence(Api& api) {
    using T = ParticleTurbulence;
    // Settings such as Frequency and working values such as currentOffset are bound the same way,
    // all of them writable, because none carries kReadOnly. A script that writes a working value
    // changes what the component itself holds.
    api.Class<T, SceneComponent>("ParticleTurbulence")
        .Hidden()
        .Field<&T::TurbulenceStrenght>("TurbulenceStrenght")
        .Field<&T::TurbulenceByTime>("TurbulenceByTime")
        .Field<&T::TurbulenceStrengthByTime>("TurbulenceStrengthByTime")
        .Field<&T::Frequency>("Frequency")
        .Field<&T::OffsetSpeed>("OffsetSpeed")
        .Field<&T::Amplitude>("Amplitude")
        .Field<&T::GlobalForce>("GlobalForce")
        .Field<&T::MoveMethod>("MoveMethod")
        .Field<&T::Perfomance>("Perfomance")
        .Field<&T::lastStopTime>("lastStopTime")
        .Field<&T::currentOffset>("currentOffset")
        .Field<&T::deltaTime>("deltaTime")
        .Field<&T::deltaTimeLastUpdateOffset>("deltaTimeLastUpdateOffset")
        .Field<&T::time>("time")
        .Field<&T::currentSplit>("currentSplit")
        .Field<&T::fpsTime>("fpsTime")
        .Field<&T::FPS>("FPS")
        .Field<&T::splitUpdate>("splitUpdate")
        .Field<&T::perfomanceOldSettings>("perfomanceOldSettings")
        .Field<&T::skipFrame>("skipFrame");
    // Declared with Enum, unlike the open PaintType above. An enumerator added to the C++ type has
    // no script name until it gets an entry here.
    api.Enum<T::MoveMethodEnum>("ParticleTurbulence.MoveMethodEnum",
                                {{"Position", T::MoveMethodEnum::Position},
                                 {"Velocity", T::MoveMethodEnum::Velocity},
                                 {"RelativePositionHalf", T::MoveMethodEnum::RelativePositionHalf},
                                 {"RelativePosition", T::MoveMethodEnum::RelativePosition}});
    // The strings repeat the C++ spelling letter for letter, "Perfomance" included, as does the
    // field of that name above.
    api.Enum<T::PerfomanceEnum>("ParticleTurbulence.PerfomanceEnum",
                                {{"UltraRealTime", T::PerfomanceEnum::UltraRealTime},
                                 {"High", T::PerfomanceEnum::High},
                                 {"Low", T::PerfomanceEnum::Low}});
}

}  // namespace

// The functions above are local to this source file, so this is their only caller. A new group has
// to be added here, or its types are never declared.
void DeclareEffects(Api& api) {
    DeclareShaderHelpers(api);
    DeclareEffectAnimations(api);
    DeclareImageEffects(api);
    DeclareEditorHelpers(api);
    DeclareTurbulence(api);
}

}  // namespace corvane

/*
 * Tells the script API which graphics types there are and which of their members scripts, scene
 * data and copies can use. DeclareGraphicsApi runs the declarations group by group, with base
 * classes ahead of the classes built on them, and then registers the loaders for graphics files.
 * Members marked kCloned are what a copy is given, in the order declared, so the order within
 * several classes matters. Hidden members carry the same state in a form that suits copies and
 * data files. The lambdas do no work here; they run later, when a member is used or a file is
 * loaded.
 */
#include "engine/api.h"

#include "engine/assets/assets.h"
#include "engine/graphics/api_topics.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/gizmos.h"
#include "engine/graphics/gradient.h"
#include "engine/graphics/light.h"
#include "engine/graphics/quality_settings.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_object.h"
#include "script/api.h"

namespace corvane {
namespace {

// Collects the properties whose stored type is exactly T, keyed by name instead of id. get_if
// doesn't convert, so each property appears for one type only: with _Cutoff stored as the float
// 0.5 and _Mode as the int 1, the float map holds just _Cutoff and the int map just _Mode.
template <class T>
OrderedMap<T> PropertiesOf(const Material& material) {
    OrderedMap<T> map;
    for (const auto& [id, value] : material.properties.values()) {
        if (const T* typed = std::get_if<T>(&value)) map[PropertyName(id)] = *typed;
    }
    return map;
}

// The enums come first because the classes below use them for members and default arguments.
// Scripts get just the names listed, so an enumerator added in C++ needs an entry here as well.
void DeclareTextures(Api& api) {
    api.Enum<FilterMode>("FilterMode", {{"Point", FilterMode::Point},
                                        {"Bilinear", FilterMode::Bilinear},
                                        {"Trilinear", FilterMode::Trilinear}});
    api.Enum<TextureWrapMode>("TextureWrapMode", {{"Repeat", TextureWrapMode::Repeat},
                                                  {"Clamp", TextureWrapMode::Clamp},
                                                  {"Mirror", TextureWrapMode::Mirror}});
    api.Enum<TextureFormat>("TextureFormat", {{"Alpha8", TextureFormat::Alpha8},
                                              {"RGB24", TextureFormat::RGB24},
                                              {"RGBA32", TextureFormat::RGBA32},
                                              {"R8", TextureFormat::R8},
                                              {"RHalf", TextureFormat::RHalf},
                                              {"RGBAHalf", TextureFormat::RGBAHalf},
                                              {"RGBAFloat", TextureFormat::RGBAFloat}});
    api.Enum<RenderTextureFormat>("RenderTextureFormat",
                                  {{"ARGB32", RenderTextureFormat::ARGB32},
                                   {"Depth", RenderTextureFormat::Depth},
                                   {"ARGBHalf", RenderTextureFormat::ARGBHalf},
                                   {"Shadowmap", RenderTextureFormat::Shadowmap},
                                   {"Default", RenderTextureFormat::Default},
                                   {"DefaultHDR", RenderTextureFormat::DefaultHDR},
                                   {"ARGBFloat", RenderTextureFormat::ARGBFloat},
                                   {"RFloat", RenderTextureFormat::RFloat},
                                   {"RHalf", RenderTextureFormat::RHalf},
                                   {"R8", RenderTextureFormat::R8},
                                   {"RInt", RenderTextureFormat::RInt},
                                   {"RGB111110Float", RenderTextureFormat::RGB111110Float}});

    // How scene data and copies give a texture its size: {"width": 64, "height": 32} or [64, 32].
    api.Struct<TextureSize>("TextureSize")
        .Hidden()
        .Factory([](int width, int height) {
            return TextureSize{width, height};
        })
        .Field<&TextureSize::width>("width")
        .Field<&TextureSize::height>("height");

    // Has no factory, so a script gets a texture through one of the derived classes below. The
    // sizes have no setter here, since each derived class changes its size in its own way:
    // Texture2D through Reinitialize, RenderTexture through SetSize.
    api.Class<Texture, EngineObject>("Texture")
        .Property<&Texture::width>("width")
        .Property<&Texture::height>("height")
        .Property<&Texture::texelSize>("texelSize")
        .Field<&Texture::filterMode>("filterMode")
        .Field<&Texture::wrapMode>("wrapMode");

    // The defaults fill the last parameters, so Texture2D(64, 32) is RGBA32 without a mip chain.
    // The format has a setter although it is marked read-only: the setter is there for copies.
    api.Class<Texture2D, Texture>("Texture2D")
        .Factory([](int width, int height, TextureFormat format,
                    bool mipChain) { return New<Texture2D>(width, height, format, mipChain); },
                 Default(TextureFormat::RGBA32), Default(false))
        // What a copy is the same picture by: the layout first, each part of which clears, then the texels.
        .Property<&Texture2D::format, &Texture2D::SetFormat>("format", kReadOnly, kCloned)
        .Property<&Texture2D::mipmap, &Texture2D::SetMipmap>("mipChain", kHidden, kCloned)
        .Property(
            "size", [](const Texture2D& texture) { return texture.size(); },
            [](Texture2D& texture, TextureSize size) { texture.Reinitialize(size.width, size.height); },
            kHidden, kCloned)
        .Property(
            "texels",
            [](const Texture2D& texture) {
                // The whole picture travels as one string of bytes, which the setter hands to
                // SetData. It only makes sense under the format, mip setting and size it was taken
                // with, so a new property that affects the layout belongs above this one.
                return std::string(texture.data().begin(), texture.data().end());
            },
            [](Texture2D& texture, const std::string& bytes) { texture.SetData(bytes); }, kHidden, kCloned)
        .Method<&Texture2D::LoadImage>("LoadImage")
        .Method<&Texture2D::GetPixel>("GetPixel")
        .Method<&Texture2D::GetPixelBilinear>("GetPixelBilinear")
        .Method<&Texture2D::GetPixels>("GetPixels")
        .Method<&Texture2D::SetPixel>("SetPixel")
        .Method<&Texture2D::SetPixels>("SetPixels")
        .Method<&Texture2D::Apply>("Apply")
        .Method<&Texture2D::Reinitialize>("Reinitialize")
        .Method<&Texture2D::EncodeToPNG>("EncodeToPNG");

    // RenderTexture(256, 256) has depth 0 and the Default format, and GetTemporary adds bilinear
    // filtering to the same defaults. The size goes through a hidden property because width and
    // height are separate and read-only in the base class. Plain fields such as sRGB need no
    // kCloned; format and depth, which go through setters, carry it.
    api.Class<RenderTexture, Texture>("RenderTexture")
        .Factory([](int width, int height, int depth,
                    RenderTextureFormat format) { return New<RenderTexture>(width, height, depth, format); },
                 Default(0), Default(RenderTextureFormat::Default))
        // A copy has the same size and settings; its pixels are whatever renders into it next.
        .Property(
            "size", [](const RenderTexture& texture) { return texture.size(); },
            [](RenderTexture& texture, TextureSize size) { texture.SetSize(size.width, size.height); },
            kHidden, kCloned)
        .Property<&RenderTexture::format, &RenderTexture::SetFormat>("format", kCloned)
        .Property<&RenderTexture::depth, &RenderTexture::SetDepth>("depth", kCloned)
        .Field<&RenderTexture::sRGB>("sRGB")
        .Field<&RenderTexture::useMipMap>("useMipMap")
        .Field<&RenderTexture::antiAliasing>("antiAliasing")
        .Method<&RenderTexture::Release>("Release")
        .Method<&RenderTexture::IsCreated>("IsCreated")
        .Static<RenderTexture::GetTemporary>(
            "GetTemporary", Default(0), Default(RenderTextureFormat::Default), Default(FilterMode::Bilinear))
        .Static<RenderTexture::ReleaseTemporary>("ReleaseTemporary")
        .StaticProperty<RenderTexture::active, RenderTexture::SetActive>("active");

    // Create(texture, rect) puts the pivot in the middle at 0.5, uses 100 pixels per unit and has
    // no border. ReadSpriteAtlas falls back to the same values for keys that an entry leaves out,
    // so change both together.
    api.Class<Sprite, EngineObject>("Sprite")
        .Static<Sprite::Create>("Create", Default(Vector2(0.5f)), Default(100.0f), Default(Vector4(0)))
        .Field<&Sprite::texture>("texture")
        .Field<&Sprite::rect>("rect")
        .Field<&Sprite::pivot>("pivot")
        .Field<&Sprite::pixelsPerUnit>("pixelsPerUnit")
        .Field<&Sprite::border>("border")
        .Property<&Sprite::textureRect>("textureRect")
        .Property<&Sprite::bounds>("bounds");
}

void DeclareMeshes(Api& api) {
    // A copy gets its vertices first, then the other data for each vertex, the bounds and finally
    // the submeshes. Neither triangles nor subMeshCount is marked kCloned, because the hidden
    // submeshes property carries both; cloning triangles as well would set the same indices twice,
    // once without the split.
    api.Class<Mesh, EngineObject>("Mesh")
        .Constructor<>()
        .Property<&Mesh::vertices, &Mesh::SetVertices>("vertices", kCloned)
        .Property<&Mesh::normals, &Mesh::SetNormals>("normals", kCloned)
        .Property<&Mesh::uv, &Mesh::SetUV>("uv", kCloned)
        .Property<&Mesh::colors, &Mesh::SetColors>("colors", kCloned)
        .Property<&Mesh::triangles, &Mesh::SetAllTriangles>("triangles")
        .Property<&Mesh::subMeshCount, &Mesh::SetSubMeshCount>("subMeshCount")
        .Property<&Mesh::vertexCount>("vertexCount")
        .Property<&Mesh::bounds, &Mesh::SetBounds>("bounds", kCloned)
        // The triangles of each submesh, which is how a copy keeps them apart; after the vertices, which
        // they index.
        .Property(
            "submeshes",
            [](const Mesh& mesh) {
                // One list for each submesh, in index order. Two submeshes give [[0, 1, 2], [2, 1,
                // 3]], where a single list of six indices would lose the place of the split.
                std::vector<std::vector<int>> all;
                for (int i = 0; i < mesh.subMeshCount(); ++i) all.push_back(mesh.GetTriangles(i));
                return all;
            },
            [](Mesh& mesh, const std::vector<std::vector<int>>& all) {
                // The count goes first, so that each index passed to SetTriangles below is within
                // it. A mesh that had more submeshes is cut down to the new count by the same
                // call.
                mesh.SetSubMeshCount(static_cast<int>(all.size()));
                for (size_t i = 0; i < all.size(); ++i) mesh.SetTriangles(all[i], static_cast<int>(i));
            },
            kHidden, kCloned)
        .Method<&Mesh::GetTriangles>("GetTriangles")
        .Method<&Mesh::SetTriangles>("SetTriangles")
        .Method<&Mesh::RecalculateBounds>("RecalculateBounds")
        .Method<&Mesh::RecalculateNormals>("RecalculateNormals")
        .Method<&Mesh::Clear>("Clear");
}

void DeclareShaders(Api& api) {
    // PropertyToID turns a property name into the int that the id overloads of Material take. The
    // global values and keywords are static, so they belong to no single shader. For a copy, file
    // is declared ahead of source, so the text is applied last.
    api.Class<Shader, EngineObject>("Shader")
        .Static<Shader::Find>("Find")
        .Static<PropertyToID>("PropertyToID")
        // What a copy is the same shader by.
        .Property<&Shader::file, &Shader::SetFile>("file", kHidden, kCloned)
        .Property(
            "source",
            [](const Shader& shader) -> std::optional<std::string> {
                // Empty text is turned into null, so that a shader without source text of its own
                // is told apart from one whose text has to be copied.
                if (shader.source().empty()) return std::nullopt;
                return shader.source();
            },
            [](Shader& shader, const std::optional<std::string>& source) {
                // Null leaves the shader as SetFile made it; calling SetSource with empty text
                // instead would replace what the file gave.
                if (source) shader.SetSource(*source);
            },
            kHidden, kCloned)
        .Property<&Shader::renderQueue>("renderQueue")
        .Property<&Shader::passCount>("passCount")
        .Property<&Shader::isSupported>("isSupported")
        .Static<Shader::SetGlobalFloat>("SetGlobalFloat")
        .Static<Shader::SetGlobalInt>("SetGlobalInt")
        .Static<Shader::SetGlobalVector>("SetGlobalVector")
        .Static<Shader::SetGlobalColor>("SetGlobalColor")
        .Static<Shader::SetGlobalMatrix>("SetGlobalMatrix")
        .Static<Shader::SetGlobalTexture>("SetGlobalTexture")
        .Static<Shader::GetGlobalFloat>("GetGlobalFloat")
        .Static<Shader::GetGlobalInt>("GetGlobalInt")
        .Static<Shader::GetGlobalVector>("GetGlobalVector")
        .Static<Shader::GetGlobalMatrix>("GetGlobalMatrix")
        .Static<Shader::GetGlobalTexture>("GetGlobalTexture")
        .Static<Shader::EnableKeyword>("EnableKeyword")
        .Static<Shader::DisableKeyword>("DisableKeyword")
        .Static<Shader::IsKeywordEnabled>("IsKeywordEnabled");

    // Made from a shader or as a copy of another material, depending on the argument. SetFloat,
    // SetInt, SetVector and SetTexture are each declared twice under one name, for a property name
    // and for an id. For copies the shader comes first, then the queue override, the keywords and
    // the typed tables at the end. Shortcuts such as mainTexture and color are not marked kCloned.
    api.Class<Material, EngineObject>("Material")
        .Factory([](Shader* shader) { return Material::WithShader(shader); })
        .Factory([](const Material& source) { return Material::Copy(source); })
        .Property<&Material::shader, &Material::SetShader>("shader", kCloned)
        .Property<&Material::renderQueue, &Material::SetRenderQueue>("renderQueue")
        // What a copy keeps, so that it follows its shader as the original does.
        .Property<&Material::renderQueueOverride, &Material::SetRenderQueueOverride>("renderQueueOverride",
                                                                                     kHidden, kCloned)
        .Property<&Material::mainTexture, &Material::SetMainTexture>("mainTexture")
        .Property<&Material::mainTextureScale, &Material::SetMainTextureScale>("mainTextureScale")
        .Property<&Material::mainTextureOffset, &Material::SetMainTextureOffset>("mainTextureOffset")
        .Property<&Material::color, Pick<Color>(&Material::SetColor)>("color")
        .Property<&Material::shaderKeywords, &Material::SetShaderKeywords>("shaderKeywords", kCloned)
        .Property<&Material::passCount>("passCount")
        .Method<&Material::HasProperty>("HasProperty")
        .Method<Pick<const std::string&, float>(&Material::SetFloat)>("SetFloat")
        .Method<Pick<int, float>(&Material::SetFloat)>("SetFloat")
        .Method<Pick<const std::string&, int>(&Material::SetInt)>("SetInt")
        .Method<Pick<int, int>(&Material::SetInt)>("SetInt")
        .Method<Pick<const std::string&, Vector4>(&Material::SetVector)>("SetVector")
        .Method<Pick<int, Vector4>(&Material::SetVector)>("SetVector")
        .Method<Pick<const std::string&, Color>(&Material::SetColor)>("SetColor")
        .Method<&Material::SetMatrix>("SetMatrix")
        .Method<Pick<const std::string&, Texture*>(&Material::SetTexture)>("SetTexture")
        .Method<Pick<int, Texture*>(&Material::SetTexture)>("SetTexture")
        .Method<&Material::GetFloat>("GetFloat")
        .Method<&Material::GetInt>("GetInt")
        .Method<&Material::GetVector>("GetVector")
        .Method<&Material::GetColor>("GetColor")
        .Method<&Material::GetMatrix>("GetMatrix")
        .Method<&Material::GetTexture>("GetTexture")
        .Method<&Material::EnableKeyword>("EnableKeyword")
        .Method<&Material::DisableKeyword>("DisableKeyword")
        .Method<&Material::IsKeywordEnabled>("IsKeywordEnabled")
        .Method<&Material::GetTagOfPass>("GetTag")
        .Method<&Material::CopyPropertiesFromMaterial>("CopyPropertiesFromMaterial")
        // How material files give their values.
        .Property(
            "floats", [](const Material& m) { return PropertiesOf<float>(m); },
            [](Material& m, const OrderedMap<float>& values) {
                // Values are merged in, not swapped: {"_Cutoff": 0.5} sets that one property, and
                // names missing from the map are not touched. The tables below work the same way.
                for (const auto& [name, value] : values) m.SetFloat(name, value);
            },
            kHidden, kCloned)
        .Property(
            "ints", [](const Material& m) { return PropertiesOf<int>(m); },
            [](Material& m, const OrderedMap<int>& values) {
                // Ints need a table of their own because PropertiesOf looks at the stored type.
                // Sent through the floats, the value 1 would come back as 1.0 and no longer be
                // found among the ints.
                for (const auto& [name, value] : values) m.SetInt(name, value);
            },
            kHidden, kCloned)
        .Property(
            "vectors", [](const Material& m) { return PropertiesOf<Vector4>(m); },
            [](Material& m, const OrderedMap<Vector4>& values) {
                for (const auto& [name, value] : values) m.SetVector(name, value);
            },
            kHidden, kCloned)
        .Property(
            "matrices", [](const Material& m) { return PropertiesOf<Matrix4x4>(m); },
            [](Material& m, const OrderedMap<Matrix4x4>& values) {
                for (const auto& [name, value] : values) m.SetMatrix(name, value);
            },
            kHidden, kCloned)
        .Property(
            "colors", [](const Material&) { return OrderedMap<Color>(); },
            [](Material& m, const OrderedMap<Color>& values) {
                // This table works in one direction. Its getter gives an empty map and it isn't
                // marked kCloned, so a data file can set colors through it but a copy takes
                // nothing from it.
                for (const auto& [name, value] : values) m.SetColor(name, value);
            },
            kHidden)
        .Property(
            "textures", [](const Material& m) { return PropertiesOf<Ref<Texture>>(m); },
            [](Material& m, const OrderedMap<Ref<Texture>>& values) {
                // The map holds references to textures, not their texels, so reading this table
                // copies no pixels.
                for (const auto& [name, value] : values) m.SetTexture(name, value);
            },
            kHidden, kCloned);
}

void DeclareComponents(Api& api) {
    api.Enum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                    {"SolidColor", CameraClearFlags::SolidColor},
                                                    {"Depth", CameraClearFlags::Depth},
                                                    {"Nothing", CameraClearFlags::Nothing}});
    api.OpenEnum<CameraType>("CameraType", {{"Game", CameraType::Game},
                                            {"SceneView", CameraType::SceneView},
                                            {"Preview", CameraType::Preview},
                                            {"VR", CameraType::VR},
                                            {"Reflection", CameraType::Reflection}});
    // The aspect and the two matrices can each be set by a script and have a Reset method to undo
    // it. Of the three, only the aspect has a cloned counterpart. Were aspect itself cloned, a
    // copy would be fixed at the ratio of the moment: a camera that follows a 1920 by 1080 target
    // would hand on about 1.78 as if it had been set.
    api.Class<Camera, SceneComponent>("Camera")
        .StaticProperty<Camera::main>("main")
        .StaticProperty<Camera::allCameras>("allCameras")
        .StaticProperty<Camera::allCamerasCount>("allCamerasCount")
        .StaticProperty<Camera::current>("current")
        .Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::nearClipPlane>("nearClipPlane")
        .Field<&Camera::farClipPlane>("farClipPlane")
        .Field<&Camera::orthographic>("orthographic")
        .Field<&Camera::orthographicSize>("orthographicSize")
        .Field<&Camera::depth>("depth")
        .Field<&Camera::cullingMask>("cullingMask")
        .Field<&Camera::clearFlags>("clearFlags")
        .Field<&Camera::backgroundColor>("backgroundColor")
        .Field<&Camera::rect>("rect")
        .Field<&Camera::targetTexture>("targetTexture")
        .Field<&Camera::cameraType>("cameraType")
        .Field<&Camera::allowPostProcessing>("allowPostProcessing")
        .Property<&Camera::aspect, &Camera::SetAspect>("aspect")
        // The aspect that was set, nil while it follows the target's; what a copy keeps.
        .Property<&Camera::aspectOverride, &Camera::SetAspectOverride>("aspectOverride", kHidden, kCloned)
        .Property<&Camera::pixelWidth>("pixelWidth")
        .Property<&Camera::pixelHeight>("pixelHeight")
        .Property<&Camera::pixelRect>("pixelRect")
        .Property<&Camera::worldToCameraMatrix, &Camera::SetWorldToCameraMatrix>("worldToCameraMatrix")
        .Property<&Camera::cameraToWorldMatrix>("cameraToWorldMatrix")
        .Property<&Camera::projectionMatrix, &Camera::SetProjectionMatrix>("projectionMatrix")
        .Property<&Camera::replacementShader>("replacementShader")
        .StaticProperty<Camera::invertCulling, Camera::SetInvertCulling>("invertCulling")
        .Method<&Camera::ResetAspect>("ResetAspect")
        .Method<&Camera::ResetWorldToCameraMatrix>("ResetWorldToCameraMatrix")
        .Method<&Camera::ResetProjectionMatrix>("ResetProjectionMatrix")
        .Method<&Camera::CalculateObliqueMatrix>("CalculateObliqueMatrix")
        .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint")
        .Method<&Camera::WorldToViewportPoint>("WorldToViewportPoint")
        .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint")
        .Method<&Camera::ViewportToWorldPoint>("ViewportToWorldPoint")
        .Method<&Camera::ScreenToViewportPoint>("ScreenToViewportPoint")
        .Method<&Camera::ViewportToScreenPoint>("ViewportToScreenPoint")
        .Method<&Camera::ScreenPointToRay>("ScreenPointToRay")
        .Method<&Camera::ViewportPointToRay>("ViewportPointToRay")
        .Method<&Camera::SetReplacementShader>("SetReplacementShader")
        .Method<&Camera::ResetReplacementShader>("ResetReplacementShader")
        .Method<&Camera::Render>("Render");

    api.Enum<ShadowCastingMode>("ShadowCastingMode", {{"Off", ShadowCastingMode::Off},
                                                      {"On", ShadowCastingMode::On},
                                                      {"TwoSided", ShadowCastingMode::TwoSided},
                                                      {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
    // The base of the renderers below and of TrailRenderer. The list sharedMaterials is the plain
    // field; sharedMaterial, material and materials are properties without kCloned, so they are
    // not set on a copy. The same goes for the sorting layer, where the ID is the field and the
    // name a property over it.
    api.Class<Renderer, SceneComponent>("Renderer")
        .Property<&Renderer::bounds>("bounds")
        .Property<&Renderer::localBounds>("localBounds")
        .Property<&Renderer::sharedMaterial, &Renderer::SetSharedMaterial>("sharedMaterial")
        .Field<&Renderer::sharedMaterials>("sharedMaterials")
        .Property<&Renderer::material, &Renderer::SetMaterial>("material")
        .Property<&Renderer::materials>("materials")
        .Property<&Renderer::isVisible>("isVisible")
        .Field<&Renderer::sortingLayerID>("sortingLayerID")
        .Property<&Renderer::sortingLayerName, &Renderer::SetSortingLayerName>("sortingLayerName")
        .Field<&Renderer::sortingOrder>("sortingOrder")
        .Field<&Renderer::shadowCastingMode>("shadowCastingMode")
        .Field<&Renderer::receiveShadows>("receiveShadows")
        .Field<&Renderer::renderingLayerMask>("renderingLayerMask");

    // Only sharedMesh is marked kCloned, so a copy is given its mesh through SetSharedMesh and
    // never through SetMesh.
    api.Class<MeshFilter, SceneComponent>("MeshFilter")
        .Property<&MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh>("sharedMesh", kCloned)
        .Property<&MeshFilter::mesh, &MeshFilter::SetMesh>("mesh");
    // Adds no members; the declaration gives scripts the type's name, and what they can do with it
    // comes from Renderer.
    api.Class<MeshRenderer, Renderer>("MeshRenderer");
    // Has its mesh as a field of its own, where MeshRenderer declares none and MeshFilter has the
    // mesh.
    api.Class<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .Field<&SkinnedMeshRenderer::sharedMesh>("sharedMesh")
        .Field<&SkinnedMeshRenderer::rootBone>("rootBone");
    // The sprite goes through a setter, so it needs kCloned to reach a copy; the color and the
    // flips are plain fields.
    api.Class<SpriteRenderer, Renderer>("SpriteRenderer")
        .Property<&SpriteRenderer::sprite, &SpriteRenderer::SetSprite>("sprite", kCloned)
        .Field<&SpriteRenderer::color>("color")
        .Field<&SpriteRenderer::flipX>("flipX")
        .Field<&SpriteRenderer::flipY>("flipY");

    api.Enum<LightType>(
        "LightType",
        {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    api.Enum<LightShadows>(
        "LightShadows",
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    // Each member is a plain field, so a script's value is stored as given and no setter runs.
    api.Class<Light, SceneComponent>("Light")
        .Field<&Light::type>("type")
        .Field<&Light::color>("color")
        .Field<&Light::intensity>("intensity")
        .Field<&Light::range>("range")
        .Field<&Light::spotAngle>("spotAngle")
        .Field<&Light::shadows>("shadows")
        .Field<&Light::cullingMask>("cullingMask");
}

// Has to run after DeclareComponents, because TrailRenderer is built on Renderer. Within it, the
// key structs come before Gradient, which holds lists of them, and Gradient before TrailRenderer,
// which has one as a field.
void DeclareHelpers(Api& api) {
    api.Struct<GradientColorKey>("GradientColorKey")
        .Factory([](Color color, float time) {
            return GradientColorKey{color, time};
        })
        .Field<&GradientColorKey::color>("color")
        .Field<&GradientColorKey::time>("time");
    api.Struct<GradientAlphaKey>("GradientAlphaKey")
        .Factory([](float alpha, float time) {
            return GradientAlphaKey{alpha, time};
        })
        .Field<&GradientAlphaKey::alpha>("alpha")
        .Field<&GradientAlphaKey::time>("time");
    api.Enum<GradientMode>("GradientMode", {{"Blend", GradientMode::Blend}, {"Fixed", GradientMode::Fixed}});
    // Has no EngineObject base, unlike the textures and meshes, so it is a plain value holder and
    // not an asset. The keys go through setters and are marked kCloned; the mode is a field.
    api.Class<Gradient>("Gradient")
        .Constructor<>()
        .Field<&Gradient::mode>("mode")
        .Property<&Gradient::colorKeys, &Gradient::SetColorKeys>("colorKeys", kCloned)
        .Property<&Gradient::alphaKeys, &Gradient::SetAlphaKeys>("alphaKeys", kCloned)
        .Method<&Gradient::Evaluate>("Evaluate")
        .Method<&Gradient::SetKeys>("SetKeys");

    // positionCount has no setter: a script can read how many points the trail has and drop them
    // with Clear, but not set the number.
    api.Class<TrailRenderer, Renderer>("TrailRenderer")
        .Field<&TrailRenderer::time>("time")
        .Field<&TrailRenderer::startWidth>("startWidth")
        .Field<&TrailRenderer::endWidth>("endWidth")
        .Field<&TrailRenderer::minVertexDistance>("minVertexDistance")
        .Field<&TrailRenderer::emitting>("emitting")
        .Field<&TrailRenderer::colorGradient>("colorGradient")
        .Property<&TrailRenderer::positionCount>("positionCount")
        .Method<&TrailRenderer::Clear>("Clear");

    api.StaticClass("QualitySettings")
        .StaticProperty<QualitySettings::vSyncCount, QualitySettings::SetVSyncCount>("vSyncCount");

    // The color and matrix are static, so a script that changes them changes them for later users
    // too. lineCount is worked out from the list of lines at each read and cast to int, as size_t
    // is not the type wanted in script.
    api.StaticClass("Gizmos")
        .StaticProperty<Gizmos::color, Gizmos::SetColor>("color")
        .StaticProperty<Gizmos::matrix, Gizmos::SetMatrix>("matrix")
        .Static<Gizmos::DrawLine>("DrawLine")
        .Static<Gizmos::DrawWireCube>("DrawWireCube")
        .StaticProperty("lineCount", [] { return int(Gizmos::lines().size()); })
        .Static<Gizmos::Clear>("Clear");
}

void AddAssetKinds() {
    // Keys are lower case and include the dot, because LoadFile lowers a file's extension before
    // it looks it up: "Logo.PNG" finds ".png". A key with capitals would match only as a whole
    // file name.
    for (const char* extension : {".png", ".jpg", ".jpeg", ".tga", ".bmp"}) {
        // Loader is a plain function pointer, so the lambda can't capture anything, not even the
        // extension; what it needs has to come from the file.
        Assets::AddKind(extension, [](const AssetFile& file) {
            // The list has one item. If the texture has no name yet, LoadFile gives it the file's,
            // so "Assets/ui/coin.png" becomes "coin".
            return AssetList{Texture2D::FromImage(file.bytes, file.path)};
        });
    }
    Assets::AddKind(".obj",
                    [](const AssetFile& file) { return AssetList{Mesh::FromObj(file.bytes, file.path)}; });
    for (const char* extension : {".glsl", ".shader"}) {
        Assets::AddKind(extension, [](const AssetFile& file) {
            auto shader = Shader::Parse(file.bytes, file.path);
            // Loading a shader file has an effect beyond the returned list: the shader is
            // registered as well. If Parse throws, this line isn't reached. A file that is loaded
            // again after its shader was destroyed registers the new object in turn.
            Shader::Register(*shader);
            return AssetList{shader};
        });
    }
    // Does what LoadFile does for an extension without a loader. The data is applied through the
    // declared properties of Material, the hidden tables among them.
    Assets::AddKind(".mat", [](const AssetFile& file) { return AssetList{ReadDataAsset(file)}; });
    // Resolve asks this source only after no store had a match, and passes the whole reference,
    // with any '#' part still in it.
    Assets::AddBuiltinSource([](const std::string& name, const TypeInfo& type) -> Ref<EngineObject> {
        // The type has to be checked here, since Resolve returns what a source gives without
        // testing it again. Without this line, a request for a texture could be answered with a
        // shader of the same name.
        if (!type.IsA(TypeOf<Shader>())) return nullptr;
        return FindBuiltinShader(name);
    });
}

}  // namespace

// Meant to run once, while the types are declared. Textures, meshes and materials go ahead of the
// components whose members refer to them, and the components ahead of the helpers, where
// TrailRenderer needs Renderer.
void DeclareGraphicsApi(Api& api) {
    DeclareTextures(api);
    DeclareMeshes(api);
    DeclareShaders(api);
    DeclareComponents(api);
    DeclareHelpers(api);
    DeclarePipelineApi(api);
    // Has to happen before the first asset is loaded: until then a ".png" has no loader and would
    // be read as a data asset. A second call would replace the loaders under the same keys but add
    // the built-in shader source again, since sources are appended to a list.
    AddAssetKinds();
}

}  // namespace corvane

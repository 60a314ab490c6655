#include "services/graph_image.h"

#include "engine/graphics/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"

namespace corvane {

void GraphImage::Start() {
    m_image = sceneObject().GetComponent<Image>();
    if (!Alive(m_image) || !Alive(m_image->sprite()) || !Alive(m_image->sprite()->texture)) return;
    const Sprite& sprite = *m_image->sprite();
    const Texture2D& source = *sprite.texture;
    // Truncated to whole pixels, and no larger than the texture it comes from.
    const int width = std::min(SaturatingCast(sprite.rect.width), source.width());
    const int height = std::min(SaturatingCast(sprite.rect.height), source.height());
    if (width <= 0 || height <= 0) return;

    // The sprite's own rectangle of its texture, which may be an atlas; both keep their rows from the bottom.
    m_texture = New<Texture2D>(width, height, TextureFormat::RGBA32, false);
    m_texture->SetName(sprite.name() + " hit test");
    m_texture->wrapMode = TextureWrapMode::Repeat;
    // Saturated: a rect set on the sprite after it was made may lie anywhere, NaN included.
    const double left = SaturatingCast(sprite.rect.x), bottom = SaturatingCast(sprite.rect.y);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            m_texture->SetPixel(x, y, source.GetPixel(SaturatingCast(left + x), SaturatingCast(bottom + y)));
    }
    m_texture->Apply();
    // As many pixels to a unit as the canvas takes, so that a unit of the image is a pixel of the copy.
    const Canvas* canvas = m_image->canvas();
    const float perUnit = canvas && canvas->referencePixelsPerUnit > 0 ? canvas->referencePixelsPerUnit : 100;
    m_image->SetSprite(Sprite::Create(
        m_texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0, 0}, perUnit, {}));
    m_image->SetNativeSize();
}

bool GraphImage::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
    try {
        if (!Alive(m_texture) || !Alive(m_image)) throw Error("the image's pixels have not been copied yet");
        const RectTransform& rect = m_image->rectTransform();
        const auto local =
            RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, eventCamera);
        if (!local) return false;
        const Vector2 pivot = rect.pivot();
        // Saturated: a point far off the image (a camera seeing its plane edge-on) is still a pixel.
        const int x = SaturatingCast(std::floor(double(local->x) + pivot.x * rect.rect().width));
        const int y = SaturatingCast(std::floor(double(local->y) + pivot.y * rect.rect().height));
        return m_texture->GetPixel(x, y).a > alpahThreshold;
    } catch (const std::exception& error) {
        Log::Warning(std::string("GraphImage exception:") + error.what());
        return false;
    }
}

void GraphImage::OnDestroy() {
    if (Alive(m_texture)) m_texture->Destroy();
}

}  // namespace corvane

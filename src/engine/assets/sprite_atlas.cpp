/*
 * Builds a texture and its sprites from the JSON of an atlas file. The texture is resolved through
 * Assets, so reading an atlas may load a second file; the entries are then checked and cut in list
 * order. The first bad entry throws, so no partial list is returned, and each Error leaves with
 * the atlas path in front.
 */
#include "engine/assets/sprite_atlas.h"

#include "base/error.h"
#include "base/json.h"
#include "engine/graphics/sprite.h"
#include "script/type_info.h"

namespace corvane {
namespace {

// The fallback serves only for an absent key. A list of another length, or with something other
// than a number in it, throws with `where` at the start of the message.
std::vector<float> Numbers(const Json* json, size_t count, const std::vector<float>& fallback,
                           const std::string& where) {
    if (!json) return fallback;
    if (!json->IsArray() || json->AsArray().size() != count) {
        throw Error(where + " needs " + std::to_string(count) + " numbers");
    }
    std::vector<float> numbers;
    for (const Json& number : json->AsArray()) {
        if (!number.IsNumber()) throw Error(where + " needs numbers");
        numbers.push_back(static_cast<float>(number.AsNumber()));
    }
    return numbers;
}

}  // namespace

AssetList ReadSpriteAtlas(const AssetFile& file) {
    const auto fault = [&](const std::string& what) { return Error(file.path + ": " + what); };
    try {
        const Json json = Json::Parse(file.bytes);
        const Json& texturePath = json.At("texture");
        if (!texturePath.IsString()) throw Error("\"texture\" is not a path");
        // Resolve throws rather than return null, so the texture can be used without a check.
        const Ref<Texture2D> texture =
            static_cast<Texture2D*>(Assets::Resolve(texturePath.AsString(), TypeOf<Texture2D>()).get());

        AssetList assets{texture};
        const Json& sprites = json.At("sprites");
        if (!sprites.IsArray()) throw Error("\"sprites\" is not a list");
        for (size_t i = 0; i < sprites.AsArray().size(); ++i) {
            const Json& entry = sprites.AsArray()[i];
            const std::string where = "sprite " + std::to_string(i + 1);
            const Json& name = entry.At("name");
            if (!name.IsString()) throw Error(where + " has no name");
            const auto rect = Numbers(&entry.At("rect"), 4, {}, where + ": \"rect\"");
            const auto pivot = Numbers(entry.Find("pivot"), 2, {0.5f, 0.5f}, where + ": \"pivot\"");
            const Json* unitJson = entry.Find("pixelsPerUnit");
            if (unitJson && !unitJson->IsNumber()) throw Error(where + ": \"pixelsPerUnit\" is not a number");
            const float unit = unitJson ? static_cast<float>(unitJson->AsNumber()) : 100;
            const auto border = Numbers(entry.Find("border"), 4, {0, 0, 0, 0}, where + ": \"border\"");
            // On a 64 by 64 texture, [32, 0, 32, 32] fits because 32 + 32 is 64, while [33, 0, 32,
            // 32] reaches 65 and is refused.
            const bool inside = rect[0] >= 0 && rect[1] >= 0 && rect[2] > 0 && rect[3] > 0 &&
                                rect[0] + rect[2] <= texture->width() &&
                                rect[1] + rect[3] <= texture->height();
            if (!inside) throw Error(where + " lies outside its texture");
            // Written as a negation so that NaN fails along with zero and negative values.
            if (!(unit > 0)) throw Error(where + " needs a positive pixelsPerUnit");
            const Ref<Sprite> sprite =
                Sprite::Create(texture, {rect[0], rect[1], rect[2], rect[3]}, {pivot[0], pivot[1]}, unit,
                               {border[0], border[1], border[2], border[3]});
            sprite->SetName(name.AsString());
            assets.push_back(sprite);
        }
        return assets;
    } catch (const Error& error) {
        throw fault(error.what());
    }
}

}  // namespace corvane

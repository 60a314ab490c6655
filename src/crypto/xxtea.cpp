#include "crypto/xxtea.h"

#include <array>
#include <bit>
#include <cstdint>

#include "base/error.h"
#include "base/text.h"

namespace corvane {
namespace {

static_assert(std::endian::native == std::endian::little, "bytes are copied into words as they are");

using Words = std::vector<uint32_t>;
using Key = std::array<uint32_t, 4>;

constexpr uint32_t kDelta = 0x9E3779B9;

Words ToWords(std::string_view bytes) {
    Words words((bytes.size() + 3) / 4);
    bytes.copy(reinterpret_cast<char*>(words.data()), bytes.size());
    return words;
}

std::string ToBytes(const Words& words, size_t count) {
    return {reinterpret_cast<const char*>(words.data()), count};
}

Key ToKey(std::string_view bytes) {
    Key key{};
    bytes.copy(reinterpret_cast<char*>(key.data()), sizeof key);
    return key;
}

uint32_t Mix(std::span<const uint32_t> v, size_t p, uint32_t sum, const Key& key) {
    const uint32_t y = p + 1 == v.size() ? v.front() : v[p + 1];
    const uint32_t z = p == 0 ? v.back() : v[p - 1];
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p ^ (sum >> 2)) & 3] ^ z));
}

uint32_t Cycles(std::span<const uint32_t> v) {
    return v.size() < 2 ? 0 : 6 + 52 / v.size();
}

}  // namespace

void XXTEA::EncipherWords(std::span<uint32_t> v, std::string_view keyBytes) {
    const Key key = ToKey(keyBytes);
    for (uint32_t cycle = 1; cycle <= Cycles(v); ++cycle) {
        for (size_t p = 0; p < v.size(); ++p) v[p] += Mix(v, p, cycle * kDelta, key);
    }
}

void XXTEA::DecipherWords(std::span<uint32_t> v, std::string_view keyBytes) {
    const Key key = ToKey(keyBytes);
    for (uint32_t cycle = Cycles(v); cycle > 0; --cycle) {
        for (size_t p = v.size(); p-- > 0;) v[p] -= Mix(v, p, cycle * kDelta, key);
    }
}

std::string XXTEA::Encrypt(std::string_view plain, std::string_view keyBytes) {
    if (plain.empty()) return "";
    Words v = ToWords(plain);
    v.push_back(plain.size());
    EncipherWords(v, keyBytes);
    return ToBytes(v, 4 * v.size());
}

std::optional<std::string> XXTEA::Decrypt(std::string_view cipher, std::string_view keyBytes) {
    if (cipher.empty()) return "";
    Words v = ToWords(cipher);
    DecipherWords(v, keyBytes);
    const int64_t length = static_cast<int32_t>(v.back());
    const int64_t room = 4 * (std::ssize(v) - 1);
    if (length < 0 || length < room - 3 || length > room) return std::nullopt;
    return ToBytes(v, length);
}

std::string XXTEA::DecryptToString(std::string_view cipher, std::string_view key) {
    const auto plain = Decrypt(cipher, key);
    if (!plain) throw Error("the XXTEA data is damaged, or the key is wrong");
    return ToValidUtf8(*plain);
}

}  // namespace corvane

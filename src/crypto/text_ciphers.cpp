/*
 * Encrypts and decrypts short texts with DES or AES and computes MD5 digests, all through OpenSSL.
 * Each cipher call checks its key first, then runs the shared Crypt, and turns the bytes into
 * hexadecimal or Base64 at the edge; decryption goes the other way and ends in valid UTF-8. Cipher
 * failures throw with the operation's name in front, while the file digest logs its failures and
 * returns an empty string. The DES context and cipher are made on first use and kept for the life
 * of the process.
 */
#include "crypto/text_ciphers.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/scope_exit.h"
#include "crypto/base64.h"

namespace corvane {
namespace {

// The chunk in which MD5File reads, 1 MiB, so that memory use does not grow with the file.
constexpr size_t kReadSize = 1 << 20;

const unsigned char* Unsigned(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// OpenSSL keeps DES in its legacy provider, which a context of our own loads without changing the defaults
/// of anyone else in the process.
OSSL_LIB_CTX* LegacyContext() {
    // The initialiser runs once, even with several threads. A failure is remembered as null, so
    // each later call throws without trying again. The default provider is named too, because
    // loading one provider explicitly stops OpenSSL from adding the default by itself.
    static OSSL_LIB_CTX* const context = [] {
        OSSL_LIB_CTX* made = OSSL_LIB_CTX_new();
        if (made && OSSL_PROVIDER_load(made, "legacy") && OSSL_PROVIDER_load(made, "default")) return made;
        return static_cast<OSSL_LIB_CTX*>(nullptr);
    }();
    if (!context) throw Error("DES is not available: OpenSSL's legacy provider cannot be loaded");
    return context;
}

// One full run over the input, in either direction. OpenSSL reads as many key and IV bytes as the
// cipher needs without knowing their lengths, so the caller must have checked them, as DesKey and
// AesEcb do.
std::string Crypt(const char* operation, const EVP_CIPHER* cipher, std::string_view key, std::string_view iv,
                  std::string_view input, bool encrypt) {
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                             EVP_CIPHER_CTX_free);
    // The length is handed to OpenSSL as an int, and the bound also leaves room for the padding.
    if (input.size() > 1 << 30) throw Error(fmt::format("{}: the text is too long", operation));
    // PKCS7 padding always adds something, at most one block: 16 bytes under AES become 32. The 32
    // spare bytes cover that for both ciphers.
    std::string output(input.size() + 32, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0, last = 0;
    // An empty IV stands for none, which is how the ECB calls use it.
    if (!context ||
        !EVP_CipherInit_ex2(context.get(), cipher, Unsigned(key), iv.empty() ? nullptr : Unsigned(iv),
                            encrypt, nullptr) ||
        !EVP_CipherUpdate(context.get(), out, &written, Unsigned(input), static_cast<int>(input.size()))) {
        throw Error(fmt::format("{}: the cipher refused its input", operation));
    }
    // The last block is written after what the update gave. In decryption this is also where the
    // padding is checked, hence the different message.
    if (!EVP_CipherFinal_ex(context.get(), out + written, &last)) {
        throw Error(fmt::format("{}: {}", operation,
                                encrypt ? "the cipher failed" : "bad padding: a wrong key or damaged text"));
    }
    // Only now is the true length known: the sum of both steps.
    output.resize(written + last);
    return output;
}

// The length is counted after the conversion to ASCII, as those bytes are what the cipher
// receives.
std::string DesKey(const char* operation, const std::string& key) {
    std::string bytes = ToAscii(key);
    if (bytes.size() != 8) {
        throw Error(fmt::format("{}: the key must be 8 characters long, not {}", operation, bytes.size()));
    }
    return bytes;
}

// Fetched once from the separate context and shared by all calls, so callers must not free it. The
// context has to exist first, and its error passes through here.
const EVP_CIPHER* DesCbc() {
    static const std::unique_ptr<EVP_CIPHER, void (*)(EVP_CIPHER*)> cipher(
        EVP_CIPHER_fetch(LegacyContext(), "DES-CBC", nullptr), EVP_CIPHER_free);
    if (!cipher) throw Error("DES is not available in this OpenSSL");
    return cipher.get();
}

// The key length alone selects the AES variant. The key's bytes are used as they are, without the
// ASCII conversion that DES keys get.
const EVP_CIPHER* AesEcb(const char* operation, const std::string& key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default:
            throw Error(
                fmt::format("{}: the key must be 16, 24 or 32 bytes long, not {}", operation, key.size()));
    }
}

// Accepts both letter cases, though Encrypt writes upper case. The -1 cannot be mistaken for a
// digit's value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Null throws, while an empty text has a digest like any other. The operation's name is only for
// the messages.
std::string Digest(const OptionalString& text, const char* operation) {
    if (!text) throw Error(fmt::format("MD5.{}: the text is nil", operation));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(text->data(), text->size(), digest, &size, EVP_md5(), nullptr)) {
        throw Error(fmt::format("MD5.{}: the digest failed", operation));
    }
    return ToHex({reinterpret_cast<const char*>(digest), size});
}

}  // namespace

std::string DesCrypt::Encrypt(const std::string& srcStr, const std::string& key) {
    const std::string bytes = DesKey("DesCrypt.Encrypt", key);
    // Key and IV are the same 8 bytes. Even an empty text gives 16 digits, since the padding fills
    // a whole block.
    return ToHex(Crypt("DesCrypt.Encrypt", DesCbc(), bytes, bytes, srcStr, true));
}

std::string DesCrypt::Decrypt(const std::string& srcStr, const std::string& key) {
    const std::string bytes = DesKey("DesCrypt.Decrypt", key);
    std::string cipherText(srcStr.size() / 2, '\0');
    for (size_t i = 0; i < cipherText.size(); ++i) {
        const int high = HexDigit(srcStr[2 * i]), low = HexDigit(srcStr[2 * i + 1]);
        if (high < 0 || low < 0) {
            throw Error(
                fmt::format("DesCrypt.Decrypt: \"{}\" is no hexadecimal byte", srcStr.substr(2 * i, 2)));
        }
        // The first digit is the high half: "4A" gives 4 << 4 | 10, which is 74.
        cipherText[i] = static_cast<char>(high << 4 | low);
    }
    return ToValidUtf8(Crypt("DesCrypt.Decrypt", DesCbc(), bytes, bytes, cipherText, false));
}

std::string AesCrypt::Encrypt(const OptionalString& srcStr, const std::string& key) {
    if (IsNullOrEmpty(srcStr)) return "";
    return EncodeBase64(Crypt("AesCrypt.Encrypt", AesEcb("AesCrypt.Encrypt", key), key, "", *srcStr, true));
}

std::string AesCrypt::Decrypt(const OptionalString& srcStr, const std::string& key) {
    if (IsNullOrEmpty(srcStr)) return "";
    // Chosen before decoding, so a key of the wrong length is reported ahead of bad Base64.
    const EVP_CIPHER* cipher = AesEcb("AesCrypt.Decrypt", key);
    std::string cipherText;
    // The decoder's message does not say who called it, so it is thrown again with the operation's
    // name.
    try {
        cipherText = DecodeBase64(*srcStr);
    } catch (const Error& error) {
        throw Error(fmt::format("AesCrypt.Decrypt: {}", error.what()));
    }
    return ToValidUtf8(Crypt("AesCrypt.Decrypt", cipher, key, "", cipherText, false));
}

std::string MD5::MD5String32(const OptionalString& srcStr, bool) {
    return Digest(srcStr, "MD5String32");
}

std::string MD5::MD5String16(const OptionalString& srcStr, bool) {
    // Two digits stand for each byte, so skipping 8 digits skips 4 bytes.
    return Digest(srcStr, "MD5String16").substr(8, 16);
}

std::string MD5::MD5File(const std::string& filePath, bool) {
    // Everything that can throw lies inside this block, so an unusable path, too, ends as a log
    // entry and an empty result.
    try {
        // Without O_NONBLOCK, opening a FIFO would wait for a writer.
        const int file = open(CheckedPath(filePath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (file < 0) throw SystemError("cannot open the file");
        // Declared right after the open succeeded, so each later throw or return closes the file.
        const ScopeExit closeFile([&] { close(file); });
        struct stat status;
        // The check is made on the open file, not on the path, so what was checked is what gets
        // read.
        if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) throw Error("it is not a file");
        // Only a hint for read-ahead; the digest does not depend on it.
        posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);

        const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (!context || !EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr)) throw Error("MD5 failed");
        const auto buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
        for (;;) {
            // An interrupted read is repeated, and a short one is fine: the loop goes on until 0
            // marks the end.
            const ssize_t read = TEMP_FAILURE_RETRY(::read(file, buffer.get(), kReadSize));
            if (read < 0) throw SystemError("cannot read the file");
            if (read == 0) break;
            EVP_DigestUpdate(context.get(), buffer.get(), read);
        }
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (!EVP_DigestFinal_ex(context.get(), digest, &size)) throw Error("MD5 failed");
        return ToHex({reinterpret_cast<const char*>(digest), size});
    } catch (const std::exception& error) {
        Log::Error(fmt::format("MD5File error, filePath:{}, msg:{}", filePath, error.what()));
        return "";
    }
}

}  // namespace corvane

/*
 * Registers the script names of the sign-and-key registry and of the XOR and XXTEA ciphers that it
 * uses, then calls the topic declarations for text ciphers and archives. Entries bind a C++
 * function directly where its arguments fit; a lambda stands where a Bytes object has to be opened
 * to its data or where a Base64 step joins a cipher. No state is kept here.
 */
#include "crypto/api.h"

#include "crypto/api_topics.h"
#include "crypto/base64.h"
#include "crypto/crypt_util.h"
#include "crypto/cxxtea.h"
#include "crypto/xxtea.h"
#include "script/api.h"

namespace corvane {
namespace {

// A name registered twice is a pair of overloads told apart by argument type, so a new overload
// must differ in its types.
void DeclareSignedData(Api& api) {
    // DecryptToBytes takes a pointer so that a null array can be answered with null; its
    // neighbours with a reference have no such case.
    api.StaticClass("CryptUtil")
        .Static<CryptUtil::AddXXTEASignKey>("AddXXTEASignKey")
        .Static<CryptUtil::AddCXXTSignKey>("AddCXXTSignKey")
        .Static("AddCXXTSignKey",
                [](const std::string& sign, Bytes& key) { CryptUtil::AddCXXTSignKeyBytes(sign, key.data); })
        .Static<CryptUtil::RemoveXXTEASignKey>("RemoveXXTEASignKey")
        .Static<CryptUtil::RemoveCXXTEASignKey>("RemoveCXXTEASignKey")
        .Static<CryptUtil::ClearXXTEASignKey>("ClearXXTEASignKey")
        .Static<CryptUtil::ClearCXXTEASignKey>("ClearCXXTEASignKey")
        .Static<CryptUtil::Clear>("Clear")
        .Static("DecryptToBytes",
                [](Bytes* bytes) { return bytes ? CryptUtil::DecryptToBytes(bytes->data) : std::nullopt; })
        .Static<CryptUtil::Decrypt>("Decrypt")
        .Static("Decrypt", [](Bytes& bytes) { return CryptUtil::DecryptToText(bytes.data); });

    // A key is the same as a text or as bytes, so one overload takes both.
    api.StaticClass("CXXTEA")
        .Static("Crypt", [](const OptionalString& src, Bytes& key) { return CXXTEA::Crypt(src, key.data); })
        .Static("Crypt",
                [](Bytes& src, Bytes& key) { CXXTEA::CryptInPlace(src.data, std::string(key.data)); })
        .Static("Decrypt", [](const OptionalString& src, const std::string& sign,
                              Bytes& key) { return CXXTEA::Decrypt(src, sign, key.data); })
        .Static<CXXTEA::Encrypt>("Encrypt", Default(false));

    // The Base64 entries only add a layer: encryption encodes the finished ciphertext, and
    // decryption decodes before the cipher sees the data.
    api.StaticClass("XXTEA")
        .Static("Encrypt", [](Bytes& data, Bytes& key) { return XXTEA::Encrypt(data.data, key.data); })
        .Static("EncryptToBase64String",
                [](Bytes& data, Bytes& key) { return EncodeBase64(XXTEA::Encrypt(data.data, key.data)); })
        .Static("Decrypt", [](Bytes& data, Bytes& key) { return XXTEA::Decrypt(data.data, key.data); })
        .Static("DecryptToString",
                [](Bytes& data, Bytes& key) { return XXTEA::DecryptToString(data.data, key.data); })
        .Static(
            "DecryptBase64String",
            [](std::string_view text, Bytes& key) { return XXTEA::Decrypt(DecodeBase64(text), key.data); })
        .Static("DecryptBase64StringToString", [](std::string_view text, Bytes& key) {
            // Text that is not valid Base64 throws from DecodeBase64, before the key is used.
            return XXTEA::DecryptToString(DecodeBase64(text), key.data);
        });
}

}  // namespace

void DeclareCryptoApi(Api& api) {
    DeclareSignedData(api);
    DeclareCiphers(api);
    DeclareArchives(api);
}

}  // namespace corvane

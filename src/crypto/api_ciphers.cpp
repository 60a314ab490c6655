/*
 * Binds the DES, AES and MD5 text helpers to script classes.
 */
#include "crypto/api_topics.h"
#include "crypto/text_ciphers.h"
#include "script/api.h"

namespace corvane {

void DeclareCiphers(Api& api) {
    api.StaticClass("DesCrypt").Static<DesCrypt::Encrypt>("Encrypt").Static<DesCrypt::Decrypt>("Decrypt");
    api.StaticClass("AesCrypt").Static<AesCrypt::Encrypt>("Encrypt").Static<AesCrypt::Decrypt>("Decrypt");
    // The flag defaults to true for scripts that omit it; either value gives the same digits.
    api.StaticClass("MD5")
        .Static<MD5::MD5String32>("MD5String32", Default(true))
        .Static<MD5::MD5String16>("MD5String16", Default(true))
        .Static<MD5::MD5File>("MD5File", Default(true));
}

}  // namespace corvane

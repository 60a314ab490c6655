/*
 * Clears the registered keys, adds three, and then passes the same input to each of three ways of
 * decrypting.
 */
#include "crypto/crypt_util.h"
#include "fuzz_target.h"

CORVANE_FUZZ_TARGET(signed_data) {
    using corvane::CryptUtil;
    CryptUtil::Clear();
    CryptUtil::AddCXXTSignKey("XR", "key");
    CryptUtil::AddXXTEASignKey("XT", "tea key");
    CryptUtil::AddXXTEASignKey("", "empty sign");
    CryptUtil::DecryptToBytes(std::string(data));
    CryptUtil::DecryptToText(std::string(data));
    CryptUtil::Decrypt(std::string(data));
}

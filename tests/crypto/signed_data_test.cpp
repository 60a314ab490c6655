/*
 * Tests the block cipher, the signed-data layer above it and the text helpers. The XXTEA tests
 * call C++ directly and compare with known vectors and hand-built blocks. The SignedDataTest cases
 * run in Lua: they register pairs of sign and key with CryptUtil, build input by putting a sign
 * before encrypted bytes, and check which pair decrypts it. The order in which pairs are added and
 * removed matters within a snippet, because each check sees the pairs registered so far.
 */
#include <fmt/core.h>

#include "crypto/xxtea.h"
#include "support/host_test.h"

namespace corvane {
namespace {

std::string Hex(std::string_view bytes) {
    std::string hex;
    // Going through unsigned char keeps bytes from 80 up positive where char is signed.
    for (const unsigned char byte : bytes) hex += fmt::format("{:02x}", byte);
    return hex;
}

// Takes two digits per byte, so "ab04" gives the bytes 171 and 4. The input needs an even number
// of hex digits.
std::string Unhex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

TEST(XXTEATest, TheBlockCipherAgreesWithPublishedVectors) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    for (const Vector& vector : {
             Vector{"00000000000000000000000000000000", "0000000000000000", "ab043705808c5d57"},
             Vector{"0102040810204080fffefcf8f0e0c080", "0000000000000000", "d1e78be2c746728a"},
             Vector{"9e3779b99b9773e9b979379e6b695156", "ffffffffffffffff", "67ed0ea8e8973fc5"},
         }) {
        std::string block = Unhex(vector.plain);
        // The words are a view of the block's own storage, so enciphering changes block itself and
        // deciphering must bring the plain text back. Eight bytes make two words.
        std::span words(reinterpret_cast<uint32_t*>(block.data()), block.size() / 4);
        XXTEA::EncipherWords(words, Unhex(vector.key));
        EXPECT_EQ(Hex(block), vector.cipher) << vector.key;
        XXTEA::DecipherWords(words, Unhex(vector.key));
        EXPECT_EQ(Hex(block), vector.plain) << vector.key;
    }
}

TEST(XXTEATest, TheLengthWordIsCheckedAndTheKeyIsSixteenBytes) {
    const std::string cipher = XXTEA::Encrypt("hello", "key");
    // Five bytes fill two words, and a third holds the length: 3 * 4 = 12.
    EXPECT_EQ(cipher.size(), 12u);
    EXPECT_EQ(XXTEA::Decrypt(cipher, "key"), "hello");
    // A short key is filled up with zero bytes to sixteen, and the check after next shows that
    // bytes past the sixteenth do not count.
    EXPECT_EQ(XXTEA::Decrypt(cipher, std::string("key") + std::string(13, '\0')), "hello");
    EXPECT_EQ(XXTEA::Decrypt(cipher, "other key"), std::nullopt);

    const std::string sixteen = "0123456789abcdef";
    EXPECT_EQ(XXTEA::Decrypt(XXTEA::Encrypt("same", sixteen), sixteen + "more"), "same");

    // Three deciphered words hold 5 to 8 bytes.
    for (const uint32_t length : {4u, 5u, 8u, 9u}) {
        // On a little-endian machine the first two words are the bytes "abcdefgh". A length of 4
        // would have needed only one data word and 9 would need three, so both are rejected.
        uint32_t words[] = {0x64636261, 0x68676665, length};
        XXTEA::EncipherWords(words, "key");
        const auto plain = XXTEA::Decrypt({reinterpret_cast<const char*>(words), sizeof words}, "key");
        EXPECT_EQ(plain.has_value(), length >= 5 && length <= 8) << length;
        if (plain) {
            EXPECT_EQ(*plain, std::string("abcdefgh").substr(0, length));
        }
    }
    EXPECT_EQ(XXTEA::Encrypt("", "key"), "");
    EXPECT_EQ(XXTEA::Decrypt("", "key"), "");
}

class SignedDataTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // XOR with the same key also undoes itself, so xor can make the encrypted input and the
        // expected output alike. Crypt works on the Bytes in place, hence the copy made from text.
        Run(R"(
            CryptUtil, CXXTEA, XXTEA, Bytes = Host.CryptUtil, Host.CXXTEA, Host.XXTEA, Host.Bytes
            function xor(text, key)
                local bytes = Bytes(text)
                CXXTEA.Crypt(bytes, key)
                return tostring(bytes)
            end)");
    }
};

TEST_F(SignedDataTest, SignedBytesAreDecryptedByTheFirstMatchingPair) {
    // A sign with nothing after it gives "", and input shorter than the sign passes unchanged.
    // Damaged XXTEA data gives nil as bytes, but "" from Decrypt on a Bytes object. The empty sign
    // was added after SG, so "SG" still matches its own pair first, while "XS1234" goes to the
    // empty sign because the XOR list is searched before the XXTEA one. Once the XOR pair for SG
    // is removed, the XXTEA pair with that sign takes over.
    Run(R"(
        CryptUtil.AddXXTEASignKey("XS", "xxtea key")
        CryptUtil.AddCXXTSignKey("SG", "k3y")
        local cases = {
            {"SG" .. xor("plain text", "k3y"), "plain text"},
            {"SG", ""},
            {"S", "S"},
            {"XS" .. XXTEA.Encrypt("from xxtea", "xxtea key"), "from xxtea"},
            {"XS" .. "damaged!", nil},
            {"unsigned", "unsigned"},
        }
        for i, case in ipairs(cases) do
            eq({i, CryptUtil.DecryptToBytes(case[1])}, {i, case[2]})
            eq({i, CryptUtil.Decrypt(Bytes(case[1]))}, {i, case[2] or ""})
        end

        -- The same sign in both lists: XOR wins. An empty sign matches all.
        CryptUtil.AddXXTEASignKey("SG", "xxtea key")
        eq(CryptUtil.DecryptToBytes("SG" .. xor("x", "k3y")), "x")
        CryptUtil.AddCXXTSignKey("", "z")
        eq({CryptUtil.DecryptToBytes("SG"), CryptUtil.DecryptToBytes("XS1234")}, {"", xor("XS1234", "z")})
        CryptUtil.RemoveCXXTEASignKey("", "z")
        CryptUtil.RemoveCXXTEASignKey("SG", "k3y")
        eq(CryptUtil.DecryptToBytes("SG" .. XXTEA.Encrypt("now xxtea", "xxtea key")), "now xxtea")

        local input = Bytes("SG" .. XXTEA.Encrypt("kept", "xxtea key"))
        local before = tostring(input)
        CryptUtil.DecryptToBytes(input)
        eq(tostring(input), before))");
}

TEST_F(SignedDataTest, RawKeyPairsAndTextForms) {
    // Keys may be raw bytes as well as text, and RemoveCXXTEASignKey drops the RB pair although
    // the key passed is not the one registered. The text forms raise an error on damaged data
    // where the byte forms return nil. CXXTEA.Encrypt takes text that already begins with the sign
    // as done and returns it as it is; the fourth argument forces encryption.
    Run(R"(
        CryptUtil.AddCXXTSignKey("RB", Bytes("\1\2\3"))
        eq(CryptUtil.DecryptToBytes("RB" .. xor("raw", "\1\2\3")), "raw")
        eq(CryptUtil.Decrypt("RB" .. xor("text", "\1\2\3")), "text")
        CryptUtil.RemoveCXXTEASignKey("RB", "")
        eq(CryptUtil.DecryptToBytes("RBxy"), "RBxy")

        CryptUtil.AddXXTEASignKey("XS", "k")
        fails("damaged", CryptUtil.Decrypt, "XS1234")
        eq(CryptUtil.Decrypt(""), "")
        eq(CryptUtil.Decrypt(nil), nil)

        eq(CXXTEA.Encrypt("abc", "S", "k"), "S" .. CXXTEA.Crypt("abc", "k"))
        eq(CXXTEA.Encrypt("Sabc", "S", "k"), "Sabc")
        eq(CXXTEA.Encrypt("Sabc", "S", "k", true), "S" .. CXXTEA.Crypt("Sabc", "k"))
        eq(CXXTEA.Decrypt(CXXTEA.Encrypt("abc", "S", "k"), "S", "k"), "abc")
        eq({CXXTEA.Crypt("", "k"), CXXTEA.Crypt(nil, "k")}, {"", nil})
        fails("key is empty", CXXTEA.Crypt, "abc", "")

        eq(XXTEA.DecryptBase64StringToString(XXTEA.EncryptToBase64String("round trip", "k"), "k"), "round trip")
        eq(XXTEA.DecryptBase64String(XXTEA.EncryptToBase64String("bytes", "k"), "wrong"), nil)
        fails("damaged", XXTEA.DecryptToString, "12345678", "k"))");
}

}  // namespace
}  // namespace corvane

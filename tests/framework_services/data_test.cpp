// Base64, the shifted text forms, the "kxk!" scrambler, store blobs, whole files and paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "glint/file_utils.h"
#include "glint/user_default.h"
#include "kexovo.h"
#include "private_store.h"

namespace {

std::string encode(const std::string& plain, bool lines = false) {
    std::vector<char> out(
        static_cast<size_t>(kx_base64_encode_len(static_cast<int>(plain.size()))));
    int n = kx_base64_encode(out.data(), plain.data(), static_cast<int>(plain.size()), lines);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, static_cast<int>(out.size()));
    return std::string(out.data(), static_cast<size_t>(n - 1));
}

// Decodes into a buffer of exactly kx_base64_decode_len bytes, so ASan sees any overrun.
std::string decode(const std::string& text) {
    std::unique_ptr<unsigned char[]> out(new unsigned char[kx_base64_decode_len(text.c_str())]);
    int n = kx_base64_decode(out.get(), text.c_str());
    EXPECT_LE(n, kx_base64_decode_len(text.c_str()));
    return std::string(reinterpret_cast<char*>(out.get()), static_cast<size_t>(n));
}

std::string allBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s;
}

// A private writable directory and user-default store for each test.
class StoreTest : public PrivateStoreTest {
  public:
    StoreTest() : PrivateStoreTest("kx-data") {}
};

}  // namespace

TEST(Base64, StandardEncodingAndPadding) {
    struct Case {
        std::string plain, text;
    } cases[] = {
        {"", ""},        {"A", "QQ=="},          {"AB", "QUI="},
        {"ABC", "QUJD"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.plain), c.text);
        EXPECT_EQ(decode(c.text), c.plain);
    }
    EXPECT_EQ(decode(encode(allBytes())), allBytes());
}

TEST(Base64, FiftyEightBytesWithLineBreaks) {
    std::string plain(58, '\x5a');
    std::string text = encode(plain, true);
    ASSERT_EQ(text.size(), 76u + 2 + 4);
    EXPECT_EQ(text.substr(76, 2), "\r\n");
    EXPECT_EQ(text.substr(80), "==");
    EXPECT_EQ(text.find('\r'), 76u);
    EXPECT_EQ(decode(text), plain);
    // A full line gets its break too, and longer texts break every 76 characters.
    EXPECT_EQ(encode(std::string(57, 'x'), true).size(), 78u);
    std::string big(1000, '\x07');
    EXPECT_EQ(decode(encode(big, true)), big);
}

TEST(Base64, LenientDecodingRules) {
    struct Case {
        std::string text, plain;
    } cases[] = {
        {"QQ==", "A"},
        {"QUI", "AB"},         // padding is optional
        {"Q", ""},             // a lone character gives nothing
        {"QUJD!QUJD", "ABC"},  // a foreign character ends the text
        {"QUJD=QUJD", "ABC"},
        {" \tQUJD\r\nQUJD\n", "ABCABC"},
        {"QU\nJD", "ABC"},  // white space inside a group is skipped, not decoded as data
        {"", ""},
        {"====", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.text), c.plain) << c.text;
    EXPECT_EQ(kx_base64_decode_len("QQ=="), 8);
    EXPECT_EQ(kx_base64_decode_len(""), 5);
    EXPECT_EQ(kx_base64_decode(nullptr, "QQ=="), 0);
    EXPECT_EQ(kx_base64_decode_len(nullptr), 5);
}

TEST(Base64, DecodeNeverExceedsItsBufferSize) {
    // Every text of up to three characters from a small alphabet of the interesting classes.
    const std::string chars = "QA=\n !/+";
    std::vector<std::string> texts = {""};
    for (int len = 1; len <= 5; ++len) {
        std::vector<std::string> next;
        for (const std::string& t : texts)
            for (char c : chars) next.push_back(t + c);
        for (const std::string& t : next) {
            int room = kx_base64_decode_len(t.c_str());
            std::vector<unsigned char> out(static_cast<size_t>(room) + 16, 0xEE);
            int n = kx_base64_decode(out.data(), t.c_str());
            ASSERT_LE(n, room) << t;
            for (size_t i = static_cast<size_t>(room); i < out.size(); ++i)
                ASSERT_EQ(out[i], 0xEE) << t;
        }
        texts = std::move(next);
    }
}

TEST(ShiftedBase64, VersionTwoCarriesEveryByteVersionOneAllButTheLast) {
    std::string all = allBytes();
    std::string longText;
    for (int i = 0; i < 3000; ++i) longText.push_back(static_cast<char>(i * 7));
    for (const std::string& x : {std::string(), all, longText, std::string(600, '\xff')})
        EXPECT_EQ(kxBase64DecodeV2(kxBase64EncodeV2(x.data(), static_cast<int>(x.size()))), x);

    std::string no255 = all.substr(0, 255);
    EXPECT_EQ(kxBase64Decode(kxBase64Encode(no255.data(), 255)), no255);
    std::string text = "Hello, \xd6\xd0\xce\xc4";
    EXPECT_EQ(kxBase64Decode(kxBase64Encode(text.data(), static_cast<int>(text.size()))), text);
    // Version 1 folds 255 onto 0, wherever it stands.
    std::string ff(400, '\xff');
    EXPECT_EQ(kxBase64Decode(kxBase64Encode(ff.data(), 400)), std::string(400, '\0'));
}

TEST(ShiftedBase64, EncodedFormIsFixed) {
    // Stored and exchanged strings depend on the shift constants: these must never change.
    EXPECT_EQ(kxBase64Encode("abc", 3), "cnZ6");
    EXPECT_EQ(kxBase64EncodeV2("\xff\xff", 2), "EBM=");
    EXPECT_EQ(kxBase64Encode("\xff\xff", 2), "ERQ=");
    EXPECT_NE(kxBase64Encode("abc", 3), kxBase64EncodeV2("abcd", 4));
}

TEST(Scrambler, SelfInverseKeyedByIndexFromZero) {
    std::string plain = allBytes() + allBytes();
    std::string s = plain;
    __kx_encrypt(s.data(), static_cast<int>(s.size()));
    EXPECT_NE(s, plain);
    std::string twice = s;
    __kx_encrypt(twice.data(), static_cast<int>(twice.size()));
    EXPECT_EQ(twice, plain);
    __kx_decrypt(s.data(), static_cast<int>(s.size()));
    EXPECT_EQ(s, plain);

    // The key restarts with every call: two pieces match one piece only at a multiple of 8.
    std::string whole = plain, pieces = plain;
    __kx_encrypt(whole.data(), 20);
    __kx_encrypt(pieces.data(), 5);
    __kx_encrypt(pieces.data() + 5, 15);
    EXPECT_NE(whole.substr(0, 20), pieces.substr(0, 20));
    pieces = plain;
    __kx_encrypt(pieces.data(), 8);
    __kx_encrypt(pieces.data() + 8, 12);
    EXPECT_EQ(whole.substr(0, 20), pieces.substr(0, 20));

    std::string untouched = "abc";
    __kx_encrypt(untouched.data(), 0);
    __kx_encrypt(untouched.data(), -3);
    EXPECT_EQ(untouched, "abc");
}

TEST(Scrambler, FileFormatIsFixed) {
    // Files written by any build must read in every other: the key table is part of the format.
    std::unique_ptr<unsigned char[]> file(__kx_encrypt_new("k = v\n\0\xff\x10", 9));
    const unsigned char expected[13] = {'k',  'x',  'k',  '!',  0x81, 0xda, 0x97,
                                        0xd1, 0x68, 0xec, 0xc8, 0xe6, 0xdc};
    EXPECT_EQ(std::memcmp(file.get(), expected, 13), 0);
    EXPECT_TRUE(__kx_is_encrypted(file.get(), 13));
    EXPECT_TRUE(__kx_is_encrypted("kxk!", 4));
    EXPECT_FALSE(__kx_is_encrypted("kxk", 3));
    EXPECT_FALSE(__kx_is_encrypted("kxk!", 3));
    EXPECT_FALSE(__kx_is_encrypted("kxk?x", 5));
    EXPECT_FALSE(__kx_is_encrypted(nullptr, 8));
    std::unique_ptr<unsigned char[]> empty(__kx_encrypt_new(nullptr, -1));
    EXPECT_TRUE(__kx_is_encrypted(empty.get(), 4));
}

TEST_F(StoreTest, BlobRoundTripWithAndWithoutTerminator) {
    const char blob[6] = {'r', 'e', 'c', '\0', '\xff', '\x01'};
    kx_data_save("data", blob, 6);
    EXPECT_EQ(glint::UserDefault::shared().getString("data"), "cmVjAP8B");

    char exact[6];
    std::memset(exact, 0x55, sizeof exact);
    EXPECT_EQ(kx_data_load("data", exact, 6), 6);
    EXPECT_EQ(std::memcmp(exact, blob, 6), 0);

    char roomy[8];
    std::memset(roomy, 0x55, sizeof roomy);
    EXPECT_EQ(kx_data_load("data", roomy, 8), 6);
    EXPECT_EQ(roomy[6], 0);
    EXPECT_EQ(roomy[7], 0x55);

    // Too small: nothing delivered, nothing touched.
    char small[5];
    std::memset(small, 0x55, sizeof small);
    EXPECT_EQ(kx_data_load("data", small, 5), 0);
    for (char c : small) EXPECT_EQ(c, 0x55);
}

TEST_F(StoreTest, BlobTooLongForBase64KeepsTheStoredOne) {
    kx_data_save("data", "ABC", 3);
    // Refused before a byte is read, so a short buffer stands in for the huge one.
    kx_data_save("data", "x", kx_base64_max_plain_len + 1);
    EXPECT_EQ(glint::UserDefault::shared().getString("data"), "QUJD");
}

TEST_F(StoreTest, EmptyOrMissingBlob) {
    kx_data_save("data", "x", 0);
    EXPECT_TRUE(glint::UserDefault::shared().contains("data"));
    EXPECT_EQ(glint::UserDefault::shared().getString("data", "default"), "");
    char d[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(kx_data_load("data", d, 4), 0);
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[1], 'b');
    d[0] = 'a';
    EXPECT_EQ(kx_data_load("never-saved", d, 4), 0);
    EXPECT_EQ(d[0], 0);
    // A capacity of 0 has no room for the terminator.
    char none = 'z';
    EXPECT_EQ(kx_data_load("never-saved", &none, 0), 0);
    EXPECT_EQ(none, 'z');
}

TEST_F(StoreTest, ForeignCharacterGivesAShortBlob) {
    glint::UserDefault::shared().setString("data", "QUJD*QUJD");
    char d[8];
    EXPECT_EQ(kx_data_load("data", d, 8), 3);
    EXPECT_EQ(std::string(d, 3), "ABC");
}

TEST_F(StoreTest, FilesAndPaths) {
    const std::string writable = glint::FileUtils::shared().writablePath();
    EXPECT_EQ(kx_path_get_write("save.bin"), writable + "save.bin");
    for (const char* absolute : {"/tmp/x", "\\share\\x", "C:x"})
        EXPECT_EQ(kx_path_get_write(absolute), absolute);
    EXPECT_EQ(kx_path_get_write(""), writable);

    kx_bin_dump("\x01\x02\0\x03", 4, "save.bin");
    int size = -1;
    std::unique_ptr<unsigned char[]> back(kx_bin_load((writable + "save.bin").c_str(), &size));
    ASSERT_TRUE(back);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(std::memcmp(back.get(), "\x01\x02\0\x03\0", 5), 0);  // plus the spare terminator

    // Through the search paths.
    glint::FileUtils::shared().addSearchPath(writable, true);
    EXPECT_EQ(kx_path_get_read("save.bin"), writable + "save.bin");
    back.reset(kx_bin_load("save.bin", &size));
    EXPECT_TRUE(back);

    kx_bin_dump("", 0, "empty.bin");
    back.reset(kx_bin_load((writable + "empty.bin").c_str(), &size));
    ASSERT_TRUE(back);
    EXPECT_EQ(size, 0);

    size = 7;
    EXPECT_EQ(kx_bin_load((writable + "missing.bin").c_str(), &size), nullptr);
    EXPECT_EQ(size, 0);
    // A directory that does not exist: nothing written, no crash.
    kx_bin_dump("x", 1, (writable + "no/such/dir/x.bin").c_str());
    EXPECT_FALSE(std::filesystem::exists(writable + "no/such/dir/x.bin"));
}

TEST(Compression, EntryPointsAreInert) {
    char out[4] = {1, 2, 3, 4};
    EXPECT_EQ(kx_zip("abc", 3, out, 4), 0);
    EXPECT_EQ(kx_unzip("abc", 3, out, 4), 0);
    EXPECT_EQ(out[0], 1);
}

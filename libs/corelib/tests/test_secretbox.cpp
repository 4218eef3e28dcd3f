// Secrets at rest: they come back as they went in, the key is private to the
// user, and neither the plain text nor an altered text gets through.
#include "corelib/SecretBox.h"

#include "TestFolder.h"

#include <sys/stat.h>

TEST(SecretBox, RoundTripWithPrivateKeyFile) {
    // The key goes into a subfolder k that the test does not make itself, so sealing must also
    // work when the key's folder has to be created.
    const auto key = FreshTestFolder() / "k" / "secret.key";
    SecretBox box(key);
    // The explicit length 3 keeps the NUL inside the text; built from the literal alone, the
    // string would end after "x".
    for (const std::string& plain : {std::string("enable-pass"), std::string(), std::string("x\0y", 3)}) {
        std::string sealed, back;
        ASSERT_TRUE(box.Seal(plain, sealed));
        EXPECT_TRUE(SecretBox::IsSealed(sealed));
        // Searching for an empty text finds it at position 0, so the check would fail for the
        // empty case.
        if (!plain.empty()) {
            EXPECT_EQ(sealed.find(plain), std::string::npos);
        }
        ASSERT_TRUE(box.Open(sealed, back));
        EXPECT_EQ(back, plain);
    }
    struct stat st {};
    ASSERT_EQ(stat(key.c_str(), &st), 0);
    // The mask 0777 strips the file type bits, leaving only the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string a, b;
    box.Seal("same", a);
    box.Seal("same", b);
    EXPECT_NE(a, b) << "every seal uses a fresh nonce";
}

TEST(SecretBox, RefusesAlteredForeignAndUnsealedTexts) {
    const auto dir = FreshTestFolder();
    SecretBox box(dir / "one.key"), other(dir / "two.key");
    std::string sealed, plain = "keep";
    ASSERT_TRUE(box.Seal("community-string", sealed));
    std::string altered = sealed;
    // The new character always differs from the old one: 'A' becomes 'B', anything else becomes
    // 'A'.
    altered[altered.size() - 3] = altered[altered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(box.Open(altered, plain));
    // plain went in as "keep", so an empty result shows that a failed Open clears its output.
    EXPECT_TRUE(plain.empty());
    std::string dummy;
    ASSERT_TRUE(other.Seal("x", dummy));
    EXPECT_FALSE(other.Open(sealed, plain));
    EXPECT_FALSE(box.Open("plain text", plain));
    EXPECT_FALSE(box.Open("sb1:!!!!", plain));
}

TEST(SecretBox, RefusesAKeyOthersCanRead) {
    const auto key = FreshTestFolder() / "open.key";
    SecretBox box(key);
    std::string sealed, plain;
    ASSERT_TRUE(box.Seal("s", sealed));
    chmod(key.c_str(), 0644);
    EXPECT_FALSE(box.Open(sealed, plain));
    EXPECT_FALSE(box.Seal("s", sealed));
}

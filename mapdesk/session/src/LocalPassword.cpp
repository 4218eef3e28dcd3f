// PBKDF2 over OpenSSL for the local password. The hash is compared in
// constant time; the iteration count travels with the hash so it can grow.
#include "session/LocalPassword.h"

#include "corelib/StrFormat.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <vector>

namespace session {
namespace {

// Turns a local password into a self-describing text and checks a password against such a text.
// Hash draws a fresh salt and derives the key; Matches splits the text, derives again with the
// salt and count found in it, and compares. An empty stored text stands for no password and
// matches only an empty one.
constexpr int kIterations = 100000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr const char* kScheme = "pbkdf2-sha256";

bool Derive(const std::string& password, const unsigned char* salt, std::size_t saltLen, int iterations,
            unsigned char* out) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                             static_cast<int>(saltLen), iterations, EVP_sha256(),
                             static_cast<int>(kHashBytes), out) == 1;
}

} // namespace

std::string LocalPassword::Hash(const std::string& password) {
    if (password.empty())
        return {};
    unsigned char salt[kSaltBytes];
    unsigned char hash[kHashBytes];
    if (RAND_bytes(salt, sizeof salt) != 1 || !Derive(password, salt, sizeof salt, kIterations, hash))
        return {};
    // Salt and hash become 32 and 64 hex digits, so with the present constants the text has 13 + 6
    // + 32 + 64 characters and three separators, 118 in all.
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" +
           StlHelper::toHex(salt, sizeof salt) + "$" + StlHelper::toHex(hash, sizeof hash);
}

bool LocalPassword::Matches(const std::string& stored, const std::string& password) {
    if (stored.empty())
        return password.empty();
    // scheme$iterations$salt$hash
    const std::vector<std::string> parts = StlHelper::split(stored, '$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    const int iterations = std::atoi(parts[1].c_str());
    std::vector<unsigned char> salt, expected;
    // atoi gives 0 for text without a leading number, so a damaged count ends here. The length
    // test must precede the comparison, which reads kHashBytes bytes from expected.
    if (iterations <= 0 || !StlHelper::fromHex(parts[2], salt) || !StlHelper::fromHex(parts[3], expected) ||
        expected.size() != kHashBytes)
        return false;
    unsigned char actual[kHashBytes];
    if (!Derive(password, salt.data(), salt.size(), iterations, actual))
        return false;
    return CRYPTO_memcmp(actual, expected.data(), kHashBytes) == 0;
}

} // namespace session

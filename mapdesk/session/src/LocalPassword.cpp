// PBKDF2 over OpenSSL for the local password. The hash is compared in
// constant time; the iteration count travels with the hash so it can grow.
#include "session/LocalPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <vector>

namespace session {
namespace {

constexpr int kIterations = 100000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr const char* kScheme = "pbkdf2-sha256";

std::string Hex(const unsigned char* p, std::size_t n) {
    static const char d[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += d[p[i] >> 4];
        out += d[p[i] & 15];
    }
    return out;
}

bool Unhex(const std::string& s, std::vector<unsigned char>& out) {
    if (s.size() % 2)
        return false;
    out.clear();
    for (std::size_t i = 0; i < s.size(); i += 2) {
        char buf[3] = {s[i], s[i + 1], 0};
        char* end = nullptr;
        const long v = std::strtol(buf, &end, 16);
        if (end != buf + 2)
            return false;
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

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
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + Hex(salt, sizeof salt) + "$" +
           Hex(hash, sizeof hash);
}

bool LocalPassword::Matches(const std::string& stored, const std::string& password) {
    if (stored.empty())
        return password.empty();
    // scheme$iterations$salt$hash
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t pos; (pos = stored.find('$', start)) != std::string::npos; start = pos + 1)
        parts.push_back(stored.substr(start, pos - start));
    parts.push_back(stored.substr(start));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    const int iterations = std::atoi(parts[1].c_str());
    std::vector<unsigned char> salt, expected;
    if (iterations <= 0 || !Unhex(parts[2], salt) || !Unhex(parts[3], expected) ||
        expected.size() != kHashBytes)
        return false;
    unsigned char actual[kHashBytes];
    if (!Derive(password, salt.data(), salt.size(), iterations, actual))
        return false;
    return CRYPTO_memcmp(actual, expected.data(), kHashBytes) == 0;
}

} // namespace session

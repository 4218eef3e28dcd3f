// Building the server's page addresses. The redirect query is enciphered with
// AES-GCM under a key from the settings, so neither the user name nor anything
// else of the query is readable in the browser's history.
#include "session/ServerUrls.h"

#include "corelib/CGlobalSet.h"
#include "corelib/StrFormat.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <vector>

namespace session {
namespace {

// Builds the addresses of the server's web pages and turns the redirect query into hex text that
// can stand in a URL. Base supplies scheme, host and port for all of them. EncipherQuery and
// DecipherQuery are a pair: both derive the AES-256 key here by hashing the key text to 32 bytes,
// and both rely on the layout nonce, cipher text, tag. A change to the key or the layout has to be
// made on both sides.
void KeyOf(const std::string& key, unsigned char out[32]) {
    SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), out);
}

} // namespace

ServerAddress ServerUrls::Current() {
    return {CGlobalSet::GetSvrIP(), CGlobalSet::GetServPort(), CGlobalSet::GetIsHttps()};
}

std::string ServerUrls::Base(const ServerAddress& a) {
    std::string url = a.https ? "https://" : "http://";
    url += a.host;
    // Port 0 means no port is written, so the browser takes the scheme's default; 8443 appends
    // ":8443".
    if (a.port != 0)
        url += ":" + std::to_string(a.port);
    return url;
}

std::string ServerUrls::DownloadUrl(const ServerAddress& a) {
    return Base(a) + "/quorvane/Download.aspx";
}

std::string ServerUrls::AdministrationUrl(const ServerAddress& a) {
    return Base(a) + "/quorvane";
}

std::string ServerUrls::BuildServerLogUrl(const std::string& id) {
    const std::string key = CGlobalSet::GetConf().GetStringValue(kRedirectKeySection, kRedirectKeyKey, "");
    return BuildServerLogUrl(Current(), CGlobalSet::GetCurUser(), id, key);
}

// The password field is kept in the query but sent empty.
std::string ServerUrls::BuildServerLogUrl(const ServerAddress& a, const std::string& user,
                                          const std::string& id, const std::string& key) {
    const std::string query = "username=" + user + "&password=&id=" + id;
    return Base(a) + "/quorvane/Redirect.htm?info=" + EncipherQuery(query, key);
}

// Returns an empty string if random bytes or any cipher step fails. A 20-byte query becomes 12 +
// 20 + 16 = 48 bytes before the hex step.
std::string ServerUrls::EncipherQuery(const std::string& query, const std::string& key) {
    unsigned char k[32];
    KeyOf(key, k);
    // Twelve bytes is the GCM default, so no length is set. The nonce must be new for each call,
    // as repeating one under the same key breaks GCM.
    unsigned char nonce[12];
    if (RAND_bytes(nonce, sizeof nonce) != 1)
        return {};
    std::vector<unsigned char> cipher(query.size() + 16);
    unsigned char tag[16];
    int len = 0, total = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok =
        ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, k, nonce) == 1 &&
        EVP_EncryptUpdate(ctx, cipher.data(), &len, reinterpret_cast<const unsigned char*>(query.data()),
                          static_cast<int>(query.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, cipher.data() + total, &len) == 1;
    total += len;
    // The tag exists only after the final step has run.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, sizeof tag, tag) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return {};
    return StlHelper::toHex(nonce, sizeof nonce) +
           StlHelper::toHex(cipher.data(), static_cast<std::size_t>(total)) +
           StlHelper::toHex(tag, sizeof tag);
}

bool ServerUrls::DecipherQuery(const std::string& hex, const std::string& key, std::string& query) {
    std::vector<unsigned char> all;
    // 28 is the 12-byte nonce plus the 16-byte tag; anything shorter cannot be split.
    if (!StlHelper::fromHex(hex, all) || all.size() < 28)
        return false;
    unsigned char k[32];
    KeyOf(key, k);
    const std::size_t n = all.size() - 28;
    std::vector<unsigned char> plain(n + 16);
    int len = 0, total = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, k, all.data()) == 1 &&
              EVP_DecryptUpdate(ctx, plain.data(), &len, all.data() + 12, static_cast<int>(n)) == 1;
    total = len;
    // The tag must be set before the final step, which compares it. The text deciphered so far is
    // unproven until then, so query is assigned only afterwards and keeps its old value on
    // failure.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, all.data() + 12 + n) == 1 &&
         EVP_DecryptFinal_ex(ctx, plain.data() + total, &len) == 1;
    total += len;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return false;
    query.assign(reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(total));
    return true;
}

} // namespace session

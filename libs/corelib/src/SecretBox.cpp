// AES-256-GCM sealing of secrets under a random per-user key. The key file is
// created once with mode 0600 and refused when others can read it; a sealed
// text is "sb1:" + base64(12-byte nonce | cipher text | 16-byte tag).
#include "corelib/SecretBox.h"

#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Turns a plain text into a printable sealed one and back, with a key kept in a file. Seal and
// Open fetch the key through LoadKey on each call; only Seal may create a missing one, since a new
// key could not open an older text. Open cuts the decoded bytes by the same fixed lengths that
// Seal used to join them, so a change to a length, the order or the prefix makes existing sealed
// texts unreadable.
constexpr const char* kPrefix = "sb1:";
constexpr std::size_t kKeyLen = 32;
constexpr std::size_t kNonceLen = 12;
constexpr std::size_t kTagLen = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string Base64Encode(const std::string& bin) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends. For 28 bytes that is 41; the call returns 40 and the resize drops
    // the NUL.
    std::string out(4 * ((bin.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bin.data()), static_cast<int>(bin.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool Base64Decode(const std::string& text, std::string& bin) {
    // Besides refusing malformed text, this ensures at least four characters, which the look at
    // the last two below needs.
    if (text.empty() || text.size() % 4 != 0)
        return false;
    bin.assign(3 * text.size() / 4 + 1, '\0');
    int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bin.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return false;
    // EVP_DecodeBlock counts padding as zero bytes. Forty characters ending in two equal signs
    // give 30, and taking off 2 leaves the real 28.
    std::size_t pad = 0;
    if (text.back() == '=')
        pad = text[text.size() - 2] == '=' ? 2 : 1;
    bin.resize(static_cast<std::size_t>(n) - pad);
    return true;
}

bool ReadKeyFile(const fs::path& path, std::string& key) {
    // O_NOFOLLOW refuses a key file that is itself a symbolic link. The mode is then read from the
    // open descriptor, so the file checked is the file read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    // Any right for group or others is refused, not just reading: 0640 fails, while 0600 and 0400
    // pass.
    if (ok && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        return SetQVErrorFalse("The key file " + path.string() +
                               " can be read by others; it must have mode 0600");
    }
    key.assign(kKeyLen, '\0');
    ssize_t n = ok ? ::read(fd, key.data(), kKeyLen) : -1;
    ::close(fd);
    if (n != static_cast<ssize_t>(kKeyLen))
        return SetQVErrorFalse("The key file " + path.string() + " is damaged");
    return true;
}

// Writes the key under a temporary name and then links it to the final one, so the final name
// never shows a half-written key.
bool CreateKeyFile(const fs::path& path) {
    std::error_code ec;
    if (!path.parent_path().empty()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            return SetQVErrorFalse("Cannot create the folder of the key file: " + ec.message());
    }
    unsigned char key[kKeyLen];
    if (RAND_bytes(key, sizeof key) != 1)
        return SetQVErrorFalse("No random numbers for a new key");
    // The temporary file lies beside the final one because link() cannot cross file systems.
    // mkstemp fills in the X characters in place, so tmp then holds the real name.
    std::string tmp = path.string() + ".new.XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return SetQVErrorFalse("Cannot create the key file " + path.string() + ": " + std::strerror(errno));
    ::fchmod(fd, 0600);
    // The bytes are flushed to disk before the link gives them their final name.
    bool ok = ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key) && ::fsync(fd) == 0;
    ::close(fd);
    OPENSSL_cleanse(key, sizeof key);
    // link() fails when another process created the key meanwhile; its key wins.
    if (ok && ::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST)
        ok = false;
    ::unlink(tmp.c_str());
    if (!ok)
        return SetQVErrorFalse("Cannot write the key file " + path.string());
    return true;
}
} // namespace

SecretBox::SecretBox() : m_keyFile(DefaultKeyFile()) {}

SecretBox::SecretBox(fs::path keyFile) : m_keyFile(std::move(keyFile)) {}

fs::path SecretBox::DefaultKeyFile() {
    return QVFileSystem::GetCurrentUserFolder() / "secret.key";
}

// Looks at the prefix only; a text that passes can still be refused by Open.
bool SecretBox::IsSealed(const std::string& text) {
    return text.rfind(kPrefix, 0) == 0;
}

bool SecretBox::LoadKey(std::string& key, bool create) const {
    std::error_code ec;
    if (fs::exists(m_keyFile, ec))
        return ReadKeyFile(m_keyFile, key);
    if (!create)
        return SetQVErrorFalse("No key file " + m_keyFile.string());
    // The key is read back from the file, since another process may have created it first and that
    // key is the one to use.
    return CreateKeyFile(m_keyFile) && ReadKeyFile(m_keyFile, key);
}

bool SecretBox::Seal(const std::string& plain, std::string& sealed) const {
    std::string key;
    if (!LoadKey(key, true))
        return false;
    unsigned char nonce[kNonceLen];
    // Each call needs a fresh nonce, because GCM loses its protection when one repeats under the
    // same key. Sealing the same text twice therefore gives different results.
    if (RAND_bytes(nonce, sizeof nonce) != 1)
        return SetQVErrorFalse("No random numbers for sealing");
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // GCM adds no padding, so the cipher text is as long as the plain text. Ten bytes make a blob
    // of 38, which is 52 characters in base64 and 56 with the prefix.
    std::string cipher(plain.size(), '\0');
    unsigned char tag[kTagLen];
    int len = 0, fin = 0;
    // The order matters: the nonce length is set before key and nonce go in, and the tag exists
    // only after the final step.
    bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &len,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + len, &fin) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, tag) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok)
        return SetQVErrorFalse("Sealing failed");
    std::string blob(reinterpret_cast<char*>(nonce), kNonceLen);
    blob += cipher;
    blob.append(reinterpret_cast<char*>(tag), kTagLen);
    sealed = kPrefix + Base64Encode(blob);
    return true;
}

// The output is cleared first, so it is empty after a failure. For the same reason both arguments
// must not be the same string.
bool SecretBox::Open(const std::string& sealed, std::string& plain) const {
    plain.clear();
    std::string blob;
    // The length check keeps the subtraction below from wrapping. Exactly 28 bytes is valid and
    // stands for an empty text.
    if (!IsSealed(sealed) || !Base64Decode(sealed.substr(std::strlen(kPrefix)), blob) ||
        blob.size() < kNonceLen + kTagLen)
        return SetQVErrorFalse("The text is not a sealed secret");
    std::string key;
    if (!LoadKey(key, false))
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(blob.data());
    std::size_t cipherLen = blob.size() - kNonceLen - kTagLen;
    std::string out(cipherLen, '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0, fin = 0;
    unsigned char tag[kTagLen];
    std::memcpy(tag, bytes + kNonceLen + cipherLen, kTagLen);
    // The final step compares the tag, so the tag has to be set before it. Until then the
    // decrypted bytes are unproven, which is why they go to a local buffer and reach the caller
    // only on success.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr,
                                 reinterpret_cast<const unsigned char*>(key.data()), bytes) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                                bytes + kNonceLen, static_cast<int>(cipherLen)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &fin) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        OPENSSL_cleanse(out.data(), out.size());
        return SetQVErrorFalse("The sealed secret was altered or sealed under another key");
    }
    plain = std::move(out);
    return true;
}

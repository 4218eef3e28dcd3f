// Secrets at rest: a password or key that must be kept in a file is sealed
// with AES-256-GCM under a per-user key kept in the user folder (mode 0600),
// and only its sealed text is ever written.
#pragma once

#include <filesystem>
#include <string>

class SecretBox {
public:
    // The default key file is "<user folder>/secret.key".
    SecretBox();
    explicit SecretBox(std::filesystem::path keyFile);

    static std::filesystem::path DefaultKeyFile();

    // Seals plain into a printable text ("sb1:" + base64 of nonce, cipher text
    // and tag). The key file is created on first use. False (QVLastError set)
    // when the key cannot be read or created.
    bool Seal(const std::string& plain, std::string& sealed) const;
    // False when the text is not sealed, was sealed under another key or was
    // altered; plain is then left empty.
    bool Open(const std::string& sealed, std::string& plain) const;
    static bool IsSealed(const std::string& text);

    const std::filesystem::path& GetKeyFile() const { return m_keyFile; }

private:
    bool LoadKey(std::string& key, bool create) const;
    std::filesystem::path m_keyFile;
};

#include "platform/local/encrypted_settings_store.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace vt {

namespace {

constexpr char kMagic[4] = {'V', 'T', 'S', 'S'};
constexpr unsigned char kVersion = 1;
constexpr size_t kHeaderSize = sizeof kMagic + 1;
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// The header doubles as the associated data: a file of another format or version cannot pass as this one.
std::string header() {
    std::string h(kMagic, sizeof kMagic);
    h += static_cast<char>(kVersion);
    return h;
}

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Wipes text that held the values in the clear once it is no longer needed.
struct WipeOnExit {
    std::string& text;
    ~WipeOnExit() {
        if (!text.empty()) sodium_memzero(text.data(), text.size());
    }
};

// What a failed write means to a player, in a few words.
std::string reasonForPlayer(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return "disk full";
        case EROFS: return "read-only disk";
        case EACCES:
        case EPERM: return "no permission to write";
        default: return "write error";
    }
}

}  // namespace

EncryptedSettingsStore::EncryptedSettingsStore(std::filesystem::path settingsFile, std::filesystem::path keyPath,
                                               Log& logTo, WriteBytes write)
    : file(std::move(settingsFile)), keyFile(std::move(keyPath)), log(logTo), writer(std::move(write)) {
    static_assert(sizeof key == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
    if (sodium_init() < 0) {
        log.error("stored settings unavailable: the crypto library failed to start; values are kept in memory only");
        return;
    }
    loadOrCreateKey();
    if (hasUsableKey) loadValues();
}

EncryptedSettingsStore::~EncryptedSettingsStore() { sodium_memzero(key.data(), key.size()); }

void EncryptedSettingsStore::loadOrCreateKey() {
    std::string readError;
    std::optional<std::string> stored = readWholeFile(keyFile, readError);
    const bool keyFileExists = stored.has_value();
    std::string keyBytes = stored ? std::move(*stored) : std::string();
    WipeOnExit wipe{keyBytes};
    if (!readError.empty()) {
        // The key may be fine and only unreadable right now; touching nothing keeps the settings recoverable.
        log.error("stored settings key unreadable (" + readError + "); settings are kept in memory only");
        return;
    }
    if (keyFileExists && keyBytes.size() == key.size()) {
        std::memcpy(key.data(), keyBytes.data(), key.size());
        hasUsableKey = true;
        struct stat st {};
        if (::stat(keyFile.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(keyFile.c_str(), kOwnerOnly);
        return;
    }
    if (keyFileExists) {
        std::filesystem::path aside = moveAside(keyFile);
        log.error("stored settings key file " + keyFile.string() + " is malformed; " +
                  (aside.empty() ? std::string("replacing it") : "moved aside to " + aside.string()));
    }
    // A new key: settings written with an old one no longer open, and are set aside when read below.
    randombytes_buf(key.data(), key.size());
    std::string_view raw(reinterpret_cast<const char*>(key.data()), key.size());
    bool someoneElseWon = false;
    if (auto error = createFileExclusively(keyFile, raw, kOwnerOnly, someoneElseWon)) {
        log.error("cannot create the stored settings key (" + *error + "); settings are kept in memory only");
        sodium_memzero(key.data(), key.size());
        return;
    }
    if (someoneElseWon) {
        // Another process made the key between our read and our create: theirs is the key, ours goes.
        sodium_memzero(key.data(), key.size());
        std::optional<std::string> winner = readWholeFile(keyFile, readError);
        std::string winnerBytes = winner ? std::move(*winner) : std::string();
        WipeOnExit wipeWinner{winnerBytes};
        if (winnerBytes.size() != key.size()) {
            log.error("stored settings key file " + keyFile.string() +
                      " was made by another process and cannot be used; settings are kept in memory only");
            return;
        }
        std::memcpy(key.data(), winnerBytes.data(), key.size());
    }
    hasUsableKey = true;
}

void EncryptedSettingsStore::loadValues() {
    std::string readError;
    std::optional<std::string> blob = readWholeFile(file, readError);
    if (!readError.empty()) return discardUnreadable("cannot be read (" + readError + ")");
    if (!blob) return;  // first run
    const std::string head = header();
    if (blob->size() < kHeaderSize + kNonceSize + kTagSize) return discardUnreadable("is cut short");
    if (blob->compare(0, sizeof kMagic, head, 0, sizeof kMagic) != 0) return discardUnreadable("is not a settings file");
    if (static_cast<unsigned char>((*blob)[sizeof kMagic]) != kVersion) {
        return discardUnreadable("has an unknown format version");
    }

    std::string_view sealed = std::string_view(*blob).substr(kHeaderSize + kNonceSize);
    std::string plain(sealed.size() - kTagSize, '\0');
    WipeOnExit wipe{plain};
    unsigned long long plainSize = 0;
    int opened = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char*>(plain.data()), &plainSize, nullptr, bytesOf(sealed), sealed.size(),
        bytesOf(head), head.size(), bytesOf(*blob) + kHeaderSize, key.data());
    if (opened != 0) return discardUnreadable("does not open with this device's key (damaged, or written with another key)");
    plain.resize(static_cast<size_t>(plainSize));

    nlohmann::json parsed = nlohmann::json::parse(plain, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return discardUnreadable("holds no settings object");
    size_t dropped = 0;
    for (const auto& [name, value] : parsed.items()) {
        if (value.is_number_integer() && value >= std::numeric_limits<int32_t>::min() &&
            value <= std::numeric_limits<int32_t>::max()) {
            values[name] = value.get<int32_t>();
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        log.error("stored settings file " + file.string() + ": " + std::to_string(dropped) +
                  " value(s) without an integer were dropped");
    }
}

void EncryptedSettingsStore::discardUnreadable(const std::string& why) {
    values.clear();
    std::filesystem::path aside = moveAside(file);
    log.error("stored settings file " + file.string() + " " + why + "; " +
              (aside.empty() ? std::string("it could not be moved aside") : "moved aside to " + aside.string()) +
              "; starting from empty settings");
}

bool EncryptedSettingsStore::hasKey(const std::string& name) const { return values.count(name) != 0; }

int32_t EncryptedSettingsStore::getInt(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? 0 : it->second;
}

void EncryptedSettingsStore::setInt(const std::string& name, int32_t value) {
    auto [it, added] = values.try_emplace(name, value);
    if (!added && it->second == value && !unsaved) return;
    it->second = value;
    unsaved = true;
    // A save that failed (a full disk, a folder gone read-only) is tried again at the next change, so
    // progress reaches the device as soon as there is room again.
    if (lastSaveFailed) save();
}

void EncryptedSettingsStore::saveIfUnsaved() {
    if (unsaved || lastSaveFailed) save();
    if (journal_) journal_->commit();
}

void EncryptedSettingsStore::save() {
    if (!hasUsableKey) {
        log.error("stored settings not saved: there is no usable key; values are kept in memory");
        noteFailure("no usable key");
        return;
    }
    std::string plain = nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    WipeOnExit wipe{plain};
    const std::string head = header();
    std::string blob = head;
    blob.resize(kHeaderSize + kNonceSize + plain.size() + kTagSize);
    auto* nonce = reinterpret_cast<unsigned char*>(blob.data()) + kHeaderSize;
    randombytes_buf(nonce, kNonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, &sealedSize, bytesOf(plain), plain.size(),
                                               bytesOf(head), head.size(), nullptr, nonce, key.data());
    blob.resize(kHeaderSize + kNonceSize + static_cast<size_t>(sealedSize));
    // Set again if the write fails; with a journal the write comes at its commit, and a value set
    // before then is staged again with it.
    unsaved = false;
    if (journal_) {
        journal_->stage(file, std::move(blob), kOwnerOnly, [this](const std::optional<std::string>& error) { saved(error); });
        return;
    }
    errno = 0;
    saved(writeFileAtomically(file, blob, kOwnerOnly, writer));
}

void EncryptedSettingsStore::saved(const std::optional<std::string>& error) {
    if (error) {
        const int why = errno;
        log.error("stored settings not saved (" + *error + "); values are kept in memory and saved again later");
        noteFailure(reasonForPlayer(why));
        unsaved = true;
        return;
    }
    if (lastSaveFailed) log.info("stored settings saved again after an earlier failure");
    lastSaveFailed = false;
}

void EncryptedSettingsStore::noteFailure(std::string reason) {
    lastSaveFailed = true;
    ++trouble.failures;
    trouble.reason = std::move(reason);
}

}  // namespace vt

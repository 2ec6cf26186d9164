// The stored settings file. The first byte picks what the rest is: the file as it lies on the disk
// (damaged, cut short, of another format), or the plain text sealed with this device's key, so the
// reading of a file that opens is reached as well. Whatever the file holds, the store opens, keeps
// only integers, and saves what it holds so that a new store reads the same values back.
#include <sodium.h>

#include <map>

#include "fuzz/fuzz_support.h"
#include "platform/local/atomic_file.h"
#include "platform/local/encrypted_settings_store.h"
#include "platform/testing/recording_log.h"

namespace {

constexpr unsigned char kMagic[] = {'V', 'T', 'S', 'S', 1};

std::string seal(std::string_view plain, const unsigned char* key) {
    std::string blob(reinterpret_cast<const char*>(kMagic), sizeof kMagic);
    blob.resize(sizeof kMagic + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plain.size() +
                crypto_aead_xchacha20poly1305_ietf_ABYTES);
    auto* nonce = reinterpret_cast<unsigned char*>(blob.data()) + sizeof kMagic;
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long sealed = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &sealed,
                                               reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                               kMagic, sizeof kMagic, nullptr, nonce, key);
    return blob;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || sodium_init() < 0) return 0;
    static const unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES] = {7, 1, 2, 3};
    const auto& dir = vt::fuzz::scratchFolder();
    const auto file = dir / "settings.bin", keyFile = dir / "settings.key";
    for (const auto& copy : vt::keptAsideCopies(file)) std::filesystem::remove(copy);
    vt::fuzz::writeFile(keyFile, vt::fuzz::textOf(key, sizeof key));
    std::string_view rest = vt::fuzz::textOf(data + 1, size - 1);
    vt::fuzz::writeFile(file, data[0] % 2 == 0 ? std::string(rest) : seal(rest, key));

    vt::RecordingLog log;
    std::map<std::string, int32_t> seen;
    {
        vt::EncryptedSettingsStore store(file, keyFile, log);
        for (const char* name : {"level", "gameplayed", "weeklylevel", "dailylevel"}) {
            if (store.hasKey(name)) seen[name] = store.getInt(name);
            else VT_FUZZ_EXPECT(store.getInt(name) == 0);
        }
        store.save();
    }
    vt::RecordingLog again;
    vt::EncryptedSettingsStore reopened(file, keyFile, again);
    VT_FUZZ_EXPECT(again.errorCount() == 0);
    for (const auto& [name, value] : seen) VT_FUZZ_EXPECT(reopened.hasKey(name) && reopened.getInt(name) == value);
    return 0;
}

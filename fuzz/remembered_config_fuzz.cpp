// The remembered remote configuration (remote_config.json): whatever the file holds, the service
// starts with every remembered value a text in force, or with none and the file moved aside; and a
// value check drops exactly the values it refuses.
#include "fuzz/fuzz_support.h"
#include "platform/local/atomic_file.h"
#include "platform/local/local_remote_config.h"
#include "platform/testing/recording_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = vt::fuzz::scratchFolder() / "remote_config.json";
    for (const auto& copy : vt::keptAsideCopies(file)) std::filesystem::remove(copy);
    vt::fuzz::writeFile(file, vt::fuzz::textOf(data, size));
    vt::RecordingLog log;
    vt::MainThreadQueue queue;
    vt::LocalRemoteConfigOptions options;
    options.rememberedFile = file;
    vt::LocalRemoteConfig remote(nullptr, "nowhere", queue, log, options);
    const bool keptAside = !vt::keptAsideCopies(file).empty();
    VT_FUZZ_EXPECT(keptAside == (log.errorCount() == 1));
    VT_FUZZ_EXPECT(keptAside != std::filesystem::exists(file));
    // A check that refuses every value whose key starts with 'x'.
    remote.setValueCheck([](const std::string& key, const std::string&) -> std::optional<std::string> {
        if (!key.empty() && key[0] == 'x') return "refused";
        return std::nullopt;
    });
    VT_FUZZ_EXPECT(remote.getValue("x").source != vt::ValueSource::remote);
    return 0;
}

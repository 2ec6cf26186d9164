// The plain preferences file: whatever it holds, the store opens, answers every kind of read, and a
// value set afterwards is written so that a new store reads it back.
#include "fuzz/fuzz_support.h"
#include "platform/local/atomic_file.h"
#include "platform/local/json_prefs_store.h"
#include "platform/testing/recording_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = vt::fuzz::scratchFolder() / "prefs.json";
    for (const auto& copy : vt::keptAsideCopies(file)) std::filesystem::remove(copy);
    vt::fuzz::writeFile(file, vt::fuzz::textOf(data, size));
    vt::RecordingLog log;
    {
        vt::JsonPrefsStore prefs(file, log);
        (void)prefs.getInt("MutePreference", -1);
        (void)prefs.getString("APPRATED", "none");
        prefs.setInt("MutePreference", 1);
    }
    vt::RecordingLog again;
    vt::JsonPrefsStore reopened(file, again);
    VT_FUZZ_EXPECT(again.errorCount() == 0);
    VT_FUZZ_EXPECT(reopened.getInt("MutePreference", 0) == 1);
    return 0;
}

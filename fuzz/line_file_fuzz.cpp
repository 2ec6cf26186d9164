// The log and the analytics records after a crash: whatever a file of lines ends in, opening it keeps
// exactly its whole lines (what it cuts is the torn last line), and a line appended then is whole and
// last. The analytics store on such a file adds each record as one JSON object on a line of its own.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "platform/local/jsonl_analytics.h"
#include "platform/local/line_file.h"
#include "platform/testing/recording_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(vt::fuzz::textOf(data, size));
    const auto file = vt::fuzz::scratchFolder() / "lines.txt";
    vt::fuzz::writeFile(file, text);
    const size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    {
        vt::LineFile lines(file);
        VT_FUZZ_EXPECT(lines.isOpen());
        VT_FUZZ_EXPECT(lines.cutAtOpen() == text.size() - whole);
        VT_FUZZ_EXPECT(!lines.append("appended\n"));
    }
    std::ifstream in(file, std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    VT_FUZZ_EXPECT(after == text.substr(0, whole) + "appended\n");

    // The analytics store on the same bytes: what was whole stays as it was, and the new record is one
    // JSON line after it.
    const auto records = vt::fuzz::scratchFolder() / "analytics.jsonl";
    vt::fuzz::writeFile(records, text);
    {
        vt::RecordingLog log;
        vt::JsonlAnalytics analytics(records, log);
        analytics.record(text.substr(0, 200), {{"p", text.substr(0, 20)}});
    }
    std::ifstream again(records, std::ios::binary);
    std::string stored((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    VT_FUZZ_EXPECT(stored.compare(0, whole, text, 0, whole) == 0);
    std::string last = stored.substr(whole);
    VT_FUZZ_EXPECT(!last.empty() && last.back() == '\n' && last.find('\n') == last.size() - 1);
    last.pop_back();
    VT_FUZZ_EXPECT(nlohmann::json::accept(last));
    return 0;
}

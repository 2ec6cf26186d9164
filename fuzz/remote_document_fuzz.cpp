// The remote configuration document: any bytes give the values of a JSON object of texts or an error
// answer that says why, never both; the values, written back as a document, read back the same.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "platform/local/remote_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt::FetchAnswer answer = vt::parseRemoteDocument(vt::fuzz::textOf(data, size));
    if (answer.kind != vt::FetchAnswer::Kind::values) {
        VT_FUZZ_EXPECT(answer.kind == vt::FetchAnswer::Kind::error && !answer.problem.empty() && answer.values.empty());
        return 0;
    }
    VT_FUZZ_EXPECT(answer.problem.empty());
    std::string written = nlohmann::json(answer.values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    vt::FetchAnswer again = vt::parseRemoteDocument(written);
    VT_FUZZ_EXPECT(again.kind == vt::FetchAnswer::Kind::values);
    // A text holding bytes that are not UTF-8 cannot be written back unchanged; every other one must be.
    if (nlohmann::json(answer.values).dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore) == written)
        VT_FUZZ_EXPECT(again.values == answer.values);
    return 0;
}

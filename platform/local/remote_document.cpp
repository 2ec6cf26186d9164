#include <nlohmann/json.hpp>

#include "platform/local/remote_source.h"

namespace vt {

FetchAnswer parseRemoteDocument(std::string_view body) {
    nlohmann::json doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return FetchAnswer::failed("the answer is not JSON");
    if (!doc.is_object()) return FetchAnswer::failed("the answer is not a JSON object of texts");
    FetchAnswer answer;
    answer.kind = FetchAnswer::Kind::values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return FetchAnswer::failed("the value of \"" + key + "\" is not a text");
        answer.values[key] = value.get<std::string>();
    }
    return answer;
}

}  // namespace vt

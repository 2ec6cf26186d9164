#include "platform/local/signed_token.h"

#include <sodium.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <vector>

namespace vt {

namespace {

constexpr std::string_view kVersion = "v1.";
constexpr size_t kMaxToken = 4096;

std::string toBase64(const unsigned char* data, size_t n) {
    const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string out(sodium_base64_ENCODED_LEN(n, variant), '\0');
    sodium_bin2base64(out.data(), out.size(), data, n, variant);
    out.resize(out.size() - 1);
    return out;
}

std::optional<std::vector<unsigned char>> fromBase64(std::string_view text) {
    // An empty part ("v1.x."): libsodium must not be given the null buffer an empty vector has.
    if (text.empty()) return std::vector<unsigned char>{};
    std::vector<unsigned char> out(text.size());
    size_t len = 0;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(len);
    return out;
}

}  // namespace

std::optional<TokenPublicKey> parsePublicKey(std::string_view hex) {
    while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.front()))) hex.remove_prefix(1);
    while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.back()))) hex.remove_suffix(1);
    TokenPublicKey key{};
    size_t len = 0;
    const char* end = nullptr;
    if (hex.size() != key.size() * 2 ||
        sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &len, &end) != 0 || len != key.size())
        return std::nullopt;
    return key;
}

std::optional<TokenClaims> verifyToken(std::string_view token, const TokenPublicKey& key, int64_t now) {
    if (sodium_init() < 0 || token.size() > kMaxToken || token.substr(0, kVersion.size()) != kVersion)
        return std::nullopt;
    size_t dot = token.rfind('.');
    if (dot <= kVersion.size()) return std::nullopt;
    std::string_view signedPart = token.substr(0, dot);
    auto claimsBytes = fromBase64(signedPart.substr(kVersion.size()));
    auto signature = fromBase64(token.substr(dot + 1));
    if (!claimsBytes || !signature || signature->size() != crypto_sign_BYTES) return std::nullopt;
    if (crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(signedPart.data()),
                                    signedPart.size(), key.data()) != 0)
        return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(claimsBytes->begin(), claimsBytes->end(), nullptr, false);
    if (!j.is_object() || !j.contains("sub") || !j["sub"].is_string() || !j.contains("exp") ||
        !j["exp"].is_number_integer())
        return std::nullopt;
    TokenClaims c;
    c.subject = j["sub"].get<std::string>();
    c.name = j.value("name", std::string());
    c.expires = j["exp"].get<int64_t>();
    if (c.subject.empty() || c.subject.size() > 128 || c.name.size() > 128 || c.expires <= now) return std::nullopt;
    return c;
}

std::string signToken(const TokenClaims& claims, const TokenSecretKey& key) {
    if (sodium_init() < 0) return {};
    std::string json = nlohmann::json{{"sub", claims.subject}, {"name", claims.name}, {"exp", claims.expires}}.dump();
    std::string signedPart =
        std::string(kVersion) + toBase64(reinterpret_cast<const unsigned char*>(json.data()), json.size());
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size(),
                         key.data());
    return signedPart + "." + toBase64(sig, sizeof sig);
}

void makeTokenKeyPair(TokenPublicKey& pub, TokenSecretKey& secret) {
    if (sodium_init() < 0) return;
    crypto_sign_keypair(pub.data(), secret.data());
}

}  // namespace vt

// The server-identity step: the nonce, the proof name, the request, the check of the signed
// answer (ECDSA P-256 over SHA-256, OpenSSL) and the decision to go on or refuse.
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/addr.hpp"
#include "net/session.hpp"

namespace net {

namespace {

// Checks that a server can sign for the address it was reached by. A fresh nonce and the cleaned
// address go out in a request, and the answer's signature is checked against a message rebuilt
// from those two values, so proof_request() and proof_reply() must get the identical nonce and
// name. A signature that does not verify is not an error there: it comes back as verified ==
// false, and settle() decides whether the line goes on. OpenSSL objects sit in owning pointers, so
// the early returns free them.
template <class T, void (*F)(T*)>
struct Freer {
    void operator()(T* p) const { F(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, Freer<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using MdPtr = std::unique_ptr<EVP_MD_CTX, Freer<EVP_MD_CTX, EVP_MD_CTX_free>>;
using SigPtr = std::unique_ptr<ECDSA_SIG, Freer<ECDSA_SIG, ECDSA_SIG_free>>;
using ParamsPtr = std::unique_ptr<OSSL_PARAM, Freer<OSSL_PARAM, OSSL_PARAM_free>>;
using BuildPtr = std::unique_ptr<OSSL_PARAM_BLD, Freer<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;

// The 65 bytes are an uncompressed P-256 point: one form byte, then x and y at 32 bytes each. A
// null result stands for any failure, and verify() turns it into false.
PkeyPtr public_key(std::span<const std::uint8_t, 65> point) {
    BuildPtr bld(OSSL_PARAM_BLD_new());
    if (!bld) return nullptr;
    // The builder only refers to the point's bytes until OSSL_PARAM_BLD_to_param copies them, so
    // `point` must stay alive up to there.
    if (!OSSL_PARAM_BLD_push_utf8_string(bld.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) ||
        !OSSL_PARAM_BLD_push_octet_string(bld.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()))
        return nullptr;
    ParamsPtr params(OSSL_PARAM_BLD_to_param(bld.get()));
    CtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0) return nullptr;
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) return nullptr;
    return PkeyPtr(key);
}

// r || s (32 bytes each, big-endian) as the DER form OpenSSL verifies.
std::vector<std::uint8_t> der_signature(std::span<const std::uint8_t> rs) {
    SigPtr sig(ECDSA_SIG_new());
    // Reads 64 bytes without a check, so `rs` must hold at least that many; proof_reply() passes
    // exactly 64.
    BIGNUM* r = BN_bin2bn(rs.data(), 32, nullptr);
    BIGNUM* s = BN_bin2bn(rs.data() + 32, 32, nullptr);
    // Once ECDSA_SIG_set0 succeeds, `sig` owns r and s and they must not be freed here. On failure
    // they are still ours, and BN_free accepts null.
    if (!sig || !r || !s || !ECDSA_SIG_set0(sig.get(), r, s)) {
        BN_free(r);
        BN_free(s);
        return {};
    }
    int len = i2d_ECDSA_SIG(sig.get(), nullptr);
    if (len <= 0) return {};
    std::vector<std::uint8_t> der(static_cast<std::size_t>(len));
    // i2d_ECDSA_SIG moves the pointer it is given past the bytes written, hence a separate `p`.
    // The first call, with null, only measured the length, which varies with the leading bits of r
    // and s.
    unsigned char* p = der.data();
    i2d_ECDSA_SIG(sig.get(), &p);
    return der;
}

bool verify(std::span<const std::uint8_t> message, std::span<const std::uint8_t> rs,
            std::span<const std::uint8_t, 65> point) {
    PkeyPtr key = public_key(point);
    if (!key) return false;
    auto der = der_signature(rs);
    if (der.empty()) return false;
    MdPtr md(EVP_MD_CTX_new());
    if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) return false;
    // A mismatch gives 0 and an error may give a negative value, so only an exact 1 counts as
    // verified.
    return EVP_DigestVerify(md.get(), der.data(), der.size(), message.data(), message.size()) == 1;
}

// Folds ASCII letters only, whatever the locale. The sizes are compared first because std::equal
// reads as many characters of `b` as `a` has.
bool same_host(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return low(x) == low(y);
           });
}

}  // namespace

void prepare_crypto() {
    // The static runs the start once, even with several callers. NO_ATEXIT keeps OpenSSL from
    // tearing itself down at exit while a detached session thread may still be using it.
    static const bool ready = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT | OPENSSL_INIT_LOAD_CONFIG, nullptr) == 1;
    if (!ready) engine::log::warn("net: the crypto library did not start; server proofs will not verify");
}

Nonce nonce() {
    Nonce n{};
    std::size_t got = 0;
    while (got < n.size()) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal; the loop then
        // asks for the rest, so a partly filled nonce is never returned.
        ssize_t r = ::getrandom(n.data() + got, n.size() - got, 0);
        if (r > 0) {
            got += static_cast<std::size_t>(r);
        } else if (r < 0 && errno != EINTR) {
            // No random source is a broken system, not outside input.
            engine::log::error("net: the system's random source failed ({})", std::strerror(errno));
            std::abort();
        }
    }
    return n;
}

// Brings an address to the one spelling used in the request and in the signed message: "
// Play.Example:45406 " becomes "play.example:45406".
std::string proof_name(std::string_view address) {
    std::string out;
    for (char c : text::trim(address)) {
        // Drops spaces, control characters and non-ASCII bytes. Bytes from 0x80 up fail one of the
        // two tests whether char is signed or not.
        if (c < 0x21 || c > 0x7E) continue;
        if (out.size() == 74) break;
        out.push_back((c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c);
    }
    return out;
}

Bytes proof_request(const Nonce& n, std::string_view name) {
    // The length byte counts the whole packet, the 22 fixed bytes plus the name. A full
    // 74-character name gives 96; a name over 233 would wrap the byte, so pass one from
    // proof_name().
    Bytes p{C1, std::uint8_t(22 + name.size()), 0xF4, 0x4D, 0x00, 0x00};
    p.insert(p.end(), n.begin(), n.end());
    p.insert(p.end(), name.begin(), name.end());
    return p;
}

std::expected<Proof, std::string> proof_reply(std::span<const std::uint8_t> a, const Nonce& n,
                                              std::string_view name, std::span<const std::uint8_t, 65> key) {
    // 70 bytes are four of header, two of port and 64 of signature; anything after them is
    // ignored.
    if (a.size() < 70 || a[2] != 0xF4 || a[3] != 0x4D) return std::unexpected(std::string("bad server info"));
    Proof out;
    // Low byte first: 0x5E, 0xB1 gives 45406. The port is filled in even when the signature fails,
    // so look at `verified` before relying on it.
    out.port = std::uint16_t(a[4] | (a[5] << 8));
    // The signed bytes in order: tag, nonce, the two port bytes as received, name. Any change of
    // order or spelling makes each proof fail. The nonce ties the answer to this one request.
    Bytes message(keys::IDENTITY_TAG.begin(), keys::IDENTITY_TAG.end());
    message.insert(message.end(), n.begin(), n.end());
    message.insert(message.end(), a.begin() + 4, a.begin() + 6);
    message.insert(message.end(), name.begin(), name.end());
    out.verified = verify(message, a.subspan(6, 64), key);
    return out;
}

// A listed host that does not answer as a product server is refused, and so is a product server
// without a valid proof. A host that is neither listed nor a product server goes on, with the
// kessa switch off.
Settle settle(bool product, bool verified, std::string_view name, const Events& events, const Settings& s,
              Shared& line) {
    // The port is not part of a host's identity: "play.example:45406" is still that host.
    // (A plain variable, not a structured binding: the fuzz build's clang cannot capture one.)
    const std::string host = net::addr(name).first;
    // Both forms are tried, so a list entry matches whether it was written with the port or
    // without.
    bool official = std::any_of(s.official.begin(), s.official.end(),
                                [&](const std::string& o) { return same_host(o, name) || same_host(o, host); });
    std::optional<std::string_view> refusal;
    if (official && !product) refusal = UPDATING;
    // A server that claims to be ours must prove it before it sees a password.
    else if (product && !verified) refusal = UNPROVEN;
    engine::log::debug("net: server proof: ours {}, signed {} -> {}", product, verified,
                      refusal ? *refusal : std::string_view("accepted"));
    if (refusal) {
        // The line ends right after: its last word may pass a full queue.
        events.force_send(Event{Event::Refused{std::string(*refusal)}});
        return Settle::refused;
    }
    line.set_kessa(product && verified);
    return Settle::go_on;
}

}  // namespace net

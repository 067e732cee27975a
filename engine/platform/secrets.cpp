// The secret store through libsecret (when the build has it): one schema per service with one
// string attribute, "account". Without a session bus GLib would try to start one, so every
// call checks for a bus first.
#include "engine/platform/secrets.hpp"

#include "engine/base/env.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#ifdef VORN_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace engine::platform {
namespace {

#ifdef VORN_HAVE_LIBSECRET
struct SchemaUnref {
    void operator()(SecretSchema* s) const { secret_schema_unref(s); }
};
using Schema = std::unique_ptr<SecretSchema, SchemaUnref>;

// Built per call from the service name; counted, so libsecret may keep it past the call.
Schema schema(std::string_view service) {
    // The temporary string lives until the full expression ends, which covers the call. The
    // closing nullptr ends the variadic attribute list.
    return Schema(secret_schema_new(std::string(service).c_str(), SECRET_SCHEMA_NONE, "account",
                                    SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr));
}

// Takes ownership of `error`, which must not be null: the message is copied out before the free,
// and the caller must not touch the pointer afterwards.
std::string take_error(GError* error) {
    std::string text = error->message ? error->message : "unknown error";
    g_error_free(error);
    return text;
}
#endif

}  // namespace

bool secrets_reachable() {
#ifdef VORN_HAVE_LIBSECRET
    if (env::present("DBUS_SESSION_BUS_ADDRESS")) return true;
    auto runtime = env::text("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The checks run left to right: the first guards the dereference, and the second stops an
    // empty value from turning the path into a plain "bus" in the working directory. A failed
    // exists() counts as no bus.
    return runtime && !runtime->empty() && std::filesystem::exists(std::filesystem::path(*runtime) / "bus", ec);
#else
    return false;
#endif
}

std::expected<std::optional<std::string>, std::string> secret_lookup(std::string_view service,
                                                                     std::string_view account) {
#ifdef VORN_HAVE_LIBSECRET
    if (!secrets_reachable()) return std::unexpected(std::string(NO_SECRET_STORE));
    Schema s = schema(service);
    // libsecret takes null-terminated strings, which a string_view does not promise.
    const std::string name(account);
    GError* error = nullptr;
    gchar* got = secret_password_lookup_sync(s.get(), nullptr, &error, "account", name.c_str(), nullptr);
    // A null result means either a failure or no entry, so the error is looked at first; null
    // without an error is the empty optional.
    if (error) return std::unexpected(take_error(error));
    if (!got) return std::optional<std::string>();
    std::string secret{got};
    // The string belongs to this call and goes back through libsecret's own free function, after
    // the copy is made.
    secret_password_free(got);
    return secret;
#else
    (void)service, (void)account;
    return std::unexpected(std::string(NO_SECRET_STORE));
#endif
}

std::expected<void, std::string> secret_store(std::string_view service, std::string_view account,
                                              std::string_view label, std::string_view secret) {
#ifdef VORN_HAVE_LIBSECRET
    if (!secrets_reachable()) return std::unexpected(std::string(NO_SECRET_STORE));
    Schema s = schema(service);
    const std::string name(account), shown(label), kept(secret);
    GError* error = nullptr;
    // The "account" attribute must be written as secret_lookup asks for it, under the same schema
    // name, or the entry is not found again. The label plays no part in the lookup.
    gboolean ok = secret_password_store_sync(s.get(), SECRET_COLLECTION_DEFAULT, shown.c_str(), kept.c_str(), nullptr,
                                             &error, "account", name.c_str(), nullptr);
    if (error) return std::unexpected(take_error(error));
    // Covers a false result that came without a GError, so it is not taken for success.
    if (!ok) return std::unexpected(std::string("the Secret Service did not keep the secret"));
    return {};
#else
    (void)service, (void)account, (void)label, (void)secret;
    return std::unexpected(std::string(NO_SECRET_STORE));
#endif
}

}  // namespace engine::platform

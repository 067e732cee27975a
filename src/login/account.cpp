// The account file and the password in the system's credential store. Store calls run on a
// helper thread with a time limit: a session bus that never answers costs a few seconds once,
// then the store counts as absent for the rest of the run.
#include "login/account.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#ifdef VORN_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace login {
namespace {

constexpr std::string_view FILE_NAME = "account.txt";

std::string_view next_line(std::string_view& rest) {
    auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    return text::trim(line);
}

}  // namespace

SavedAccount parse_account(std::string_view file) {
    if (!text::is_utf8(file)) return {};
    std::string_view rest = file;
    std::string_view user = next_line(rest);
    if (user.empty()) return {};
    return {std::string{user}, std::string{next_line(rest)}};
}

SavedAccount read_account() {
    auto bytes = vorn::read_user_file(std::string{FILE_NAME});
    if (!bytes) return {};
    SavedAccount a = parse_account({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    if (a.user.empty()) return {};
    if (!a.pass.empty()) engine::log::info("login: an old account file holds a password; it is dropped when the file is next written");
    if (auto kept = keyring::recall(a.user)) a.pass = std::move(*kept);
    return a;
}

bool save_account(const std::string& user, const std::string& pass) {
    bool written = vorn::write_user_file(std::string{FILE_NAME}, user + "\n").has_value();
    if (!pass.empty()) {
        std::thread([user, pass] {
            if (!keyring::remember(user, pass)) engine::log::info("login: the password is not remembered (no credential store)");
        }).detach();
    }
    return written;
}

// [SECTION] Credential store

namespace keyring {
namespace {

using namespace std::chrono_literals;
constexpr auto LIMIT = 3s;

// Set once a store call ran out of time; later calls do not wait again.
std::atomic<bool> SILENT{false};

// Runs `job` on a helper thread; none when it does not finish within LIMIT.
template <class T, class F>
std::optional<T> bounded(F job) {
    auto promise = std::make_shared<std::promise<T>>();
    auto result = promise->get_future();
    std::thread([promise, job = std::move(job)]() mutable { promise->set_value(job()); }).detach();
    if (result.wait_for(LIMIT) != std::future_status::ready) {
        SILENT.store(true);
        engine::log::warn("login: the credential store did not answer in time; passwords are not remembered");
        return std::nullopt;
    }
    return result.get();
}

#ifdef VORN_HAVE_LIBSECRET
const SecretSchema* schema() {
    static const SecretSchema s = {
        "net.kessazuvivaz.client.Account", SECRET_SCHEMA_NONE, {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}}, 0,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

std::optional<std::string> lookup(const std::string& account) {
    GError* error = nullptr;
    gchar* got = secret_password_lookup_sync(schema(), nullptr, &error, "account", account.c_str(), nullptr);
    if (error) {
        engine::log::info("login: credential store: {}", error->message);
        g_error_free(error);
        return std::nullopt;
    }
    if (!got) return std::nullopt;
    std::string pass{got};
    secret_password_free(got);
    return pass;
}

bool store(const std::string& account, const std::string& password) {
    GError* error = nullptr;
    std::string label = "Kessa Zuvivaz account " + account;
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                             &error, "account", account.c_str(), nullptr);
    if (error) {
        engine::log::info("login: credential store: {}", error->message);
        g_error_free(error);
        return false;
    }
    return ok;
}
#endif

}  // namespace

bool available() {
#ifdef VORN_HAVE_LIBSECRET
    if (SILENT.load()) return false;
    // Without a session bus, GLib would try to start one; a run without one has no store.
    if (env::present("DBUS_SESSION_BUS_ADDRESS")) return true;
    auto runtime = env::text("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && !runtime->empty() && std::filesystem::exists(std::filesystem::path(*runtime) / "bus", ec);
#else
    return false;
#endif
}

std::optional<std::string> recall(const std::string& account) {
#ifdef VORN_HAVE_LIBSECRET
    if (account.empty() || !available()) return std::nullopt;
    auto got = bounded<std::optional<std::string>>([account] { return lookup(account); });
    return got ? std::move(*got) : std::nullopt;
#else
    (void)account;
    return std::nullopt;
#endif
}

bool remember(const std::string& account, const std::string& password) {
#ifdef VORN_HAVE_LIBSECRET
    if (account.empty() || password.empty() || !available()) return false;
    return bounded<bool>([account, password] { return store(account, password); }).value_or(false);
#else
    (void)account, (void)password;
    return false;
#endif
}

}  // namespace keyring

}  // namespace login

// The account file and the password in the system's credential store. Store calls run on a
// helper thread with a time limit: a session bus that never answers costs a few seconds once,
// then the store counts as absent for the rest of the run.
#include "login/account.hpp"

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/secrets.hpp"
#include "vorn/files.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace login {
namespace {

constexpr std::string_view FILE_NAME = "account.txt";

}  // namespace

// A file that cannot be read, or holds no account name, is kept aside: the next login writes it.
SavedAccount read_account(const Keyring& keyring) {
    auto bytes = vorn::read_user_or_aside("login", FILE_NAME);
    if (!bytes) return {};
    const std::string_view file(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    SavedAccount a = parse_account(file);
    if (a.user.empty() || std::ranges::any_of(a.user, [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        if (!text::trim(file).empty())
            (void)vorn::keep_aside("login", FILE_NAME, "holds no account name", vorn::Aside::Move);
        return {};
    }
    if (!a.pass.empty()) engine::log::info("login: an old account file holds a password; it is dropped when the file is next written");
    if (auto kept = keyring.recall(a.user)) a.pass = std::move(*kept);
    return a;
}

bool save_account(const Keyring& keyring, const std::string& user, const std::string& pass) {
    bool written = vorn::write_user_file(std::string{FILE_NAME}, account_text(user)).has_value();
    if (!pass.empty()) {
        std::thread([keyring, user, pass] {
            if (!keyring.remember(user, pass)) engine::log::info("login: the password is not remembered (no credential store)");
        }).detach();
    }
    return written;
}

// [SECTION] Credential store

namespace {

using namespace std::chrono_literals;
constexpr auto LIMIT = 3s;

}  // namespace

// Runs `job` on a helper thread; none when it does not finish within LIMIT.
template <class T, class F>
std::optional<T> Keyring::bounded(F job) const {
    auto promise = std::make_shared<std::promise<T>>();
    auto result = promise->get_future();
    std::thread([promise, job = std::move(job)]() mutable { promise->set_value(job()); }).detach();
    if (result.wait_for(LIMIT) != std::future_status::ready) {
        silent_->store(true);
        engine::log::warn("login: the credential store did not answer in time; passwords are not remembered");
        return std::nullopt;
    }
    return result.get();
}

namespace {

// The store's name for the client's passwords; entries kept by earlier runs are found by it.
constexpr std::string_view SERVICE = "net.kessazuvivaz.client.Account";

std::optional<std::string> lookup(const std::string& account) {
    auto got = engine::platform::secret_lookup(SERVICE, account);
    if (!got) {
        engine::log::info("login: credential store: {}", got.error());
        return std::nullopt;
    }
    return std::move(*got);
}

bool store(const std::string& account, const std::string& password) {
    auto kept = engine::platform::secret_store(SERVICE, account, "Kessa Zuvivaz account " + account, password);
    if (!kept) engine::log::info("login: credential store: {}", kept.error());
    return kept.has_value();
}

}  // namespace

bool Keyring::available() const { return !silent() && engine::platform::secrets_reachable(); }

std::optional<std::string> Keyring::recall(const std::string& account) const {
    if (account.empty() || !available()) return std::nullopt;
    auto got = bounded<std::optional<std::string>>([account] { return lookup(account); });
    return got ? std::move(*got) : std::nullopt;
}

bool Keyring::remember(const std::string& account, const std::string& password) const {
    if (account.empty() || password.empty() || !available()) return false;
    return bounded<bool>([account, password] { return store(account, password); }).value_or(false);
}

}  // namespace login

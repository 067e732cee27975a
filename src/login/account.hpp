// The account file ("account.txt": the account name alone) and the remembered password in
// the system's credential store (the Secret Service through libsecret). A password is never
// written to a file; without a store answering, it is simply not remembered.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace login {

struct SavedAccount {
    std::string user;
    std::string pass;  // remembered password, or the legacy second line of an old file
};

// Line 1 is the account name; a legacy line 2 is an old file's password. Lines end at "\n"
// (a "\r" before it belongs to the line end) and are trimmed. Invalid UTF-8 gives nothing.
SavedAccount parse_account(std::string_view file);
// The file's text for an account: its name and a line feed, which parse_account reads back.
std::string account_text(std::string_view user);

// Resource: the system's credential store. A store call that runs out of time makes it
// silent: later calls give up at once. Copies share that, so a copy can go to a helper thread.
class Keyring {
public:
    // Whether a Secret Service can be reached on the session bus (answers quickly without one).
    bool available() const;
    // The remembered password of `account`; none when there is none or no store answers in time.
    std::optional<std::string> recall(const std::string& account) const;
    // Stores the password of `account`; whether the store took it. Blocks at most a few seconds.
    bool remember(const std::string& account, const std::string& password) const;
    bool silent() const { return silent_->load(); }

private:
    template <class T, class F>
    std::optional<T> bounded(F job) const;
    // Written by whichever thread ran out of time, read by the next call on any thread.
    std::shared_ptr<std::atomic<bool>> silent_ = std::make_shared<std::atomic<bool>>(false);
};

// The account file and the store's password for its account (the store wins over a legacy
// line). Both empty when the file is missing, unreadable or its first line empty.
SavedAccount read_account(const Keyring& keyring);

// Rewrites the file as the account name and a line feed (dropping any legacy password line)
// and remembers the password in the store in the background. Whether the file was written.
bool save_account(const Keyring& keyring, const std::string& user, const std::string& pass);

}  // namespace login

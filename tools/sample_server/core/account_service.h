#pragma once

#include "client/serialization/date_time.h"
#include "protocol/auth/user_info.h"
#include "sample_server/core/http_answer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::sample {

// The account service endpoints the tool signs in with, with accounts in memory:
//   "corvane_auth.status": getUserInfo, signOutDevice
//   "corvane_auth.email": authenticate, createAccountRequest, createAccount,
//                         initiatePasswordReset, resetPassword
//   "mailingList": join
// Passwords are kept as salted PBKDF2 hashes and keys as SHA-256 digests; a key arrives in the
// authorization header as "Basic " + base64(keyId ":" key). Verification codes go to printLine in
// place of an e-mail. Not thread-safe: the HTTP layer serialises calls.
class AccountService {
public:
    using PrintLine = std::function<void(const std::string&)>;

    explicit AccountService(PrintLine printLine);

    // Creates a validated demo account with the given password and returns its e-mail. The
    // password comes from the person starting the server, so the server never has to show it.
    std::string createDemoAccount(const std::string& password);

    // One call of endpoint ("corvane_auth.status", "corvane_auth.email" or "mailingList") with the
    // JSON body and the authorization header when there was one.
    HttpAnswer handle(std::string_view endpoint, std::string_view body,
                      std::optional<std::string_view> authorization, DateTime now);

    static constexpr std::size_t minimumPasswordLength = 8;

private:
    struct Account {
        std::int64_t id = 0;
        std::string userName;
        std::string email;
        std::string passwordHash;
        DateTime created;
        bool mailingList = false;
    };
    struct PendingAccount {
        std::string userName;
        std::string passwordHash;
        std::string code;
    };
    struct Key {
        std::int64_t userId = 0;
        std::string digest; // SHA-256 of the key text, hexadecimal
    };

    Account* accountByEmail(const std::string& email);
    Account* accountById(std::int64_t id);
    // The key's id when the header carries a key this service issued and still knows.
    std::optional<std::int64_t> keyIdOf(std::optional<std::string_view> authorization) const;
    std::shared_ptr<UserInfo> userInfo(const Account& account) const;
    Account& addAccount(const std::string& userName, const std::string& email, std::string passwordHash,
                        DateTime now);

    PrintLine printLine_;
    std::map<std::int64_t, Account> accounts_;
    std::map<std::string, PendingAccount> pending_; // by e-mail
    std::map<std::int64_t, std::string> resets_;    // user id to its verification code
    std::map<std::int64_t, Key> keys_;
    std::int64_t nextAccountId_ = 1;
    std::int64_t nextKeyId_ = 1;
};

} // namespace corvane::sample

/*
 * Answers the sign-in calls of a small in-memory account server. Calls enter through handle, which
 * picks a branch by endpoint and method and keeps its state in four maps: accounts, accounts
 * awaiting a code, reset codes and issued keys. An account comes into being in two calls, a
 * request that prints a code and a second call that returns it; a password reset works the same
 * way. authenticate then issues a key, and calls made on behalf of a signed-in user are traced
 * back from that key to the account.
 */
#include "sample_server/core/account_service.h"

#include "protocol/auth/authentication_response.h"
#include "protocol/auth/protocol.h"
#include "sample_server/core/basic_authorization.h"
#include "sample_server/core/call_arguments.h"
#include "sample_server/core/password_hasher.h"
#include "sample_server/core/secrets.h"
#include "util/errors.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace corvane::sample {

namespace {

constexpr std::size_t codeLength = 8;
constexpr std::size_t keyLength = 40;

// Addresses compare without surrounding white space and case, as the sign-in form sends them.
std::string normalisedEmail(std::string_view text) {
    // The cast matters because std::isspace is undefined for negative char values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A shape check only: exactly one '@' with text on both sides. "a@b" passes; "a@" fails because at
// + 1 is 2, which is not below the size 2.
bool plausibleEmail(const std::string& email) {
    const auto at = email.find('@');
    return at != std::string::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string::npos;
}

// The results are JSON literals, so they can serve as a whole answer body.
std::string encodeBool(bool value) {
    return value ? "true" : "false";
}

} // namespace

AccountService::AccountService(PrintLine printLine)
    : printLine_(std::move(printLine)) {}

// Skips the request and code steps. The address is written in lower case because lookups compare
// it with normalised text.
std::string AccountService::createDemoAccount(const std::string& password) {
    const std::string email = "demo@shop.example";
    addAccount("Demo", email, PasswordHasher::hash(password), DateTime::now().toUtc());
    return email;
}

// Does not look for an existing account with this address; handle checks that before calling. The
// reference returned points into accounts_ and stays valid while other accounts are added, since
// std::map does not move its elements.
AccountService::Account& AccountService::addAccount(const std::string& userName, const std::string& email,
                                                    std::string passwordHash, DateTime now) {
    Account account;
    account.id = nextAccountId_++;
    account.userName = userName;
    account.email = email;
    account.passwordHash = std::move(passwordHash);
    account.created = now;
    return accounts_[account.id] = std::move(account);
}

// A linear scan with exact comparison, so callers must pass an address that went through
// normalisedEmail. Returns null when there is no match.
AccountService::Account* AccountService::accountByEmail(const std::string& email) {
    for (auto& [id, account] : accounts_) {
        if (account.email == email) {
            return &account;
        }
    }
    return nullptr;
}

AccountService::Account* AccountService::accountById(std::int64_t id) {
    const auto it = accounts_.find(id);
    return it == accounts_.end() ? nullptr : &it->second;
}

// Yields an id only if the header parses, its user part is a whole number, that number is in keys_
// and the key text has the stored digest. Each failure gives the same empty result.
std::optional<std::int64_t> AccountService::keyIdOf(std::optional<std::string_view> authorization) const {
    if (!authorization) {
        return std::nullopt;
    }
    const auto credentials = BasicAuthorization::parse(*authorization);
    if (!credentials) {
        return std::nullopt;
    }
    std::int64_t keyId = 0;
    const std::string& idText = credentials->user;
    const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), keyId);
    // The whole text must be consumed: "12x" stops at 'x' and is refused, as are an empty text and
    // a number too large for 64 bits.
    if (error != std::errc() || end != idText.data() + idText.size()) {
        return std::nullopt;
    }
    const auto it = keys_.find(keyId);
    // The end check comes first, as the digest is read through the iterator. Only digests are
    // stored, so the received key is hashed before comparing.
    if (it == keys_.end() ||
        !Secrets::equalsInConstantTime(Secrets::sha256Hex(credentials->password), it->second.digest)) {
        return std::nullopt;
    }
    return keyId;
}

// Builds the view of an account that goes to the client; the password hash is left out. The e-mail
// doubles as user identifier and the user name as full name.
std::shared_ptr<UserInfo> AccountService::userInfo(const Account& account) const {
    auto info = std::make_shared<UserInfo>();
    info->id = account.id;
    info->userIdentifier = account.email;
    info->userName = account.userName;
    info->fullName = account.userName;
    info->email = account.email;
    info->created = account.created;
    info->scopeNames = {};
    info->blocked = false;
    return info;
}

// Wrong input from a user, such as a bad password or code, gets an ok answer whose body says so.
// Refusals are kept for a missing or unknown key (401) and for unknown methods or a thrown Error
// (400).
HttpAnswer AccountService::handle(std::string_view endpoint, std::string_view body,
                                  std::optional<std::string_view> authorization, DateTime now) {
    const auto& registry = auth::Protocol::instance();
    try {
        const CallArguments arguments(body);
        const std::string& method = arguments.method();
        const auto text = [&](std::string_view key) { return arguments.get<std::string>(registry, key); };

        if (endpoint == "corvane_auth.status" && method == "getUserInfo") {
            // An unknown key is no failure here: the answer "no user" signs the tool out.
            const auto keyId = keyIdOf(authorization);
            // at() finds its entry because keyIdOf returns only ids that are present in keys_.
            const Account* account = keyId ? accountById(keys_.at(*keyId).userId) : nullptr;
            return HttpAnswer::ok(account ? userInfo(*account)->toString() : "null");
        }
        if (endpoint == "corvane_auth.status" && method == "signOutDevice") {
            const auto keyId = keyIdOf(authorization);
            if (!keyId) {
                return HttpAnswer::refusal(401, "Unauthorized");
            }
            // Only the key that made the call goes; other keys of the same account keep working.
            keys_.erase(*keyId);
            return HttpAnswer::ok("null");
        }
        if (endpoint == "mailingList" && method == "join") {
            const auto keyId = keyIdOf(authorization);
            Account* account = keyId ? accountById(keys_.at(*keyId).userId) : nullptr;
            if (!account) {
                return HttpAnswer::refusal(401, "Unauthorized");
            }
            account->mailingList = true;
            printLine_(account->email + " joined the mailing list");
            return HttpAnswer::ok("null");
        }
        // Also reached by the other two endpoints when their method matched no branch above.
        // Everything below belongs to the e-mail endpoint and does not look at the authorization
        // header.
        if (endpoint != "corvane_auth.email") {
            return HttpAnswer::refusal(400, "Unknown method: " + method);
        }

        if (method == "authenticate") {
            AuthenticationResponse response;
            Account* account = accountByEmail(normalisedEmail(text("email")));
            // The hash is checked for unknown addresses too, so the answer time does not tell
            // which addresses have accounts.
            static const std::string decoy = PasswordHasher::hash("no account");
            const bool passwordMatches =
                PasswordHasher::verify(text("password"), account ? account->passwordHash : decoy);
            if (account && passwordMatches) {
                // The key text leaves only in this response; keys_ gets its digest, so the key
                // cannot be read back later.
                const std::string key = Secrets::randomToken(keyLength);
                const std::int64_t keyId = nextKeyId_++;
                keys_[keyId] = Key{account->id, Secrets::sha256Hex(key)};
                response.success = true;
                response.key = key;
                response.keyId = keyId;
                response.userInfo = userInfo(*account);
            } else {
                response.success = false;
                response.failReason = AuthenticationFailReason::invalidCredentials;
            }
            return HttpAnswer::ok(response.toString());
        }
        if (method == "createAccountRequest") {
            const std::string userName = text("userName");
            const std::string email = normalisedEmail(text("email"));
            const std::string password = text("password");
            // A single false covers all four causes. The length counts bytes: 7 are refused, 8
            // accepted.
            if (userName.empty() || !plausibleEmail(email) || password.size() < minimumPasswordLength ||
                accountByEmail(email)) {
                return HttpAnswer::ok(encodeBool(false));
            }
            PendingAccount pending{userName, PasswordHasher::hash(password),
                                   Secrets::randomDigits(codeLength)};
            // The code is printed before pending is moved from. A repeated request for the same
            // address replaces the earlier entry, so only the latest code works.
            printLine_("Verification code for the new account " + email + ": " + pending.code);
            pending_[email] = std::move(pending);
            return HttpAnswer::ok(encodeBool(true));
        }
        if (method == "createAccount") {
            const std::string email = normalisedEmail(text("email"));
            const std::string code = text("verificationCode");
            const auto it = pending_.find(email);
            // The address is checked again because createDemoAccount may have taken it since the
            // request. A wrong code leaves the entry in place for another try.
            if (it == pending_.end() || !Secrets::equalsInConstantTime(code, it->second.code) ||
                accountByEmail(email)) {
                return HttpAnswer::ok("null");
            }
            const Account& account = addAccount(it->second.userName, email, it->second.passwordHash, now);
            // Erased only after addAccount has copied from the entry; this makes the code good for
            // one use.
            pending_.erase(it);
            return HttpAnswer::ok(userInfo(account)->toString());
        }
        if (method == "initiatePasswordReset") {
            const Account* account = accountByEmail(normalisedEmail(text("email")));
            if (!account) {
                return HttpAnswer::ok(encodeBool(false));
            }
            const std::string code = Secrets::randomDigits(codeLength);
            // A new request overwrites the account's earlier code.
            resets_[account->id] = code;
            printLine_("Password reset code for " + account->email + ": " + code);
            return HttpAnswer::ok(encodeBool(true));
        }
        if (method == "resetPassword") {
            const std::string code = text("verificationCode");
            const std::string password = text("password");
            // Every pending code is compared, so the time taken does not depend on which matched.
            std::optional<std::int64_t> userId;
            for (const auto& [id, pendingCode] : resets_) {
                if (Secrets::equalsInConstantTime(code, pendingCode)) {
                    userId = id;
                }
            }
            Account* account = userId ? accountById(*userId) : nullptr;
            // A password that is too short leaves the code pending, so the call can be repeated
            // with a longer one.
            if (!account || password.size() < minimumPasswordLength) {
                return HttpAnswer::ok(encodeBool(false));
            }
            account->passwordHash = PasswordHasher::hash(password);
            resets_.erase(*userId);
            return HttpAnswer::ok(encodeBool(true));
        }
        return HttpAnswer::refusal(400, "Unknown method: " + method);
    } catch (const Error& error) {
        return HttpAnswer::refusal(400, error.what());
    }
}

} // namespace corvane::sample

/*
 * Reads a small regular file whole, or reports why it could not. readTextFile() opens first, then
 * checks kind and size on the open descriptor, and only then reads in chunks. Every failure leaves
 * through fail(), and the descriptor closes itself on each path.
 */
#include "shared/text_file.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// Returns the empty result itself, so a caller can record the reason and leave in one statement. A
// null failure discards the reason.
std::optional<std::string> fail(TextFileFailure* failure, std::string reason, bool missing = false) {
    if (failure != nullptr) {
        *failure = TextFileFailure{missing, std::move(reason)};
    }
    return std::nullopt;
}

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

// Null means a regular file, the one kind that is accepted.
const char* specialKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a directory";
    }
    if (S_ISFIFO(mode)) {
        return "it is a named pipe, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    return S_ISREG(mode) ? nullptr : "it is not a regular file";
}

// Owns the descriptor. A copy would close the same number twice, so it has to stay a single local
// object.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

} // namespace

std::optional<std::string> readTextFile(const std::filesystem::path& path, TextFileFailure* failure) {
    // Opened without waiting: a named pipe with no writer would otherwise block the caller forever.
    // What the descriptor is, is then checked on the descriptor itself, so nothing can be swapped in
    // between.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        // Saved at once, because later calls may overwrite errno.
        const int error = errno;
        // ENOTDIR counts as missing too: if "config" is a plain file, nothing can exist at
        // config/passwords.yaml.
        return fail(failure, errnoText(error), error == ENOENT || error == ENOTDIR);
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        return fail(failure, errnoText(errno));
    }
    if (const char* kind = specialKind(info.st_mode)) {
        return fail(failure, kind);
    }
    // Rejects an oversized file before memory is reserved for it. Exactly 4 MB still passes.
    if (static_cast<unsigned long long>(info.st_size) > kMaxTextFileBytes) {
        return fail(failure,
                    "it is larger than " + std::to_string(kMaxTextFileBytes / (1024 * 1024)) + " MB");
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            // A signal interrupted the call before any data arrived, so repeating it loses
            // nothing.
            if (errno == EINTR) {
                continue;
            }
            return fail(failure, errnoText(errno));
        }
        // A file that grows while it is read is held to the same limit.
        if (content.size() + static_cast<std::size_t>(got) > kMaxTextFileBytes) {
            return fail(failure,
                        "it is larger than " + std::to_string(kMaxTextFileBytes / (1024 * 1024)) + " MB");
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

} // namespace corvane

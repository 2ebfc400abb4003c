#pragma once

// The hostile answers the window's and the command line's tables both send: session log answers
// whose texts carry markup, terminal escapes, overrides and broken UTF-8, huge counts and lines,
// compression bombs, and the scripts of broken or oversized connections. One builder per answer, so
// the two tables send the same bytes. Needs zlib (the bombs).

#include "support/hostile_http_server.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test_support::hostile {

using Connection = HostileHttpServer::Connection;

// A JSON string holding `raw`: quotes, backslashes and control characters escaped, other bytes as
// they are (so broken UTF-8 stays broken).
inline std::string json(std::string_view raw) {
    std::string out = "\"";
    for (const char c : raw) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

inline const std::string kTime = R"("2024-03-05T14:07:09.100Z")";

// One session whose every text is `text` (each already JSON: a string literal).
inline std::string sessionJson(int id, const std::string& text, const std::string& trace) {
    const std::string sid = std::to_string(id);
    return R"({"sessionLogEntry":{"id":)" + sid + R"(,"serverId":)" + text + R"(,"time":)" + kTime +
           R"(,"touched":)" + kTime + R"(,"endpoint":)" + text + R"(,"method":)" + text +
           R"(,"duration":0.25,"error":)" + text + R"(,"stackTrace":)" + trace + R"(},)" +
           R"("queries":[{"serverId":)" + text + R"(,"sessionLogId":)" + sid + R"(,"query":)" + text +
           R"(,"duration":0.1,"error":)" + text + R"(,"slow":false,"order":1}],)" +
           R"("logs":[{"sessionLogId":)" + sid + R"(,"serverId":)" + text + R"(,"time":)" + kTime +
           R"(,"logLevel":1,"message":)" + text + R"(,"error":)" + text + R"(,"stackTrace":)" + trace +
           R"(,"order":0}],"messages":[]})";
}

// Two sessions: the first with `raw` in every text, the second plain; both traces name it.
inline std::string sessionsWithText(const std::string& raw) {
    const std::string text = json(raw);
    const std::string trace =
        json("#0      Endpoint." + raw + " (package:shop_server/a.dart:1:2)\n#1      main");
    return R"({"sessionLog":[)" + sessionJson(1, text, trace) + "," + sessionJson(2, json("plain"), trace) +
           "]}";
}

inline std::string traceOfLines(int lines) {
    std::string trace;
    for (int i = 0; i < lines; ++i) {
        trace += "#" + std::to_string(i) + "      Endpoint.frame" + std::to_string(i) +
                 " (package:shop_server/src/a.dart:" + std::to_string(i + 1) + ":1)\n";
    }
    return trace;
}

inline std::string minimalSession(int id) {
    return R"({"sessionLogEntry":{"id":)" + std::to_string(id) + R"(,"serverId":"s","time":)" + kTime +
           R"(,"touched":)" + kTime + R"(},"queries":[],"logs":[],"messages":[]})";
}

inline std::string manySessions(int count) {
    std::string out = R"({"sessionLog":[)";
    out.reserve(std::size_t(count) * 130);
    for (int i = 1; i <= count; ++i) {
        out += (i > 1 ? "," : "") + minimalSession(i);
    }
    return out + "]}";
}

inline std::string manyKeysInOneEntry(int keys) {
    std::string extra;
    extra.reserve(std::size_t(keys) * 12);
    for (int i = 0; i < keys; ++i) {
        extra += ",\"k" + std::to_string(i) + "\":0";
    }
    return R"({"sessionLog":[{"sessionLogEntry":{"id":1,"serverId":"s","time":)" + kTime + R"(,"touched":)" +
           kTime + extra + R"(},"queries":[],"logs":[],"messages":[]}]})";
}

// `size` zero bytes compressed as gzip (windowBits 31) or zlib-wrapped deflate (15).
inline std::string compressedZeros(long long size, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    std::string out;
    std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> chunk(1 << 16);
    for (long long left = size; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const auto n = static_cast<uInt>(std::min<long long>(left, (long long)zeros.size()));
            stream.next_in = zeros.data();
            stream.avail_in = n;
            left -= n;
        }
        do {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            deflate(&stream, left > 0 ? Z_NO_FLUSH : Z_FINISH);
            out.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (left == 0 && stream.avail_in == 0) {
            break;
        }
    }
    deflateEnd(&stream);
    return out;
}

// `data` compressed as gzip (windowBits 31) or zlib-wrapped deflate (15), fast rather than small.
inline std::string compressed(std::string_view data, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// `size` letters that do not repeat in any pattern a compressor finds: they pack to about 60%.
inline std::string scatteredLetters(std::size_t size) {
    std::string out(size, 'a');
    unsigned state = 12345;
    for (char& c : out) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('a' + (state >> 16) % 26);
    }
    return out;
}

// The method a request body calls.
inline std::string methodIn(const std::string& body) {
    const std::string key = "\"method\":\"";
    const std::size_t at = body.find(key);
    return at == std::string::npos
               ? std::string()
               : body.substr(at + key.size(), body.find('"', at + key.size()) - at - key.size());
}

inline std::string answerOf(int status, const std::string& body, const std::string& headers = {}) {
    return HostileHttpServer::answer(status, body, "application/json", headers);
}

// Markup that would load a file, make a link and nest tables if it were rendered.
inline const std::string kMarkup =
    "<b>bold</b><img src=\"/etc/hostname\"><a href=\"https://example.invalid/\">"
    "link</a><table><tr><td><table><tr><td>cell";
// Clear screen, window title, hyperlink, a forged line and a NUL; sized by the array, so the NUL and
// what follows it are part of the text.
inline constexpr char kEscapes[] = "\x1b[2J\x1b]0;title\x07\x1b]8;;http://x.invalid\x1b\\link\r\nforged\0end";
inline const std::string kRightToLeft = "user\xe2\x80\xae"
                                        "fdp.exe\xe2\x81\xa6"
                                        "x";

// A hostile session log answer and what it must end in.
struct TextRow {
    std::string answer; // the whole HTTP answer
    bool data = true;   // the answer is valid: its sessions are shown (else refused)
    std::string error;  // when refused: a fragment of the message
    std::string text;   // a text the views must show literally (empty: none to check)
};

inline const std::vector<const char*>& textKinds() {
    static const std::vector<const char*> kinds = {
        "markup",
        "terminal escapes",
        "right-to-left override",
        "invalid UTF-8",
        "lone surrogate",
        "1 MB single line",
        "100,000-line stack trace",
        "exception record with markup and 1 MB",
        "a million keys in one entry",
        "a million sessions",
        "gzip bomb",
        "deflate bomb",
    };
    return kinds;
}

// The row of one kind; the bombs unpack to 1 GB, four times the product's answer limit.
inline TextRow textRow(std::string_view kind) {
    TextRow row;
    if (kind == "markup") {
        row.answer = answerOf(200, sessionsWithText(kMarkup));
        row.text = kMarkup;
    } else if (kind == "terminal escapes") {
        row.answer = answerOf(200, sessionsWithText(std::string(kEscapes, sizeof kEscapes - 1)));
    } else if (kind == "right-to-left override") {
        row.answer = answerOf(200, sessionsWithText(kRightToLeft));
        row.text = kRightToLeft;
    } else if (kind == "invalid UTF-8") {
        row.answer = answerOf(200, sessionsWithText("bad \xff\xfe\xc3\x28 bytes"));
        row.data = false;
        row.error = "not valid UTF-8";
    } else if (kind == "lone surrogate") {
        // Escaped in the JSON, so the bytes are valid UTF-8; the text it stands for is not, and the
        // reader refuses it.
        std::string body = sessionsWithText("lone SURROGATE here");
        for (std::size_t at; (at = body.find("SURROGATE")) != std::string::npos;) {
            body.replace(at, 9, "\\ud800");
        }
        row.answer = answerOf(200, body);
        row.data = false;
        row.error = "Invalid JSON";
    } else if (kind == "1 MB single line") {
        row.answer = answerOf(200, sessionsWithText(std::string(1'000'000, 'm')));
    } else if (kind == "100,000-line stack trace") {
        const std::string trace = json(traceOfLines(100'000));
        row.answer = answerOf(200, R"({"sessionLog":[)" + sessionJson(1, json("failed"), trace) + "]}");
    } else if (kind == "exception record with markup and 1 MB") {
        row.answer = answerOf(500, R"({"className":"FileNotFoundException","data":{"message":)" +
                                       json(kMarkup + std::string(1'000'000, 'x')) + "}}");
        row.data = false;
        row.error = "FileNotFoundException";
    } else if (kind == "a million keys in one entry") {
        row.answer = answerOf(200, manyKeysInOneEntry(1'000'000));
    } else if (kind == "a million sessions") {
        row.answer = answerOf(200, manySessions(1'000'000));
    } else if (kind == "gzip bomb" || kind == "deflate bomb") {
        const bool gzip = kind == "gzip bomb";
        row.answer = answerOf(200, compressedZeros(1LL << 30, gzip ? 31 : 15),
                              gzip ? "Content-Encoding: gzip\r\n" : "Content-Encoding: deflate\r\n");
        row.data = false;
        row.error = "could not be unpacked: a compression bomb";
    }
    return row;
}

// The sessions call gets `answer`; every other call (the endpoint catalogue) a valid one.
inline HostileHttpServer::Script forSessions(std::shared_ptr<const std::string> answer) {
    return [answer](Connection& c) {
        if (methodIn(c.requestBody()) == "getSessionLog") {
            c.write(*answer);
        } else {
            c.write(HostileHttpServer::answer(200, R"("greeting:\n  - hello:\n")"));
        }
    };
}

// Broken and oversized connections, whatever was asked.

// A body of `size` bytes with its length declared.
inline HostileHttpServer::Script declaredBodyOf(long long size) {
    return [size](Connection& c) {
        c.write(HostileHttpServer::head(200, "application/json",
                                        "Content-Length: " + std::to_string(size) + "\r\n"));
        c.writeGenerated(size);
    };
}

// A body of `size` bytes without a length, ended by the close.
inline HostileHttpServer::Script streamedBodyOf(long long size) {
    return [size](Connection& c) {
        c.write(HostileHttpServer::head(200, "application/json"));
        c.writeGenerated(size);
    };
}

// The head promises 5,000 bytes; a few arrive and the connection closes.
inline HostileHttpServer::Script closedMidBody() {
    return [](Connection& c) {
        c.write(HostileHttpServer::head(200, "application/json", "Content-Length: 5000\r\n") +
                "{\"sessionLog\":[");
    };
}

// The head promises 5,000 bytes; a few arrive and the connection stays open, saying nothing more.
inline HostileHttpServer::Script lengthAboveBodyHeldOpen() {
    return [](Connection& c) {
        c.write(HostileHttpServer::head(200, "application/json", "Content-Length: 5000\r\n") +
                "{\"sessionLog\":[");
        c.hang();
    };
}

} // namespace test_support::hostile

/*
 * Reduces an SQL text to its shape, so that statements differing in literals, comments or the case
 * of unquoted names can share one string. Lexer turns the text into tokens and already replaces
 * values by "?", collapseInLists() shortens value lists, and queryShape() drops closing semicolons
 * and joins the tokens with uniform spacing. "SELECT * FROM t WHERE id IN (1, 2);" becomes "select
 * * from t where id in (...)". Nothing is rejected: unterminated comments and quotes run to the
 * end of the text.
 */
#include "extensions/query_shape.h"

#include <vector>

namespace corvane {
namespace {

// A value stands for a literal or parameter whose own text is already gone; a quotedName keeps its
// quotes and its case, since quoting makes the case significant.
enum class TokenKind { word, quotedName, value, symbol };

struct Token {
    TokenKind kind;
    std::string text;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes of multi-byte UTF-8 characters count as letters: names may use them.
bool isWordStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isWordPart(char c) {
    return isWordStart(c) || isDigit(c) || c == '$';
}

bool isOperator(char c) {
    switch (c) {
    case '<':
    case '>':
    case '=':
    case '!':
    case '|':
    case ':':
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '^':
    case '~':
    case '&':
    case '#':
    case '@':
        return true;
    default:
        return false;
    }
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

class Lexer {
public:
    explicit Lexer(std::string_view sql)
        : sql_(sql) {}

    std::vector<Token> tokens() {
        std::vector<Token> out;
        while (pos_ < sql_.size()) {
            // The order of the tests matters: comments must be seen before operators, since -, /
            // and * are operator characters too. Each branch moves pos_ forward, which is what
            // ends the loop.
            const char c = sql_[pos_];
            if (isSpace(c)) {
                ++pos_;
            } else if (startsWith("--")) {
                skipLineComment();
            } else if (startsWith("/*")) {
                skipBlockComment();
            } else if (c == '\'') {
                skipString(false);
                out.push_back({TokenKind::value, "?"});
            } else if (c == '"') {
                out.push_back({TokenKind::quotedName, quotedName()});
            } else if (isDigit(c) || (c == '.' && pos_ + 1 < sql_.size() && isDigit(sql_[pos_ + 1]))) {
                skipNumber();
                out.push_back({TokenKind::value, "?"});
            } else if (c == '$') {
                dollar();
                out.push_back({TokenKind::value, "?"});
            } else if (isWordStart(c)) {
                word(out);
            } else if (isOperator(c)) {
                const std::size_t start = pos_;
                // Takes the longest run, so "<=" stays one token, but stops where a comment
                // starts: "a=--x" yields "=" and then a comment.
                while (pos_ < sql_.size() && isOperator(sql_[pos_]) && !startsWith("--") &&
                       !startsWith("/*")) {
                    ++pos_;
                }
                out.push_back({TokenKind::symbol, std::string(sql_.substr(start, pos_ - start))});
            } else {
                out.push_back({TokenKind::symbol, std::string(1, c)});
                ++pos_;
            }
        }
        return out;
    }

private:
    bool startsWith(std::string_view text) const { return sql_.substr(pos_, text.size()) == text; }

    void skipLineComment() {
        while (pos_ < sql_.size() && sql_[pos_] != '\n') {
            ++pos_;
        }
    }

    // Block comments nest.
    void skipBlockComment() {
        // The first round counts the opening mark itself, so depth is back at 0 at its own closing
        // mark.
        int depth = 0;
        while (pos_ < sql_.size()) {
            if (startsWith("/*")) {
                ++depth;
                pos_ += 2;
            } else if (startsWith("*/")) {
                pos_ += 2;
                if (--depth == 0) {
                    return;
                }
            } else {
                ++pos_;
            }
        }
    }

    // At the opening quote. A doubled quote is a quote; with escapes (E'...'), so is \'.
    void skipString(bool backslashEscapes) {
        ++pos_;
        while (pos_ < sql_.size()) {
            const char c = sql_[pos_++];
            if (backslashEscapes && c == '\\') {
                // Steps over the escaped character. After a backslash at the very end pos_ is one
                // past the size, which the pos_ < sql_.size() tests handle.
                ++pos_;
            } else if (c == '\'') {
                if (pos_ < sql_.size() && sql_[pos_] == '\'') {
                    ++pos_;
                } else {
                    return;
                }
            }
        }
    }

    std::string quotedName() {
        const std::size_t start = pos_++;
        while (pos_ < sql_.size()) {
            if (sql_[pos_++] == '"') {
                if (pos_ < sql_.size() && sql_[pos_] == '"') {
                    ++pos_;
                } else {
                    break;
                }
            }
        }
        return std::string(sql_.substr(start, pos_ - start));
    }

    void skipNumber() {
        while (pos_ < sql_.size() && (isDigit(sql_[pos_]) || sql_[pos_] == '.')) {
            ++pos_;
        }
        if (pos_ < sql_.size() && (sql_[pos_] == 'e' || sql_[pos_] == 'E')) {
            std::size_t next = pos_ + 1;
            if (next < sql_.size() && (sql_[next] == '+' || sql_[next] == '-')) {
                ++next;
            }
            // The e belongs to the number only if digits follow: 1e-5 is one value, 1em is a value
            // and the word em.
            if (next < sql_.size() && isDigit(sql_[next])) {
                pos_ = next;
                while (pos_ < sql_.size() && isDigit(sql_[pos_])) {
                    ++pos_;
                }
            }
        }
    }

    // $1 is a parameter; $$...$$ and $tag$...$tag$ are quoted strings. A lone $ is skipped.
    void dollar() {
        const std::size_t start = pos_++;
        if (pos_ < sql_.size() && isDigit(sql_[pos_])) {
            while (pos_ < sql_.size() && isDigit(sql_[pos_])) {
                ++pos_;
            }
            return;
        }
        // $ also counts as a word character, so the tag has to stop at it explicitly.
        while (pos_ < sql_.size() && sql_[pos_] != '$' && isWordPart(sql_[pos_])) {
            ++pos_;
        }
        if (pos_ >= sql_.size() || sql_[pos_] != '$') {
            return;
        }
        ++pos_;
        // The tag includes both dollar signs, so for $a$it's$a$ the search finds the second $a$
        // and the quote in between does not matter.
        const std::string_view tag = sql_.substr(start, pos_ - start);
        const std::size_t end = sql_.find(tag, pos_);
        pos_ = end == std::string_view::npos ? sql_.size() : end + tag.size();
    }

    void word(std::vector<Token>& out) {
        const std::size_t start = pos_;
        while (pos_ < sql_.size() && isWordPart(sql_[pos_])) {
            ++pos_;
        }
        std::string text(sql_.substr(start, pos_ - start));
        for (char& c : text) {
            c = lower(c);
        }
        // E'...', B'...', X'...', N'...': one literal with its prefix.
        if (text.size() == 1 && pos_ < sql_.size() && sql_[pos_] == '\'' &&
            (text == "e" || text == "b" || text == "x" || text == "n")) {
            skipString(text == "e");
            out.push_back({TokenKind::value, "?"});
            return;
        }
        out.push_back({TokenKind::word, std::move(text)});
    }

    std::string_view sql_;
    std::size_t pos_ = 0;
};

// "in ( ? , ? , ? )" becomes "in (...)"; a subquery or a list with a column in it stays.
std::vector<Token> collapseInLists(std::vector<Token> tokens) {
    std::vector<Token> out;
    // A collapsed list puts in three tokens for at least three, so this capacity is enough.
    out.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        out.push_back(std::move(tokens[i]));
        const Token& last = out.back();
        if (last.kind != TokenKind::word || last.text != "in" || i + 1 >= tokens.size() ||
            tokens[i + 1].text != "(") {
            continue;
        }
        std::size_t j = i + 2;
        // Values and commas must alternate; after a value expectValue is false, so "()" and "(?,
        // )" fail the test below and stay.
        bool expectValue = true;
        while (j < tokens.size() &&
               (expectValue ? tokens[j].kind == TokenKind::value : tokens[j].text == ",")) {
            expectValue = !expectValue;
            ++j;
        }
        if (!expectValue && j < tokens.size() && tokens[j].text == ")") {
            out.push_back({TokenKind::symbol, "("});
            out.push_back({TokenKind::value, "..."});
            out.push_back({TokenKind::symbol, ")"});
            // i now rests on the closing parenthesis and the loop goes on behind it. A list of one
            // is shortened too, so the shape does not depend on the list's length.
            i = j;
        }
    }
    return out;
}

// "(" is absent here, so a call such as count(*) comes out as "count (*)".
bool noSpaceBefore(const Token& token) {
    return token.kind == TokenKind::symbol &&
           (token.text == ")" || token.text == "," || token.text == "." || token.text == ";");
}

bool noSpaceAfter(const Token& token) {
    return token.kind == TokenKind::symbol && (token.text == "(" || token.text == ".");
}

} // namespace

std::string queryShape(std::string_view sql) {
    std::vector<Token> tokens = collapseInLists(Lexer(sql).tokens());
    // Removes closing semicolons, however many; those between statements stay.
    while (!tokens.empty() && tokens.back().kind == TokenKind::symbol && tokens.back().text == ";") {
        tokens.pop_back();
    }
    std::string shape;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // Looks at both neighbours: "t . id" closes up to "t.id" because the point refuses a space
        // on either side.
        if (i > 0 && !noSpaceBefore(tokens[i]) && !noSpaceAfter(tokens[i - 1])) {
            shape += ' ';
        }
        shape += tokens[i].text;
    }
    return shape;
}

} // namespace corvane

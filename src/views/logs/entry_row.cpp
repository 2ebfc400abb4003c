/*
 * Turns records into plain row descriptions and works out where their parts go. The EntryRow::of()
 * overloads first shorten the record's text with cutForLines(), so later steps handle a bounded
 * amount. layoutEntryRow() then places marks and status for a given width, gives the remaining
 * space to the text and, for log entries and queries, wraps it with elidedLines(). The textCut
 * flag links the two stages: it tells the wrapping that text goes on beyond what it was given.
 * Nothing here keeps state between calls.
 */
#include "views/logs/entry_row.h"

#include "views/logs/log_level_icon.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

namespace corvane {
namespace {

constexpr int kPad = 8;
constexpr int kHeaderPadY = 4;
constexpr int kMark = 16;
constexpr int kGap = 8;
constexpr int kQueryGap = 4;
constexpr int kDivider = 1;
constexpr int kQueryLines = 3;
constexpr int kRepeatStripe = 3;
// Characters one line can take at any width a list gets (a narrow monospaced glyph is ~6 pixels).
constexpr qsizetype kCharsPerLine = 400;

const QString kEllipsis(QChar(0x2026));

QString firstLine(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return (end < 0 ? text : text.left(end)).trimmed();
}

} // namespace

EntryRow EntryRow::of(const LogEntry& entry, int maxLines) {
    EntryRow row;
    row.kind = Kind::logEntry;
    row.levelIndex = static_cast<int>(entry.logLevel);
    // At least one line, even if the caller asks for zero or fewer.
    row.maxLines = std::max(1, maxLines);
    CutText cut = cutForLines(entry.message, row.maxLines);
    row.text = std::move(cut.text);
    row.textCut = cut.cut;
    row.hasStackTrace = entry.stackTrace.has_value();
    row.hasError = entry.error.has_value();
    row.tappable = true;
    return row;
}

EntryRow EntryRow::of(const MessageLogEntry& message) {
    EntryRow row;
    row.kind = Kind::messageHeader;
    // The name is cut as a one-line text, so a line break in it ends the header there.
    CutText cut = cutForLines(message.endpoint + "." + message.messageName, 1);
    row.text = std::move(cut.text);
    row.textCut = cut.cut;
    row.hasError = message.error.has_value();
    // Only a failed message has something to show in its dialog.
    row.tappable = row.hasError;
    return row;
}

EntryRow EntryRow::of(const QueryLogEntry& query) {
    EntryRow row;
    row.kind = Kind::query;
    row.maxLines = kQueryLines;
    CutText cut = cutForLines(query.query, row.maxLines);
    row.text = std::move(cut.text);
    row.textCut = cut.cut;
    row.hasError = query.error.has_value();
    row.tappable = true;
    row.duration = query.duration;
    return row;
}

QString EntryRow::accessibleName() const {
    QString name;
    switch (kind) {
    case Kind::logEntry:
        name = LogLevelIcon::badge(levelIndex).name + QStringLiteral(": ") + firstLine(text);
        if (hasStackTrace) {
            name += QStringLiteral(", has stack trace");
        }
        break;
    case Kind::messageHeader:
        name = QStringLiteral("Message ") + firstLine(text);
        break;
    case Kind::query:
        name = QStringLiteral("Query: ") + firstLine(text) + QStringLiteral(", ") +
               QueryStatusLabel::durationText(duration);
        // The count is 0 on a row straight from of(); the model fills it in afterwards.
        if (repeats > 0) {
            name += QStringLiteral(", repeated %1 times").arg(repeats);
        }
        break;
    }
    if (hasError) {
        name += QStringLiteral(", failed");
    }
    return name;
}

// Shortens in two stages: a byte limit and a newline count before decoding, so a huge text is not
// converted whole, then a character limit on the decoded result.
CutText cutForLines(const std::string& text, int maxLines) {
    maxLines = std::max(1, maxLines);
    // For three lines this is 3 * 400 * 4 = 4800 bytes.
    const size_t byteLimit = size_t(maxLines) * size_t(kCharsPerLine) * 4; // UTF-8: up to 4 bytes a character
    size_t end = std::min(text.size(), byteLimit);
    // No more than maxLines paragraphs: the rest cannot be shown.
    int newlines = 0;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n' && ++newlines == maxLines) {
            // Ends before the newline that closes the last allowed paragraph: "a\nb\nc" with two
            // lines stops at index 3 and keeps "a\nb", marked as cut.
            end = i;
            break;
        }
    }
    // Back off to the start of a character.
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If the limit falls on the third
        // byte of a character, this steps back two, so that no partial character is decoded.
        --end;
    }
    CutText out;
    out.text = QString::fromUtf8(text.data(), qsizetype(end));
    out.cut = end < text.size();
    // The byte limit allows for four-byte characters, so plain ASCII can exceed this one: 4800
    // bytes decode to 4800 characters, of which three lines keep 1200.
    const qsizetype charLimit = qsizetype(maxLines) * kCharsPerLine;
    if (out.text.size() > charLimit) {
        out.text.truncate(charLimit);
        out.cut = true;
    }
    return out;
}

QStringList elidedLines(const QString& text, bool moreFollows, const QFont& font, int width, int maxLines) {
    width = std::max(width, 1);
    maxLines = std::max(1, maxLines);
    const QFontMetrics metrics(font);
    // Splitting an empty text still gives one empty paragraph, so the result has at least one line
    // and the last() calls below have something to return.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QStringList lines;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        if (paragraph.isEmpty()) {
            const bool more = p + 1 < paragraphs.size() || moreFollows;
            // A blank paragraph takes up a line of its own. If that is the last line allowed and
            // more follows, it shows the ellipsis instead.
            lines.append(lines.size() == maxLines - 1 && more ? kEllipsis : QString());
            if (lines.size() >= maxLines) {
                break;
            }
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before textLength() is read, as this call is what decides
            // how much text the line takes.
            line.setLineWidth(width);
            const int start = line.textStart();
            // With three lines allowed, this is true once two are filled.
            const bool lastAllowed = lines.size() == maxLines - 1;
            if (lastAllowed) {
                // More can follow in three places: further on in this paragraph, in a later
                // paragraph, or beyond the text that was passed in.
                const bool more =
                    start + line.textLength() < paragraph.size() || p + 1 < paragraphs.size() || moreFollows;
                if (!more) {
                    lines.append(paragraph.mid(start, line.textLength()).trimmed());
                    break;
                }
                // Elides the whole rest of the paragraph, not just this wrapped line, so the last
                // line is filled as far as it goes. Room for an ellipsis is held back because a
                // remainder that fits comes back unchanged and gets one appended below.
                QString shown = metrics.elidedText(paragraph.mid(start).trimmed(), Qt::ElideRight,
                                                   width - metrics.horizontalAdvance(kEllipsis));
                if (!shown.endsWith(kEllipsis)) {
                    shown += kEllipsis;
                }
                lines.append(shown);
                break;
            }
            lines.append(paragraph.mid(start, line.textLength()).trimmed());
        }
        layout.endLayout();
        if (lines.size() >= maxLines) {
            break;
        }
    }
    // Text was cut before it filled its lines (a very wide list): still show that it goes on.
    if (moreFollows && lines.size() < maxLines && !lines.last().endsWith(kEllipsis)) {
        // The ellipsis is added before eliding, so a line with room keeps all its words and a full
        // one gives some up to stay within the width.
        lines.last() = metrics.elidedText(lines.last() + kEllipsis, Qt::ElideRight, width);
        if (!lines.last().endsWith(kEllipsis)) {
            lines.last() += kEllipsis;
        }
    }
    return lines;
}

namespace {

// How far below the first line's top something of that height sits to share the line's middle.
int onFirstLine(int lineHeight, int height) {
    // A 16 pixel mark on a 20 pixel line sits 2 pixels down; on a 14 pixel line the result is held
    // at 0, so the mark does not rise into the padding.
    return std::max(0, (lineHeight - height) / 2);
}

} // namespace

// Works from the right edge inwards: marks or status are placed first and the text gets what is
// left, at least one pixel. Rectangles count from the row's top left, and the height includes the
// divider.
EntryRowLayout layoutEntryRow(const EntryRow& row, int width, const EntryRowFonts& fonts,
                              Appearance appearance) {
    EntryRowLayout out;
    switch (row.kind) {
    case EntryRow::Kind::logEntry: {
        out.lineHeight = QFontMetrics(fonts.code).lineSpacing();
        // The badge and the marks sit on the middle of the first line, not at its top.
        out.badge = QRect(kPad, kPad + onFirstLine(out.lineHeight, LogLevelIcon::kSize), LogLevelIcon::kSize,
                          LogLevelIcon::kSize);
        out.errorMark = QRect(width - kPad - kMark, kPad + onFirstLine(out.lineHeight, kMark), kMark, kMark);
        // Both slots are reserved whether or not their marks show, so the text of all log entries
        // wraps at the same width. At a width of 300 the error slot starts at 276, the stack slot
        // at 260, and the text ends at 252.
        out.stackMark = out.errorMark.translated(-kMark, 0);
        out.showStackMark = row.hasStackTrace;
        out.showErrorMark = row.hasError;
        // QRect::right() is the last pixel inside the rectangle, hence the + 1.
        const int left = out.badge.right() + 1 + kGap;
        const int textWidth = std::max(1, out.stackMark.left() - kGap - left);
        out.lines = elidedLines(row.text, row.textCut, fonts.code, textWidth, row.maxLines);
        const int textHeight = int(out.lines.size()) * out.lineHeight;
        out.text = QRect(left, kPad, textWidth, textHeight);
        out.height = kPad + std::max(kMark, textHeight) + kPad + kDivider;
        break;
    }
    case EntryRow::Kind::messageHeader: {
        const QFontMetrics metrics(fonts.header);
        out.lineHeight = metrics.lineSpacing();
        // The taller of mark and text sets the row's inner height, and both are centred in it: an
        // 18 pixel line gives a row of 4 + 18 + 4 + 1 = 27.
        const int inner = std::max(kMark, out.lineHeight);
        out.errorMark = QRect(width - kPad - kMark, kHeaderPadY + (inner - kMark) / 2, kMark, kMark);
        out.showErrorMark = row.hasError;
        const int textWidth = std::max(1, out.errorMark.left() - kGap - kPad);
        // One line, clipped at the edge of its area.
        out.lines = QStringList{row.text.section(QLatin1Char('\n'), 0, 0)};
        out.text = QRect(kPad, kHeaderPadY + (inner - out.lineHeight) / 2, textWidth, out.lineHeight);
        out.height = kHeaderPadY + inner + kHeaderPadY + kDivider;
        break;
    }
    case EntryRow::Kind::query: {
        out.lineHeight = QFontMetrics(fonts.code).lineSpacing();
        // Needed before the text is wrapped, because the label's width decides how much room the
        // text has.
        out.status = QueryStatusLabel::status(!row.hasError, row.duration, appearance, fonts.small);
        out.statusAt = QPoint(width - kPad - out.status.size.width(),
                              kPad + onFirstLine(out.lineHeight, out.status.size.height()));
        const int textWidth = std::max(1, out.statusAt.x() - kQueryGap - kPad);
        out.lines = elidedLines(row.text, row.textCut, fonts.code, textWidth, row.maxLines);
        const int textHeight = int(out.lines.size()) * out.lineHeight;
        out.text = QRect(kPad, kPad, textWidth, textHeight);
        int statusHeight = out.status.size.height();
        if (row.repeats > 0) {
            out.showRepeatMark = true;
            out.repeatLabel = QStringLiteral("×%1").arg(row.repeats);
            const QFontMetrics small(fonts.small);
            const int labelWidth = small.horizontalAdvance(out.repeatLabel);
            out.repeatText = QRect(width - kPad - labelWidth, out.statusAt.y() + statusHeight + 2, labelWidth,
                                   small.height());
            // From here on, the height of status and count together, measured from the top
            // padding. With an 18 pixel line, a 16 pixel status and a 12 pixel small font, the
            // status starts at 9, the count at 27, and this gives 39 - 8 = 31; a one-line query
            // then makes a row of 8 + 31 + 8 + 1 = 48.
            statusHeight = out.repeatText.bottom() + 1 - kPad;
        }
        out.height = kPad + std::max(statusHeight, textHeight) + kPad + kDivider;
        if (out.showRepeatMark) {
            // Set last because it needs the final height; it stops above the divider.
            out.repeatStripe = QRect(0, 0, kRepeatStripe, out.height - kDivider);
        }
        break;
    }
    }
    return out;
}

} // namespace corvane

// ElidedText shows at most its line limit of wrapped lines, the last one ending in an ellipsis when
// more follows; a huge text costs no more than the lines shown.

#include "views/common/elided_text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextLayout>

using namespace corvane;

namespace {

const QChar kEllipsis(0x2026);

// The lines of the whole text laid out in full, then cut to the limit: what the widget must show,
// computed the slow way on texts small enough for it.
QStringList laidOutInFull(const QString& text, const QFont& font, int width, int maxLines) {
    const QFontMetrics metrics(font);
    const QStringList paragraphs = text.split(u'\n');
    QStringList lines;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        QList<std::pair<int, int>> wrapped;
        // An empty paragraph still takes up a line: "a\n\nb" gives three.
        if (paragraph.isEmpty()) {
            wrapped.append({0, 0});
        } else {
            QTextLayout layout(paragraph, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // Setting the width is what breaks the text, so it must come before the length is
                // read and before the next createLine(), which continues where this line ended.
                // The stored offsets count from the start of the paragraph, not of the whole text.
                line.setLineWidth(width);
                wrapped.append({line.textStart(), line.textLength()});
            }
            layout.endLayout();
        }
        for (qsizetype i = 0; i < wrapped.size(); ++i) {
            // More text follows when this paragraph has another wrapped line or another paragraph
            // comes after it. With a limit of three, "a\nb\nc" ends plainly at c, while
            // "a\nb\nc\nd" has more at c and gets an ellipsis. A maxLines of 0 means no limit, so
            // the cut below is skipped.
            const bool more = i + 1 < wrapped.size() || p + 1 < paragraphs.size();
            if (maxLines > 0 && lines.size() == maxLines - 1 && more) {
                // Elides the whole rest of the paragraph, not just the wrapped line, so the last
                // line is filled as far as the width allows. The width is reduced by one ellipsis
                // to leave room for the one that may be appended below.
                QString shown = metrics.elidedText(paragraph.mid(wrapped[i].first).trimmed(), Qt::ElideRight,
                                                   width - metrics.horizontalAdvance(kEllipsis));
                // elidedText() returns text that fits unchanged. That happens when only later
                // paragraphs are cut off, as with c before d, so the ellipsis has to be added by
                // hand.
                if (!shown.endsWith(kEllipsis)) {
                    shown += kEllipsis;
                }
                return lines << shown;
            }
            lines << paragraph.mid(wrapped[i].first, wrapped[i].second).trimmed();
        }
    }
    return lines;
}

// Repeats once more than the division gives, so the text is never too short before the cut. The
// phrase has 27 characters: for 60, 60 / 27 + 1 = 3 repeats make 81, cut to 60.
QString words(qsizetype length) {
    const QString word = "lorem ipsum dolor sit amet ";
    return word.repeated(length / word.size() + 1).left(length);
}

} // namespace

class TestElidedText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // `text` is what the widget holds; `reference` a short text whose full layout shows the same
    // lines (the widget's text only continues it beyond what can be shown).
    void linesWithinTheLimit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("expectedLines");
        QTest::addColumn<bool>("elided");

        QTest::newRow("short, one line") << "Bad state"
                                         << "Bad state" << 3 << 1 << false;
        QTest::newRow("two paragraphs, no limit") << "one\ntwo"
                                                  << "one\ntwo" << 0 << 2 << false;
        QTest::newRow("wraps within the limit") << words(60) << words(60) << 3 << 2 << false;
        QTest::newRow("four paragraphs, limit three") << "a\nb\nc\nd"
                                                      << "a\nb\nc\nd" << 3 << 3 << true;
        QTest::newRow("exactly the limit") << "a\nb\nc"
                                           << "a\nb\nc" << 3 << 3 << false;
        // The 5,000 characters of the reference are far more than three lines of the test's width
        // can hold, so the full layout stays cheap and still gives the same lines.
        QTest::newRow("1 MB of words in one line") << words(1'000'000) << words(5'000) << 3 << 3 << true;
        const QString unbroken(1'000'000, u'x');
        QTest::newRow("1 MB without a break") << unbroken << unbroken.left(5'000) << 3 << 3 << true;
        QTest::newRow("1 MB line, limit one") << unbroken << unbroken.left(5'000) << 1 << 1 << true;
        QString manyLines;
        for (int i = 0; i < 100'000; ++i) {
            manyLines += "#" + QString::number(i) + " frame (package:shop_server/a.dart:1:1)\n";
        }
        // The first frames take 42 characters each with their newline, so 400 characters reach
        // into the tenth. Three shown lines can't get past the third paragraph, however the frames
        // wrap.
        QTest::newRow("100,000 lines") << manyLines << manyLines.left(400) << 3 << 3 << true;
        QTest::newRow("1 MB line after a short one")
            << "first\n" + words(1'000'000) << "first\n" + words(5'000) << 3 << 3 << true;
    }

    void linesWithinTheLimit() {
        QFETCH(QString, text);
        QFETCH(QString, reference);
        QFETCH(int, maxLines);
        QFETCH(int, expectedLines);
        QFETCH(bool, elided);
        constexpr int kWidth = 300;
        ElidedText widget(text);
        widget.setMaxLines(maxLines);

        QElapsedTimer clock;
        clock.start();
        const QStringList lines = widget.linesForWidth(kWidth);
        const int height = widget.heightForWidth(kWidth);
        const QSize hint = widget.sizeHint();
        // The time is only reported, since a fixed bound would depend on the machine.
        qInfo() << "lines, height and size hint in" << clock.elapsed() << "ms";

        QCOMPARE(lines, laidOutInFull(reference, widget.font(), kWidth, maxLines));
        QCOMPARE(lines.size(), expectedLines);
        QCOMPARE(lines.last().endsWith(kEllipsis), elided);
        QCOMPARE(height, expectedLines * QFontMetrics(widget.font()).lineSpacing());
        // The hint has to stay bounded even for a million characters in a single line, whose
        // unwrapped width would be far greater.
        QVERIFY(hint.width() <= 401);
        for (const QString& line : lines) {
            QVERIFY2(QFontMetrics(widget.font()).horizontalAdvance(line) <= kWidth, qPrintable(line));
        }
    }
};

QTEST_MAIN(TestElidedText)
#include "tst_views_elided_text.moc"

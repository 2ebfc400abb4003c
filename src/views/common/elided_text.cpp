#include "views/common/elided_text.h"

#include "theme/theme.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

namespace corvane {
namespace {

const QString kEllipsis(QChar(0x2026));

// A line of `width` pixels holds at most this many characters of any visible glyph; a paragraph is
// laid out no further than the lines still allowed can show, so a 1 MB line costs what its first
// lines cost. (Zero-width characters or long runs of spaces could fit more: such a text just ends in the
// ellipsis sooner.)
qsizetype charsFitting(int width, qsizetype lines) {
    return qsizetype(std::max(width, 1) + 1) * lines;
}

// The wrapped lines of one paragraph as (start, length) pairs, at most maxLines of them (0: all).
QList<std::pair<int, int>> wrap(QStringView paragraph, const QFont& font, int width, qsizetype maxLines) {
    QList<std::pair<int, int>> out;
    if (paragraph.isEmpty()) {
        out.append({0, 0});
        return out;
    }
    if (maxLines > 0) {
        paragraph = paragraph.left(charsFitting(width, maxLines));
    }
    QTextLayout layout(paragraph.toString(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        out.append({line.textStart(), line.textLength()});
        if (maxLines > 0 && out.size() == maxLines) {
            break;
        }
    }
    layout.endLayout();
    return out;
}

} // namespace

ElidedText::ElidedText(const QString& text, QWidget* parent)
    : QWidget(parent)
    , text_(text) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedText::setText(const QString& text) {
    text_ = text;
    relayout();
}

void ElidedText::setMaxLines(int maxLines) {
    // A negative limit becomes 0 and so means no limit.
    maxLines_ = std::max(0, maxLines);
    relayout();
}

void ElidedText::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ElidedText::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ElidedText::setSearch(const SearchQuery& query) {
    search_ = query;
    update();
}

QStringList ElidedText::linesForWidth(int width) const {
    width = std::max(width, 1);
    const QFontMetrics metrics(font());
    const QStringView text(text_);
    QStringList lines;
    // Paragraphs are taken one at a time: a 100,000-line text with a limit of three lines reads three.
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(u'\n', start);
        const QStringView paragraph = end < 0 ? text.mid(start) : text.mid(start, end - start);
        const bool lastParagraph = end < 0;
        // One line more than allowed tells whether more follows the last allowed one.
        const qsizetype allowed = maxLines_ > 0 ? maxLines_ - lines.size() + 1 : 0;
        const auto wrapped = wrap(paragraph, font(), width, allowed);
        const bool cut = maxLines_ > 0 && paragraph.size() > charsFitting(width, allowed);
        for (qsizetype i = 0; i < wrapped.size(); ++i) {
            const bool lastAllowed = maxLines_ > 0 && lines.size() == maxLines_ - 1;
            const bool moreFollows = i + 1 < wrapped.size() || cut || !lastParagraph;
            // A paragraph cut for the layout ends in the ellipsis at its last laid-out line at the latest.
            if ((lastAllowed && moreFollows) || (cut && i + 1 == wrapped.size())) {
                const QStringView rest = paragraph.mid(wrapped[i].first, charsFitting(width, 1));
                QString shown = metrics.elidedText(rest.trimmed().toString(), Qt::ElideRight,
                                                   width - metrics.horizontalAdvance(kEllipsis));
                if (!shown.endsWith(kEllipsis)) {
                    shown += kEllipsis;
                }
                lines.append(shown);
                return lines;
            }
            lines.append(paragraph.mid(wrapped[i].first, wrapped[i].second).trimmed().toString());
        }
        if (lastParagraph) {
            return lines;
        }
        start = end + 1;
    }
}

int ElidedText::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const auto count = linesForWidth(width - m.left() - m.right()).size();
    return static_cast<int>(count) * QFontMetrics(font()).lineSpacing() + m.top() + m.bottom();
}

QSize ElidedText::sizeHint() const {
    constexpr int kWidestHint = 400;
    const QFontMetrics metrics(font());
    int widest = 0;
    const QStringView text(text_);
    // Paragraphs past the line limit are never shown, so they do not widen the hint.
    for (qsizetype start = 0, count = 0; start <= text.size() && (maxLines_ == 0 || count < maxLines_);
         ++count) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            end = text.size();
        }
        // Only as much of a paragraph as can reach the widest hint is measured.
        const QStringView paragraph = text.mid(start, std::min(end - start, charsFitting(kWidestHint, 1)));
        widest = std::max(widest, metrics.horizontalAdvance(paragraph.toString()));
        if (widest >= kWidestHint) {
            break;
        }
        start = end + 1;
    }
    const QMargins m = contentsMargins();
    const int width = std::min(widest + 1, kWidestHint) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize ElidedText::minimumSizeHint() const {
    return {QFontMetrics(font()).averageCharWidth() * 4, QFontMetrics(font()).lineSpacing()};
}

void ElidedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const QStringList lines = linesForWidth(area.width());
    // The boxes are placed from the area's top left corner without knowing its width, so they
    // could not follow centred or right-aligned text. They are filled first, to lie behind the
    // text.
    if (!search_.required.empty() && (alignment_ & Qt::AlignHorizontal_Mask) == Qt::AlignLeft) {
        const QColor marker = SearchHighlight::color(Theme::appearanceOf(*this));
        for (const QRectF& box :
             SearchHighlight::of(lines, search_).rects(lines, font(), area.topLeft(), lineHeight)) {
            p.fillRect(box.intersected(QRectF(area)), marker);
        }
    }
    int y = area.top();
    for (const QString& line : lines) {
        p.drawText(QRect(area.left(), y, area.width(), lineHeight), int(alignment_ | Qt::AlignVCenter), line);
        y += lineHeight;
    }
}

void ElidedText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        relayout();
    }
    QWidget::changeEvent(event);
}

void ElidedText::relayout() {
    updateGeometry();
    update();
}

} // namespace corvane

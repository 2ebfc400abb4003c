/*
 * Shows wrapped text in at most a set number of lines and reports the height it needs.
 * linesForWidth() is the one place where text becomes lines: heightForWidth() counts them and
 * paintEvent() draws them, so for the same width the two agree. Changes to the text, the limit or
 * the font go through relayout(), which also has the parent layout ask for a new size; colour,
 * alignment and search only repaint.
 */
#include "views/common/elided_text.h"

#include "theme/theme.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

namespace corvane {
namespace {

const QString kEllipsis(QChar(0x2026));

// The wrapped lines of one paragraph as (start, length) pairs.
QList<std::pair<int, int>> wrap(const QString& paragraph, const QFont& font, int width) {
    QList<std::pair<int, int>> out;
    if (paragraph.isEmpty()) {
        // An empty paragraph still takes one line, so "a", a blank line and "b" make three.
        out.append({0, 0});
        return out;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's length is read, since it decides how much text
        // the line takes.
        line.setLineWidth(width);
        out.append({line.textStart(), line.textLength()});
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
    const QStringList paragraphs = text_.split(QLatin1Char('\n'));
    QStringList lines;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        const auto wrapped = wrap(paragraph, font(), width);
        for (qsizetype i = 0; i < wrapped.size(); ++i) {
            // With a limit of 3, the line being added is the last allowed once two are in the
            // list.
            const bool lastAllowed = maxLines_ > 0 && lines.size() == maxLines_ - 1;
            const bool moreFollows = i + 1 < wrapped.size() || p + 1 < paragraphs.size();
            if (lastAllowed && moreFollows) {
                // Takes the whole rest of the paragraph, not just this wrapped line, so the text
                // can fill the width up to the ellipsis. Room for one more ellipsis is held back
                // for the case where the rest fits but another paragraph follows: with a limit of
                // 1, "a" followed by "b" shows as "a…".
                QString shown = metrics.elidedText(paragraph.mid(wrapped[i].first).trimmed(), Qt::ElideRight,
                                                   width - metrics.horizontalAdvance(kEllipsis));
                if (!shown.endsWith(kEllipsis)) {
                    shown += kEllipsis;
                }
                lines.append(shown);
                return lines;
            }
            lines.append(paragraph.mid(wrapped[i].first, wrapped[i].second).trimmed());
        }
    }
    return lines;
}

int ElidedText::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const auto count = linesForWidth(width - m.left() - m.right()).size();
    return static_cast<int>(count) * QFontMetrics(font()).lineSpacing() + m.top() + m.bottom();
}

QSize ElidedText::sizeHint() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& paragraph : text_.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    }
    const QMargins m = contentsMargins();
    // The text's share is capped at 400: a widest paragraph of 250 asks for 251, one of 900 for
    // 400 and the height of its wrapped lines.
    const int width = std::min(widest + 1, 400) + m.left() + m.right();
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

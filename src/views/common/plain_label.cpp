/*
 * Cuts long label text and escapes tooltips that Qt would read as markup.
 */
#include "views/common/plain_label.h"

namespace corvane {

PlainLabel::PlainLabel(QWidget* parent)
    : PlainLabel(QString(), parent) {}

PlainLabel::PlainLabel(const QString& text, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(shown(text));
}

QString PlainLabel::shown(const QString& text) {
    if (text.size() <= kMaxShown) {
        return text;
    }
    qsizetype cut = kMaxShown;
    // A pair at positions 1999 and 2000 would be split: the cut moves to 1999, leaving the whole
    // character out before the ellipsis.
    if (text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return text.left(cut) + QChar(0x2026);
}

QString plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    // Escaped and kept on its lines, as a plain tooltip would show it.
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace corvane

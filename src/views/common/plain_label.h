#pragma once

#include <QLabel>

namespace corvane {

// A label whose text is never read as markup. Server and project texts reach labels all over the
// views; in Qt's automatic format a name like "<img src=...>" would load a file and deep nested
// tables would exhaust the text layout. Only the consent links are rich text, and say so.
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget* parent = nullptr);
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr);

    // The text as a label shows it: no window is wide enough for more than kMaxShown characters, and
    // laying out a megabyte on one line would stall the window for seconds.
    static constexpr qsizetype kMaxShown = 2000;
    static QString shown(const QString& text);
};

// A tooltip that shows `text` literally: Qt takes a tooltip for rich text when it looks like markup.
QString plainToolTip(const QString& text);

} // namespace corvane

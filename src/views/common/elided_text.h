#pragma once

#include "views/common/search_highlight.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace corvane {

// Wrapped text limited to a number of lines; when the text needs more, the last shown line ends
// with an ellipsis. QLabel can neither limit lines nor elide wrapped text.
class ElidedText : public QWidget {
    Q_OBJECT
public:
    explicit ElidedText(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // 0: no limit.
    void setMaxLines(int maxLines);
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);
    // Marks the search's matches behind left-aligned text (none for an empty search).
    void setSearch(const SearchQuery& query);
    const SearchQuery& search() const { return search_; }

    // The lines as they are shown at the widget's current width.
    QStringList lines() const { return linesForWidth(contentsRect().width()); }
    QStringList linesForWidth(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    QString text_;
    int maxLines_ = 0;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    SearchQuery search_;
};

} // namespace corvane

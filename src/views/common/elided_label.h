#pragma once

#include "views/common/plain_label.h"

namespace corvane {

// One line of plain text that ends in "…" where it does not fit, with the whole text in its tooltip
// and for screen readers. Selectable like any label; what is selected is what is shown.
class ElidedLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString fullText() const { return full_; }
    void setFullText(const QString& text);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString full_;
};

} // namespace corvane

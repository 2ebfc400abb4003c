#pragma once

#include <QObject>

class QDialog;
class QWidget;

namespace corvane {

// Closes a dialog with its non-destructive answer (reject()) when a press lands on a window beneath
// it (its parent's window and that one's own parents). Qt drops input for a window that a modal
// dialog blocks before anyone sees it, so such a dialog is shown without Qt's modality and this
// keeps input away from the windows beneath while it is shown, as modality would: the press that
// closes it goes no further, and a window beneath that becomes active hands activation back.
// Made a child of the dialog; watches only while the dialog is shown.
class OutsideClickCloser : public QObject {
    Q_OBJECT
public:
    explicit OutsideClickCloser(QDialog& dialog);
    ~OutsideClickCloser() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isBeneath(const QWidget* window) const;
    void watchInput(bool on);

    QDialog& dialog_;
    bool watching_ = false;
};

} // namespace corvane

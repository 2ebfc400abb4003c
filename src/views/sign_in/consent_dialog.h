#pragma once

#include <QDialog>

#include <functional>

class QPushButton;

namespace corvane {

// "Accept Terms & Conditions": asked when an account is created without the terms box ticked.
// "Accept Terms" is the default button. Esc and the window's close button cancel: agreeing to terms
// must be a deliberate choice, never the side effect of dismissing the dialog.
class ConsentDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConsentDialog(QWidget* parent);

    QPushButton* acceptButton() const { return accept_; }

private:
    QPushButton* accept_;
};

// Shows the consent dialog modal over parent's window without waiting for it; once it is closed,
// onResult gets true for "Accept Terms" and false for "Cancel".
void showConsentDialog(QWidget* parent, std::function<void(bool)> onResult);

} // namespace corvane

#pragma once

#include "views/dialogs/confirm_dialog.h"

namespace corvane {

// "Accept Terms & Conditions": asked when an account is created without the terms box ticked.
// "Cancel", then the default "Accept Terms". Esc and the window's close button cancel: agreeing to
// terms must be a deliberate choice, never the side effect of dismissing the dialog.
class ConsentDialog : public ConfirmDialog {
    Q_OBJECT
public:
    explicit ConsentDialog(QWidget* parent);
};

// Shows the consent dialog modal over parent's window without waiting for it. Its answer is
// accepted() ("Accept Terms") or rejected() ("Cancel", Esc), emitted as it closes; it deletes itself
// afterwards.
ConsentDialog* showConsentDialog(QWidget* parent);

} // namespace corvane

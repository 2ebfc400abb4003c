#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace corvane {

class AppState;

// The two consents of a new account: the terms (required, with links to read them) and the
// mailing list. The boxes show and set the application's consent cells, so their ticks survive a
// sign-out and a new sign-in form.
class ConsentChecks : public QWidget {
    Q_OBJECT
public:
    explicit ConsentChecks(AppState& state, QWidget* parent = nullptr);

    QCheckBox* termsBox() const { return terms_; }
    QCheckBox* mailingListBox() const { return mailingList_; }
    QLabel* termsText() const { return termsText_; }

private:
    void showCells();

    AppState& state_;
    QCheckBox* terms_;
    QLabel* termsText_;
    QCheckBox* mailingList_;
};

} // namespace corvane

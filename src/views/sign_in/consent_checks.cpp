/*
 * Keeps two check boxes and two application cells in step, in both directions. A user's tick goes
 * from the box's toggled signal into its cell; a change of a cell, wherever it comes from, goes
 * through showCells() back to the boxes. The cells are the lasting copy, and the boxes take their
 * first state from them at the end of the constructor.
 */
#include "views/sign_in/consent_checks.h"

#include "business/app_state.h"
#include "views/common/plain_label.h"
#include "views/sign_in/consent_links.h"
#include "views/sign_in/sign_in_fonts.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

ConsentChecks::ConsentChecks(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    // "&&" shows one ampersand; a single one would mark the next letter as a shortcut key.
    , terms_(new QCheckBox(QStringLiteral("Accept Corvane's Terms && Conditions")))
    , termsText_(new QLabel)
    , mailingList_(new QCheckBox(QStringLiteral("Join the Corvane mailing list"))) {
    const QString before = QStringLiteral("You will need to accept our ");
    const QString after = QStringLiteral(" to create your account.");
    termsText_->setText(ConsentLinks::richText(before, after));
    termsText_->setTextFormat(Qt::RichText);
    termsText_->setWordWrap(true);
    termsText_->setFont(SignInFonts::smallBody(font()));
    termsText_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The accessible name is the sentence without markup, so a screen reader does not read out
    // tags; the description then names the links.
    termsText_->setAccessibleName(ConsentLinks::plainText(before, after));
    termsText_->setAccessibleDescription(QStringLiteral("Links: Terms & Conditions, Privacy Policy"));
    connect(termsText_, &QLabel::linkActivated, this, &ConsentLinks::open);

    auto* mailingText = new PlainLabel(
        QStringLiteral("We will only send important updates about once a month or when something "
                       "big happens."));
    mailingText->setWordWrap(true);
    mailingText->setFont(SignInFonts::smallBody(font()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(terms_);
    column->addSpacing(4);
    auto* termsRow = new QHBoxLayout;
    // The indent sets the explanation in from the box's left edge, as mailingRow does below.
    termsRow->setContentsMargins(24, 0, 0, 0);
    termsRow->addWidget(termsText_);
    column->addLayout(termsRow);
    column->addSpacing(12);
    column->addWidget(mailingList_);
    column->addSpacing(4);
    auto* mailingRow = new QHBoxLayout;
    mailingRow->setContentsMargins(24, 0, 0, 0);
    mailingRow->addWidget(mailingText);
    column->addLayout(mailingRow);

    connect(terms_, &QCheckBox::toggled, this, [this](bool on) { state_.acceptTermsProvider.set(on); });
    connect(mailingList_, &QCheckBox::toggled, this,
            [this](bool on) { state_.joinMailingListProvider.set(on); });
    connect(&state_.acceptTermsProvider, &CellBase::changed, this, &ConsentChecks::showCells);
    connect(&state_.joinMailingListProvider, &CellBase::changed, this, &ConsentChecks::showCells);
    // Brings the boxes, which start unticked, to the values the cells already hold.
    showCells();
}

// Does not loop with the toggled handlers, because setChecked() emits toggled only on a real
// change. If a cell holds true and its box is unticked, the box is ticked and writes true back; a
// further call then finds nothing to change.
void ConsentChecks::showCells() {
    terms_->setChecked(state_.acceptTermsProvider.get());
    mailingList_->setChecked(state_.joinMailingListProvider.get());
}

} // namespace corvane

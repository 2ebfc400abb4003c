/*
 * Asks for a start and an end in UTC and emits rangeChosen when the user confirms a valid pair.
 * Every edit of either field runs check(), which keeps the message and the Show button in step
 * with the two times. Times are converted on the way into the fields and again on the way out.
 */
#include "views/health/health_range_dialog.h"

#include "theme/desktop_colors.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace corvane {
namespace {

QDateTime toQt(const DateTime& t) {
    // Qt counts in milliseconds, so the division drops finer parts: 1500750 microseconds become
    // 1500 ms and come back from fromQt as 1500000.
    return QDateTime::fromMSecsSinceEpoch(t.microsecondsSinceEpoch() / 1000, QTimeZone::utc());
}

DateTime fromQt(const QDateTime& t) {
    return DateTime::fromMicrosecondsSinceEpoch(t.toMSecsSinceEpoch() * 1000, true);
}

QDateTimeEdit* field(const DateTime& t, const QString& name) {
    auto* edit = new QDateTimeEdit;
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    edit->setCalendarPopup(true);
    edit->setDateTime(toQt(t));
    edit->setAccessibleName(name);
    return edit;
}

} // namespace

HealthRangeDialog::HealthRangeDialog(const DateTime& start, const DateTime& end, QWidget* parent)
    : QDialog(parent)
    , start_(field(start, QStringLiteral("From (UTC)")))
    , end_(field(end, QStringLiteral("To (UTC)")))
    , problem_(new QLabel)
    , show_(nullptr) {
    setWindowTitle(QStringLiteral("Custom range"));
    setModal(true);
    setFixedWidth(340);
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From (UTC)"), start_);
    form->addRow(QStringLiteral("To (UTC)"), end_);
    column->addLayout(form);
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    QPalette pal = problem_->palette();
    pal.setColor(QPalette::WindowText, DesktopColors::of(*this).red.text);
    problem_->setPalette(pal);
    column->addWidget(problem_);
    // Cancel, then the default Show right-most.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise take over the
    // default role from Show.
    cancel->setAutoDefault(false);
    show_ = new QPushButton(QStringLiteral("Show"));
    buttons->addWidget(cancel);
    buttons->addWidget(show_);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(show_, &QPushButton::clicked, this, [this] {
        if (show_->isEnabled()) {
            // Emitted before accept(), so directly connected receivers get the range before the
            // dialog closes.
            Q_EMIT rangeChosen(fromQt(start_->dateTime()), fromQt(end_->dateTime()));
            accept();
        }
    });
    connect(start_, &QDateTimeEdit::dateTimeChanged, this, &HealthRangeDialog::check);
    connect(end_, &QDateTimeEdit::dateTimeChanged, this, &HealthRangeDialog::check);
    // The fields got their times before the signals were connected, so the initial pair has to be
    // checked by hand. It must come after show_ is created, because check() uses the button.
    check();
}

QString HealthRangeDialog::problem() const {
    return problem_->text();
}

void HealthRangeDialog::check() {
    // Equal times are refused too, so a chosen range is never empty.
    const bool ok = end_->dateTime() > start_->dateTime();
    problem_->setText(ok ? QString() : QStringLiteral("The end must be after the start."));
    problem_->setVisible(!ok);
    show_->setEnabled(ok);
    // Disabled, the button lost its default role; Enter should press it again.
    show_->setDefault(ok);
}

} // namespace corvane

/*
 * Picks one of two page variants from the kind of failure and lets the user open the details.
 * ErrorPage keeps the exception, the trace and the state; the variant inside it only gets a
 * callback, so it knows nothing of the error itself. A press of "Details" runs that callback,
 * which leads to openDetails() and a new dialog. The variants share one base that does the layout
 * and the styling, and differ in icon and wording.
 */
#include "views/pages/error_page.h"

#include "business/failure_kind.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/pages/error_details_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace corvane {
namespace {

constexpr int kColumnWidth = 240;
constexpr int kIconSize = 32;

// The page's content: a 240-wide column a little above the middle (45 % of the free height above
// it, 55 % below) with the icon, the title, the message and "Details".
class DetailedErrorPage : public QWidget {
public:
    // Lays out the fixed parts once; what depends on palette or font is left to restyle(), which
    // the constructor calls last because it needs icon_ and title_.
    DetailedErrorPage(Icons::Kind icon, const QString& title, const QString& message,
                      std::function<void()> onDetails, QWidget* parent)
        : QWidget(parent)
        , iconKind_(icon)
        , icon_(new PlainLabel)
        , title_(new PlainLabel(title)) {
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        icon_->setFixedSize(kIconSize, kIconSize);
        column->addWidget(icon_, 0, Qt::AlignHCenter);
        column->addSpacing(8);
        title_->setAlignment(Qt::AlignCenter);
        title_->setWordWrap(true);
        column->addWidget(title_);
        column->addSpacing(8);
        auto* text = new PlainLabel(message);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        column->addSpacing(16);
        auto* details = new QPushButton(QStringLiteral("Details"));
        // Inside a dialog, Enter pressed elsewhere must not trigger this button.
        details->setAutoDefault(false);
        connect(details, &QPushButton::clicked, this, std::move(onDetails));
        column->addWidget(details, 0, Qt::AlignHCenter);

        auto* columnWidget = new QWidget;
        columnWidget->setFixedWidth(kColumnWidth);
        columnWidget->setLayout(column);

        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(columnWidget);
        row->addStretch(1);

        auto* outer = new QVBoxLayout(this);
        // The stretches share out only the spare height: with 200 pixels left over, 90 go above
        // the column and 110 below.
        outer->addStretch(45);
        outer->addLayout(row);
        outer->addStretch(55);
        restyle();
    }

protected:
    // The icon is a pixmap drawn in a palette colour and the title has a font of its own, so
    // neither follows a change by itself. restyle() alters only the children, so it does not send
    // this widget the same event again.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
            restyle();
        }
        QWidget::changeEvent(event);
    }

private:
    void restyle() {
        icon_->setPixmap(Icons::pixmap(iconKind_, DesktopColors::of(*this).grey.text, kIconSize));
        // Derived from the page's font, not from the title's current one, so repeated calls start
        // from the same base.
        title_->setFont(Theme::titleMedium(font()));
    }

    Icons::Kind iconKind_;
    QLabel* icon_;
    QLabel* title_;
};

class ConnectionErrorPage : public DetailedErrorPage {
public:
    ConnectionErrorPage(std::function<void()> onDetails, QWidget* parent)
        : DetailedErrorPage(
              Icons::Kind::connectionError, QStringLiteral("Failed to connect"),
              QStringLiteral("Is the server up and running and are you connected to the internet?"),
              std::move(onDetails), parent) {}
};

// The fallback for whatever is not classified as couldNotConnect.
class UnknownErrorPage : public DetailedErrorPage {
public:
    UnknownErrorPage(std::function<void()> onDetails, QWidget* parent)
        : DetailedErrorPage(Icons::Kind::unknownError, QStringLiteral("Some exception happened"),
                            QStringLiteral("Oops. It's not you, it's us."), std::move(onDetails), parent) {}
};

} // namespace

ErrorPage::ErrorPage(AppState& state, std::exception_ptr error, std::optional<std::string> stackTrace,
                     QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , error_(std::move(error))
    , stackTrace_(std::move(stackTrace)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Capturing this is sound because the variant that holds the callback is a child of this page
    // and is destroyed with it.
    auto onDetails = [this] { openDetails(); };
    // Classified once, here: another failure needs a new ErrorPage.
    if (classifyFailure(error_) == FailureKind::couldNotConnect) {
        layout->addWidget(new ConnectionErrorPage(onDetails, this));
    } else {
        layout->addWidget(new UnknownErrorPage(onDetails, this));
    }
}

// The dialog makes its own strings from the error and the trace, so it does not read this page's
// members later. Each press creates a new dialog.
void ErrorPage::openDetails() {
    (new ErrorDetailsDialog(state_, error_, stackTrace_, window()))->present();
}

} // namespace corvane

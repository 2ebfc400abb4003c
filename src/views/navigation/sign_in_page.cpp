/*
 * Paints the background picture over the whole page and centres a fixed-width panel with the
 * sign-in form on it. The page holds no sign-in logic: the state and the client are handed
 * straight to the form. A notice above the form starts hidden and is switched by
 * setSignInNotRemembered. The panel and the notice each take care of their own colours.
 */
#include "views/navigation/sign_in_page.h"

#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/plain_label.h"
#include "views/navigation/sign_in_background.h"
#include "views/sign_in/sign_in_with_email.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace {

// The dialog-like panel the form sits on: the window's colour with a rounded border.
class Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::divider(palette()), 1));
        p.setBrush(palette().window());
        // Moved in by half a pixel because a one-pixel pen is centred on its path: from 0.5 to
        // 359.5 on a panel 360 wide, the border covers whole pixels and is not clipped at the
        // edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// A label whose text takes the orange shade of the current appearance.
class NoticeLabel : public PlainLabel {
public:
    explicit NoticeLabel(const QString& text)
        : PlainLabel(text) {
        setWordWrap(true);
        recolour();
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) {
            recolour();
        }
        PlainLabel::changeEvent(event);
    }

private:
    void recolour() {
        const QColor orange = DesktopColors::of(*this).orange.text;
        // setPalette sends another PaletteChange, which calls this again through changeEvent. The
        // comparison stops that second round, so it must stay.
        if (palette().color(QPalette::WindowText) != orange) {
            QPalette p = palette();
            p.setColor(QPalette::WindowText, orange);
            setPalette(p);
        }
    }
};

} // namespace

SignInPage::SignInPage(AppState& state, account::Client& client, QWidget* parent)
    : QWidget(parent)
    , form_(new SignInWithEmail(state, client))
    , notRemembered_(new NoticeLabel(QStringLiteral(
          "No credential store is reachable: this sign-in will not be remembered when the tool closes."))) {
    auto* panel = new Panel;
    panel->setFixedWidth(360);
    // The panel paints its own background; filling the whole rectangle would cover the picture
    // behind the rounded corners.
    panel->setAutoFillBackground(false);
    auto* content = new QVBoxLayout(panel);
    content->setContentsMargins(16, 16, 16, 8);
    content->setSpacing(0);
    auto* title = new PlainLabel(QStringLiteral("Sign in to Corvane"));
    title->setFont(Theme::titleMedium(font()));
    content->addWidget(title);
    content->addSpacing(16);
    content->addWidget(notRemembered_);
    // Hidden widgets take no room in the layout, so the form moves up directly under the title's
    // spacing.
    notRemembered_->hide();
    content->addWidget(form_);

    // Centred both ways over the picture.
    auto* rows = new QVBoxLayout(this);
    rows->addStretch(1);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(panel);
    centre->addStretch(1);
    rows->addLayout(centre);
    rows->addStretch(1);
}

void SignInPage::setSignInNotRemembered(bool notRemembered) {
    notRemembered_->setVisible(notRemembered);
    // Kept apart from the form by the same gap as the form's own blocks.
    notRemembered_->setContentsMargins(0, 0, 0, notRemembered ? 16 : 0);
}

void SignInPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture is scaled to the page's size, and without smoothing the enlarged pixels could
    // show.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage& picture = SignInBackground::picture();
    // The source part is worked out at each paint from the current size, so resizing the page
    // crops the picture anew.
    p.drawImage(QRectF(rect()), picture, SignInBackground::coverSource(picture.size(), size()));
}

} // namespace corvane

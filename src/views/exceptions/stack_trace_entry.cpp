/*
 * Shows one stack frame as a widget of its own, with the member above the location. Construction
 * decides whether the frame is a link and which file it leads to; cursor, underline, colour and
 * click handling all follow from that decision. A click on a link starts the fading flash, which
 * paintEvent draws from highlightLevel_, and then asks the platform helpers to open the file. If
 * that fails, a message dialog appears.
 */
#include "views/exceptions/stack_trace_entry.h"

#include "business/app_state.h"
#include "extensions/source_link.h"
#include "platforms/platform_helpers.h"
#include "theme/desktop_colors.h"
#include "theme/fonts.h"
#include "theme/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <iostream>

namespace corvane {
namespace {

// Shows the message without waiting for an answer: show() returns at once, while the modality set
// beforehand blocks the application's other windows. The dialog deletes itself when closed, so
// nobody keeps a pointer to it.
void showOpenEditorFailed(QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(QStringLiteral("Failed to Open Visual Studio Code"));
    dialog->setFixedWidth(500);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    auto* text =
        new QLabel(QStringLiteral("Make sure that you have Visual Studio Code's command line utilites "
                                  "installed to use this feature."));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox;
    // The accept role makes the button box emit accepted, which the connection below turns into
    // closing the dialog.
    buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog->show();
}

} // namespace

StackTracePanel::StackTraceEntry::StackTraceEntry(AppState& state, StackFrame frame, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , frame_(std::move(frame))
    , member_(new QLabel(QString::fromStdString(frame_.member())))
    , location_(new QLabel)
    , highlight_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("stackTraceEntry"));
    const std::string workingDirectory = QDir::currentPath().toStdString();
    location_->setText(QString::fromStdString(frame_.location(workingDirectory)));
    // Without a current project link_ stays false and filePath_ empty, so the row is plain text.
    // Both are worked out once, here.
    if (const ProjectPtr project = state_.projectProvider.get()) {
        const SourceLink link(project->name);
        std::cout << "serverPackagePrefix: " << link.serverPackagePrefix() << std::endl;
        link_ = link.isLink(frame_, workingDirectory);
        filePath_ = QString::fromStdString(link.filePath(frame_));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    for (QLabel* label : {member_, location_}) {
        // The row takes the clicks; long frames are clipped rather than widening the list.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        layout->addWidget(label);
    }
    if (link_) {
        setCursor(Qt::PointingHandCursor);
    }

    highlight_->setDuration(500);
    highlight_->setStartValue(1.0);
    highlight_->setEndValue(0.0);
    // Each animation step stores the new level and asks for a repaint; paintEvent does the
    // drawing.
    connect(highlight_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        highlightLevel_ = value.toReal();
        update();
    });
    // Comes after link_ is settled, since underline and colour depend on it.
    restyle();
}

void StackTracePanel::StackTraceEntry::mousePressEvent(QMouseEvent* event) {
    // Presses that are not a left click on a link go to the base class, which ignores them so that
    // the parent widget can have them.
    if (!link_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    open();
}

void StackTracePanel::StackTraceEntry::paintEvent(QPaintEvent*) {
    if (highlightLevel_ <= 0.0) {
        return;
    }
    QColor background = DesktopColors::of(*this).accent.base;
    // The flash is at most 20 % opaque: level 1.0 gives alpha 0.2, level 0.5 gives 0.1.
    background.setAlphaF(0.2 * highlightLevel_);
    const int textWidth = QFontMetrics(location_->font()).horizontalAdvance(location_->text());
    QRect area = location_->geometry();
    // Covers the text, not the whole label: a label 300 wide with text 120 wide is filled for 120,
    // while text 400 wide is cut to the label's 300.
    area.setWidth(std::min(area.width(), textWidth));
    QPainter(this).fillRect(area, background);
}

// restyle sets palettes on the two labels only, not on this widget, so it does not bring this
// event back here.
void StackTracePanel::StackTraceEntry::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void StackTracePanel::StackTraceEntry::restyle() {
    // Changes only the text colour in a copy of each label's palette, leaving its other colours
    // alone.
    const Fonts fonts = Fonts::of(*this);
    member_->setFont(fonts.code.font);
    QPalette memberPalette = member_->palette();
    memberPalette.setColor(QPalette::WindowText, fonts.code.color);
    member_->setPalette(memberPalette);

    QFont locationFont = fonts.codeSmall.font;
    locationFont.setUnderline(link_);
    location_->setFont(locationFont);
    QPalette locationPalette = location_->palette();
    locationPalette.setColor(QPalette::WindowText,
                             link_ ? DesktopColors::of(*this).accent.text : Theme::mutedText(palette()));
    location_->setPalette(locationPalette);
}

void StackTracePanel::StackTraceEntry::open() {
    // start() does nothing on a running animation, so a second click within the 500 ms needs the
    // stop to begin the flash again.
    highlight_->stop();
    highlight_->start();
    const ProjectPtr project = state_.projectProvider.get();
    // With no project there is no directory to open the editor in, so the click ends with the
    // flash and no message.
    if (!project) {
        return;
    }
    PlatformHelpers* helpers = state_.platformHelpers();
    // Starting the editor blocks until its launcher exits; it hands the file over and returns.
    const bool opened = helpers != nullptr && helpers->openVSCode(filePath_, frame_.line(), frame_.column(),
                                                                  QString::fromStdString(project->path));
    // Missing platform helpers count as a failure too, as opened is then false.
    if (!opened) {
        showOpenEditorFailed(window());
    }
}

} // namespace corvane

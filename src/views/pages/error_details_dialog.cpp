/*
 * Shows a failure in a dialog whose upper part follows the application's state while the error
 * below it stays the same. The constructor turns the exception and the optional trace into strings
 * once, sets up an area of constant height and subscribes to the cells the body depends on. A
 * change in one of them runs rebuild(), which swaps the old body for a new one made from the
 * current values. shown_ holds that body between calls.
 */
#include "views/pages/error_details_dialog.h"

#include "business/app_state.h"
#include "state/async_value.h"
#include "theme/theme.h"
#include "views/common/connection_status.h"
#include "views/common/divider.h"
#include "views/common/plain_label.h"
#include "views/common/retire_widget.h"
#include "views/exceptions/exception_property.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane {
namespace {

constexpr int kWidth = 500;
constexpr int kContentHeight = 420;
constexpr int kLabelColumn = 80;
constexpr int kInspectorPadding = 8;

// Appends one label and value pair below the rows already there. An empty QGridLayout already
// counts one row, so "Project" lands in row 1, "Path" in row 2, and row 0 stays empty without
// taking height.
void addProperty(QGridLayout* grid, const QString& label, const QString& value) {
    const int row = grid->rowCount();
    auto* name = new PlainLabel(label);
    name->setFixedWidth(kLabelColumn);
    QPalette muted = name->palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(muted));
    name->setPalette(muted);
    auto* text = new PlainLabel(value);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(name, row, 0, Qt::AlignTop);
    grid->addWidget(text, row, 1);
}

} // namespace

ErrorPage::ErrorDetailsDialog::ErrorDetailsDialog(AppState& state, const std::exception_ptr& error,
                                                  const std::optional<std::string>& stackTrace,
                                                  QWidget* parent)
    : DoneDialog(QStringLiteral("Error Details"), kWidth, QMargins(16, 16, 16, 0), parent)
    , state_(state)
    , errorText_(QString::fromStdString(errorText(error)))
    , area_(new QWidget) {
    // An absent trace stays nullopt, so ExceptionProperty can tell it from an empty one.
    if (stackTrace) {
        stackTrace_ = QString::fromStdString(*stackTrace);
    }
    // The height belongs to the area, not to the body, so the dialog keeps its size when rebuild()
    // swaps a short notice for the long details.
    area_->setFixedHeight(kContentHeight);
    auto* contentLayout = new QVBoxLayout(area_);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    content()->addWidget(area_);

    const ConnectionStatus status = connectionStatus(state_);
    // The loop needs one element type, hence the casts to the common base.
    for (const CellBase* cell : {static_cast<const CellBase*>(&state_.projectProvider),
                                 static_cast<const CellBase*>(&state_.runModeProvider), status.cell}) {
        connect(cell, &CellBase::changed, this, &ErrorDetailsDialog::rebuild);
    }
    rebuild();
}

void ErrorPage::ErrorDetailsDialog::rebuild() {
    // On the first call, from the constructor, shown_ is still null.
    retireWidget(shown_, area_->layout());
    shown_ = nullptr;
    const ProjectPtr project = state_.projectProvider.get();
    // Without a project the notice replaces the whole body, the error included; selecting a
    // project triggers another rebuild.
    if (!project) {
        auto* label = new PlainLabel(QStringLiteral("No project selected."));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shown_ = label;
        area_->layout()->addWidget(shown_);
        return;
    }

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(kInspectorPadding, 0, kInspectorPadding, 0);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);
    const ConnectionStatus status = connectionStatus(state_);
    addProperty(grid, QStringLiteral("Project"), QString::fromStdString(project->name));
    addProperty(grid, QStringLiteral("Path"), QString::fromStdString(project->path));
    addProperty(grid, QStringLiteral("Run mode"), QString::fromStdString(state_.runModeProvider.get()));
    addProperty(grid, QStringLiteral("Host"),
                status.host ? QString::fromStdString(*status.host) : QStringLiteral("Not connected"));
    // The labels were made without a parent; joining inner's layout makes them its children.
    column->addLayout(grid);
    column->addWidget(new Divider(Qt::Horizontal));
    column->addWidget(new ExceptionProperty(state_, errorText_, stackTrace_, kInspectorPadding));
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the viewport's width, so long values wrap and no horizontal bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    // This must follow setWidget(), which turns the widget's background filling on.
    inner->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    shown_ = scroll;
    area_->layout()->addWidget(shown_);
}

} // namespace corvane

#include "views/exceptions/stack_trace_panel.h"

#include "business/app_state.h"
#include "platforms/platform_helpers.h"
#include "views/common/copy_button.h"
#include "views/common/rounded_container.h"
#include "views/dialogs/editor_settings_dialog.h"
#include "views/exceptions/editor_failure_dialog.h"
#include "views/exceptions/stack_trace_delegate.h"
#include "views/exceptions/stack_trace_model.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace corvane {
namespace {

constexpr int kMaxListHeight = 200;

// Awaits the launcher without blocking the window; the panel that asked may be gone by then.
QCoro::Task<> openInEditor(PlatformHelpers* helpers, EditorChoice editor, QString filePath,
                           std::optional<int> line, std::optional<int> column, QString projectPath,
                           QPointer<QWidget> window) {
    bool opened = false;
    if (helpers != nullptr) {
        opened = co_await helpers->openEditor(editor, filePath, line, column, projectPath);
    }
    if (!opened && window) {
        showEditorFailure(window, editor);
    }
}

} // namespace

StackTracePanel::StackTracePanel(AppState& state, const QString& stackTrace, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , model_(new StackTraceModel(stackTrace, this))
    , list_(new QListView)
    , delegate_(new StackTraceDelegate(list_))
    , simplifyBox_(new QCheckBox(QStringLiteral("Simplify stack trace")))
    , copy_(new CopyButton(stackTrace, QStringLiteral("Stack Trace")))
    , editorButton_(new QToolButton)
    , highlight_(new QVariantAnimation(this)) {
    list_->setAccessibleName(QStringLiteral("Stack trace"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // Frames take focus: Up and Down walk them, Enter opens a link, Right and Left show and hide its
    // source. Tab leaves the list.
    list_->setFocusPolicy(Qt::StrongFocus);
    list_->setTabKeyNavigation(false);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    list_->setMouseTracking(true);
    list_->viewport()->setAutoFillBackground(false); // the rounded box paints the card
    list_->setItemDelegate(delegate_);
    list_->setModel(model_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new RoundedContainer(list_, QMargins()));
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(simplifyBox_);
    controls->addStretch(1);
    // Where the links are, the way to choose what they open (also Ctrl+E from anywhere).
    editorButton_->setText(QStringLiteral("Editor…"));
    editorButton_->setAccessibleName(QStringLiteral("Editor settings"));
    editorButton_->setToolTip(QStringLiteral("Choose the editor that opens source links"));
    editorButton_->setAutoRaise(true);
    connect(editorButton_, &QToolButton::clicked, this,
            [this] { showEditorSettingsDialog(state_, window()); });
    controls->addWidget(editorButton_);
    copy_->setText(QStringLiteral("Copy"));
    copy_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    controls->addWidget(copy_);
    layout->addLayout(controls);

    simplifyBox_->setChecked(model_->simplify());
    connect(simplifyBox_, &QCheckBox::toggled, this, &StackTracePanel::setSimplify);
    connect(model_, &QAbstractItemModel::modelReset, this, &StackTracePanel::fitHeight);
    connect(list_, &QListView::clicked, this, &StackTracePanel::open);
    connect(list_, &QListView::entered, this, [this](const QModelIndex& index) {
        list_->viewport()->setCursor(model_->isLink(index.row()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });

    // The flash of a clicked link: from 1 to 0 in a straight line over 500 ms.
    highlight_->setDuration(500);
    highlight_->setStartValue(1.0);
    highlight_->setEndValue(0.0);
    connect(highlight_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { model_->setHighlight(flashRow_, value.toReal()); });

    // Links depend on the current project's name, paths on the connection's project root.
    connect(&state_.projectProvider, &CellBase::changed, this, &StackTracePanel::followProject);
    connect(&state_.projectConfigProvider, &CellBase::changed, this, &StackTracePanel::followProject);
    connect(&state_.serverPathPrefixProvider, &CellBase::changed, this, &StackTracePanel::followProject);
    followProject();
}

bool StackTracePanel::simplify() const {
    return model_->simplify();
}

void StackTracePanel::setSimplify(bool simplify) {
    // Stopped first, since a later step would flash whichever frame has moved to the old row
    // number.
    highlight_->stop();
    model_->setSimplify(simplify);
    // When called from code this toggles the box, which calls setSimplify once more. The model
    // then sees an equal value and the box is already set, so it ends there.
    simplifyBox_->setChecked(simplify);
}

void StackTracePanel::followProject() {
    highlight_->stop();
    const ProjectPtr& project = state_.projectProvider.get();
    model_->setProject(project ? std::optional<std::string>(project->name) : std::nullopt,
                       state_.projectRoot(), state_.serverPathPrefixProvider.get());
}

void StackTracePanel::fitHeight() {
    // As tall as the frames, up to the limit; beyond it the list scrolls. Only expanded rows differ.
    const StackTraceRowMetrics& metrics = delegate_->metrics();
    int content = model_->rowCount() * metrics.rowHeight();
    for (int row = 0; row < model_->rowCount() && content < kMaxListHeight; ++row) {
        if (const SourceExcerpt* excerpt = model_->excerpt(row)) {
            content += metrics.expandedHeight(int(excerpt->lines.size())) - metrics.rowHeight();
        }
    }
    // A trace without frames is an empty box one row high, not a box drawn without height.
    list_->setFixedHeight(std::clamp(content, metrics.rowHeight(), kMaxListHeight));
}

bool StackTracePanel::setExpanded(int row, bool expanded) {
    if (!model_->setExpanded(row, expanded)) {
        return false;
    }
    list_->doItemsLayout();
    fitHeight();
    list_->scrollTo(model_->index(row));
    return true;
}

bool StackTracePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::FocusIn && !list_->currentIndex().isValid() &&
        model_->rowCount() > 0) {
        list_->setCurrentIndex(model_->index(0));
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = list_->currentIndex();
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Taken here, also on a frame that is no link: a dialog's default button is not pressed.
                open(current);
                return true;
            case Qt::Key_Right:
                setExpanded(current.row(), true);
                return true;
            case Qt::Key_Left:
                setExpanded(current.row(), false);
                return true;
            default:
                break;
            }
        }
    }
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press on the disclosure mark shows or hides the source and opens nothing.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = list_->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            const StackTraceRowPlan plan = delegate_->plan(list_->visualRect(index), index);
            if (plan.disclosure &&
                plan.disclosure->adjusted(-4, -4, 4, 4).contains(mouse->position().toPoint())) {
                list_->setCurrentIndex(index);
                setExpanded(index.row(), !model_->isExpanded(index.row()));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StackTracePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // The panel's own palette: the list's children hear of the change only after the panel.
        delegate_->restyle(*this);
        fitHeight();
        list_->doItemsLayout();
    }
    QWidget::changeEvent(event);
}

void StackTracePanel::open(const QModelIndex& index) {
    // Only a link reacts to a click, anywhere on its row.
    if (!index.isValid() || !model_->isLink(index.row())) {
        return;
    }
    flashRow_ = index.row();
    highlight_->stop();
    model_->setHighlight(flashRow_, 1.0); // jumps to 1 at once, then falls with the animation
    highlight_->start();
    const ProjectPtr project = state_.projectProvider.get();
    if (!project) {
        return;
    }
    const StackFrame& frame = model_->frame(index.row());
    const QString filePath = QString::fromStdString(model_->sourceLink()->filePath(frame));
    // The editor starts in the project root, the directory the file path is relative to.
    openInEditor(state_.platformHelpers(), state_.editorProvider.get(), filePath, frame.line(),
                 frame.column(), QString::fromStdString(state_.projectRoot()), QPointer<QWidget>(window()));
}

} // namespace corvane

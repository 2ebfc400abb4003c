/*
 * Builds the project dialog around one piece of state, the highlighted project in
 * selectedProjectProvider_. User selection in the list writes that cell, and showHighlight carries
 * the cell back to the list's selection, so adding, removing and choosing work on the cell and
 * leave the view to follow. A second cell, uiEnabledProvider_, is false while a directory is being
 * picked, and updateControls combines both to enable the buttons. Project changes go through the
 * application's project list, whose change resets the model and brings showHighlight round again.
 */
#include "views/dialogs/project_manager_dialog.h"

#include "business/app_state.h"
#include "business/project_store.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/dialogs/directory_picker_dialog.h"
#include "views/dialogs/project_list_model.h"
#include "views/dialogs/project_tile_delegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace corvane {
namespace {

constexpr int kWidth = 500;
constexpr int kListHeight = 200;

// The directory picker, without a nested event loop. It is a child of the dialog, so it cannot
// outlive it (the dialog deletes itself when closed).
void pickDirectory(QWidget* parent, std::function<void(std::optional<QString>)> done) {
    auto* picker = new DirectoryPickerDialog(QString(), parent);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // Both handlers share one callback, and each empties it before calling, so done runs at most
    // once.
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    QObject::connect(picker, &QDialog::accepted, parent, [answer, picker] {
        if (*answer) {
            const QString chosen = picker->path();
            // Accepting with an empty path counts as no choice, the same as cancelling.
            std::exchange(*answer, nullptr)(chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
        }
    });
    QObject::connect(picker, &QDialog::rejected, parent, [answer] {
        if (*answer) {
            std::exchange(*answer, nullptr)(std::nullopt);
        }
    });
    // Returns at once; the answer comes later through the signals above.
    picker->open();
}

// The list box: a divider-coloured border with corner radius 6 around the rows.
class ListFrame : public QWidget {
public:
    explicit ListFrame(QWidget* child) {
        auto* layout = new QVBoxLayout(this);
        // 8 above the first row and below the last, inside the border.
        layout->setContentsMargins(1, 9, 1, 9);
        layout->addWidget(child);
        // Of these 200, the margins take 9 + 9, leaving 182 for the rows.
        setFixedHeight(kListHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Theme::divider(palette()));
        p.setBrush(palette().color(QPalette::Base));
        // The half-pixel inset centres the 1-wide pen inside the widget, from 0.5 to 199.5
        // vertically, so the border is not cut off at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// The project list. Taking the focus does not make the first row current, as a list view would:
// with nothing highlighted, the first Down highlights the first project.
class ProjectListView : public QListView {
protected:
    void focusInEvent(QFocusEvent* event) override {
        // Has to be read before the base class runs, since that is what makes the first row
        // current.
        const bool hadCurrent = currentIndex().isValid();
        QListView::focusInEvent(event);
        if (!hadCurrent && selectionModel() && !selectionModel()->hasSelection()) {
            selectionModel()->clearCurrentIndex();
        }
    }
};

} // namespace

// The highlight cell is initialised before the model, which reads it in its constructor. It starts
// with the application's current project, and changing it afterwards leaves that project alone
// until selectProject runs.
ProjectManagerDialog::ProjectManagerDialog(AppState& state, QWidget* parent)
    : QDialog(parent)
    , state_(state)
    , picker_(pickDirectory)
    , selectedProjectProvider_(state.projectProvider.get())
    , model_(new ProjectListModel(state.projectListProvider, selectedProjectProvider_, this))
    , list_(new ProjectListView)
    , addButton_(new QPushButton(QStringLiteral("Add Project")))
    , selectButton_(new QPushButton(QStringLiteral("Select"))) {
    setWindowTitle(QStringLiteral("Manage Projects"));
    setFixedWidth(kWidth);

    list_->setAccessibleName(QStringLiteral("Projects"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets the view measure one row for the whole list; this holds because the delegate's height
    // depends on the fonts and not on the project.
    list_->setUniformItemSizes(true);
    // Tab then leaves the list for the buttons instead of stepping through the rows.
    list_->setTabKeyNavigation(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFocusPolicy(Qt::StrongFocus);
    list_->viewport()->setAutoFillBackground(false);
    list_->setItemDelegate(new ProjectTileDelegate(list_));
    list_->setModel(model_);
    // Keys reach eventFilter before the list handles them itself, and before Enter can travel on
    // to the dialog's default button.
    list_->installEventFilter(this);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(16, 16, 16, 4);
    content->addWidget(new ListFrame(list_));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 12, 16, 16);
    buttons->addWidget(addButton_);
    buttons->addStretch(1);
    buttons->addWidget(selectButton_);
    // Buttons in a dialog are auto-default, so without this "Add Project" would take over Enter
    // whenever it has the focus.
    addButton_->setAutoDefault(false);
    selectButton_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(content);
    layout->addLayout(buttons);

    connect(addButton_, &QPushButton::clicked, this, &ProjectManagerDialog::addProject);
    connect(selectButton_, &QPushButton::clicked, this, &ProjectManagerDialog::selectProject);
    // The list's selected row is the highlight: a click or Up/Down moves it, and a highlight set
    // elsewhere (an added project, a removal) selects its row. A new list (after the model's reset)
    // and a click beside the rows show the highlight again.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // The selection model exists only once setModel has run, so these connections must follow
        // it. An empty selection never clears the highlight; it is restored from the cell instead.
        const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
        if (chosen.isEmpty()) {
            showHighlight();
        } else {
            selectedProjectProvider_.set(model_->project(chosen.first().row()));
        }
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &ProjectManagerDialog::showHighlight);
    connect(&selectedProjectProvider_, &CellBase::changed, this, &ProjectManagerDialog::showHighlight);
    connect(&selectedProjectProvider_, &CellBase::changed, this, &ProjectManagerDialog::updateControls);
    connect(&uiEnabledProvider_, &CellBase::changed, this, &ProjectManagerDialog::updateControls);
    // Nothing has signalled yet, so the first state of the list and the buttons is set by hand.
    showHighlight();
    updateControls();
}

bool ProjectManagerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            removeHighlighted();
            return true;
        }
        // Enter chooses the highlighted project, as "Select" does (and only when it could).
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Asking the button keeps Enter under the same conditions as a click. The event is
            // consumed even when the button is disabled, and on release as well.
            if (event->type() == QEvent::KeyPress && selectButton_->isEnabled()) {
                selectProject();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ProjectManagerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    list_->setFocus();
}

void ProjectManagerDialog::addProject() {
    // Must come before the picker is called: a picker may answer immediately, and disabling after
    // that answer would leave the controls locked.
    uiEnabledProvider_.set(false);
    // The answer may also arrive after the dialog has been deleted; the guarded pointer is then
    // null and the answer is ignored.
    QPointer<ProjectManagerDialog> self(this);
    picker_(this, [self](const std::optional<QString>& chosen) {
        if (self) {
            self->addChosen(chosen);
        }
    });
}

void ProjectManagerDialog::addChosen(const std::optional<QString>& chosen) {
    // Runs for a cancelled pick too, as nothing else enables the controls again.
    uiEnabledProvider_.set(true);
    if (chosen) {
        // A null result leaves the highlight where it was. The new list and the new highlight each
        // trigger showHighlight, so the row gets selected whichever arrives last.
        if (ProjectPtr project =
                state_.projectListProvider.addProject(serverProjectPath(chosen->toStdString()))) {
            selectedProjectProvider_.set(std::move(project));
        }
    }
    list_->setFocus();
}

void ProjectManagerDialog::selectProject() {
    // Holds its own copy of the pointer, so the project stays the same one through the call below
    // whatever happens to the cell.
    const ProjectPtr project = selectedProjectProvider_.get();
    if (!project) {
        return;
    }
    state_.projectListProvider.selectProject(project);
    accept();
}

void ProjectManagerDialog::removeHighlighted() {
    // Works on a copy because removing the project can reset the model and run showHighlight in
    // the middle of the call.
    if (const ProjectPtr project = selectedProjectProvider_.get()) {
        state_.projectListProvider.removeProject(project);
    }
    // No neighbour inherits the highlight, so pressing Delete again does not remove the next
    // project.
    selectedProjectProvider_.set(nullptr);
}

void ProjectManagerDialog::showHighlight() {
    const int row = model_->rowOf(selectedProjectProvider_.get());
    QItemSelectionModel* selection = list_->selectionModel();
    if (row < 0) {
        // Drops the current row as well as the selection. If that signals an empty selection,
        // showHighlight runs once more, finds nothing left to clear, and the exchange ends.
        selection->clear();
        return;
    }
    const QModelIndex at = model_->index(row, 0);
    // Breaks the loop between cell and list: selecting the row writes the cell, which calls back
    // here, and this time the row is already current and selected.
    if (selection->currentIndex() != at || !selection->isSelected(at)) {
        selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    }
    list_->scrollTo(at);
}

void ProjectManagerDialog::updateControls() {
    const bool enabled = uiEnabledProvider_.get();
    // Blocks the mouse without disabling the list, since disabling it would take away its keyboard
    // focus.
    list_->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    addButton_->setEnabled(enabled);
    // This state also decides whether Enter on the list may choose.
    selectButton_->setEnabled(enabled && selectedProjectProvider_.get() != nullptr);
}

// Returns while the dialog is still open. The pointer is valid only until the dialog closes, so a
// caller that keeps it should guard it.
ProjectManagerDialog* showProjectManagerDialog(AppState& state, QWidget* parent) {
    auto* dialog = new ProjectManagerDialog(state, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    return dialog;
}

} // namespace corvane

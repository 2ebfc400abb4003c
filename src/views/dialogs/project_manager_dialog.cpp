#include "views/dialogs/project_manager_dialog.h"

#include "business/app_state.h"
#include "business/project_store.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/plain_label.h"
#include "views/dialogs/directory_picker_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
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
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    QObject::connect(picker, &QDialog::accepted, parent, [answer, picker] {
        if (*answer) {
            const QString chosen = picker->path();
            std::exchange(*answer, nullptr)(chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
        }
    });
    QObject::connect(picker, &QDialog::rejected, parent, [answer] {
        if (*answer) {
            std::exchange(*answer, nullptr)(std::nullopt);
        }
    });
    picker->open();
}

// The list box: a divider-coloured border with corner radius 6 around the rows.
class ListFrame : public QWidget {
public:
    explicit ListFrame(QWidget* child) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(child);
        setFixedHeight(kListHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Theme::divider(palette()));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// One row: the project's name and, 4 below, its path; highlighted when it is the selected project.
class ProjectTile : public QWidget {
public:
    ProjectTile(ProjectPtr project, const Cell<ProjectPtr>& selection, std::function<void()> onClick)
        : project_(std::move(project))
        , onClick_(std::move(onClick)) {
        setObjectName(QStringLiteral("projectTile"));
        // Restyled, not rebuilt, when the highlight moves: the click that moves it is still being
        // handled by one of the tiles.
        auto showSelection = [this, &selection] {
            selected_ = selection.get() == project_;
            update();
        };
        connect(&selection, &CellBase::changed, this, showSelection);
        showSelection();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 6, 12, 6);
        layout->setSpacing(4);
        auto* name = new PlainLabel(QString::fromStdString(project_->name));
        name->setFont(Theme::titleSmall(font()));
        auto* path = new PlainLabel(QString::fromStdString(project_->path));
        QPalette muted = path->palette();
        muted.setColor(QPalette::WindowText, Theme::mutedText(muted));
        path->setPalette(muted);
        for (QLabel* label : {name, path}) {
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            layout->addWidget(label);
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            onClick_();
        }
    }

    void paintEvent(QPaintEvent*) override {
        if (!selected_) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = DesktopColors::of(*this).accent.base;
        fill.setAlphaF(0.18);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 4, 4);
        p.setBrush(DesktopColors::of(*this).accent.base);
        p.drawRoundedRect(QRectF(5, 8, 3, height() - 16), 1.5, 1.5);
    }

private:
    ProjectPtr project_;
    bool selected_ = false;
    std::function<void()> onClick_;
};

} // namespace

ProjectManagerDialog::ProjectManagerDialog(AppState& state, QWidget* parent)
    : QDialog(parent)
    , state_(state)
    , picker_(pickDirectory)
    , selectedProjectProvider_(state.projectProvider.get())
    , list_(new QScrollArea)
    , addButton_(new QPushButton(QStringLiteral("Add Project")))
    , selectButton_(new QPushButton(QStringLiteral("Select"))) {
    setWindowTitle(QStringLiteral("Manage Projects"));
    setFixedWidth(kWidth);

    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFocusPolicy(Qt::StrongFocus);
    list_->viewport()->setAutoFillBackground(false);
    list_->installEventFilter(this);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(16, 16, 16, 4);
    content->addWidget(new ListFrame(list_));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 12, 16, 16);
    buttons->addWidget(addButton_);
    buttons->addStretch(1);
    buttons->addWidget(selectButton_);
    addButton_->setAutoDefault(false);
    selectButton_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(content);
    layout->addLayout(buttons);

    connect(addButton_, &QPushButton::clicked, this, &ProjectManagerDialog::addProject);
    connect(selectButton_, &QPushButton::clicked, this, &ProjectManagerDialog::selectProject);
    connect(&state_.projectListProvider, &CellBase::changed, this, &ProjectManagerDialog::rebuildList);
    connect(&selectedProjectProvider_, &CellBase::changed, this, &ProjectManagerDialog::updateControls);
    connect(&uiEnabledProvider_, &CellBase::changed, this, &ProjectManagerDialog::updateControls);
    rebuildList();
    updateControls();
}

bool ProjectManagerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            removeHighlighted();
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
    uiEnabledProvider_.set(false);
    QPointer<ProjectManagerDialog> self(this);
    picker_(this, [self](const std::optional<QString>& chosen) {
        if (self) {
            self->addChosen(chosen);
        }
    });
}

void ProjectManagerDialog::addChosen(const std::optional<QString>& chosen) {
    uiEnabledProvider_.set(true);
    if (chosen) {
        if (ProjectPtr project =
                state_.projectListProvider.addProject(serverProjectPath(chosen->toStdString()))) {
            selectedProjectProvider_.set(std::move(project));
        }
    }
    list_->setFocus();
}

void ProjectManagerDialog::selectProject() {
    const ProjectPtr project = selectedProjectProvider_.get();
    if (!project) {
        return;
    }
    state_.projectListProvider.selectProject(project);
    accept();
}

void ProjectManagerDialog::removeHighlighted() {
    if (const ProjectPtr project = selectedProjectProvider_.get()) {
        state_.projectListProvider.removeProject(project);
    }
    selectedProjectProvider_.set(nullptr);
}

void ProjectManagerDialog::rebuildList() {
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    for (const ProjectPtr& project : state_.projectListProvider.get()) {
        column->addWidget(new ProjectTile(project, selectedProjectProvider_,
                                          [this, project] { selectedProjectProvider_.set(project); }));
    }
    column->addStretch(1);
    if (QWidget* old = list_->takeWidget()) {
        old->deleteLater();
    }
    list_->setWidget(rows);
    rows->setAutoFillBackground(false); // setWidget() turns it on; the list box paints its own
}

void ProjectManagerDialog::updateControls() {
    const bool enabled = uiEnabledProvider_.get();
    list_->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    addButton_->setEnabled(enabled);
    selectButton_->setEnabled(enabled && selectedProjectProvider_.get() != nullptr);
}

ProjectManagerDialog* showProjectManagerDialog(AppState& state, QWidget* parent) {
    auto* dialog = new ProjectManagerDialog(state, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    return dialog;
}

} // namespace corvane

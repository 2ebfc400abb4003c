#pragma once

#include "business/project.h"
#include "state/cell.h"

#include <QDialog>

#include <functional>
#include <optional>

class QListView;
class QPushButton;

namespace corvane {

class AppState;
class ProjectListModel;

// "Manage Projects": adds project directories, removes them (Delete or Backspace on the list) and
// chooses the current project ("Select", or Enter on the list). Everything but the choice is stored
// at once. Up and Down move the highlight.
class ProjectManagerDialog : public QDialog {
    Q_OBJECT
public:
    // Asks the user for a directory and hands the answer (none when cancelled) to done, now or later.
    // The picker must not outlive parent: done is dropped when parent is gone.
    using DirectoryPicker =
        std::function<void(QWidget* parent, std::function<void(std::optional<QString>)> done)>;

    explicit ProjectManagerDialog(AppState& state, QWidget* parent = nullptr);

    // Replaces the platform's directory picker (tests).
    void setDirectoryPicker(DirectoryPicker picker) { picker_ = std::move(picker); }

    const ProjectPtr& highlightedProject() const { return selectedProjectProvider_.get(); }
    QListView* projectList() const { return list_; }
    ProjectListModel* projectModel() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addProject();
    void addChosen(const std::optional<QString>& chosen);
    void selectProject();
    void removeHighlighted();
    void showHighlight();
    void updateControls();

    AppState& state_;
    DirectoryPicker picker_;
    // Both start afresh with every opening: the current project highlighted, the controls enabled.
    Cell<ProjectPtr> selectedProjectProvider_;
    Cell<bool> uiEnabledProvider_{true};
    ProjectListModel* model_;
    QListView* list_;
    QPushButton* addButton_;
    QPushButton* selectButton_;
};

// Opens the dialog modally over parent; it deletes itself when closed.
ProjectManagerDialog* showProjectManagerDialog(AppState& state, QWidget* parent);

} // namespace corvane

#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

class AppState;

// "Editor": which editor opens the source links of stack frames (a preset or a command of the user's
// own) and, for the current project, the server path that stands for the project folder. Save keeps
// both in the preferences; Cancel and Esc leave them as they were.
class EditorSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditorSettingsDialog(AppState& state, QWidget* parent = nullptr);

    QComboBox* editorBox() const { return editor_; }
    QLineEdit* commandEdit() const { return command_; }
    QLineEdit* serverPathEdit() const { return serverPath_; }
    QPushButton* saveButton() const { return save_; }
    // The command a link would run, for an example frame; or why the custom command cannot run.
    QLabel* preview() const { return preview_; }

public Q_SLOTS:
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void update();

    AppState& state_;
    QComboBox* editor_;
    QLabel* commandLabel_;
    QLineEdit* command_;
    QLabel* commandHelp_;
    QLabel* preview_;
    QLineEdit* serverPath_;
    QPushButton* save_;
};

// Opens the dialog modal over parent (open(), no event loop of its own); it deletes itself when closed.
EditorSettingsDialog* showEditorSettingsDialog(AppState& state, QWidget* parent);

} // namespace corvane

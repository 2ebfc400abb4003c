#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace corvane {

class FolderTree;

// Asks for a folder: a tree of the file system's folders and the chosen path, editable. Qt's own
// file dialog keeps a history and its layout in a settings file of its own (QtProject.conf), and
// the tool writes nothing but its own preferences; this one remembers nothing.
class DirectoryPickerDialog : public QDialog {
    Q_OBJECT
public:
    // Starts at `start` (the home folder when empty or missing).
    explicit DirectoryPickerDialog(const QString& start, QWidget* parent = nullptr);

    // The folder "Choose" hands over: the field's text.
    QString path() const;
    void setPath(const QString& path);

private:
    void updateChoose();

    FolderTree* tree_;
    QLineEdit* field_;
    QPushButton* choose_;
};

} // namespace corvane

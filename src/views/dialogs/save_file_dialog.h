#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

class FolderTree;

// Asks where to save a file: a tree of the file system's folders, the folder and the file name,
// both editable. Qt's own file dialog keeps a history and its layout in a settings file of its own
// (QtProject.conf), and the tool writes nothing but its own preferences; this one remembers nothing.
// A name without the suffix gets it; a file that is there already is named, and "Save" says
// "Replace", so nothing is overwritten unseen.
class SaveFileDialog : public QDialog {
    Q_OBJECT
public:
    // Starts in `folder` (the home folder when empty or missing) with `name` in the name field; the
    // suffix ("json") is the one a name gets when it has none.
    SaveFileDialog(const QString& title, const QString& folder, const QString& name, const QString& suffix,
                   QWidget* parent = nullptr);

    // The file "Save" hands over: the folder and the name, with the suffix.
    QString filePath() const;
    void setFolder(const QString& folder);
    void setName(const QString& name);

private:
    void update();

    QString suffix_;
    FolderTree* tree_;
    QLineEdit* folder_;
    QLineEdit* name_;
    QLabel* replaces_;
    QPushButton* save_;
};

} // namespace corvane

#pragma once

#include <QTreeView>

class QFileSystemModel;
class QLineEdit;

namespace corvane {

// The file system's folders as a tree, for the dialogs that ask for a place (folder picker, save
// dialog): names only, sorted, Tab leaves it, and it remembers nothing between uses.
class FolderTree : public QTreeView {
    Q_OBJECT
public:
    explicit FolderTree(int height, QWidget* parent = nullptr);

    // Opens the tree down to `folder` and makes it the current row; a path that is not there is left.
    void showFolder(const QString& folder);
    // Each folder the user moves to is written into `field`.
    void follow(QLineEdit* field);

private:
    QFileSystemModel* model_;
};

} // namespace corvane

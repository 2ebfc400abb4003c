/*
 * Shows the folders of a read-only QFileSystemModel with all columns but the name hidden.
 * showFolder() moves the current row, and follow() passes such moves on to a line edit. A caller
 * that wants the starting folder written into its field therefore connects with follow() before it
 * calls showFolder().
 */
#include "views/dialogs/folder_tree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>

namespace corvane {

FolderTree::FolderTree(int height, QWidget* parent)
    : QTreeView(parent)
    , model_(new QFileSystemModel(this)) {
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    model_->setRootPath(QDir::rootPath());
    setModel(model_);
    setRootIndex(model_->index(QDir::rootPath()));
    // The name is all a folder needs; size, kind and date say nothing here.
    for (int column = 1; column < model_->columnCount(); ++column) {
        hideColumn(column);
    }
    header()->hide();
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setTabKeyNavigation(false);
    setFixedHeight(height);
    setAccessibleName(QStringLiteral("Folders"));
}

void FolderTree::showFolder(const QString& folder) {
    const QModelIndex index = model_->index(folder);
    if (!index.isValid()) {
        return;
    }
    expand(index.parent());
    setCurrentIndex(index);
    scrollTo(index);
}

void FolderTree::follow(QLineEdit* field) {
    // Tied to the selection model that setModel() made in the constructor: after another
    // setModel() the field would no longer follow. The connection ends with the field.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, field,
            [this, field](const QModelIndex& current) {
                if (current.isValid()) {
                    field->setText(QDir::toNativeSeparators(model_->filePath(current)));
                }
            });
}

} // namespace corvane

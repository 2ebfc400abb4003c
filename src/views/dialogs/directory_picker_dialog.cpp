#include "views/dialogs/directory_picker_dialog.h"

#include "views/common/plain_label.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace corvane {
namespace {
constexpr int kWidth = 560;
constexpr int kTreeHeight = 320;
} // namespace

DirectoryPickerDialog::DirectoryPickerDialog(const QString& start, QWidget* parent)
    : QDialog(parent)
    , model_(new QFileSystemModel(this))
    , tree_(new QTreeView)
    , field_(new QLineEdit)
    , choose_(new QPushButton(QStringLiteral("Choose"))) {
    setWindowTitle(QStringLiteral("Choose a Project Folder"));
    setFixedWidth(kWidth);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    model_->setRootPath(QDir::rootPath());

    tree_->setModel(model_);
    tree_->setRootIndex(model_->index(QDir::rootPath()));
    // The name is all a folder needs; size, kind and date say nothing here.
    for (int column = 1; column < model_->columnCount(); ++column) {
        tree_->hideColumn(column);
    }
    tree_->header()->hide();
    tree_->setSortingEnabled(true);
    tree_->sortByColumn(0, Qt::AscendingOrder);
    tree_->setTabKeyNavigation(false);
    tree_->setFixedHeight(kTreeHeight);
    tree_->setAccessibleName(QStringLiteral("Folders"));
    field_->setAccessibleName(QStringLiteral("Folder"));
    auto* fieldLabel = new PlainLabel(QStringLiteral("Folder:"));
    fieldLabel->setBuddy(field_);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    choose_->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(choose_, &QPushButton::clicked, this, &QDialog::accept);
    connect(field_, &QLineEdit::textChanged, this, &DirectoryPickerDialog::updateChoose);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    field_->setText(QDir::toNativeSeparators(model_->filePath(current)));
                }
            });

    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(fieldLabel);
    fieldRow->addWidget(field_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(choose_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(tree_);
    column->addLayout(fieldRow);
    column->addLayout(buttons);

    const QFileInfo info(start);
    setPath(!start.isEmpty() && info.isDir() ? info.absoluteFilePath() : QDir::homePath());
    tree_->setFocus();
}

QString DirectoryPickerDialog::path() const {
    return field_->text();
}

void DirectoryPickerDialog::setPath(const QString& path) {
    field_->setText(path);
    showInTree(path);
}

void DirectoryPickerDialog::showInTree(const QString& path) {
    const QModelIndex index = model_->index(path);
    if (!index.isValid()) {
        return;
    }
    tree_->expand(index.parent());
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

void DirectoryPickerDialog::updateChoose() {
    choose_->setEnabled(QFileInfo(field_->text()).isDir());
}

} // namespace corvane

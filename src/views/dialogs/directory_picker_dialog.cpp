/*
 * Lets the user choose a folder in a tree or by typing its path. The text field holds the result:
 * the tree is given the field to follow, each change of its text decides whether Choose is
 * enabled, and path() reads it back.
 */
#include "views/dialogs/directory_picker_dialog.h"

#include "views/common/plain_label.h"
#include "views/dialogs/folder_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {
namespace {
constexpr int kWidth = 560;
constexpr int kTreeHeight = 320;
} // namespace

DirectoryPickerDialog::DirectoryPickerDialog(const QString& start, QWidget* parent)
    : QDialog(parent)
    , tree_(new FolderTree(kTreeHeight))
    , field_(new QLineEdit)
    , choose_(new QPushButton(QStringLiteral("Choose"))) {
    setWindowTitle(QStringLiteral("Choose a Project Folder"));
    setFixedWidth(kWidth);
    field_->setAccessibleName(QStringLiteral("Folder"));
    auto* fieldLabel = new PlainLabel(QStringLiteral("Folder:"));
    fieldLabel->setBuddy(field_);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    // An auto-default button takes Enter while focused; without this, Enter on Cancel would not
    // choose.
    cancel->setAutoDefault(false);
    choose_->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(choose_, &QPushButton::clicked, this, &QDialog::accept);
    // Connected before setPath() below, so that the first path already sets the button's state.
    connect(field_, &QLineEdit::textChanged, this, &DirectoryPickerDialog::updateChoose);
    tree_->follow(field_);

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
    // An empty start, a file or a missing folder falls back to the home folder.
    setPath(!start.isEmpty() && info.isDir() ? info.absoluteFilePath() : QDir::homePath());
    tree_->setFocus();
}

QString DirectoryPickerDialog::path() const {
    return field_->text();
}

void DirectoryPickerDialog::setPath(const QString& path) {
    field_->setText(path);
    tree_->showFolder(path);
}

void DirectoryPickerDialog::updateChoose() {
    // Empty text is no folder and disables the button; a relative path is resolved against the
    // working directory.
    choose_->setEnabled(QFileInfo(field_->text()).isDir());
}

} // namespace corvane

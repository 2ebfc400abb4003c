/*
 * Lets the user pick a folder and a file name and works out the path they make. Both fields report
 * their edits to update(), which judges the path from filePath() and sets the save button and the
 * replacement notice from it. The constructor connects the fields before filling them, so the
 * first fill already runs that check. The dialog itself writes no file: it accepts or rejects, and
 * the caller reads filePath().
 */
#include "views/dialogs/save_file_dialog.h"

#include "views/common/plain_label.h"
#include "views/dialogs/folder_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {
namespace {
constexpr int kWidth = 560;
constexpr int kTreeHeight = 280;
} // namespace

SaveFileDialog::SaveFileDialog(const QString& title, const QString& folder, const QString& name,
                               const QString& suffix, QWidget* parent)
    : QDialog(parent)
    , suffix_(suffix)
    , tree_(new FolderTree(kTreeHeight))
    , folder_(new QLineEdit)
    , name_(new QLineEdit)
    , replaces_(new PlainLabel)
    , save_(new QPushButton(QStringLiteral("Save"))) {
    setWindowTitle(title);
    setFixedWidth(kWidth);
    folder_->setAccessibleName(QStringLiteral("Folder"));
    name_->setAccessibleName(QStringLiteral("File name"));
    replaces_->setWordWrap(true);
    replaces_->hide();

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    // A push button in a dialog becomes the default while it has focus unless this is off, and
    // then Enter would cancel instead of save.
    cancel->setAutoDefault(false);
    save_->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    connect(folder_, &QLineEdit::textChanged, this, &SaveFileDialog::update);
    connect(name_, &QLineEdit::textChanged, this, &SaveFileDialog::update);
    tree_->follow(folder_);

    auto* fields = new QFormLayout;
    auto* folderLabel = new PlainLabel(QStringLiteral("Folder:"));
    folderLabel->setBuddy(folder_);
    auto* nameLabel = new PlainLabel(QStringLiteral("File name:"));
    nameLabel->setBuddy(name_);
    fields->addRow(folderLabel, folder_);
    fields->addRow(nameLabel, name_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(tree_);
    column->addLayout(fields);
    column->addWidget(replaces_);
    column->addLayout(buttons);
    // The layouts above have already placed these widgets in the dialog; setTabOrder() needs both
    // of its widgets in one window.
    setTabOrder(tree_, folder_);
    setTabOrder(folder_, name_);
    setTabOrder(name_, cancel);
    setTabOrder(cancel, save_);

    const QFileInfo info(folder);
    setFolder(!folder.isEmpty() && info.isDir() ? info.absoluteFilePath() : QDir::homePath());
    setName(name);
    // Typing starts on the name, its base selected so a new name replaces it and keeps the suffix.
    name_->setFocus();
    // For "trace.old.json" this selects the 9 characters of "trace.old" and leaves ".json".
    name_->setSelection(0, int(QFileInfo(name).completeBaseName().size()));
}

QString SaveFileDialog::filePath() const {
    QString name = name_->text().trimmed();
    // With the suffix "json", "notes" becomes "notes.json" while "notes.txt" stays as typed.
    if (!suffix_.isEmpty() && QFileInfo(name).suffix().isEmpty()) {
        name += u'.' + suffix_;
    }
    return QDir(QDir::fromNativeSeparators(folder_->text())).filePath(name);
}

void SaveFileDialog::setFolder(const QString& folder) {
    folder_->setText(folder);
    tree_->showFolder(folder);
}

void SaveFileDialog::setName(const QString& name) {
    name_->setText(name);
}

// Hides QWidget::update(): a plain update() call in this class runs this check and requests no
// repaint.
void SaveFileDialog::update() {
    const QString name = name_->text().trimmed();
    // A name is one file in the folder: no separators, not a folder's own name.
    const bool nameUsable = !name.isEmpty() && !name.contains(u'/') && name != u"." && name != u"..";
    // Tested with the suffix added, so typing "notes" finds an existing "notes.json".
    const QFileInfo target(filePath());
    const bool folderThere = QFileInfo(QDir::fromNativeSeparators(folder_->text())).isDir();
    const bool replacing = nameUsable && folderThere && target.exists();
    // A folder that already has the target's name cannot be saved over, so it disables the button
    // too.
    save_->setEnabled(nameUsable && folderThere && !target.isDir());
    save_->setText(replacing ? QStringLiteral("Replace") : QStringLiteral("Save"));
    replaces_->setText(
        replacing ? QStringLiteral("\"%1\" is there already and will be replaced.").arg(target.fileName())
                  : QString());
    replaces_->setVisible(replacing);
    // Read back from the label, so this has to follow its setText().
    save_->setAccessibleDescription(replaces_->text());
}

} // namespace corvane

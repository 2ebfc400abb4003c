/*
 * Lets the user pick an editor or type a command of their own, with a live preview of what would
 * run. The constructor fills the fields from the state and then calls update(), which runs again
 * when the editor, the command text or the palette changes. From the fields it derives which rows
 * show, whether Save is enabled, the preview text and the dialog's height. Nothing is written to
 * the state before accept(), which reads the fields afresh.
 */
#include "views/dialogs/editor_settings_dialog.h"

#include "business/app_state.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/plain_label.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace corvane {
namespace {

// A word as a person would type it back: quoted when it holds white space or quotes.
QString shownWord(const std::string& word) {
    const QString text = QString::fromStdString(word);
    // An empty word is quoted too, or it would vanish from the joined preview, and so is a word
    // with a backslash.
    if (!text.isEmpty() && !text.contains(QRegularExpression(QStringLiteral("[\\s'\"\\\\]")))) {
        return text;
    }
    QString quoted = text;
    // Nothing can be escaped inside single quotes in a POSIX shell, so each quote closes the
    // string, adds an escaped quote and opens the string again: it's is shown as 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

EditorSettingsDialog::EditorSettingsDialog(AppState& state, QWidget* parent)
    : QDialog(parent)
    , state_(state)
    , editor_(new QComboBox)
    , commandLabel_(new PlainLabel(QStringLiteral("Command")))
    , command_(new QLineEdit)
    , commandHelp_(new PlainLabel(QStringLiteral(
          "{file}, {line}, {column} and {project} stand for the frame's file, its line and column, and the "
          "project folder. The command is split into words here and never run through a shell.")))
    , preview_(new QLabel)
    , serverPath_(new QLineEdit) {
    setWindowTitle(QStringLiteral("Editor"));
    setFixedWidth(520);
    setModal(true);

    // The id travels as the item's data, and update() and accept() turn it back into an
    // EditorKind. The kind therefore depends neither on an entry's position nor on its shown name.
    for (const EditorPreset& preset : kEditorPresets) {
        editor_->addItem(QString::fromUtf8(preset.name.data(), qsizetype(preset.name.size())),
                         QString::fromUtf8(preset.id.data(), qsizetype(preset.id.size())));
    }
    editor_->setAccessibleName(QStringLiteral("Editor"));
    command_->setAccessibleName(QStringLiteral("Custom command"));
    command_->setPlaceholderText(QStringLiteral("my-editor --goto {file}:{line}:{column}"));
    commandLabel_->setBuddy(command_);
    commandHelp_->setWordWrap(true);
    preview_->setWordWrap(true);
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    serverPath_->setAccessibleName(QStringLiteral("Server path"));
    serverPath_->setPlaceholderText(QStringLiteral("/app/"));

    // Labels left, fields right; help texts under their field.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    form->setColumnStretch(1, 1);
    const auto addRow = [form](QWidget* label, QWidget* field) {
        // rowCount() is the index just past the last row, so each call appends one. A null label
        // leaves column 0 empty, which puts a help text under its field.
        const int row = form->rowCount();
        if (label != nullptr) {
            form->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        form->addWidget(field, row, 1);
    };
    auto* editorLabel = new PlainLabel(QStringLiteral("Editor"));
    editorLabel->setBuddy(editor_);
    addRow(editorLabel, editor_);
    addRow(commandLabel_, command_);
    addRow(nullptr, commandHelp_);
    auto* runsLabel = new PlainLabel(QStringLiteral("Runs"));
    addRow(runsLabel, preview_);

    // The mapping belongs to the current project: without one there is nothing to map.
    const ProjectPtr& project = state_.projectProvider.get();
    auto* mapping = new PlainLabel(
        project ? QStringLiteral("When the server of %1 runs in a container or on another machine, the path "
                                 "it has for the project folder %2. Its file: frames then open here too.")
                      .arg(QString::fromStdString(project->name), QString::fromStdString(project->path))
                : QStringLiteral("Choose a project to map the server's paths to its folder."));
    mapping->setWordWrap(true);
    // No member holds this label; update() finds it again by this name to give it the muted
    // colour.
    mapping->setObjectName(QStringLiteral("mappingHelp"));
    auto* serverPathLabel = new PlainLabel(QStringLiteral("Server path"));
    serverPathLabel->setBuddy(serverPath_);
    addRow(serverPathLabel, serverPath_);
    addRow(nullptr, mapping);
    // Without a project the field is off, and accept() then leaves the stored prefix alone.
    serverPath_->setEnabled(project != nullptr);
    serverPath_->setText(QString::fromStdString(state_.serverPathPrefixProvider.get()));

    auto* buttons = new QDialogButtonBox;
    // save_ gets its value here and not in the initializer list, so update(), which switches it on
    // and off, must not be called earlier in this constructor.
    save_ = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    save_->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addLayout(form);
    layout->addWidget(buttons);

    const EditorChoice& chosen = state_.editorProvider.get();
    // findData() gives -1 for an id that is not in the list; the first entry is taken then, as
    // index -1 would leave the box without a choice.
    editor_->setCurrentIndex(
        std::max(0, editor_->findData(QString::fromUtf8(editorPreset(chosen.kind).id.data()))));
    command_->setText(QString::fromStdString(chosen.customCommand));
    // Connected only after the fields hold their stored values, so that filling them does not run
    // update() on a half-filled form; the call below runs it once for all.
    connect(editor_, &QComboBox::currentIndexChanged, this, &EditorSettingsDialog::update);
    connect(command_, &QLineEdit::textChanged, this, &EditorSettingsDialog::update);
    update();
}

// Hides the overloads of QWidget::update(): inside this class the name means this refresh, not a
// repaint, and connect() can take its address without a cast.
void EditorSettingsDialog::update() {
    // An id that names no kind falls back to Visual Studio Code, here and in accept() alike, so
    // that the preview and the saved choice agree.
    const EditorKind kind = editorKindFromId(editor_->currentData().toString().toStdString())
                                .value_or(EditorKind::visualStudioCode);
    const bool custom = kind == EditorKind::custom;
    commandLabel_->setVisible(custom);
    command_->setVisible(custom);
    commandHelp_->setVisible(custom);
    const std::string text = command_->text().toStdString();
    // The text is checked only for the custom kind: a broken command left in the hidden field does
    // not keep the user from saving a preset.
    const std::optional<std::string> problem = custom ? customCommandProblem(text) : std::nullopt;
    save_->setEnabled(!problem);
    const ProjectPtr& project = state_.projectProvider.get();
    // With no project, an example folder fills the place, so the preview can still be built.
    const std::string folder = project ? project->path : std::string("/path/to/project");
    if (problem) {
        QPalette red = palette();
        red.setColor(QPalette::WindowText, DesktopColors::of(*this).red.text);
        preview_->setPalette(red);
        preview_->setText(QString::fromStdString(*problem));
    } else {
        const std::optional<EditorCommand> command =
            editorCommand({kind, text}, {"lib/src/server.dart", 12, 5, folder});
        QStringList words{shownWord(command->program)};
        for (const std::string& argument : command->arguments) {
            words << shownWord(argument);
        }
        // Takes the red off again once the problem is solved.
        preview_->setPalette(palette());
        preview_->setText(words.join(u' '));
    }
    // The "Runs" label is not tied to the preview as a buddy, so the accessible name carries that
    // word itself.
    preview_->setAccessibleName(QStringLiteral("Runs: ") + preview_->text());

    // Help texts in the theme's muted text colour, which keeps its contrast in both appearances.
    QPalette muted = palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(palette()));
    commandHelp_->setPalette(muted);
    if (auto* mapping = findChild<QLabel*>(QStringLiteral("mappingHelp"))) {
        mapping->setPalette(muted);
    }
    // As tall as the wrapped texts at the dialog's width, with no gaps between the rows.
    if (layout() != nullptr) {
        // The width is fixed, so totalHeightForWidth() gives the height the wrapped texts need at
        // it. activate() comes first to make the layout take in rows just shown or hidden.
        layout()->activate();
        setFixedHeight(layout()->totalHeightForWidth(width()));
    }
}

void EditorSettingsDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // update() sets palettes on child labels only, not on the dialog itself, so it does not bring
    // this event back.
    if (event->type() == QEvent::PaletteChange) {
        update(); // the problem's red is the appearance's own
    }
}

void EditorSettingsDialog::accept() {
    const EditorKind kind = editorKindFromId(editor_->currentData().toString().toStdString())
                                .value_or(EditorKind::visualStudioCode);
    // Save is disabled while there is a problem, but accept() is a public slot and can be called
    // without the button, so the check is repeated; the dialog then stays open.
    if (kind == EditorKind::custom && customCommandProblem(command_->text().toStdString())) {
        return;
    }
    // The command text is stored along with a preset too, so it is back in its field when the user
    // returns to the custom kind.
    state_.editorProvider.set({kind, command_->text().trimmed().toStdString()});
    if (state_.projectProvider.get()) {
        state_.serverPathPrefixProvider.set(serverPath_->text().trimmed().toStdString());
    }
    QDialog::accept();
}

// The returned pointer is good only until the dialog closes; a caller that keeps it longer needs a
// QPointer.
EditorSettingsDialog* showEditorSettingsDialog(AppState& state, QWidget* parent) {
    auto* dialog = new EditorSettingsDialog(state, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace corvane

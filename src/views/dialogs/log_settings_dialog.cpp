/*
 * Edits the runtime settings that settings_ loads and sends them through LogSettingsActivity.
 * Three observed values drive the dialog: runtimeSettingsProvider picks the page shown,
 * overrideSelectionProvider_ says what is edited (null for the general settings) and has the
 * editor rebuilt, and busyProvider_ locks the controls while a call runs. Adding and deleting
 * overrides changes the loaded object in place, and start() passes that same object on. Save, the
 * timed saves and clearing the logs all go through start() to runCall().
 */
#include "views/dialogs/log_settings_dialog.h"

#include "business/app_state.h"
#include "extensions/log_settings_rules.h"
#include "views/common/activity_indicator.h"
#include "views/common/divider.h"
#include "views/common/error_container.h"
#include "views/common/plain_label.h"
#include "views/dialogs/confirm_dialog.h"
#include "views/dialogs/log_settings_list_model.h"
#include "views/dialogs/log_settings_list_view.h"
#include "views/dialogs/log_settings_override_dialog.h"
#include "views/dialogs/log_settings_pi.h"
#include "views/pages/error_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {

constexpr int kWidth = 600;
constexpr int kContentHeight = 350;
// The list of what to edit: 240 at most, narrower when the editor needs more room for its labels
// and controls in the 600-wide dialog.
constexpr int kMaxListWidth = 240;

} // namespace

// Returns while the question is still open; the caller gets the answer by connecting to the
// accepted signal.
ConfirmDialog* askClearLogs(QWidget* parent) {
    auto* confirm = new ConfirmDialog(QStringLiteral("Clear Logs"), 300, QStringLiteral("Cancel"),
                                      QStringLiteral("Clear"), QMargins(16, 16, 16, 16), parent);
    auto* text = new PlainLabel(QStringLiteral("Are you sure you want to clear all logs?"));
    text->setWordWrap(true);
    confirm->content()->addWidget(text);
    confirm->present(OutsideClick::closes);
    return confirm;
}

LogSettingsDialog::LogSettingsDialog(AppState& state, QWidget* parent)
    : QDialog(parent)
    , state_(state)
    , settings_(state)
    , content_(new QStackedWidget)
    , loading_(new ActivityIndicator)
    , panes_(new QWidget)
    , model_(new LogSettingsListModel(this))
    , list_(new LogSettingsListView(model_))
    , editorLayout_(new QVBoxLayout)
    , callErrorLayout_(new QVBoxLayout)
    , addOverrideButton_(new QPushButton(QStringLiteral("Add Override")))
    , clearLogsButton_(new QPushButton(QStringLiteral("Clear Logs")))
    , cancelButton_(new QPushButton(QStringLiteral("Cancel")))
    , saveButton_(new QPushButton(QStringLiteral("Save")))
    , saveForButton_(new QPushButton(QStringLiteral("Save for\u2026"))) {
    setWindowTitle(QStringLiteral("Log Settings"));
    setFixedWidth(kWidth);

    content_->setFixedSize(kWidth, kContentHeight);
    content_->addWidget(loading_);
    auto* panes = new QHBoxLayout(panes_);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    // The 1 is for the divider. An editor that prefers 380 leaves 600 - 1 - 380 = 219 for the
    // list; one that prefers 340 would leave 259, which is cut to 240.
    list_->setFixedWidth(std::min(kMaxListWidth, kWidth - 1 - LogSettingsPI::preferredWidth(font())));
    panes->addWidget(list_);
    panes->addWidget(new Divider(Qt::Vertical));
    editorLayout_->setContentsMargins(0, 0, 0, 0);
    panes->addLayout(editorLayout_, 1);
    content_->addWidget(panes_);

    callErrorLayout_->setContentsMargins(16, 0, 16, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 12, 16, 16);
    buttons->setSpacing(8);
    buttons->addWidget(addOverrideButton_);
    buttons->addWidget(clearLogsButton_);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(saveForButton_);
    buttons->addWidget(saveButton_);
    // Saved for a while: put back by itself when the time is up (see LogSettingsActivity).
    auto* durations = new QMenu(saveForButton_);
    const std::pair<const char*, std::optional<qint64>> choices[] = {{"15 Minutes", 15 * 60'000},
                                                                     {"1 Hour", 3'600'000},
                                                                     {"4 Hours", 4 * 3'600'000},
                                                                     {"Until I Revert", std::nullopt}};
    for (const auto& [text, forMs] : choices) {
        // The handler outlives choices, an array local to this constructor, so it captures a copy.
        // No value stands for a change without a time limit.
        const std::optional<qint64> duration = forMs;
        connect(durations->addAction(QString::fromUtf8(text)), &QAction::triggered, this,
                [this, duration] { start(LogSettingsActivity::Call::saveForAWhile, duration); });
    }
    saveForButton_->setMenu(durations);
    saveForButton_->setAccessibleName(QStringLiteral("Save for a while"));
    // Push buttons in a dialog are auto-default, and one with the focus would take Enter; with
    // that off, Enter stays with Save.
    for (QPushButton* button : {addOverrideButton_, clearLogsButton_, cancelButton_, saveForButton_}) {
        button->setAutoDefault(false);
    }
    saveButton_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_);
    layout->addWidget(new Divider(Qt::Horizontal));
    layout->addLayout(callErrorLayout_);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint, so it grows when an error appears above the buttons and
    // shrinks when the error goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(addOverrideButton_, &QPushButton::clicked, this, &LogSettingsDialog::openOverrideEditor);
    connect(clearLogsButton_, &QPushButton::clicked, this, &LogSettingsDialog::clearLogs);
    connect(cancelButton_, &QPushButton::clicked, this, &LogSettingsDialog::reject);
    connect(saveButton_, &QPushButton::clicked, this, &LogSettingsDialog::save);
    // Only the provider is set here; its change handler below brings both the list and the editor
    // into line.
    connect(list_, &LogSettingsListView::chosen, this,
            [this](const std::shared_ptr<LogSettingsOverride>& override) {
                overrideSelectionProvider_.set(override);
            });
    connect(list_, &LogSettingsListView::removeRequested, this, &LogSettingsDialog::deleteOverride);
    connect(list_, &LogSettingsListView::editRequested, this, [this] {
        if (editor_) {
            editor_->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(&settings_.runtimeSettingsProvider, &CellBase::changed, this,
            &LogSettingsDialog::showSettingsState);
    connect(&overrideSelectionProvider_, &CellBase::changed, this, [this] {
        list_->showSelection(overrideSelectionProvider_.get());
        showEditor();
    });
    connect(&busyProvider_, &CellBase::changed, this, &LogSettingsDialog::updateButtons);
    // The provider may hold its state already, with no change left to come, so the present state
    // is shown by hand.
    showSettingsState();
}

LogSettingsDialog::~LogSettingsDialog() = default;

// Null whenever the provider holds no data; the other methods take that as nothing to edit or
// send.
std::shared_ptr<RuntimeSettings> LogSettingsDialog::loadedSettings() const {
    const auto& value = settings_.runtimeSettingsProvider.get();
    return value.hasData() ? value.value() : nullptr;
}

void LogSettingsDialog::showSettingsState() {
    const AsyncValue<std::shared_ptr<RuntimeSettings>>& value = settings_.runtimeSettingsProvider.get();
    // Fresh settings never hold the override of earlier ones.
    overrideSelectionProvider_.set(nullptr);
    model_->setSettings(loadedSettings());
    // Not left to the provider's change handler, since the selection may have been null before.
    list_->showSelection(nullptr);
    if (errorPage_) {
        // Deferred: this may run inside the error page's own handler (its retry).
        content_->removeWidget(errorPage_);
        errorPage_->deleteLater();
        errorPage_ = nullptr;
    }
    if (value.isLoading()) {
        content_->setCurrentWidget(loading_);
    } else if (value.hasError()) {
        std::optional<std::string> trace;
        if (!value.stackTrace().empty()) {
            trace = value.stackTrace();
        }
        errorPage_ = new ErrorPage(state_, value.error(), trace);
        content_->addWidget(errorPage_);
        content_->setCurrentWidget(errorPage_);
    } else {
        // The editor is built before its page comes to the front, so the page does not appear
        // empty.
        showEditor();
        content_->setCurrentWidget(panes_);
    }
    updateButtons();
}

// Builds a new editor each time instead of refilling the old one, and leaves the pane empty while
// no settings are loaded.
void LogSettingsDialog::showEditor() {
    if (editor_) {
        // Deferred: the change of selection may come from a control of this very editor.
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
    }
    const std::shared_ptr<RuntimeSettings> settings = loadedSettings();
    if (!settings) {
        return;
    }
    const std::shared_ptr<LogSettingsOverride>& selected = overrideSelectionProvider_.get();
    // This copies a pointer, not the settings: the editor is given the very object that hangs in
    // the loaded settings, which start() later passes on.
    const std::shared_ptr<LogSettings> edited = selected ? selected->logSettings : settings->logSettings;
    if (!edited) {
        return; // decoded records always carry settings
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pi = new LogSettingsPI(edited, selected ? selected->method : std::nullopt);
    scroll->setWidget(pi);
    // editRequested puts the focus on editor_, which is the scroll area; the proxy hands it on to
    // the form inside.
    scroll->setFocusProxy(pi);
    editor_ = scroll;
    editorLayout_->addWidget(editor_);
    editor_->show();
}

// The result depends on the loaded settings and on busyProvider_, so it is called from
// showSettingsState() as well as on each change of busyProvider_.
void LogSettingsDialog::updateButtons() {
    const bool loaded = loadedSettings() != nullptr;
    const bool busy = busyProvider_.get();
    addOverrideButton_->setEnabled(loaded && !busy);
    clearLogsButton_->setEnabled(loaded && !busy);
    saveButton_->setEnabled(loaded && !busy);
    saveForButton_->setEnabled(loaded && !busy);
    // Cancel closes the dialog even while a call runs: the call goes on without it.
    cancelButton_->setEnabled(true);
    // What is being sent cannot be edited meanwhile.
    content_->setEnabled(!busy);
}

// Replaces an earlier error; an empty text only clears it, as start() does before a call. The old
// box is hidden first because deleteLater() removes it only once control is back in the event
// loop.
void LogSettingsDialog::showCallError(const QString& text) {
    if (callError_) {
        callError_->hide();
        callError_->deleteLater();
        callError_ = nullptr;
    }
    if (!text.isEmpty()) {
        callError_ = new ErrorContainer(text);
        callErrorLayout_->addWidget(callError_);
        callError_->show();
    }
}

void LogSettingsDialog::openOverrideEditor() {
    if (!loadedSettings()) {
        return;
    }
    // open() does not wait for an answer: the choice arrives later through overrideChosen, and
    // until then the settings are untouched.
    auto* editor = new LogSettingsOverrideDialog(state_, this);
    connect(editor, &LogSettingsOverrideDialog::overrideChosen, this, &LogSettingsDialog::addOverride);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
}

void LogSettingsDialog::addOverride(const std::string& endpoint, const std::optional<std::string>& method) {
    const std::shared_ptr<RuntimeSettings> settings = loadedSettings();
    if (!settings) {
        return;
    }
    // The qualifier is needed: inside the class the plain name finds this member and not the free
    // function.
    const AddedOverride added = corvane::addOverride(*settings, endpoint, method);
    if (added.created) {
        model_->setSettings(settings);
        // Shows the selection still in force on the refilled list; the move to the added override
        // follows through the provider.
        list_->showSelection(overrideSelectionProvider_.get());
    }
    overrideSelectionProvider_.set(added.override);
    // Also when it was selected already: a new one may sort below the visible part of the list.
    list_->showSelection(added.override);
}

// Nothing is sent here: the override leaves the loaded settings, and the change goes out with them
// at the next save.
void LogSettingsDialog::deleteOverride(const std::shared_ptr<LogSettingsOverride>& override) {
    const std::shared_ptr<RuntimeSettings> settings = loadedSettings();
    if (!settings || !override) {
        return;
    }
    // Shared pointers compare by address, so this takes out that very object and not another one
    // with equal contents.
    std::erase(settings->logSettingsOverrides, override);
    model_->setSettings(settings);
    overrideSelectionProvider_.set(nullptr);
    list_->showSelection(nullptr);
    // Called directly so that the editor is rebuilt even when nothing was selected and the
    // provider has no change to report. A second rebuild only replaces the first.
    showEditor();
}

void LogSettingsDialog::clearLogs() {
    ConfirmDialog* confirm = askClearLogs(this);
    // The logs are cleared only on a yes. start() then tests the settings and the busy flag
    // itself, as both may have changed while the question was open.
    connect(confirm, &QDialog::accepted, this, [this] { start(LogSettingsActivity::Call::clearLogs); });
}

void LogSettingsDialog::save() {
    start(LogSettingsActivity::Call::save);
}

// forMs is used only by saveForAWhile. A request made while another call runs is dropped, not
// queued.
void LogSettingsDialog::start(LogSettingsActivity::Call call, std::optional<qint64> forMs) {
    std::shared_ptr<RuntimeSettings> settings = loadedSettings();
    if (!settings || busyProvider_.get()) {
        return;
    }
    showCallError({});
    // Must come before runCall(): a QCoro task starts at once and may finish before it returns,
    // and setting the flag afterwards would leave the dialog locked.
    busyProvider_.set(true);
    runCall(QPointer<LogSettingsDialog>(this), QPointer<LogSettingsActivity>(&state_.logSettingsActivity()),
            call, state_.projectConfigProvider.get(), std::move(settings), forMs);
}

// The dialog can be deleted while the call is awaited, so everything comes in by value and the
// dialog is reached only through self, which turns null when it goes.
QCoro::Task<>
LogSettingsDialog::runCall(QPointer<LogSettingsDialog> self, QPointer<LogSettingsActivity> activity,
                           LogSettingsActivity::Call call, std::shared_ptr<ConfigHandler> config,
                           std::shared_ptr<RuntimeSettings> settings, std::optional<qint64> forMs) {
    if (!activity) {
        co_return;
    }
    LogSettingsActivity::Outcome outcome;
    if (call == LogSettingsActivity::Call::saveForAWhile) {
        outcome = co_await activity->saveForAWhile(config, settings, forMs);
    } else {
        outcome = co_await activity->run(call, config, settings);
    }
    // Cancel stays enabled during a call, so the dialog may be gone by now; the call has run to
    // its end, but there is nowhere to show the outcome.
    if (!self) {
        co_return;
    }
    // Unlocks the controls after success and failure alike, which matters wherever the dialog
    // stays open.
    self->busyProvider_.set(false);
    if (!outcome.ok) {
        // The edits stay as they are, so the user can save again.
        self->showCallError(QString::fromStdString(outcome.text));
    } else if (call != LogSettingsActivity::Call::clearLogs) {
        // A successful save closes the dialog. After clearing the logs it stays open, so edits not
        // yet saved are kept.
        self->accept();
    }
}

// open() returns at once, and closing the dialog deletes it, even in the middle of a call; the
// self pointer in runCall() allows for that.
void showLogSettingsDialog(AppState& state, QWidget* parent) {
    auto* dialog = new LogSettingsDialog(state, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace corvane

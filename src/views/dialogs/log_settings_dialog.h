#pragma once

#include "business/log_settings_activity.h"
#include "business/runtime_settings_state.h"
#include "protocol/service/log_settings_override.h"
#include "state/cell.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace corvane {

class AppState;
class ConfigHandler;
class ConfirmDialog;
class LogSettingsListModel;
class LogSettingsListView;

// "Log Settings": edits the connected server's runtime log settings in place (the global settings and
// the endpoint and method overrides) and saves them back whole; "Clear Logs" deletes every stored log
// on the server after a confirmation. Every opening fetches the settings anew with "Global" selected,
// so closing without saving discards the edits. A save or clear never holds the dialog: Cancel and
// Esc close it while the call goes on, and the window's status bar tells how it ended.
class LogSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // A successful "Clear Logs" is announced by the run's LogSettingsActivity (logsCleared), which
    // outlives the dialog.
    explicit LogSettingsDialog(AppState& state, QWidget* parent = nullptr);
    ~LogSettingsDialog() override;

    // The settings being edited; null until they are loaded.
    std::shared_ptr<RuntimeSettings> loadedSettings() const;
    // The override being edited, or null for the global settings.
    const std::shared_ptr<LogSettingsOverride>& selectedOverride() const {
        return overrideSelectionProvider_.get();
    }
    LogSettingsListView* list() const { return list_; }
    // True while a save or clear started here waits for the server.
    bool isBusy() const { return busyProvider_.get(); }

    // Selects the override of this endpoint and method, made with the defaults when there is none.
    void addOverride(const std::string& endpoint, const std::optional<std::string>& method);
    void deleteOverride(const std::shared_ptr<LogSettingsOverride>& override);

private:
    void showSettingsState();
    void showEditor();
    void updateButtons();
    void showCallError(const QString& text);

    void openOverrideEditor();
    void clearLogs();
    void save();
    void start(LogSettingsActivity::Call call, std::optional<qint64> forMs = std::nullopt);
    // Runs the call through the run's activity, so that it outlives the dialog; the dialog, if still
    // open, shows a failure and closes after a successful save.
    static QCoro::Task<> runCall(QPointer<LogSettingsDialog> self, QPointer<LogSettingsActivity> activity,
                                 LogSettingsActivity::Call call, std::shared_ptr<ConfigHandler> config,
                                 std::shared_ptr<RuntimeSettings> settings, std::optional<qint64> forMs);

    AppState& state_;
    RuntimeSettingsState settings_;
    // The override being edited, none for the global settings.
    Cell<std::shared_ptr<LogSettingsOverride>> overrideSelectionProvider_;
    // True while Save or Clear Logs waits for the server.
    Cell<bool> busyProvider_{false};

    QStackedWidget* content_;
    QWidget* loading_;
    QWidget* errorPage_ = nullptr;
    QWidget* panes_;
    LogSettingsListModel* model_;
    LogSettingsListView* list_;
    QVBoxLayout* editorLayout_;
    QWidget* editor_ = nullptr;
    QWidget* callError_ = nullptr;
    QVBoxLayout* callErrorLayout_;
    QPushButton* addOverrideButton_;
    QPushButton* clearLogsButton_;
    QPushButton* cancelButton_;
    QPushButton* saveButton_;
    QPushButton* saveForButton_;
};

// Opens the dialog over parent with open(); it deletes itself when closed.
void showLogSettingsDialog(AppState& state, QWidget* parent);

// The question "Clear Logs" asks first, shown over parent; accepted() means "Clear". A click outside
// it closes it as neither answer: nothing is cleared.
ConfirmDialog* askClearLogs(QWidget* parent);

} // namespace corvane

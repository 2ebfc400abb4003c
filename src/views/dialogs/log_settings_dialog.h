#pragma once

#include "business/runtime_settings_state.h"
#include "protocol/service/log_settings_override.h"
#include "state/cell.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPushButton;
class QVBoxLayout;

namespace corvane {

class AppState;
class ConfigHandler;

// "Log Settings": edits the connected server's runtime log settings in place (the global settings and
// the endpoint and method overrides) and saves them back whole; "Clear Logs" deletes every stored log
// on the server after a confirmation. Every opening fetches the settings anew with "Global" selected,
// so closing without saving discards the edits.
class LogSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // onLogsCleared runs after the server has cleared its logs, so that the sessions behind the dialog
    // are fetched again.
    LogSettingsDialog(AppState& state, std::function<void()> onLogsCleared, QWidget* parent = nullptr);
    ~LogSettingsDialog() override;

    // The settings being edited; null until they are loaded.
    std::shared_ptr<RuntimeSettings> loadedSettings() const;
    // The override being edited, or null for the global settings.
    const std::shared_ptr<LogSettingsOverride>& selectedOverride() const {
        return overrideSelectionProvider_.get();
    }

public Q_SLOTS:
    // Ignored while a call to the server runs: its outcome is shown here.
    void reject() override;

private:
    class OverrideList;
    class LogSettingsPI;

    void showSettingsState();
    void showEditor();
    void updateButtons();
    void showCallError(const QString& text);

    void openOverrideEditor();
    void addOverride(const std::string& endpoint, const std::optional<std::string>& method);
    void deleteOverride(const std::shared_ptr<LogSettingsOverride>& override);
    void clearLogs();
    void save();

    static QCoro::Task<> saveSettings(QPointer<LogSettingsDialog> self, std::shared_ptr<ConfigHandler> config,
                                      std::shared_ptr<RuntimeSettings> settings);
    static QCoro::Task<> clearAllLogs(QPointer<LogSettingsDialog> self,
                                      std::shared_ptr<ConfigHandler> config);

    AppState& state_;
    std::function<void()> onLogsCleared_;
    RuntimeSettingsState settings_;
    // The override being edited, none for the global settings.
    Cell<std::shared_ptr<LogSettingsOverride>> overrideSelectionProvider_;
    // True while Save or Clear Logs waits for the server.
    Cell<bool> busyProvider_{false};

    QWidget* content_;
    QVBoxLayout* contentLayout_;
    QWidget* shown_ = nullptr;
    OverrideList* list_ = nullptr;
    QWidget* editorHolder_ = nullptr;
    QWidget* editor_ = nullptr;
    QWidget* callError_ = nullptr;
    QVBoxLayout* callErrorLayout_;
    QPushButton* addOverrideButton_;
    QPushButton* clearLogsButton_;
    QPushButton* cancelButton_;
    QPushButton* saveButton_;
};

// Opens the dialog over parent with open(); it deletes itself when closed.
void showLogSettingsDialog(AppState& state, QWidget* parent, std::function<void()> onLogsCleared);

} // namespace corvane

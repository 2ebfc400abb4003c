#pragma once

#include "protocol/service/log_settings_override.h"

#include <QListView>

#include <memory>

namespace corvane {

class LogSettingsListModel;

// The list on the left of the log settings dialog. Up/Down move between "Global" and the overrides
// (headers are skipped), Enter asks to edit the current row, Delete and the close mark ask to remove
// the current override.
class LogSettingsListView : public QListView {
    Q_OBJECT
public:
    explicit LogSettingsListView(LogSettingsListModel* model, QWidget* parent = nullptr);

    LogSettingsListModel* rows() const { return model_; }
    // Makes the override (null: "Global") the current and selected row, and scrolls it into sight.
    void showSelection(const std::shared_ptr<LogSettingsOverride>& override);

Q_SIGNALS:
    // The user moved to another row; null for "Global".
    void chosen(const std::shared_ptr<LogSettingsOverride>& override);
    void editRequested();
    void removeRequested(const std::shared_ptr<LogSettingsOverride>& override);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void reportCurrent(const QModelIndex& current);

    LogSettingsListModel* model_;
    bool showing_ = false;
};

} // namespace corvane

#pragma once

#include "extensions/log_settings_rules.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

namespace corvane {

// The rows of the log settings dialog's list: "Global", the headers and the overrides. It also knows
// the selected override, so that each row's spoken text says whether it is the one being edited.
class LogSettingsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1 };

    explicit LogSettingsListModel(QObject* parent = nullptr);

    // Shows the rows of these settings; call again after their overrides changed.
    void setSettings(std::shared_ptr<RuntimeSettings> settings);
    void setSelected(std::shared_ptr<LogSettingsOverride> selected);

    const LogSettingsListRow* rowAt(int row) const;
    // The row of the override, or of "Global" for null; -1 when it is not listed.
    int rowOf(const std::shared_ptr<LogSettingsOverride>& override) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::shared_ptr<RuntimeSettings> settings_;
    std::vector<LogSettingsListRow> rows_;
    std::shared_ptr<LogSettingsOverride> selected_;
};

} // namespace corvane

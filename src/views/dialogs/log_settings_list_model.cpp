#include "views/dialogs/log_settings_list_model.h"

namespace corvane {

LogSettingsListModel::LogSettingsListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void LogSettingsListModel::setSettings(std::shared_ptr<RuntimeSettings> settings) {
    beginResetModel();
    settings_ = std::move(settings);
    rows_ = settings_ ? logSettingsListRows(*settings_) : std::vector<LogSettingsListRow>{};
    endResetModel();
}

void LogSettingsListModel::setSelected(std::shared_ptr<LogSettingsOverride> selected) {
    if (selected == selected_) {
        return;
    }
    const int before = rowOf(selected_);
    selected_ = std::move(selected);
    for (const int row : {before, rowOf(selected_)}) {
        if (row >= 0) {
            Q_EMIT dataChanged(index(row), index(row), {Qt::AccessibleTextRole});
        }
    }
}

const LogSettingsListRow* LogSettingsListModel::rowAt(int row) const {
    return row >= 0 && row < int(rows_.size()) ? &rows_[std::size_t(row)] : nullptr;
}

int LogSettingsListModel::rowOf(const std::shared_ptr<LogSettingsOverride>& override) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const LogSettingsListRow& row = rows_[i];
        if (row.kind != LogSettingsListRow::Kind::header && row.override == override) {
            return int(i);
        }
    }
    return -1;
}

int LogSettingsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant LogSettingsListModel::data(const QModelIndex& index, int role) const {
    const LogSettingsListRow* row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row) {
        return {};
    }
    using Kind = LogSettingsListRow::Kind;
    const QString text = QString::fromStdString(row->text);
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ToolTipRole:
        return row->kind == Kind::override ? QVariant(text) : QVariant();
    case KindRole:
        return int(row->kind);
    case Qt::AccessibleTextRole: {
        if (row->kind == Kind::header) {
            return text;
        }
        QString spoken = row->kind == Kind::global ? QStringLiteral("Global settings")
                         : row->override->method   ? QStringLiteral("Method override ") + text
                                                   : QStringLiteral("Endpoint override ") + text;
        spoken +=
            row->override == selected_ ? QStringLiteral(", selected") : QStringLiteral(", not selected");
        return spoken;
    }
    default:
        return {};
    }
}

Qt::ItemFlags LogSettingsListModel::flags(const QModelIndex& index) const {
    const LogSettingsListRow* row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row) {
        return Qt::NoItemFlags;
    }
    // A header is neither chosen nor stepped onto.
    if (row->kind == LogSettingsListRow::Kind::header) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace corvane

#pragma once

#include "protocol/service/session_log_info.h"

#include <QWidget>

#include <memory>

namespace corvane {

class AppState;

// The inspector beside the session table: the chosen session, or "Nothing selected". 400 wide, with
// a divider along its left edge. Rebuilt by the page whenever the selection changes.
class SessionLogProperties : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;

    SessionLogProperties(AppState& state, std::shared_ptr<SessionLogInfo> session, QWidget* parent = nullptr);

    const std::shared_ptr<SessionLogInfo>& session() const { return session_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& state_;
    std::shared_ptr<SessionLogInfo> session_;
};

} // namespace corvane

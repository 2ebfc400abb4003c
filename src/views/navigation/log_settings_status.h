#pragma once

#include <QLabel>

namespace corvane {

class AppState;

// The status bar's word on log settings: how the latest save or clear ended ("Log settings of
// shop_server (development) saved", "Saving failed: ..."), also when the dialog that started it is
// long closed. Failures are shown in red; the text is the label's accessible name.
class LogSettingsStatus : public QLabel {
    Q_OBJECT
public:
    explicit LogSettingsStatus(AppState& state, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    AppState& state_;
    bool recolouring_ = false;
};

} // namespace corvane

#pragma once

#include <QWidget>

namespace corvane {

class AppState;

// The signed-in content. When start-up found no current project, the project manager opens once,
// after the first frame of the first home view of the run.
class Home : public QWidget {
    Q_OBJECT
public:
    explicit Home(AppState& state, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
};

} // namespace corvane

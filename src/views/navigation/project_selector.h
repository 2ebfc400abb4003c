#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace corvane {

class AppState;

// The status bar under the main page: the run mode, the project manager and the current project.
class ProjectSelector : public QWidget {
    Q_OBJECT
public:
    explicit ProjectSelector(AppState& state, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    AppState& state_;
    QComboBox* runMode_;
    QLabel* projectName_;
};

} // namespace corvane

#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace corvane {

class AppState;

// A bar above the home page that says which projects were dropped from the list because their
// configuration failed to load, and why; otherwise a project would simply vanish for someone who
// never sees standard output. It stays until dismissed or until a project connects.
class ProjectRemovalNotice : public QWidget {
    Q_OBJECT
public:
    explicit ProjectRemovalNotice(AppState& state, QWidget* parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showRemovals();
    void restyle();

    AppState& state_;
    QLabel* icon_;
    QLabel* text_;
    QToolButton* dismiss_;
};

} // namespace corvane

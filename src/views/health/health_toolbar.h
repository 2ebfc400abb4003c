#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace corvane {

class AppState;
class HealthRangeHistory;
class HealthState;

// The health page's toolbar: refresh, Back and Forward through the ranges seen, Zoom out, and on the
// right the span button. It opens a menu of the three spans, Zoom out and "Custom range…" (two
// date-time fields); choosing one sets the span, which fetches again.
class HealthToolbar : public QWidget {
    Q_OBJECT
public:
    HealthToolbar(AppState& state, HealthState& health, HealthRangeHistory& history,
                  QWidget* parent = nullptr);

    QToolButton* refreshButton() const { return refresh_; }
    QPushButton* spanButton() const { return span_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    QToolButton* zoomOutButton() const { return zoomOut_; }
    // The Auto-refresh switch (checkable).
    QToolButton* autoRefreshButton() const { return autoRefresh_; }
    // The custom range dialog while it is open, else null.
    QWidget* customRangeDialog() const;
    void openCustomRange();
    // The span menu while it is open (made on first use).
    QMenu* spanMenu() const { return menu_; }
    void openSpanMenu();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSpan();
    void showHistory();
    void restyle();

    AppState& state_;
    HealthRangeHistory& history_;
    QToolButton* refresh_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* zoomOut_;
    QToolButton* autoRefresh_;
    QPushButton* span_;
    QLabel* spanName_;
    QLabel* dropDown_;
    QMenu* menu_ = nullptr;
    QAction* zoomOutItem_ = nullptr;
    QPointer<QWidget> dialog_;
};

} // namespace corvane

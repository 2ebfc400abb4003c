#include "views/navigation/main_navigation_page.h"

#include "views/logs/log_viewer.h"

#include <QLabel>

namespace corvane {
namespace {

QWidget* placeholder(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    return label;
}

} // namespace

QWidget* createMainNavigationPage(MainNavigation page, AppState& state, QWidget* parent) {
    switch (page) {
    case MainNavigation::sessions:
        return new LogViewer(state, parent);
    case MainNavigation::health:
        return placeholder(QStringLiteral("Health page coming soon"), parent);
    case MainNavigation::database:
        break;
    }
    return new QWidget(parent);
}

} // namespace corvane

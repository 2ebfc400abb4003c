#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace corvane {

// Runs `then` once, on the event loop turn after `window` (or any widget in it) has first been
// painted, or after `latest` if it has not painted by then. For start-up work that the first frame
// does not need: done before it, it would only hold the frame up.
void afterFirstPaint(QWidget& window, std::chrono::milliseconds latest, std::function<void()> then);

} // namespace corvane

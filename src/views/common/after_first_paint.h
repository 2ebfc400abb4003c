#pragma once

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace corvane {

// Runs `then` once, `settle` after `window` (or any widget in it) has first been painted, or after
// `latest` if it has not painted by then. For start-up work that the first frame does not need:
// done before it, it would only hold the frame up; done right after it, it would hold up what the
// frame itself set going.
void afterFirstPaint(QWidget& window, std::chrono::milliseconds settle, std::chrono::milliseconds latest,
                     std::function<void()> then);

} // namespace corvane

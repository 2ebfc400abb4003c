#pragma once

class QPushButton;

namespace corvane {

class AppState;

// Marks a "Log Settings" button while a temporary change of the current project is on: a dot after
// its text, and the change in its tooltip and accessible description.
void markLogSettingsButton(QPushButton* button, AppState& state);

} // namespace corvane

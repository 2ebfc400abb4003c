#pragma once

class QLayout;
class QWidget;

namespace corvane {

// How a page drops the content it replaces (its loading, error or data view): hidden at once, so it
// is never painted or focused again, taken out of `layout` (when given) so the replacement takes its
// place, and deleted once control is back in the event loop. Never at once: the change that replaces
// it may come from the old content itself (its button, a cell it watches), with its code still on
// the stack. Does nothing for null.
void retireWidget(QWidget* widget, QLayout* layout = nullptr);

} // namespace corvane

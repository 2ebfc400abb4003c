/*
 * Stacks an error box and, if a trace was given, a StackTracePanel in one column, which is filled
 * once in the constructor.
 */
#include "views/exceptions/exception_property.h"

#include "views/common/error_container.h"
#include "views/exceptions/stack_trace_panel.h"

#include <QVBoxLayout>

namespace corvane {

ExceptionProperty::ExceptionProperty(AppState& state, const QString& error,
                                     const std::optional<QString>& stackTrace, int horizontalPadding,
                                     QWidget* parent)
    : QWidget(parent)
    , errorBox_(new ErrorContainer(error)) {
    // Read as one block: what failed, then its parts (the error box and the trace).
    setAccessibleName(QStringLiteral("Exception"));
    setAccessibleDescription(error);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    layout->setSpacing(0);
    layout->addWidget(errorBox_);
    // Tests for presence, not for text: an empty trace still gets its panel. The gap below belongs
    // to the panel, so an error alone ends at its box.
    if (stackTrace) {
        layout->addWidget(new StackTracePanel(state, *stackTrace));
        layout->addSpacing(8);
    }
}

} // namespace corvane

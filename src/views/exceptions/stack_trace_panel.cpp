#include "views/exceptions/stack_trace_panel.h"

#include "business/app_state.h"
#include "extensions/stack_trace.h"
#include "views/common/divider.h"
#include "views/common/rounded_container.h"
#include "views/exceptions/stack_trace_entry.h"

#include <QCheckBox>
#include <QDir>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane {
namespace {
constexpr int kMaxListHeight = 200;
}

StackTracePanel::StackTracePanel(AppState& state, const QString& stackTrace, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , stackTrace_(stackTrace)
    , scroll_(new QScrollArea)
    , simplifyBox_(new QCheckBox(QStringLiteral("Simplify stack trace"))) {
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new RoundedContainer(scroll_, QMargins()));
    layout->addWidget(simplifyBox_);

    simplifyBox_->setChecked(simplify_);
    connect(simplifyBox_, &QCheckBox::toggled, this, &StackTracePanel::setSimplify);
    // Links depend on the current project's name.
    connect(&state_.projectProvider, &CellBase::changed, this, &StackTracePanel::rebuild);
    rebuild();
}

void StackTracePanel::setSimplify(bool simplify) {
    if (simplify == simplify_) {
        return;
    }
    simplify_ = simplify;
    simplifyBox_->setChecked(simplify);
    rebuild();
}

void StackTracePanel::rebuild() {
    StackTrace trace = StackTrace::parse(stackTrace_.toStdString());
    if (simplify_) {
        trace = trace.simplified(QDir::currentPath().toStdString());
    }

    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto& frames = trace.frames();
    for (size_t i = 0; i < frames.size(); ++i) {
        column->addWidget(new StackTraceEntry(state_, frames[i], list));
        if (i + 1 < frames.size()) {
            column->addWidget(new Divider(Qt::Horizontal, list));
        }
    }
    column->addStretch(1);
    delete scroll_->takeWidget();
    scroll_->setWidget(list);
    list->setAutoFillBackground(false); // setWidget() turns it on; the rounded box paints the card
    // As tall as the frames, up to the limit; beyond it the list scrolls.
    scroll_->setFixedHeight(std::min(list->sizeHint().height(), kMaxListHeight));
}

} // namespace corvane

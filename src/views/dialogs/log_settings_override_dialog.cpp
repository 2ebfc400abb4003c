#include "views/dialogs/log_settings_override_dialog.h"

#include "business/app_state.h"
#include "views/common/plain_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane {
namespace {

constexpr int kWidth = 300;

// Fills a drop-down with the first entry (value "") and the names, and selects `selected`.
void fill(QComboBox& box, const QString& first, const std::vector<std::string>& names,
          const std::string& selected) {
    // Clearing and refilling moves the current index, which would otherwise be signalled as if the
    // choice had changed.
    const QSignalBlocker quiet(&box);
    box.clear();
    box.addItem(first, QString());
    for (const std::string& name : names) {
        const QString text = QString::fromStdString(name);
        box.addItem(text, text);
    }
    // The first entry takes index 0, so with names {a, b} a selection of b gives 2. A name that is
    // not in the list gives -1, and the first entry is shown instead.
    const int index = box.findData(QString::fromStdString(selected));
    box.setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

LogSettingsOverrideDialog::LogSettingsOverrideDialog(AppState& state, QWidget* parent)
    : QDialog(parent)
    , state_(state)
    , endpoint_(new QComboBox)
    , method_(new QComboBox)
    , addButton_(new QPushButton(QStringLiteral("Add"))) {
    setWindowTitle(QStringLiteral("Add Override"));
    setFixedWidth(kWidth);

    auto* endpointLabel = new PlainLabel(QStringLiteral("Endpoint"));
    endpointLabel->setBuddy(endpoint_);
    endpoint_->setAccessibleName(QStringLiteral("Endpoint"));
    auto* methodLabel = new PlainLabel(QStringLiteral("Method"));
    methodLabel->setBuddy(method_);
    method_->setAccessibleName(QStringLiteral("Method"));

    auto* content = new QVBoxLayout;
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(4);
    content->addWidget(endpointLabel);
    content->addWidget(endpoint_);
    content->addSpacing(16);
    content->addWidget(methodLabel);
    content->addWidget(method_);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    addButton_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 16);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(addButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(content);
    layout->addLayout(buttons);

    connect(endpoint_, &QComboBox::activated, this, [this](int index) {
        endpointProvider_.set(endpoint_->itemData(index).toString().toStdString());
        methodProvider_.set("");
    });
    connect(method_, &QComboBox::activated, this,
            [this](int index) { methodProvider_.set(method_->itemData(index).toString().toStdString()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(addButton_, &QPushButton::clicked, this, &LogSettingsOverrideDialog::add);

    AsyncCell<ProtocolInfo>& catalogue = state_.protocolInfoProvider();
    for (const CellBase* cell : std::initializer_list<const CellBase*>{
             &state_.projectConfigProvider, &catalogue, &endpointProvider_, &methodProvider_}) {
        connect(cell, &CellBase::changed, this, &LogSettingsOverrideDialog::rebuild);
    }
    rebuild();
}

void LogSettingsOverrideDialog::rebuild() {
    // While the catalogue loads or has failed, nothing can be chosen.
    const AsyncValue<ProtocolInfo>& value = state_.protocolInfoProvider().get();
    const ProtocolInfo& catalogue = value.hasData() ? value.value() : ProtocolInfo::empty();
    const std::string& endpoint = endpointProvider_.get();
    fill(*endpoint_, QStringLiteral("Select one"), catalogue.endpoints, endpoint);
    static const std::vector<std::string> none;
    // Methods are listed only once an endpoint is chosen; until then the box offers just "Any".
    fill(*method_, QStringLiteral("Any"), endpoint.empty() ? none : catalogue.methodsOf(endpoint),
         methodProvider_.get());
    addButton_->setEnabled(!endpoint.empty());
}

void LogSettingsOverrideDialog::add() {
    const std::string endpoint = endpointProvider_.get();
    if (endpoint.empty()) {
        return;
    }
    std::optional<std::string> method;
    if (!methodProvider_.get().empty()) {
        method = methodProvider_.get();
    }
    Q_EMIT overrideChosen(endpoint, method);
    accept();
}

} // namespace corvane

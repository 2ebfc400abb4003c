#include "theme/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QWidget>

namespace corvane {
namespace {

// The sizes given are for the usual 10-point system font. A user who set a larger one needs larger
// text: the code styles grow by as much.
qreal followSystemSize(qreal pointSize) {
    const qreal system = QGuiApplication::font().pointSizeF();
    return system > 10.0 ? pointSize + (system - 10.0) : pointSize;
}

// JetBrains Mono when installed, else the system's fixed-width font.
QFont mono(qreal pointSize) {
    QFont font(QStringLiteral("JetBrains Mono"));
    font.setFamilies(
        {QStringLiteral("JetBrains Mono"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    font.setPointSizeF(followSystemSize(pointSize));
    return font;
}

} // namespace

Fonts Fonts::of(Appearance appearance) {
    return appearance == Appearance::dark ? fontsDark() : fontsLight();
}

Fonts Fonts::of(const QWidget& widget) {
    return of(Theme::appearanceOf(widget));
}

Fonts Fonts::fontsLight() {
    return {{mono(10.5), Qt::black}, {mono(10.0), Qt::black}};
}

Fonts Fonts::fontsDark() {
    return {{mono(10.5), Qt::white}, {mono(10.0), Qt::white}};
}

} // namespace corvane

/*
 * Holds one fixed colour set per appearance and picks between them, for a widget by its palette.
 */
#include "theme/desktop_colors.h"

namespace corvane {
namespace {

// Values are 0xAARRGGBB; fromRgba() keeps the alpha byte.
DesktopColor pair(QRgb base, QRgb text) {
    return {QColor::fromRgba(base), QColor::fromRgba(text)};
}

} // namespace

const DesktopColors& DesktopColors::of(Appearance appearance) {
    // The pairs follow the member order: accent, red, orange, green, grey. Both sets are built
    // once, so returned references stay valid.
    static const DesktopColors light{pair(0xFF3578F6, 0xFF0B59ED), pair(0xFFCE4745, 0xFFB1312F),
                                     pair(0xFFE78839, 0xFFD36E1A), pair(0xFF78B856, 0xFF609A41),
                                     pair(0xFF989898, 0xFF7F7F7F)};
    static const DesktopColors dark{pair(0xFF3578F6, 0xFF6699F8), pair(0xFFEC5F5D, 0xFFF18C8B),
                                    pair(0xFFE88839, 0xFFEDA367), pair(0xFF78B856, 0xFF95C77A),
                                    pair(0xFF989898, 0xFFB2B2B2)};
    return appearance == Appearance::dark ? dark : light;
}

const DesktopColors& DesktopColors::of(const QWidget& widget) {
    return of(Theme::appearanceOf(widget));
}

} // namespace corvane

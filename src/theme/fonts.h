#pragma once

#include "theme/theme.h"

#include <QColor>
#include <QFont>

namespace corvane {

struct TextStyle {
    QFont font;
    QColor color;
};

// The two monospaced text styles, black on the light and white on the dark appearance.
class Fonts {
public:
    TextStyle code;      // 10.5 pt: log entries, queries, entry dialogs
    TextStyle codeSmall; // 10 pt: stack-trace lines, which recolour it

    static Fonts of(Appearance appearance);
    static Fonts of(const QWidget& widget);

private:
    static Fonts fontsLight();
    static Fonts fontsDark();
};

} // namespace corvane

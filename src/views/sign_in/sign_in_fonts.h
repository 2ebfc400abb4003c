#pragma once

#include <QFont>

namespace corvane {

// The small body text of the sign-in form: explanations under the consent boxes and error lines.
struct SignInFonts {
    static QFont smallBody(const QFont& base) {
        QFont font = base;
        font.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() * 0.88 : 8.0);
        return font;
    }
};

} // namespace corvane

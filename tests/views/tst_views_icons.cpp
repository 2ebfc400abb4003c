// An icon of Icons answers every request as an icon holding both of its pixmaps (device pixel ratios
// 1 and 2, the checked state in its own colour) does, though it draws each pixmap only when asked.

#include "views/common/icons.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace corvane;

// Makes both enums known to the meta-type system, through which the data table stores and fetches
// its mode and state columns.
Q_DECLARE_METATYPE(QIcon::Mode)
Q_DECLARE_METATYPE(QIcon::State)

namespace {

constexpr int kSize = 16;
// The two colours differ clearly, so a pixmap drawn for the wrong state fails the comparison of
// images.
const QColor kInk(40, 60, 200);
const QColor kOnInk(20, 160, 60);

// The icon as it was built before: every pixmap drawn up front.
QIcon drawnUpFront(Icons::Kind kind, const QColor& onColor) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(Icons::pixmap(kind, kInk, kSize, ratio), QIcon::Normal, QIcon::Off);
        // An invalid colour means no checked look: no On pixmap is added, and QIcon then answers a
        // request for On with the Off one.
        if (onColor.isValid()) {
            icon.addPixmap(Icons::pixmap(kind, onColor, kSize, ratio), QIcon::Normal, QIcon::On);
        }
    }
    return icon;
}

// Paints through QIcon::paint instead of asking for a pixmap. The image has size times ratio
// pixels but keeps logical coordinates: 16 at ratio 1.5 gives 24 x 24 pixels, still painted into a
// 16 x 16 rectangle.
QImage painted(const QIcon& icon, const QSize& size, qreal ratio, QIcon::Mode mode, QIcon::State state) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels; without the fill neither the comparison nor the count
    // of inked pixels would mean anything.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode, state);
    return image;
}

int inkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Counts a pixel with any opacity at all, so faint smoothed edges are ink too.
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return inked;
}

} // namespace

// Each slot is a test; the one ending in _data fills the rows that the test of the same name runs
// through.
class TestIcons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersAsTheIconWithBothPixmaps_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("toggles");
        QTest::addColumn<int>("asked");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::addColumn<QIcon::State>("state");
        const auto refresh = int(Icons::Kind::refresh);
        const auto follow = int(Icons::Kind::follow);
        QTest::newRow("own size, ratio 1") << refresh << false << kSize << 1.0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("own size, ratio 2") << refresh << false << kSize << 2.0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("ratio 1.5") << refresh << false << kSize << 1.5 << QIcon::Normal << QIcon::Off;
        QTest::newRow("smaller") << refresh << false << 12 << 1.0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("larger") << refresh << false << 24 << 1.0 << QIcon::Normal << QIcon::Off;
        // Asks for 96 pixels where the larger pixmap holds 32. QIcon does not enlarge pixmaps, so
        // the size of the answer matters as much as its content.
        QTest::newRow("much larger, ratio 2") << refresh << false << 48 << 2.0 << QIcon::Normal << QIcon::Off;
        // Neither icon is given a disabled pixmap; it is derived from the normal one, and has to
        // come out the same.
        QTest::newRow("disabled") << refresh << false << kSize << 1.0 << QIcon::Disabled << QIcon::Off;
        QTest::newRow("disabled, ratio 2")
            << refresh << false << kSize << 2.0 << QIcon::Disabled << QIcon::Off;
        QTest::newRow("active") << refresh << false << kSize << 1.0 << QIcon::Active << QIcon::Off;
        QTest::newRow("checked, one colour")
            << refresh << false << kSize << 1.0 << QIcon::Normal << QIcon::On;
        QTest::newRow("toggle, off") << follow << true << kSize << 1.0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("toggle, on") << follow << true << kSize << 1.0 << QIcon::Normal << QIcon::On;
        QTest::newRow("toggle, on, ratio 2") << follow << true << kSize << 2.0 << QIcon::Normal << QIcon::On;
        QTest::newRow("toggle, on, disabled")
            << follow << true << kSize << 1.0 << QIcon::Disabled << QIcon::On;
    }

    void answersAsTheIconWithBothPixmaps() {
        QFETCH(int, kind);
        QFETCH(bool, toggles);
        QFETCH(int, asked);
        QFETCH(qreal, ratio);
        QFETCH(QIcon::Mode, mode);
        QFETCH(QIcon::State, state);
        const QColor onColor = toggles ? kOnInk : QColor();
        const QIcon expected = drawnUpFront(Icons::Kind(kind), onColor);
        const QIcon icon = Icons::icon(Icons::Kind(kind), kInk, kSize, onColor);
        const QSize size(asked, asked);

        QVERIFY(!icon.isNull());
        // Asked before any pixmap is requested, so the size cannot depend on one drawn earlier.
        QCOMPARE(icon.actualSize(size, mode, state), expected.actualSize(size, mode, state));
        const QPixmap pixmap = icon.pixmap(size, ratio, mode, state);
        const QPixmap expectedPixmap = expected.pixmap(size, ratio, mode, state);
        QCOMPARE(pixmap.size(), expectedPixmap.size());
        QCOMPARE(pixmap.devicePixelRatio(), expectedPixmap.devicePixelRatio());
        // Images of different formats compare unequal even with the same pixels, hence the common
        // format.
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32),
                 expectedPixmap.toImage().convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(painted(icon, size, ratio, mode, state), painted(expected, size, ratio, mode, state));
        // Not two blank images: the symbol shows.
        QVERIFY(inkedPixels(painted(icon, size, ratio, mode, state)) > 0);
    }

    // A copy (as a button keeps) and the original each answer alike, whichever was asked first.
    void copiesAnswerAlike() {
        const QIcon icon = Icons::icon(Icons::Kind::follow, kInk, kSize, kOnInk);
        const QIcon copy = icon;
        const QImage first = icon.pixmap(QSize(kSize, kSize), 2.0, QIcon::Normal, QIcon::On).toImage();
        QCOMPARE(copy.pixmap(QSize(kSize, kSize), 2.0, QIcon::Normal, QIcon::On).toImage(), first);
        // Guards the comparison above: an icon that ignored its state would also answer alike for
        // copy and original.
        QVERIFY(icon.pixmap(QSize(kSize, kSize), 1.0, QIcon::Normal, QIcon::Off).toImage() !=
                icon.pixmap(QSize(kSize, kSize), 1.0, QIcon::Normal, QIcon::On).toImage());
    }
};

QTEST_MAIN(TestIcons)
#include "tst_views_icons.moc"

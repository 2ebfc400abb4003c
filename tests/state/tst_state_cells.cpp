#include "state/async_cell.h"
#include "state/cell.h"
#include "state/computed_cell.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

using namespace corvane;

namespace {

// Resolves after the given delay with the given value, or throws when value is negative.
QCoro::Task<int> delayed(int ms, int value) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    if (value < 0) {
        throw std::runtime_error("negative input");
    }
    co_return value;
}

// Resolves after the given delay and records that it got to its end.
QCoro::Task<int> finishing(int ms, bool* finished) {
    const int value = co_await delayed(ms, 1);
    *finished = true;
    co_return value;
}

} // namespace

class TestStateCells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settableNotifiesOnlyRealChanges() {
        Cell<int> cell(1);
        QSignalSpy spy(&cell, &CellBase::changed);
        QVERIFY(!cell.set(1));
        QCOMPARE(spy.count(), 0);
        QVERIFY(cell.set(2));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(cell.get(), 2);
    }

    void recordsCompareByIdentity() {
        auto a = std::make_shared<int>(5);
        auto b = std::make_shared<int>(5); // equal content, different object
        Cell<std::shared_ptr<int>> cell(a);
        QSignalSpy spy(&cell, &CellBase::changed);
        QVERIFY(!cell.set(a));
        QVERIFY(cell.set(b));
        QCOMPARE(spy.count(), 1);
    }

    void computedFollowsInputsAndSkipsEqualResults() {
        Cell<int> a(1);
        Cell<int> b(10);
        int computations = 0;
        ComputedCell<int> sum(
            [&] {
                ++computations;
                return a.get() + b.get();
            },
            {&a, &b});
        QCOMPARE(sum.get(), 11);
        QSignalSpy spy(&sum, &CellBase::changed);
        a.set(2);
        QCOMPARE(sum.get(), 12);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(computations, 2);

        // The input changes but the result stays: recomputed, not re-notified.
        ComputedCell<bool> isEven([&] { return a.get() % 2 == 0; }, {&a});
        QSignalSpy evenSpy(&isEven, &CellBase::changed);
        a.set(4);
        QCOMPARE(evenSpy.count(), 0);
        QCOMPARE(sum.get(), 14);
        a.set(5);
        QCOMPARE(evenSpy.count(), 1);
        QCOMPARE(isEven.get(), false);
    }

    void asyncStartsLoadingOnEveryComputationAndDeliversData() {
        Cell<int> input(7);
        AsyncCell<int> cell([&]() -> QCoro::Task<int> { return delayed(10, input.get() * 2); }, {&input});
        QVERIFY(cell.get().isLoading());
        QTRY_VERIFY(cell.get().hasData());
        QCOMPARE(cell.get().value(), 14);

        input.set(8);
        QVERIFY(cell.get().isLoading()); // the previous data is not kept
        QTRY_VERIFY(cell.get().hasData());
        QCOMPARE(cell.get().value(), 16);
    }

    void asyncDropsSupersededResult() {
        // The first computation is slow, the second fast: only the second may be shown, and the
        // slow one must not overwrite it when it finally arrives.
        int call = 0;
        AsyncCell<int> cell(
            [&]() -> QCoro::Task<int> {
                ++call;
                return call == 1 ? delayed(150, 1) : delayed(5, 2);
            },
            {});
        cell.refresh();
        QSignalSpy spy(&cell, &CellBase::changed);
        QTRY_VERIFY(cell.get().hasData());
        QCOMPARE(cell.get().value(), 2);
        QTest::qWait(250);
        QCOMPARE(cell.get().value(), 2);
        QCOMPARE(spy.count(), 1);
    }

    void asyncShowsErrorsAndRecoversOnRefresh() {
        Cell<int> input(-1);
        AsyncCell<int> cell([&]() -> QCoro::Task<int> { return delayed(1, input.get()); }, {&input});
        QTRY_VERIFY(cell.get().hasError());
        QCOMPARE(errorText(cell.get().error()), std::string("negative input"));
        input.set(4);
        QTRY_VERIFY(cell.get().hasData());
        QCOMPARE(cell.get().value(), 4);
    }

    // The computation outlives its cell and runs to its end without touching it (the sanitizer
    // build would report a touch of the freed cell).
    void asyncCellDestroyedWhileLoadingIsSafe() {
        bool finished = false;
        auto cell = std::make_unique<AsyncCell<int>>(
            [&finished]() -> QCoro::Task<int> { return finishing(20, &finished); },
            std::initializer_list<const CellBase*>{});
        QVERIFY(cell->get().isLoading());
        cell.reset();
        QVERIFY(!finished);
        QTRY_VERIFY(finished);
    }
};

QTEST_GUILESS_MAIN(TestStateCells)
#include "tst_state_cells.moc"

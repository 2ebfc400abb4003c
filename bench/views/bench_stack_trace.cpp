// The stack-trace view with a trace of 10,000 frames: opening it (parse, model, first paint) and
// toggling "Simplify stack trace" (fold or unfold, relayout, paint). Target: under 100 ms each.
#include "business/app_state.h"
#include "business/preferences.h"
#include "business/project_store.h"
#include "business/startup.h"
#include "views/exceptions/stack_trace_panel.h"

#include <QListView>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>

using namespace corvane;

namespace {

constexpr int kFrames = 10'000;

// Runs of project, framework and runtime frames, as deep asynchronous servers produce them.
QString longTrace() {
    QString trace;
    trace.reserve(kFrames * 80);
    for (int i = 0; i < kFrames; ++i) {
        const int kind = (i / 5) % 3;
        QString uri = kind == 0   ? QString("package:shop_server/src/endpoints/order_%1.dart").arg(i % 17)
                      : kind == 1 ? QString("package:corvane/src/server/session_%1.dart").arg(i % 11)
                                  : QString("dart:async-patch/zone_%1.dart").arg(i % 7);
        trace += QString("#%1      Member%1.call.<anonymous closure> (%2:%3:%4)\n")
                     .arg(i)
                     .arg(uri)
                     .arg(i % 400 + 1)
                     .arg(i % 80 + 1);
    }
    return trace;
}

struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<AppState> state;
    QString trace = longTrace();

    Setup() {
        const QString project = dir.path() + "/shop_server";
        QDir().mkpath(project + "/config");
        const auto write = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(text);
            }
        };
        write(project + "/pubspec.yaml", "name: shop_server\n");
        write(project + "/config/generator.yaml", "type: server\n");
        write(project + "/config/development.yaml", "insightsServer:\n  port: 8081\n  publicHost: "
                                                    "127.0.0.1\n  publicPort: 1\n  publicScheme: http\n");
        prefs = std::make_unique<Preferences>(dir.path() + "/prefs.ini");
        prefs->setProjects({project});
        prefs->setCurrentProjectPath(project);
        std::ostringstream out;
        state = std::make_unique<AppState>(
            *prefs, loadStartupState(*prefs, {}, out, dir.path().toStdString()), nullptr);
    }
};

// Made in main, inside the application's lifetime.
Setup* current = nullptr;

Setup& setup() {
    return *current;
}

void BM_OpenStackTrace(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        StackTracePanel panel(*s.state, s.trace);
        panel.resize(800, 300);
        panel.list()->doItemsLayout(); // the view would lay out its rows on the next turn
        const QPixmap painted = panel.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    state.SetLabel("10,000 frames, simplified");
}
BENCHMARK(BM_OpenStackTrace)->Unit(benchmark::kMillisecond);

void BM_ToggleSimplify(benchmark::State& state) {
    Setup& s = setup();
    StackTracePanel panel(*s.state, s.trace);
    panel.resize(800, 300);
    (void)panel.grab();
    for (auto _ : state) {
        panel.setSimplify(!panel.simplify());
        panel.list()->doItemsLayout();
        const QPixmap painted = panel.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    state.SetLabel("10,000 frames, full <-> simplified");
}
BENCHMARK(BM_ToggleSimplify)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup shared;
    current = &shared;
    benchmark::Initialize(&argc, argv);
    // The rows' diagnostic lines (standard output) would drown the figures: the figures go to the
    // real standard output, the lines nowhere.
    std::ostream results(std::cout.rdbuf());
    std::ostringstream diagnostics;
    std::cout.rdbuf(diagnostics.rdbuf());
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&results);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout.rdbuf(results.rdbuf());
    benchmark::Shutdown();
    return 0;
}

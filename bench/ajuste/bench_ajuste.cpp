// The wrap of one long detail field of 30 mm at 8 points in the report's font: a word without
// blanks (an imported detail, a pasted code) of 2,000 and 20,000 characters, and its twin of the
// same length with a blank every ten characters, from 200 to 200,000 characters, beside the same
// text laid out by Qt in one layout (the most the wrap should cost). The lines are checked against
// the text's length: a wrap that lost or repeated characters ends the run with exit code 3.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>
#include <cstdlib>
#include <string>

#include "report/reporte.h"

namespace {

std::string Texto(std::size_t largo, bool blancos) {
    std::string t;
    t.reserve(largo);
    for (std::size_t i = 0; i < largo; ++i) t += blancos && i % 10 == 9 ? ' ' : static_cast<char>('a' + i % 26);
    return t;
}

void BM_Ajuste(benchmark::State& state) {
    const auto largo = static_cast<std::size_t>(state.range(0));
    const bool blancos = state.range(1) != 0;
    const std::string texto = Texto(largo, blancos);
    const QFont fuente = vorlan::report::FuenteMedida("DejaVu Sans", 8, false);
    std::size_t lineas = 0;
    for (auto _ : state) {
        const auto l = vorlan::report::LineasAjustadas(texto, 30, 8, &fuente);
        std::size_t caracteres = 0;
        for (const auto& x : l) caracteres += x.size();
        // Every character but the blanks at the lines' ends is on a line.
        if (caracteres > largo || caracteres + l.size() < largo) std::exit(3);
        lineas = l.size();
    }
    state.SetLabel((blancos ? "con blancos, " : "sin blancos, ") + std::to_string(lineas) + " lines");
}

// The yardstick: the same text laid out by Qt in one layout, every line of it, in the same box.
void BM_UnaDisposicion(benchmark::State& state) {
    const auto largo = static_cast<std::size_t>(state.range(0));
    const QString texto = QString::fromStdString(Texto(largo, state.range(1) != 0));
    const QFont fuente = vorlan::report::FuenteMedida("DejaVu Sans", 8, false);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::size_t lineas = 0;
    for (auto _ : state) {
        QTextLayout layout(texto, fuente);
        layout.setTextOption(opcion);
        layout.beginLayout();
        lineas = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(30 * 0.95 / (25.4 / 72.0) * 10.0);
            ++lineas;
        }
        layout.endLayout();
    }
    state.SetLabel(std::to_string(lineas) + " lines");
}

} // namespace

BENCHMARK(BM_Ajuste)
    ->ArgsProduct({{200, 600, 1000, 1500, 2000, 20000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_UnaDisposicion)
    ->ArgsProduct({{200, 600, 1000, 1500, 2000, 20000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The trial balance exported to a workbook holds in every amount cell the decimal the report
// prints: each number cell read back as written in the file, against the printed text of the
// same item of the laid-out report.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "frmRBComprobacion.h"
#include "plugins/estados_prueba.h"
#include "sheet/sheet.h"

namespace vorlan::test {
namespace {

using plugins::frmRBComprobacion;

// A printed amount ("9,360.20", "-15.00") or a cell's decimal text ("9360.2") as one plain
// decimal without grouping and without trailing zeros: "9360.2", "-15".
std::string Plano(std::string t) {
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    if (t.size() > 2 && t.front() == '(' && t.back() == ')') t = "-" + t.substr(1, t.size() - 2);
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    return t == "-0" ? "0" : t;
}

class ExportacionComprobacion : public EstadosPrueba {};

TEST_F(ExportacionComprobacion, CadaImporteDelLibroEsElImpreso) {
    ui::ScriptedMessages guion;
    frmRBComprobacion d(parametros("Formato_3_17"));
    d.show();
    ASSERT_TRUE(d.Form_Activate());
    // The ten columns, national and foreign currency, the month and the accumulated.
    for (const int moneda : {0, 1})
        for (const int mes : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "moneda " << moneda << " acumulado " << mes);
            QTest::mouseClick(d.opColumnas(1), Qt::LeftButton);
            QTest::mouseClick(d.opMoneda(moneda), Qt::LeftButton);
            QTest::mouseClick(d.opMes(mes), Qt::LeftButton);
            ASSERT_TRUE(d.opColumnas(1)->isChecked() && d.opMoneda(moneda)->isChecked() && d.opMes(mes)->isChecked());
            const auto doc = Documento(d);
            ASSERT_TRUE(doc);
            const auto archivo = report::ExportarXlsx(*doc, tmp.path() / ("comprobacion" + std::to_string(moneda * 2 + mes) + ".xlsx"));
            const auto libro = sheet::LeerXlsx(archivo);
            ASSERT_FALSE(libro.hojas.empty());
            const auto& filas = libro.hojas[0].filas;
            std::size_t importes = 0;
            bool totales = false;
            for (std::size_t r = 0; r < doc->filas.size(); ++r) {
                // The printed amounts of the line, left to right, and the number cells of its row.
                std::vector<std::pair<double, std::string>> impresos;
                for (const auto& c : doc->filas[r]) {
                    if (c.texto == "TOTALES" || c.texto == "SUMAS IGUALES") totales = true;
                    using K = db::Value::Kind;
                    if (c.valor.kind() == K::Currency || c.valor.kind() == K::Double || c.valor.kind() == K::Integer)
                        impresos.emplace_back(c.x, c.texto.empty() ? "0" : Plano(c.texto));   // a zero printed blank
                }
                std::stable_sort(impresos.begin(), impresos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                std::vector<std::string> escritos, esperados;
                for (const auto& [x, t] : impresos) esperados.push_back(t);
                if (r < filas.size())
                    for (const auto& [columna, celda] : filas[r].entradas())
                        if (celda.tipo == sheet::Celda::Tipo::Numero) escritos.push_back(celda.texto.str());
                // A cell holds the printed decimal itself, never a longer approximation of it.
                EXPECT_EQ(escritos, esperados) << "fila " << r;
                importes += esperados.size();
            }
            EXPECT_TRUE(totales);
            EXPECT_GT(importes, 20u);
        }
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

} // namespace
} // namespace vorlan::test

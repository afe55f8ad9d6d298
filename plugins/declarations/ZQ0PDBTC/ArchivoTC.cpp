/*
 * Exports one calendar year of rates from the company's "Ca" table in date order, formatting both
 * rates with Tasa000 before the writer puts the file on disk.
 */
#include "ArchivoTC.h"

#include <cmath>

#include "db/currency.h"
#include "db/text.h"

namespace vorlan::plugins::pdb {

// Takes the digits from whole thousandths: 3.4567 becomes 3457 and prints "3.457", 0.05 prints
// ".050". The sign goes when rounding leaves zero, so -0.0004 prints ".000".
std::string Tasa000(double tasa) {
    const double r = db::roundDecimals(tasa, 3, db::Rounding::HalfAwayFromZero);
    const long long milesimas = std::llround(std::fabs(r) * 1000.0);
    const long long entero = milesimas / 1000;
    return std::string(r < 0 && milesimas != 0 ? "-" : "") + (entero == 0 ? std::string() : std::to_string(entero)) +
           "." + db::text::padLeft(std::to_string(milesimas % 1000), 3, '0');
}

ResultadoArchivo GenerarArchivoTC(const SesionPDB& s, const std::filesystem::path& carpeta) {
    VerificarCarpeta(carpeta);
    ResultadoArchivo r;
    r.archivo = carpeta / (s.ruc + ".TC");
    const int ano = std::stoi(s.ano);
    // The upper bound is exclusive, so a 31 December value with a time of day still belongs to the
    // year.
    auto q = s.empresa->prepare("SELECT Fecha, Compra, Venta FROM " + TablaExistente(*s.empresa, "Ca") +
                                " WHERE Fecha >= ?1 AND Fecha < ?2 ORDER BY Fecha");
    q.bind(1, db::Value(*db::Date::make(ano, 1, 1)));
    q.bind(2, db::Value(*db::Date::make(ano + 1, 1, 1)));
    common::ple::EscritorPLE escritor(3);
    std::vector<std::string> f(4);
    while (q.step()) {
        const db::Date fecha = q.column(0).toDate();
        f[1] = fecha.display();
        // A null rate is written as ".000", not left empty.
        f[2] = Tasa000(q.column(1).isNull() ? 0.0 : q.column(1).toDouble());
        f[3] = Tasa000(q.column(2).isNull() ? 0.0 : q.column(2).toDouble());
        escritor.Registro(f);
    }
    const auto e = escritor.Escribir(r.archivo);
    r.lineas = e.lineas;
    r.sinEquivalente = e.sinEquivalente;
    return r;
}

} // namespace vorlan::plugins::pdb

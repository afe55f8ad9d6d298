#pragma once
// What the query and report benchmarks share: the run's folder, the year they read (the company's
// auxiliaries table, a chart in the posting mix and `total` journal lines of the generated year
// written month by month), its balances rebuilt by the recovery, the queries' work database and
// the floor every query is measured against: one plain read of the lines it shows.
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "anio.h"
#include "medicion.h"
#include "recovery/Recuperacion.h"

namespace vorlan::bench {

// A fresh folder for one run under the temporary folder, removed with all it holds.
class CarpetaBench {
public:
    explicit CarpetaBench(const std::string& nombre)
        : ruta_(std::filesystem::temp_directory_path() / ("vorlan-bench-" + nombre + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(ruta_);
    }
    ~CarpetaBench() {
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    CarpetaBench(const CarpetaBench&) = delete;
    CarpetaBench& operator=(const CarpetaBench&) = delete;
    const std::filesystem::path& ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

inline Mezcla EscribirAnio(test::recovery::Compania& c, int total) {
    c.copiar("xCtbAux", c.s.ArchivosEmpresa[shell::tabla::Au]);
    Mezcla m = plan(c);
    Anio anio(m, total, kSemillaAnio);
    std::printf("Escribiendo %d líneas en 12 meses...\n", total);
    for (int p = 2; p <= 13; ++p) {
        auto lineas = anio.mes(p);
        auto tx = c.db().transaction();
        for (const auto& l : lineas) test::recovery::escribir(c, p, l);
        tx.commit();
    }
    return m;
}

// The balances of the written year rebuilt by the recovery (not timed); false, with the error
// printed, when it fails.
inline bool RecuperarSaldos(test::recovery::Compania& c) {
    recovery::Avance silencio;
    recovery::RecuperacionSaldos r(c.s, silencio);
    const auto resultado = r.Ejecutar({true, false});
    if (!resultado.completo) std::printf("La recuperación falló: %s\n", resultado.error.c_str());
    return resultado.completo;
}

// The queries' work database, in the run's folder.
inline void AbrirBaseTrabajo(test::recovery::Compania& c, const CarpetaBench& carpeta) {
    c.s.BaseTrabajo = db::Database::createScratch(carpeta.ruta() / "Dmm2010007097024.db");
}

// The floor: one plain read of every column of `columnas` of the lines of periods `desde` to
// `hasta` (01 to 13 unless told) that `condicion` keeps (a WHERE clause, or empty for all), the
// median of three runs by the clock and in CPU seconds. `leidas` is the lines read.
inline Medida MedidaLecturaPiso(test::recovery::Compania& c, const std::string& columnas, const std::string& condicion,
                                long long& leidas, int desde = 1, int hasta = 13) {
    return medir([&] {
        leidas = 0;
        for (int p = desde; p <= hasta; ++p) {
            auto st = c.db().prepare("SELECT " + columnas + " FROM " + test::recovery::Compania::tr(p) +
                                     (condicion.empty() ? std::string() : " WHERE " + condicion));
            while (st.step()) {
                for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
                ++leidas;
            }
        }
    });
}

inline double LecturaPiso(test::recovery::Compania& c, const std::string& columnas, const std::string& condicion,
                          long long& leidas, int desde = 1, int hasta = 13) {
    return MedidaLecturaPiso(c, columnas, condicion, leidas, desde, hasta).reloj;
}

} // namespace vorlan::bench

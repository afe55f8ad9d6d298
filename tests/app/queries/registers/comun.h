#pragma once
// What the register query suites share: the posted company with a register configuration of
// their own, journal lines written as stored, the result rows by document.
#include "empresa_contable.h"

#include <map>

#include "db/text.h"
#include "registers/RegistroConsulta.h"

namespace vorlan::db {
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.format("0.0000"); }
} // namespace vorlan::db

namespace vorlan::test {

using app::ClaseRegistro;
using app::FiltroRegistro;
using app::RegistroConsulta;
using db::Currency;
using db::Value;

inline db::Currency pesos(const char* t) { return db::Currency::parse(t).value(); }
inline db::Currency monto(const db::Value& v) { return v.isNull() || v.isEmpty() ? db::Currency() : v.toCurrency(); }
inline std::string tx(const db::Value& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toText(); }

class RegistroBase : public EmpresaContable {
protected:
    // Clears the configuration of `codigo` and adds its document groups (type, sign).
    void Grupos(const std::string& codigo, const std::vector<std::pair<std::string, std::string>>& grupos) {
        s.BaseEmpresa.execute("DELETE FROM OrdReporte WHERE Codigo = ?1", {db::Value(codigo)});
        s.BaseEmpresa.execute("DELETE FROM CueReporte WHERE Codigo = ?1", {db::Value(codigo)});
        int orden = 0;
        for (const auto& [tipo, signo] : grupos)
            s.BaseEmpresa.execute("INSERT INTO OrdReporte (Codigo, Documentos, Orden, Signo) VALUES (?1, ?2, ?3, ?4)",
                                  {db::Value(codigo), db::Value(tipo), db::Value(++orden), db::Value(signo)});
    }

    // One CueReporte row: column (1..20) -> prefix, with the sign "-" where the prefix starts "-".
    void Configurar(const std::string& codigo, int orden, const std::map<int, std::string>& columnas) {
        std::string campos = "Codigo, Orden", valores = "?1, ?2";
        std::vector<db::Value> v{db::Value(codigo), db::Value(orden)};
        for (const auto& [c, p] : columnas) {
            const bool menos = !p.empty() && p[0] == '-';
            campos += ", Cuenta" + std::to_string(c) + ", Signo" + std::to_string(c);
            v.emplace_back(menos ? p.substr(1) : p);
            valores += ", ?" + std::to_string(v.size());
            v.emplace_back(menos ? "-" : "");
            valores += ", ?" + std::to_string(v.size());
        }
        s.BaseEmpresa.execute("INSERT INTO CueReporte (" + campos + ") VALUES (" + valores + ")", v);
    }

    // A national-currency journal line of period `mes` written as it is stored.
    struct Linea {
        std::string tipo, numero;
        int orden;
        std::string cuenta;
        const char* debe;
        const char* haber;
        std::string tipoDoc, serie, numeroDoc, letra;
    };
    void Escribir(const std::string& mes, const std::string& auxiliar, const Linea& l) {
        s.BaseEmpresa.execute(
            "INSERT INTO " + db::quoteName("Tr" + mes + "2024") +
                " (Tipo, Numero, TipoNumero, Mes, Orden, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, "
                "Numero_Documento, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME, Moneda, Columna) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?11, ?12, 0, 0, 'N', ?13)",
            {db::Value(l.tipo), db::Value(l.numero), db::Value(l.tipo + l.numero), db::Value(mes), db::Value(l.orden),
             db::Value(l.cuenta), db::Value(auxiliar), db::Value(l.tipoDoc), db::Value(l.serie),
             db::Value(l.numeroDoc), db::Value(pesos(l.debe)), db::Value(pesos(l.haber)), db::Value(l.letra)});
    }

    // The result rows keyed by the fields given (joined by "-", trimmed).
    static std::map<std::string, std::vector<db::Value>> PorDocumento(app::RegistroConsulta& r,
                                                                      std::initializer_list<int> clave) {
        std::map<std::string, std::vector<db::Value>> m;
        for (auto& f : r.Filas()) {
            std::string k;
            for (int c : clave) k += (k.empty() ? "" : "-") + db::text::trim(tx(f[static_cast<std::size_t>(c)]));
            m[k] = f;
        }
        return m;
    }
};

} // namespace vorlan::test
